// The drive lists of the Qt backend follow the mount table while the program runs.
#include <sys/mount.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/qt/QtToolkit.h"
#include "support/TempFolder.h"

namespace parvex::qt {
namespace {

class DriveForm : public Form {
 public:
  explicit DriveForm(Toolkit& toolkit) : Form(toolkit, "frmDrives", 4800, 1800) {
    setCaption("Drives");
  }
  PictureBox picPage{*this, "picPage", {0, 0, 4800, 1800}};
  DriveList drvDisks{picPage, "drvDisks", {120, 120, 3000, 315}};
};

// Lets the event loop run until `done` holds, for a few seconds at most.
bool EventuallyHolds(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  return done();
}

TEST(MountedDriveListTest, ADiskMountedAfterStartUpIsListedAndTheChoiceStays) {
  QtToolkit toolkit{{}};
  DriveForm form{toolkit};
  form.drvDisks.setDrives(toolkit.drives());
  form.drvDisks.setDrive(toolkit.currentDrive());
  const std::string chosen = form.drvDisks.drive();
  form.show();
  QCoreApplication::processEvents();

  testing::TempFolder folder;
  const std::string disk = folder / "DISK";
  std::filesystem::create_directory(disk);
  if (::mount(folder.path().c_str(), disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
    GTEST_SKIP() << "this machine refuses to mount tmpfs (" << std::strerror(errno)
                 << "), so a disk inserted later cannot be shown here";
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};

  auto listed = [&] {
    const auto& drives = form.drvDisks.drives();
    return std::find(drives.begin(), drives.end(), disk) != drives.end();
  };
  EXPECT_TRUE(EventuallyHolds(listed)) << disk << " never appeared in the list";
  auto* combo = dynamic_cast<QComboBox*>(toolkit.widget(form, form.drvDisks));
  ASSERT_NE(combo, nullptr);
  EXPECT_GE(combo->findData(QByteArray::fromStdString(disk)), 0);
  EXPECT_EQ(form.drvDisks.drive(), chosen);
  EXPECT_EQ(combo->currentData().toByteArray().toStdString(), chosen);

  ASSERT_EQ(::umount2(disk.c_str(), 0), 0) << std::strerror(errno);
  EXPECT_TRUE(EventuallyHolds([&] { return !listed(); })) << disk << " stayed in the list";
}

}  // namespace
}  // namespace parvex::qt
