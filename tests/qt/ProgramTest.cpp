// The desktop program itself, started as a terminal or a file manager starts it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/CommandLine.h"
#include "platform/qt/SettingsStore.h"
#include "posix/FakeNotifications.h"
#include "support/TempFolder.h"

extern char** environ;

namespace parvex::qt {
namespace {

using namespace std::chrono_literals;

struct Finished {
  int status = -1;  // the exit status; -1 when it did not end by itself in time
  std::string out;
  std::string err;
};

// Starts a program with the test's environment less the window system and the session bus, and
// with `extra`; its output goes to files in `folder`.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
            const std::string& folder, const std::string& out, const std::string& err) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    bool dropped = false;
    for (const char* name :
         {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "DBUS_SESSION_BUS_ADDRESS="})
      dropped = dropped || variable.starts_with(name);
    if (!dropped)
      environment.push_back(variable);
  }
  environment.insert(environment.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : environment)
    envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for it to end; one that does not within a minute is stopped.
int Wait(pid_t pid) {
  int status = 0;
  for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(20ms)) {
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

Finished RunProgram(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& extra = {}, const std::string& folder = ".") {
  testing::TempFolder output;
  const pid_t pid = Spawn(arguments, extra, folder, output / "out", output / "err");
  Finished finished;
  if (pid < 0)
    return finished;
  finished.status = Wait(pid);
  finished.out = testing::ReadFile(output / "out");
  finished.err = testing::ReadFile(output / "err");
  return finished;
}

TEST(ProgramTest, HelpAndVersionAnswerInTheTerminalWithoutAWindow) {
  const std::string usage = UsageFromManualPage(testing::ReadFile(PARVEX_MANUAL_PAGE));
  ASSERT_TRUE(usage.starts_with("Usage: parvex [FILE]\n")) << usage;
  EXPECT_NE(usage.find("  -h, --help "), std::string::npos) << usage;
  const std::string version = std::to_string(PARVEX_VERSION_MAJOR) + "." +
                              std::to_string(PARVEX_VERSION_MINOR) + "." +
                              std::to_string(PARVEX_VERSION_PATCH);
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string errStart;
  } cases[] = {
      {{PARVEX_PROGRAM, "--help"}, 0, usage, ""},
      {{PARVEX_PROGRAM, "-h"}, 0, usage, ""},
      {{PARVEX_PROGRAM, "--version"}, 0, "parvex " + version + "\n", ""},
      {{PARVEX_PROGRAM, "-v", "big.bin"}, 0, "parvex " + version + "\n", ""},
      {{PARVEX_PROGRAM, "--verbose"}, 2, "", "parvex: unknown option --verbose\n"},
      // A file called --help is the file to split: the program goes on to open its window.
      {{PARVEX_PROGRAM, "--", "--help"},
       1,
       "",
       "parvex: cannot open a window: there is no display"},
      {{PARVEX_PROGRAM, "./--help"}, 1, "", "parvex: cannot open a window: there is no display"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const Finished run = RunProgram(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
    if (c.errStart.empty()) {
      EXPECT_EQ(run.err, "");
    }
  }
}

// An X server of the test's own, without a window manager. A server that another mount
// namespace runs may hold the same display number (clients reach it first, through its abstract
// socket), so the server is known by a screen size of its own, and another number is tried.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (int attempt = 0; attempt < 5 && name_.empty(); ++attempt) {
      const std::string display = ":" + std::to_string(300 + (::getpid() * 7 + attempt * 13) % 600);
      if (Start(display) &&
          RunProgram({"xdotool", "getdisplaygeometry"}, {"DISPLAY=" + display}).out ==
              "1288 1000\n")
        name_ = display;
      else
        Stop();
    }
  }
  ~VirtualDisplay() { Stop(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", or empty when no X server of its own could be started.
  const std::string& name() const { return name_; }

 private:
  // True once the server listens.
  bool Start(const std::string& display) {
    int ready[2];
    if (::pipe(ready) != 0)
      return false;
    const std::string fd = std::to_string(ready[1]);
    const char* argv[] = {"Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen",
                          "0",    "1288x1000x24",  "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    char digits[16] = {};
    pollfd listening{ready[0], POLLIN, 0};
    const bool started =
        pid_ > 0 && ::poll(&listening, 1, 10000) == 1 && ::read(ready[0], digits, 15) > 0;
    ::close(ready[0]);
    return started;
  }
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string name_;
};

// A file dropped on the launcher, and the first way chosen: the program splits it beside the
// file and vanishes; the desktop's notification service is told what was made. Names that start
// with a dash reach it after -- or as ./-name.
TEST(ProgramTest, AQuickSplitThatEndsByItselfPostsOneNotification) {
  VirtualDisplay display;
  if (display.name().empty())
    GTEST_SKIP() << "no Xvfb and xdotool to show the program's windows on and press its keys";
  testing::TempFolder folder;
  const std::string source = folder / "-big.bin";
  testing::WriteFile(source, testing::PatternBytes(1457665));
  ASSERT_TRUE(WriteStoredSetting("Parvex", "Current Version", "ShowSplash", "False").saved);
  const struct {
    std::vector<std::string> arguments;
    std::string where;
  } cases[] = {
      {{PARVEX_PROGRAM, "--", source}, folder.path()},
      {{PARVEX_PROGRAM, "./-big.bin"}, "the folder it was started in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    std::filesystem::remove(folder / "-big.001");
    std::filesystem::remove(folder / "-big.002");
    std::filesystem::remove(folder / "-big.BAT");
    testing::FakeNotifications service;
    if (!service.Failure().empty())
      GTEST_SKIP() << "no private D-Bus bus for the stand-in service: " << service.Failure();
    service.Start();
    testing::TempFolder output;
    const std::vector<std::string> environment{"DISPLAY=" + display.name(),
                                               "DBUS_SESSION_BUS_ADDRESS=" + service.Address()};
    const pid_t program =
        Spawn(c.arguments, environment, folder.path(), output / "out", output / "err");
    ASSERT_GT(program, 0);
    // A person presses Enter in the dialog once it is on show: Okay is its default button.
    bool pressed = false;
    for (auto end = std::chrono::steady_clock::now() + 30s;
         !pressed && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(100ms)) {
      pressed = RunProgram({"xdotool", "search", "--onlyvisible", "--name", "Drag and Drop",
                            "windowfocus", "--sync", "%1", "key", "Return"},
                           {"DISPLAY=" + display.name()})
                    .status == 0;
    }
    EXPECT_TRUE(pressed) << "the quick-split dialog never came up";
    EXPECT_EQ(Wait(program), 0) << testing::ReadFile(output / "err");
    EXPECT_EQ(std::filesystem::file_size(folder / "-big.001"), 1457664u);
    EXPECT_EQ(std::filesystem::file_size(folder / "-big.002"), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "-big.BAT"));
    const auto notices = service.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].appName, "Parvex");
    EXPECT_EQ(notices[0].summary, "-big.bin is split into 2 pieces");
    EXPECT_EQ(notices[0].body,
              "The pieces and -big.BAT, which joins them, are in " + c.where + ".");
  }
}

}  // namespace
}  // namespace parvex::qt
