// The desktop services of the Qt backend: message boxes, the program's end, settings, file
// dialogs and dates.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "ExpectedBoxes.h"
#include "LinuxDesktop.h"
#include "platform/qt/DesktopInfo.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/QtToolkit.h"
#include "support/TempFolder.h"

namespace parvex::qt {
namespace {

// Runs `act` on the first top-level widget of the type once one is on show.
template <typename Window>
void WhenShown(std::function<void(Window&)> act) {
  // The timer lives on the heap because this function returns before the window exists. With an
  // interval of 0 it fires on each turn of whichever event loop is running, including the nested
  // loop of the modal box or dialog that the test opens next.
  auto* poll = new QTimer;
  poll->setInterval(0);
  // Held from the moment the window is awaited until it has been answered: a message box that
  // comes up while no such object is held fails the test. The shared pointer lets the copyable
  // slot keep it alive after this function has returned.
  auto expecting = std::make_shared<ExpectingBoxes>();
  QObject::connect(poll, &QTimer::timeout, [poll, act, expecting]() mutable {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<Window*>(top);
      if (window == nullptr || !window->isVisible())
        continue;
      // Stopped before `act`, which may run events itself, as the open dialog test does; the timer
      // would otherwise start a second answer on the same window. deleteLater is needed because
      // the timer is still sending the signal that runs this code.
      poll->stop();
      poll->deleteLater();
      window->setProperty(kAnsweredBox, true);
      act(*window);
      // Released at once and not with the timer, whose deletion waits for a later turn of the
      // event loop. A box that follows this one has to be expected anew.
      expecting.reset();
      return;
    }
  });
  poll->start();
}

// Goes to the folder, types the name into the name box and presses Open or Save.
void Choose(QFileDialog& dialog, const std::string& folder, const std::string& name) {
  // The folder comes first because the name typed below is a bare one and is taken relative to the
  // folder the dialog shows.
  dialog.setDirectory(QString::fromStdString(folder));
  // This is the object name Qt gives the name box in its own file dialog, as "buttonBox" is below.
  // A native dialog has no such child, and findChild would then give null.
  auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
  // keyClicks types into the text already there, so a leftover name would become part of the new
  // one.
  nameBox->clear();
  QTest::keyClicks(nameBox, QString::fromStdString(name));
  auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
  // The dialog has a Save button in save mode and an Open button otherwise. Asking the button box
  // for the one it lacks gives null.
  QPushButton* confirm =
      buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                     : QDialogButtonBox::Open);
  confirm->click();
}

using testing::TempFolder;

TEST(QtToolkitTest, MessageBoxesShowTheirButtonsAndReturnTheAnswer) {
  struct Case {
    int style;
    QMessageBox::StandardButton press;
    QMessageBox::Icon icon;
    int answer;
  };
  // A style is the sum of a button set, an icon and a default button. A style that names no button
  // set, such as kExclamation alone, shows just Ok, and one that names no icon shows none.
  const Case cases[] = {
      {msgbox::kRetryCancel, QMessageBox::Retry, QMessageBox::NoIcon, msgbox::kRetry},
      {msgbox::kRetryCancel + msgbox::kExclamation, QMessageBox::Cancel, QMessageBox::Warning,
       msgbox::kCancel},
      {msgbox::kOkCancel + msgbox::kExclamation, QMessageBox::Cancel, QMessageBox::Warning,
       msgbox::kCancel},
      {msgbox::kOkCancel, QMessageBox::Ok, QMessageBox::NoIcon, msgbox::kOk},
      {msgbox::kExclamation, QMessageBox::Ok, QMessageBox::Warning, msgbox::kOk},
      {msgbox::kInformation, QMessageBox::Ok, QMessageBox::Information, msgbox::kOk},
      {msgbox::kYesNo + msgbox::kQuestion + msgbox::kDefaultButton2, QMessageBox::Yes,
       QMessageBox::Question, msgbox::kYes},
      {msgbox::kYesNo + msgbox::kQuestion + msgbox::kDefaultButton2, QMessageBox::No,
       QMessageBox::Question, msgbox::kNo},
  };
  LinuxDesktop desktop;
  QtToolkit& toolkit = desktop.ui;
  for (const Case& c : cases) {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Set up before the call, since messageBox returns only after the box is answered. The
    // references to this round's locals stay valid because the box is answered within the round.
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      title = box.windowTitle();
      text = box.text();
      icon = box.icon();
      box.button(c.press)->click();
    });
    // The carriage return in the text must reach the box as a line feed, which is what makes it a
    // line break there.
    EXPECT_EQ(toolkit.messageBox("Error 61: Disk full\rInsert another disk.", c.style), c.answer)
        << "style " << c.style;
    EXPECT_EQ(title, "Parvex");
    EXPECT_EQ(text, "Error 61: Disk full\nInsert another disk.");
    EXPECT_EQ(icon, c.icon) << "style " << c.style;
  }
}

