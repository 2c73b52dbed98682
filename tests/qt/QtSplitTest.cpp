// The whole wizard on the Qt backend: a click on Cancel queued while the pieces are written is
// handled in one of the writer's yields and ends the program there.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "PostedClick.h"
#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/qt/QtToolkit.h"
#include "split/PosixFileTable.h"
#include "support/TempFolder.h"

namespace parvex::qt {
namespace {

TEST(QtSplitTest, ACancelClickQueuedDuringTheSplitEndsItInAYield) {
  // The statement runs in a fresh copy of the tests, which shares only the settings folder.
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("PARVEX_QT_TEST_SETTINGS")) / "split";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string source = folder / "msie301.zip";
  testing::WriteFile(source, testing::PatternBytes(3000000));
  const std::string marker = folder / "ended";
  EXPECT_EXIT(
      {
        QtToolkit toolkit({});
        toolkit.writeSetting("Parvex", "Current Version", "ShowSplash", "False");
        PosixFileTable files;
        Program program(toolkit, files);
        program.Start();
        frmMain& main = program.main();
        toolkit.atEnd([&] {
          std::ofstream(marker) << (main.mousePointer() == kPointerHourglass ? "writing" : "idle");
        });
        main.cmdNext_Click();
        main.txtFTSName.setText(source);
        for (int page = 2; page <= 5; ++page)
          main.cmdNext_Click();
        PostClick(toolkit.widget(main, main.cmdCancel));
        main.cmdNext_Click();  // Finish
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(testing::ReadFile(marker), "writing");
  EXPECT_FALSE(std::filesystem::exists(folder / "msie301.003"));
  EXPECT_FALSE(std::filesystem::exists(folder / "msie301.BAT"));
}

}  // namespace
}  // namespace parvex::qt
