// The Qt backend's drive list: the drives mounted now, shown by label, chosen by name.
#include <sys/mount.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <string>

#include <gtest/gtest.h>

#include "QtViewFixture.h"
#include "posix/PrivateMounts.h"

namespace parvex::qt {
namespace {

TEST_F(QtViewTest, ADriveChosenInTheListIsTheModelsDrive) {
  int changes = 0;
  // The handler turns one drive down by setting another from inside the change itself. Model and
  // combo box must then both end on "/", without a stale choice left on show.
  form.drvDisks.Change = [&] {
    ++changes;
    if (form.drvDisks.drive() == "/mnt/other")
      form.drvDisks.setDrive("/");  // refused
  };
  auto* combo = widgetOf<QComboBox>(form.drvDisks);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "/");

  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(form.drvDisks.drive(), "/media/stick");
  EXPECT_EQ(changes, 1);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(form.drvDisks.drive(), "/");
  EXPECT_EQ(combo->currentText(), "/");

  // Setting the drive from code runs the handler too, so the refusal holds here as it does for a
  // key press.
  form.drvDisks.setDrive("/mnt/other");
  EXPECT_EQ(combo->currentText(), "/");
  // With no handler set, a change is simply taken.
  form.drvDisks.Change = nullptr;
  form.drvDisks.setDrive("/media/stick");
  EXPECT_EQ(combo->currentText(), "/media/stick");
}

TEST_F(QtViewTest, OpeningADriveListReadsTheDrivesMountedNow) {
  // A disk mounted after the list was filled: a real tmpfs where the machine lets us mount one.
  const std::string mediaFolder = OwnMediaFolders().front();
  // Declared before the disk, which is mounted inside this folder and so has to go first at the
  // end of the test.
  const testing::PrivateMedia media(mediaFolder);
  if (!media.ready())
    GTEST_SKIP() << "no media folder of the test's own can be mounted: " << media.refusal();
  const testing::TestMount disk("parvex-test", mediaFolder + "/DISK", "tmpfs", 0, "size=64k");
  ASSERT_TRUE(disk.mounted()) << disk.refusal();
  auto* combo = widgetOf<QComboBox>(form.drvDisks);
  ASSERT_NE(combo, nullptr);
  const QString mounted = QString::fromStdString(mediaFolder + "/DISK");
  // The fixture filled the list with three fixed names, so the new mount cannot be in it yet.
  // Opening the list is what reads the drives again.
  EXPECT_EQ(combo->findText(mounted), -1);
  combo->showPopup();
  EXPECT_NE(combo->findText(mounted), -1);
  EXPECT_EQ(form.drvDisks.drives(), toolkit.drives().drives());
  EXPECT_EQ(combo->findText("/media/stick"), -1) << "a drive that is gone leaves the list";
  EXPECT_EQ(form.drvDisks.drive(), "/") << "the choice stays";
  EXPECT_EQ(combo->currentText(), "/");
  combo->hidePopup();
}

TEST_F(QtViewTest, ADriveListShowsLabelsButChoosesByName) {
  const std::string disk = "/media/anna/3A1F-0C22";
  const QString caption = QStringLiteral("Holiday pictures of 2024 (/media/anna/3A1F-0C22)");
  // The label is in place before setDrives fills the list, so the entry is made with it.
  drives.labels[disk] = caption.toStdString();
  form.drvDisks.setDrives({"/", disk});
  auto* combo = widgetOf<QComboBox>(form.drvDisks);
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), caption);
  QTest::keyClick(combo, Qt::Key_Down);
  // The model keeps the mount path as the drive; the label is only what the combo box shows.
  EXPECT_EQ(form.drvDisks.drive(), disk);
  EXPECT_EQ(combo->currentText(), caption);
  // The list opens wide enough to read the whole of its longest entry.
  combo->showPopup();
  // Compares the width of the open list with the width of the longest caption in the list's font,
  // both in pixels.
  EXPECT_GE(combo->view()->width(), combo->fontMetrics().horizontalAdvance(caption));
  combo->hidePopup();
}

}  // namespace
}  // namespace parvex::qt