TEST(QtToolkitTest, AMessageBoxNoTestExpectsFailsTheTestInsteadOfWaiting) {
  // The statement of a failure check may use no local variable.
  static QtToolkit* toolkit = nullptr;
  static int answer = 0;
  LinuxDesktop shownDesktop;
  QtToolkit& shown = shownDesktop.ui;
  toolkit = &shown;
  // Nothing here holds an ExpectingBoxes, so the box must be reported with its text. The macro
  // passes only if the statement causes exactly one non-fatal failure containing that text.
  EXPECT_NONFATAL_FAILURE(answer = toolkit->messageBox("Surprise", msgbox::kRetryCancel),
                          "a message box no test expects: \"Surprise\"");
  // The call still returns an answer after the failure, Cancel for this button set, so the code
  // that asked can go on.
  EXPECT_EQ(answer, msgbox::kCancel);
  // The static pointer outlives the test, while the toolkit it points to ends with shownDesktop.
  toolkit = nullptr;
}

TEST(QtToolkitTest, EscapeAnswersCancel) {
  LinuxDesktop desktop;
  QtToolkit& toolkit = desktop.ui;
  // Clicks the button that the box has tied to Esc, without sending the key; the next test sends
  // real keys.
  WhenShown<QMessageBox>([](QMessageBox& box) { box.escapeButton()->click(); });
  EXPECT_EQ(toolkit.messageBox("Retry?", msgbox::kRetryCancel), msgbox::kCancel);
}

// A question whose second button is the default: Enter and Esc both answer No.
TEST(QtToolkitTest, EnterAndEscapeAnswerNoToAQuestionWhoseDefaultIsNo) {
  LinuxDesktop desktop;
  QtToolkit& toolkit = desktop.ui;
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    WhenShown<QMessageBox>([key](QMessageBox& box) { QTest::keyClick(&box, key); });
    EXPECT_EQ(
        toolkit.messageBox("Stop?", msgbox::kYesNo + msgbox::kQuestion + msgbox::kDefaultButton2),
        msgbox::kNo)
        << "key " << key;
  }
}

TEST(QtToolkitTest, SettingsKeepTheirTextsPerApplicationAndSection) {
  LinuxDesktop desktop;
  // Nothing is stored under this key yet, so the default comes back. The default "True" differs
  // from the "False" written next, which lets each later read tell a stored value from a missing
  // one.
  EXPECT_EQ(desktop.settings.readSetting("ParvexTest", "Current Version", "ShowSplash", "True"),
            "True");
  desktop.settings.writeSetting("ParvexTest", "Current Version", "ShowSplash", "False");
  EXPECT_EQ(desktop.settings.readSetting("ParvexTest", "Current Version", "ShowSplash", "True"),
            "False");
  EXPECT_EQ(desktop.settings.readSetting("ParvexTest", "Other Section", "ShowSplash", "True"),
            "True");
  EXPECT_EQ(desktop.settings.readSetting("OtherApp", "Current Version", "ShowSplash", "True"),
            "True");
}

