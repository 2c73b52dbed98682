// The desktop program on a machine where a mount never answers (a FUSE daemon that died): it
// starts, its drive list opens, and the first-disk check on that drive ends in the refusal.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ExpectedBoxes.h"
#include "LinuxDesktop.h"
#include "app/Program.h"
#include "app/frmDnDST.h"
#include "platform/WithinDeadline.h"
#include "platform/linux/DiskLocation.h"
#include "platform/posix/PosixFileTable.h"
#include "platform/qt/QtToolkit.h"
#include "posix/PrivateMounts.h"
#include "support/TempFolder.h"

namespace parvex::qt {
namespace {

namespace fs = std::filesystem;

// Milliseconds, the way the run's log notes them.
long long Within(const QElapsedTimer& clock) {
  return static_cast<long long>(clock.elapsed());
}

// The program runs in the child process of EXPECT_EXIT and writes one line per event to the file
// `seen`. The parent then reads the lines in a fixed order: dialog, list opened, box, box, ended.
// A change to a line written by the child needs the same change in the checks at the end.
TEST(DeadMountStartTest, TheQuickSplitListsTheDriveAndItsFirstDiskCheckEndsInTheRefusal) {
  // The run is a fresh copy of the tests, in a mount namespace of its own; it writes what it saw.
  const fs::path folder = fs::path(std::getenv("PARVEX_QT_TEST_SETTINGS")) / "dead-mount";
  // Otherwise a child that died before opening its log would leave the parent reading the one of
  // an earlier run.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string source = folder / "report.zip";
  testing::WriteFile(source, testing::PatternBytes(3000000));
  const std::string seen = folder / "seen";
  // Just a path so far: DeadFuseMount makes the folder in the child, inside the tmpfs that
  // PrivateMedia has mounted before it.
  const std::string stale = OwnMediaFolders().front() + "/STALE";
  EXPECT_EXIT(
      {
        std::ofstream log(seen);
        const testing::PrivateMedia media(OwnMediaFolders().front());
        const testing::DeadFuseMount dead(stale);
        if (!media.ready() || !dead.mounted()) {
          // The child still exits with 0 here, so that EXPECT_EXIT passes and the parent can turn
          // the leading word into a skip. The flush by endl matters, since _Exit does not write
          // out the stream's buffer.
          log << "skip " << media.refusal() << dead.refusal() << std::endl;
          std::_Exit(EXIT_SUCCESS);
        }
        const ExpectingBoxes expecting;
        QElapsedTimer clock;
        clock.start();
        LinuxDesktop desktop({source});
        QtToolkit& toolkit = desktop.ui;
        desktop.settings.writeSetting("Parvex", "Current Version", "ShowSplash", "False");
        toolkit.atEnd([&] { log << "ended " << Within(clock) << std::endl; });
        QElapsedTimer refusing;
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
          // Each tick of `person` does one thing at most: it answers a box or works the dialog,
          // then returns. Boxes come first, as the dialog stays visible behind them.
          for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box == nullptr || !box->isVisible() || box->property(kAnsweredBox).toBool())
              continue;
            // Marked before the click, so that a later tick does not log and answer the same box
            // again while it closes.
            box->setProperty(kAnsweredBox, true);
            // For the first box the time runs from the choice of OK in the dialog, for the second
            // from the answer to the first, so the second time is that of the disk check alone.
            log << "box " << box->text().toStdString() << " after " << refusing.elapsed()
                << std::endl;
            refusing.start();
            // OK for the prompt, Cancel for the refusal.
            QTimer::singleShot(0, box->escapeButton(), &QAbstractButton::click);
            return;
          }
          for (Form* form : toolkit.formsWithWindows()) {
            if (form->name() != "frmDnDST" || !toolkit.window(*form)->isVisible() ||
                form->find("optDirect") == nullptr)
              continue;
            auto& dialog = static_cast<frmDnDST&>(*form);
            // An enabled drive list shows that an earlier tick has already chosen optDirect;
            // without this return the list would be opened and OK pressed again and again.
            if (dialog.drvDnDST.enabled())
              return;
            log << "dialog " << Within(clock) << std::endl;
            auto* combo = qobject_cast<QComboBox*>(toolkit.widget(dialog, dialog.drvDnDST));
            dialog.optDirect.personClick();
            QElapsedTimer opening;
            opening.start();
            combo->showPopup();
            // The time is taken before the entries are written, so it covers showPopup() and not
            // the loop below.
            log << "list opened " << Within(opening);
            for (int i = 0; i < combo->count(); ++i)
              log << " [" << combo->itemText(i).toStdString() << "]";
            log << std::endl;
            combo->hidePopup();
            combo->setCurrentIndex(combo->findData(QByteArray::fromStdString(stale)));
            // Setting the index from code does not emit activated, which Qt keeps for a person's
            // choice, so it is emitted by hand.
            emit combo->activated(combo->currentIndex());
            refusing.start();
            // The click waits until this slot has returned. A timer does not fire again while its
            // own slot runs, and `person` has to fire to answer the boxes that the click brings
            // up.
            QTimer::singleShot(0, toolkit.widget(dialog, dialog.cmdOkay), [&toolkit, &dialog] {
              static_cast<QPushButton*>(toolkit.widget(dialog, dialog.cmdOkay))->click();
            });
            return;
          }
        });
        person.start();
        PosixFileTable files;
        Program program(desktop.services(), files);
        program.Start();
        log << "the program went on after the refusal" << std::endl;
        std::_Exit(EXIT_FAILURE);
      },
      ::testing::ExitedWithCode(0), "");

  std::ifstream in(seen);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  if (text.starts_with("skip "))
    GTEST_SKIP() << "no FUSE file system in a mount namespace of the test's own: " << text;
  std::istringstream lines(text);
  std::string line;
  // Reads the next line, checks how it begins and returns the rest: "dialog 812" with "dialog "
  // gives "812". The min keeps substr from throwing on a line shorter than `start`.
  const auto next = [&](const std::string& start) {
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with(start)) << "expected " << start << "…, the run saw " << line;
    return line.substr(std::min(line.size(), start.size()));
  };
  const long long deadline = kDriveDeadline.count();
  EXPECT_LT(std::stoll(next("dialog ")), 3 * deadline) << "start-up waited on the dead mount";
  const std::string list = next("list opened ");
  // The text is like "12 [/] [/media/x]"; stoll takes the leading number and stops at the blank.
  EXPECT_LT(std::stoll(list), deadline) << "opening the list waited on the dead mount";
  EXPECT_NE(list.find(" [" + stale + "]"), std::string::npos) << list;
  EXPECT_TRUE(next("box ").starts_with("Please insert a blank disk in drive " + stale + " after "));
  const std::string refusal = next("box ");
  EXPECT_TRUE(refusal.starts_with("This disk is not accessable, or is full. after ")) << refusal;
  // The time is the last word, so the text after the last blank is read. The lower bound shows
  // that the check did wait on the dead mount and was not refused at once for another reason.
  EXPECT_GE(std::stoll(refusal.substr(refusal.rfind(' ') + 1)), deadline)
      << "the drive was not waited for";
  next("ended ");
}

}  // namespace
}  // namespace parvex::qt
