// The Win32 backend's drive lists: drives that come and go, drives that do not answer, the
// chosen drive.
#include <windows.h>

#include <dbt.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowBackendFixture.h"

namespace parvex::win32 {
namespace {

TEST_F(WindowBackendTest, DriveListsFollowDrivesThatComeAndGoAndKeepTheChosenOne) {
  int changes = 0;
  form.drvDisks.Change = [&] { ++changes; };
  const HWND list = windowOf(form.drvDisks);
  const auto tell = [&](WPARAM event, char letter) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Bit 0 stands for a:, so 'e' gives 1 << 4, which is 16.
    volume.dbcv_unitmask = DWORD{1} << (letter - 'a');
    // Sent, not posted: the handler has finished before volume, a local that the message points
    // to, goes out of scope.
    SendMessageW(ui.window(form), WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
  };
  // The names change before the message goes out, because the message tells only which letter came
  // or went.
  ui.testDrives.driveNames = {"a:", "c:", "e:"};
  tell(DBT_DEVICEARRIVAL, 'e');
  EXPECT_EQ(form.drvDisks.drives(), ui.testDrives.driveNames);
  EXPECT_EQ(ItemsOf(list), (std::vector<std::wstring>{L"a:", L"c:", L"e:"}));
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 1);
  // The chosen drive goes: it stays chosen, and listed, so nothing changes under the person.
  ui.testDrives.driveNames = {"a:", "e:"};
  tell(DBT_DEVICEREMOVECOMPLETE, 'c');
  EXPECT_EQ(form.drvDisks.drive(), "c:");
  EXPECT_EQ(ItemsOf(list), (std::vector<std::wstring>{L"a:", L"e:", L"c:"}));
  // c: now stands after the drives that are present, so its index moves from 1 to 2.
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(changes, 0);
}

TEST_F(WindowBackendTest, ADriveThatDoesNotAnswerIsListedByItsNameAlone) {
  // c: answers nothing until the end of the test; what the query reaches outlives the test.
  auto gate = std::make_shared<std::promise<void>>();
  // The label query captures this by value, and its copy keeps the shared state alive after the
  // test's own variables are gone.
  const std::shared_future<void> opened = gate->get_future().share();
  DriveQueries queries;
  queries.hasLabel = [](const std::string&) { return true; };
  queries.label = [opened](const std::string& drive) -> std::wstring {
    if (drive == "c:")
      opened.wait();
    return L"DATA";
  };
  queries.freeSpace = [](const std::string&, DiskFreeSpace&) { return false; };
  // The label of c: blocks until the last line, so the list can fill only if the service stops
  // waiting for it.
  Win32Drives service(queries, std::chrono::milliseconds(100));
  ui.testDrives.driveService = &service;
  TestForm dialog(ui);
  dialog.show();
  settle();
  EXPECT_EQ(ItemsOf(ui.controlWindow(dialog, dialog.drvDisks)),
            (std::vector<std::wstring>{L"a: [DATA]", L"c:"}));
  EXPECT_TRUE(IsWindowVisible(ui.window(dialog)));
  dialog.unload();
  settle();
  // service is a local of this test and the fixture's toolkit outlives it, so the pointer is
  // cleared here.
  ui.testDrives.driveService = nullptr;
  gate->set_value();
}

TEST_F(WindowBackendTest, AChosenDriveIsTheModelsDrive) {
  int changes = 0;
  form.drvDisks.Change = [&] { ++changes; };
  const HWND list = windowOf(form.drvDisks);
  // CB_SETCURSEL raises no CBN_SELCHANGE by itself, so the next call sends the notification that a
  // person's choice would cause.
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  SendMessageW(ui.window(form), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(form.drvDisks.drive(), "a:");
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace parvex::win32