TEST(QtToolkitTest, EndingTheProgramRunsTheEndHooksKeepsTheSettingsAndExits) {
  // The statement runs in a fresh copy of the tests, which shares only the settings folder.
  const std::string marker = std::string(std::getenv("PARVEX_QT_TEST_SETTINGS")) + "/closed";
  // The child's memory is lost to this process, so both results are left on disk: the hook's as a
  // file, the setting's as a stored text. If endProgram returned, the statement would run to its
  // end and the check would fail.
  EXPECT_EXIT(
      {
        LinuxDesktop desktop;
        QtToolkit& toolkit = desktop.ui;
        toolkit.atEnd([&marker] { std::ofstream(marker) << "files closed"; });
        desktop.settings.writeSetting("ParvexEndTest", "Current Version", "ShowSplash", "0");
        toolkit.endProgram();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(std::filesystem::exists(marker));
  LinuxDesktop desktop;
  // A fresh desktop reads the value back. The default "True" would show up here if the child had
  // exited before its setting was saved.
  EXPECT_EQ(desktop.settings.readSetting("ParvexEndTest", "Current Version", "ShowSplash", "True"),
            "0");
}

TEST(QtToolkitTest, TheCommandLineIsTheArgumentsJoinedBySingleSpaces) {
  // Arguments are joined as they stand. One with a space gets no quotes added, and quotes that are
  // already part of an argument are kept.
  EXPECT_EQ(QtProgramInfo({}).commandLine(), "");
  EXPECT_EQ(QtProgramInfo({"/home/anna/big file.zip"}).commandLine(), "/home/anna/big file.zip");
  EXPECT_EQ(QtProgramInfo({"\"a b\"", "-style", "c"}).commandLine(), "\"a b\" -style c");
}

TEST(QtToolkitTest, TheProgramFileIsThisExecutable) {
  const QtProgramInfo program({});
  // On Linux this link leads to the running executable, and canonical follows it to the real path.
  EXPECT_EQ(std::filesystem::path(program.programFile()),
            std::filesystem::canonical("/proc/self/exe"));
}

TEST(QtToolkitTest, ShortTimesShowHoursAndMinutesOnThe24HourClock) {
  const QtDateFormats dates;
  // Built in local time and turned into seconds since the epoch, so the expected hour is the same
  // in whatever time zone the test runs.
  const QDateTime afternoon(QDate(2001, 2, 3), QTime(16, 5, 9));
  const std::string time = dates.shortTime(static_cast<std::time_t>(afternoon.toSecsSinceEpoch()));
  // The separator depends on the locale, so both forms pass. The 9 seconds must be dropped, and 16
  // must not become 4.
  EXPECT_TRUE(time == "16:05" || time == "16.05") << time;
  EXPECT_FALSE(dates.shortDate(static_cast<std::time_t>(afternoon.toSecsSinceEpoch())).empty());
}

TEST(QtToolkitTest, FileDialogRequestsMapOntoThisSystem) {
  struct Folder {
    std::string initialDir;
    std::string folder;
  };
  const TempFolder scratch;
  const std::string inside = scratch.path() + "/inside";
  std::filesystem::create_directory(inside);
  const std::string home = QDir::homePath().toStdString();
  // A bare drive letter stands for the home folder. A longer path loses its letter and gets
  // forward slashes, so "c:\tmp\" becomes "/tmp". A path whose end does not exist falls back to
  // its nearest existing parent: "inside/gone/deeper/" gives "inside". An empty one means the
  // current folder.
  const Folder folders[] = {
      {"c:\\", home},
      {"C:", home},
      {"c:\\tmp\\", "/tmp"},
      {inside, inside},
      {inside + "/", inside},
      {inside + "/gone/deeper/", inside},
      {"", QDir::currentPath().toStdString()},
  };
  for (const Folder& f : folders)
    EXPECT_EQ(StartFolder(f.initialDir).toStdString(), f.folder) << f.initialDir;

  // As a plain wildcard "*.*" needs a dot in the name and would hide a file like README, so it has
  // to become "*". An empty filter also matches everything.
  EXPECT_EQ(PatternsOf("*.*"), QStringList{"*"});
  EXPECT_EQ(PatternsOf("*.txt;*.doc"), (QStringList{"*.txt", "*.doc"}));
  EXPECT_EQ(PatternsOf(""), QStringList{"*"});
}

// A folder with one name without a dot and one with an extension, and a request to open a file
// there. The save test changes the title and flags of this same request.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder.path() + "/README") << "no point in this name";
    std::ofstream(folder.path() + "/piece.001") << "one";
    request.filters = {{"All Files (*.*)", "*.*"}};
    // The buffer starts as nothing but spaces. They must not turn up as a suggested name, which
    // the open test checks by expecting an empty name box.
    request.fileBuffer = std::string(254, ' ');
    request.maxFile = 255;
    request.initialDir = folder.path();
    request.title = "Open";
    request.flags =
        ofn::kHideReadOnly | ofn::kPathMustExist | ofn::kFileMustExist | ofn::kShareAware;
  }

  TempFolder folder;
  FileDialogRequest request;
  // Declared before `toolkit`, which is a reference into it; members are initialised in the order
  // they are declared.
  LinuxDesktop desktop;
  QtToolkit& toolkit = desktop.ui;
};

