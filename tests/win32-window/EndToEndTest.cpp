// parvex.exe started with a file, as Explorer starts it for a file dropped on its icon: a person
// presses Okay in each window that opens, and the quick split makes the pieces and the batch file
// beside the file.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The programs under test are looked for beside the test program, so they must be built into one
// folder.
fs::path ThisProgramsFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

// A file that cannot be opened reads as an empty string, so a missing piece shows up as a wrong
// size or content and not as an error here.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Of a window in another process, GetWindowTextW takes the caption the system keeps and sends no
// message. That is why it also works on the main window while its thread is suspended. Longer
// captions are cut to 255 characters.
std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// The windows of one process on show, and what a person can press in them.
struct Windows {
  DWORD process;
  std::vector<HWND> found;
};

// EnumWindows hands `into` through unchanged; it is the address of the caller's Windows, which
// outlives the call. Disabled windows are left out because a modal dialog disables its owner: what
// remains is what a person could press.
BOOL CALLBACK CollectWindow(HWND window, LPARAM into) {
  auto& windows = *reinterpret_cast<Windows*>(into);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == windows.process && IsWindowVisible(window) && IsWindowEnabled(window))
    windows.found.push_back(window);
  return TRUE;
}

struct Search {
  std::wstring caption;
  HWND found = nullptr;
};

// The class name is compared without regard to case, the caption exactly, with its & mnemonic.
// Returning FALSE ends the enumeration, so the first match counts.
BOOL CALLBACK FindButton(HWND child, LPARAM into) {
  auto& search = *reinterpret_cast<Search*>(into);
  wchar_t type[16] = {};
  GetClassNameW(child, type, 16);
  if (lstrcmpiW(type, L"Button") == 0 && TextOf(child) == search.caption &&
      IsWindowVisible(child) && IsWindowEnabled(child)) {
    search.found = child;
    return FALSE;
  }
  return TRUE;
}

// Null when the window has no such button, which callers use to pass over windows they cannot
// answer.
HWND ButtonIn(HWND window, const wchar_t* caption) {
  Search search{caption};
  EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring MessageTextOf(HWND box) {
  wchar_t text[512] = {};
  // 0xFFFF is the control id of the text in a system message box.
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  return text;
}

TEST(ReleaseProgramTest, TheHeaderNamesWindows7AndTheVersionResourceItsMaker) {
  const fs::path program = ThisProgramsFolder() / "parvex.exe";
  const std::string bytes = ReadAll(program);
  // Makes sure the DOS header lies inside the file before it is copied; the check on e_lfanew
  // below does the same for the NT headers, whose place is read from the file.
  ASSERT_GT(bytes.size(), 0x400u) << program.string();
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof dos);
  IMAGE_NT_HEADERS64 nt;
  ASSERT_LT(static_cast<std::size_t>(dos.e_lfanew) + sizeof nt, bytes.size());
  std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  // The version of _WIN32_WINNT, whose functions the program imports.
  EXPECT_EQ(nt.OptionalHeader.MajorSubsystemVersion, 6);
  EXPECT_EQ(nt.OptionalHeader.MinorSubsystemVersion, 1);

  DWORD handle = 0;
  // The size is 0 for a file without a version resource, which leaves the vector empty and stops
  // the test on the next line.
  std::vector<char> info(GetFileVersionInfoSizeW(program.c_str(), &handle));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(
      GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  void* company = nullptr;
  UINT length = 0;
  // The query returns a pointer into `info` and copies nothing, so the buffer must live as long as
  // `company` is used.
  ASSERT_TRUE(
      VerQueryValueW(info.data(), L"\\StringFileInfo\\040904b0\\CompanyName", &company, &length));
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(company)), L"The Parvex authors");

  // The screenshot tour is for the test build: the program handed out does not read its
  // variable.
  const std::wstring variable = L"PARVEX_SCREENSHOT_DIR";
  // The bytes of the UTF-16 text as they stand in the program file, without the terminator.
  const std::string wide(reinterpret_cast<const char*>(variable.data()),
                         variable.size() * sizeof(wchar_t));
  EXPECT_EQ(bytes.find(wide), std::string::npos);
  // Shows that the search can succeed: without it, a name stored in another form would pass the
  // check above unnoticed.
  EXPECT_NE(ReadAll(ThisProgramsFolder() / "parvex_tour.exe").find(wide), std::string::npos);
}

