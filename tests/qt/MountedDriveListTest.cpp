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

#include "LinuxDesktop.h"
#include "platform/DriveList.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/linux/DiskLocation.h"
#include "platform/qt/QtToolkit.h"
#include "posix/PrivateMounts.h"

namespace parvex::qt {
namespace {

// A form with nothing but a drive list on a picture box. Members are built in the order they are
// declared and drvDisks takes picPage as its parent, so picPage has to stay first.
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
    // Handles what is pending and returns, so the short sleep keeps the wait from using a whole
    // processor.
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  // Asked once more, so that a condition that came true in the last round still counts.
  return done();
}

TEST(MountedDriveListTest, ADiskMountedAfterStartUpIsListedAndTheChoiceStays) {
  // The person's media folder, on a tmpfs of the test's own mount namespace.
  const std::string mediaFolder = OwnMediaFolders().front();
  const testing::PrivateMedia media(mediaFolder);
  if (!media.ready())
    GTEST_SKIP() << "no media folder of the test's own can be mounted (" << media.refusal()
                 << "), so a disk inserted later cannot be shown here";
  LinuxDesktop desktop;
  QtToolkit& toolkit = desktop.ui;
  DriveForm form{toolkit};
  // Filled before the disk is mounted, so the disk's path can get into the list only through an
  // update made while the form is on show.
  form.drvDisks.setDrives(toolkit.drives().drives());
  form.drvDisks.setDrive(toolkit.drives().currentDrive());
  const std::string chosen = form.drvDisks.drive();
  form.show();
  QCoreApplication::processEvents();

  const std::string disk = mediaFolder + "/DISK";
  testing::TestMount mounted("parvex-disk", disk, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k");
  ASSERT_TRUE(mounted.mounted()) << mounted.refusal();

  // Reads the list anew at each call, so it serves both waits: for the disk to appear and for it
  // to go.
  auto listed = [&] {
    const auto& drives = form.drvDisks.drives();
    return std::find(drives.begin(), drives.end(), disk) != drives.end();
  };
  EXPECT_TRUE(EventuallyHolds(listed)) << disk << " never appeared in the list";
  // The control and its QComboBox are checked apart, since one could be updated without the other,
  // both for the new entry and for the choice.
  auto* combo = dynamic_cast<QComboBox*>(toolkit.widget(form, form.drvDisks));
  ASSERT_NE(combo, nullptr);
  EXPECT_GE(combo->findData(QByteArray::fromStdString(disk)), 0);
  EXPECT_EQ(form.drvDisks.drive(), chosen);
  EXPECT_EQ(combo->currentData().toByteArray().toStdString(), chosen);

  // Unmounted by hand and not left to the destructor, as the list still has to be watched
  // afterwards.
  ASSERT_TRUE(mounted.unmount()) << std::strerror(errno);
  EXPECT_TRUE(EventuallyHolds([&] { return !listed(); })) << disk << " stayed in the list";
}

}  // namespace
}  // namespace parvex::qt