TEST_F(FileDialogTest, TheOpenDialogShowsEveryFileAndReturnsTheChoice) {
  QString title;
  QString filter;
  // Starts as a text that fails the check below, so the test cannot pass on an empty name box that
  // was never read.
  QString nameBox = "not read";
  int listed = 0;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    filter = dialog.findChild<QComboBox*>("fileTypeCombo")->currentText();
    nameBox = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
    auto* list = dialog.findChild<QListView*>("listView");
    // The folder is read in the background; wait for both names, a bounded number of rounds.
    for (int round = 0; round < 2000 && listed < 2; ++round) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      // The model is a tree of folders, so the rows are counted under the root index of the list,
      // which is the folder on show.
      listed = list->model()->rowCount(list->rootIndex());
    }
    Choose(dialog, folder.path(), "README");
  });
  const std::optional<std::string> chosen = toolkit.openFileDialog(request);
  EXPECT_EQ(chosen, folder.path() + "/README");
  EXPECT_EQ(title, "Open");
  EXPECT_EQ(filter, "All Files (*.*)");
  EXPECT_EQ(nameBox, "");
  EXPECT_EQ(listed, 2);
}

TEST_F(FileDialogTest, CancelOrAPathTooLongForTheBufferGiveNothing) {
  WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(toolkit.openFileDialog(request), std::nullopt);

  std::string deep = folder.path();
  // Each pass adds 61 characters until the path no longer fits the request's limit of 255. From a
  // start of 30 the lengths are 91, 152, 213 and 274. The 60-character parts stay within the usual
  // limit for a single file name.
  while (deep.size() < 260)
    deep += "/" + std::string(60, 'd');
  std::filesystem::create_directories(deep);
  request.title = "Save";
  // The flags that ask for an existing path and file are gone, because "out" does not exist yet.
  request.flags = ofn::kHideReadOnly | ofn::kNoReadOnlyReturn;
  WhenShown<QFileDialog>([&deep](QFileDialog& dialog) { Choose(dialog, deep, "out"); });
  // A choice that is too long gives the same empty result as Cancel, so the caller cannot tell the
  // two apart.
  EXPECT_EQ(toolkit.saveFileDialog(request), std::nullopt);

  WhenShown<QFileDialog>([this](QFileDialog& dialog) { Choose(dialog, folder.path(), "README"); });
  EXPECT_EQ(toolkit.saveFileDialog(request), folder.path() + "/README")
      << "an existing name is taken without a question";
}

}  // namespace
}  // namespace parvex::qt