TEST(EndToEndTest, ADroppedFileIsSplitByTheQuickSplitsOkay) {
  // The process id keeps runs side by side apart, and the space in the name makes the quoting of
  // the command line matter.
  const fs::path folder =
      fs::temp_directory_path() / (L"parvex drop " + std::to_wstring(GetCurrentProcessId()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path source = folder / "msie301.zip";
  std::string bytes(3000000, '\0');
  // A fixed seed gives the same bytes in each run, and the unsigned arithmetic wraps by rule. The
  // top byte is taken because the low bits of such a generator repeat after a short period. Varied
  // bytes make a lost or swapped piece visible.
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program starts.
  std::ofstream(source, std::ios::binary) << bytes;

  // Explorer quotes a dropped path that holds a space.
  const fs::path program = ThisProgramsFolder() / "parvex.exe";
  // Kept in a non-const string because CreateProcessW may write into the command line it is given.
  std::wstring commandLine = L"\"" + program.wstring() + L"\" \"" + source.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, folder.c_str(), &startup, &started))
      << "cannot start " << program.string();

  bool quickSplitShown = false;
  std::wstring unexpected;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The wait doubles as the pause between rounds: up to 100 ms for the program to end, then one
  // look at its windows. The loop ends with the program or after 60 seconds.
  while (WaitForSingleObject(started.hProcess, 100) == WAIT_TIMEOUT &&
         std::chrono::steady_clock::now() < deadline) {
    Windows windows{started.dwProcessId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (const HWND window : windows.found) {
      wchar_t type[16] = {};
      GetClassNameW(window, type, 16);
      if (std::wstring(type) == L"#32770") {
        // A message box: the split went wrong. Its answer lets the program end.
        unexpected = MessageTextOf(window);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        continue;
      }
      // The about box at start (no caption), then the quick-split dialog.
      if (const HWND okay = ButtonIn(window, L"&Okay")) {
        // Both windows have an Okay button, so the caption has to tell that the quick split was
        // among them.
        if (TextOf(window) == L"Drag and Drop \\ Send To")
          quickSplitShown = true;
        // Posted, not sent: a sent click would return only when its handler does, which may be
        // after a further dialog has closed. The pause lets the window go, so the next round does
        // not click it again.
        PostMessageW(okay, BM_CLICK, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
    }
  }
  DWORD exitCode = STILL_ACTIVE;
  GetExitCodeProcess(started.hProcess, &exitCode);
  // A program still running at the deadline is ended here; exitCode keeps STILL_ACTIVE, which
  // fails the check for 0 below.
  if (exitCode == STILL_ACTIVE)
    TerminateProcess(started.hProcess, 1);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);

  EXPECT_TRUE(quickSplitShown);
  EXPECT_EQ(unexpected, L"");
  EXPECT_EQ(exitCode, 0u);
  const std::string pieces[] = {ReadAll(folder / "msie301.001"), ReadAll(folder / "msie301.002"),
                                ReadAll(folder / "msie301.003")};
  // 3000000 bytes make two full pieces of 1457664, together 2915328, and a rest of 84672.
  EXPECT_EQ(pieces[0].size(), 1457664u);
  EXPECT_EQ(pieces[1].size(), 1457664u);
  EXPECT_EQ(pieces[2].size(), 84672u);
  // Compared inside EXPECT_TRUE, so a failure does not print megabytes of bytes.
  EXPECT_TRUE(pieces[0] + pieces[1] + pieces[2] == bytes);
  const std::string batch = ReadAll(folder / "msie301.BAT");
  // Read in binary, so the line ends count: each line closes with \r\n except the last, PAUSE.
  EXPECT_EQ(batch,
            "@Echo off\r\n"
            "Echo Created with Parvex.\r\n"
            "Echo.\r\n"
            "Echo Reading source files...\r\n"
            "copy /b \"msie301.001\" + \"msie301.002\" + \"msie301.003\" \"msie301.zip\"\r\n"
            "Echo.\r\n"
            "Echo Finished writing msie301.zip\r\n"
            "PAUSE");
  EXPECT_EQ(batch.size(), 191u);
  EXPECT_FALSE(fs::exists(folder / "msie301.004"));
  fs::remove_all(folder);
}

// parvex.exe splitting a dropped file while a person presses Esc or the window's close box: the
// program asks whether to stop. The writer is held (its thread suspended) at the first piece
// while the key is posted, so that no step races it.
class StopWhileWritingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / (L"parvex stop " + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    source = folder / "big.bin";
    // Large enough that the writer is still at work when the test holds it.
    bytes.assign(100000000, '\0');
    std::uint32_t state = 2024;
    for (char& byte : bytes) {
      state = state * 1103515245u + 12345u;
      byte = static_cast<char>(state >> 24);
    }
    std::ofstream(source, std::ios::binary) << bytes;
    // Shares the base name with the pieces but is none of them, so it must survive when they are
    // removed.
    std::ofstream(folder / "big.txt") << "kept";
  }
  void TearDown() override {
    // Null when the program was not started. Otherwise the process is ended first, even if it is
    // still suspended or waiting at a question, since the files it holds open could not be
    // removed.
    if (started.hProcess != nullptr) {
      TerminateProcess(started.hProcess, 1);
      CloseHandle(started.hThread);
      CloseHandle(started.hProcess);
    }
    fs::remove_all(folder);
  }

  // Starts the quick split, presses Okay in the about box and the quick-split dialog, and holds
  // the writer once the first piece is there; gives the main window.
  HWND StartAndHoldTheWriter() {
    const fs::path program = ThisProgramsFolder() / "parvex.exe";
    std::wstring commandLine = L"\"" + program.wstring() + L"\" \"" + source.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &started))
      return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Looks every few milliseconds, so that the writer is caught soon after the first piece
    // appears; the tests then check that no batch file exists yet.
    while (!fs::exists(folder / "big.001") && std::chrono::steady_clock::now() < deadline) {
      for (const HWND window : Shown()) {
        if (const HWND okay = ButtonIn(window, L"&Okay")) {
          PostMessageW(okay, BM_CLICK, 0, 0);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Holds the thread CreateProcessW started the program with. The caller has to resume it, after
    // posting its input.
    if (SuspendThread(started.hThread) == static_cast<DWORD>(-1))
      return nullptr;
    for (const HWND window : Shown()) {
      if (TextOf(window) == L"Parvex 2.0")
        return window;
    }
    return nullptr;
  }

  // Lists the windows afresh at each call, because dialogs come and go between two looks.
  std::vector<HWND> Shown() const {
    Windows windows{started.dwProcessId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
  }

  // The message box on show, once there is one.
  HWND AwaitMessageBox() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The program's thread must be running again by now: while it is suspended no box can open and
    // the wait runs out.
    while (std::chrono::steady_clock::now() < deadline) {
      for (const HWND window : Shown()) {
        wchar_t type[16] = {};
        GetClassNameW(window, type, 16);
        if (std::wstring(type) == L"#32770")
          return window;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
  }

  // GetFocus knows just the calling thread's queue, so the focus is read through GetGUIThreadInfo.
  // With no focused control the window itself takes the key.
  HWND FocusOf(HWND window) const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus != nullptr ? info.hwndFocus : window;
  }

  static void PostKey(HWND target, WORD key) {
    // The key's scan code belongs in bits 16 to 23, the repeat count of 1 in the low bits. The
    // release also sets bits 30 and 31, key was down and is now going up. With scan code 1, as for
    // Esc, that gives 0x00010001 and then 0xC0010001.
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, key, scan | 1);
    PostMessageW(target, WM_KEYUP, key, scan | 1 | (LPARAM{3} << 30));
  }

  // Gives STILL_ACTIVE after a minute without an end, so a hanging program fails the comparison
  // with 0.
  DWORD ExitCode() {
    WaitForSingleObject(started.hProcess, 60000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(started.hProcess, &code);
    return code;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no promised order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  fs::path source;
  std::string bytes;
  // Zeroed, as TearDown tells by the process handle whether there is anything to end.
  PROCESS_INFORMATION started{};
};

const wchar_t* const kStopQuestion = L"Stop splitting? The pieces written so far will be removed.";

TEST_F(StopWhileWritingTest, EscAsksAndNoGoesOnToTheWholeSet) {
  const HWND main = StartAndHoldTheWriter();
  ASSERT_NE(main, nullptr);
  ASSERT_FALSE(fs::exists(folder / "big.BAT")) << "the split ended before it was held";
  // Posted while the thread is held, so the key already waits in the queue when the writer goes
  // on. Resuming first would let the split run on before the key arrives.
  PostKey(FocusOf(main), VK_ESCAPE);
  ResumeThread(started.hThread);
  const HWND box = AwaitMessageBox();
  ASSERT_NE(box, nullptr) << "Esc asked nothing";
  EXPECT_EQ(MessageTextOf(box), kStopQuestion);
  EXPECT_NE(ButtonIn(box, L"&Yes"), nullptr);
  const HWND no = ButtonIn(box, L"&No");
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(FocusOf(box), no) << "No is the default";
  // Enter presses the focused button, so this answers No without naming it.
  PostKey(FocusOf(box), VK_RETURN);
  EXPECT_EQ(ExitCode(), 0u);
  std::string joined;
  // 100000000 bytes at 1457664 a piece fill 68 pieces, 99121152 bytes, and leave 878848 for the
  // 69th. A missing piece reads as empty and breaks the comparison.
  for (int n = 1; n <= 69; ++n) {
    wchar_t name[16];
    swprintf(name, 16, L"big.%03d", n);
    joined += ReadAll(folder / name);
  }
  EXPECT_TRUE(joined == bytes) << "the pieces are not the file";
  EXPECT_TRUE(fs::exists(folder / "big.BAT"));
}

TEST_F(StopWhileWritingTest, TheCloseBoxAsksAndYesRemovesThePiecesAndWritesNoBatchFile) {
  const HWND main = StartAndHoldTheWriter();
  ASSERT_NE(main, nullptr);
  ASSERT_FALSE(fs::exists(folder / "big.BAT")) << "the split ended before it was held";
  // What a click on the close box sends.
  PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  ResumeThread(started.hThread);
  const HWND box = AwaitMessageBox();
  ASSERT_NE(box, nullptr) << "the close box asked nothing";
  EXPECT_EQ(MessageTextOf(box), kStopQuestion);
  // The letter is the mnemonic of &Yes, so it answers the box although the focus is on another
  // button.
  PostKey(FocusOf(box), 'Y');
  EXPECT_EQ(ExitCode(), 0u);
  // The exact list covers pieces and batch file at once: what is left is the source and the
  // unrelated text file.
  EXPECT_EQ(Names(), (std::vector<std::string>{"big.bin", "big.txt"}));
  EXPECT_TRUE(ReadAll(source) == bytes);
}

// The session ends while the pieces are written: no question, and the pieces go as with Yes.
TEST_F(StopWhileWritingTest, TheEndOfTheSessionEndsAsYesDoes) {
  const HWND main = StartAndHoldTheWriter();
  ASSERT_NE(main, nullptr);
  ASSERT_FALSE(fs::exists(folder / "big.BAT")) << "the split ended before it was held";
  PostMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  ResumeThread(started.hThread);
  // Nobody answers a message box here, so a question would keep the program from ending and show
  // as STILL_ACTIVE.
  EXPECT_EQ(ExitCode(), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"big.bin", "big.txt"}));
}

}  // namespace
