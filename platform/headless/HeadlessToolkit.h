#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Toolkit.h"

namespace parvex::headless {

// Thrown when the program ends; only the test harness catches it.
class ProgramEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "the program ended"; }
};

// The program did something the script did not expect (an unexpected message box, a modal
// window with no script, a click on a control a person cannot reach).
class ScriptError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A message box as the program showed it.
struct ShownMessage {
  std::string text;
  int style = 0;
};

// A toolkit without a screen: a test scripts what the person does and answers.
class HeadlessToolkit : public Toolkit {
 public:
  HeadlessToolkit();

  // Message boxes are answered in order from the expected ones; `whileShown` runs before the
  // answer, as a person who changes a disk before pressing OK.
  void expectMessage(std::string text, int style, int answer = msgbox::kOk,
                     std::function<void()> whileShown = {});
  std::size_t pendingMessages() const { return expected_.size(); }
  const std::vector<ShownMessage>& shownMessages() const { return shown_; }

  // The next modal showing of the named window runs this script; it must close the window.
  void onModal(std::string formName, std::function<void(Form&)> script);

  // Runs an action at the n-th yield, counted from the start.
  void atYield(std::int64_t n, std::function<void()> action);
  std::int64_t yieldCount() const { return yieldCount_; }
  std::chrono::nanoseconds longestYieldGap() const { return longestGap_; }

  // Simulated drives: a drive is a folder whose free-space figures the test chooses. Its disks
  // are mounted at that folder until a test moves them.
  void addDrive(std::string name, DiskFreeSpace figures, bool readable = true);
  void setDisk(const std::string& name, DiskFreeSpace figures, bool readable = true);
  // The disk now in the drive whose disk was at `name` is mounted at `newName`, as a desktop
  // mounts each disk under its own label; empty `newName` leaves the drive without a mounted disk.
  void mountNextDisk(const std::string& name, std::string newName, DiskFreeSpace figures);
  // The roots of the disks released so far, in order.
  const std::vector<std::string>& releasedDisks() const { return released_; }
  void setCurrentDrive(std::string name) { currentDrive_ = std::move(name); }
  int freeSpaceQueries() const { return freeSpaceQueries_; }

  // The desktop notifications posted so far: summary, then body.
  const std::vector<std::pair<std::string, std::string>>& notifications() const {
    return notifications_;
  }

  void setCommandLine(std::string line) { commandLine_ = std::move(line); }
  void setProgramFile(std::string path) { programFile_ = std::move(path); }
  void setVersion(VersionInfo info) { version_ = std::move(info); }
  void setScreenSize(TwipSize size) { screen_ = size; }

  // Settings keyed by "app/section/key".
  std::map<std::string, std::string>& settings() { return settings_; }
  static std::string SettingKey(const std::string& app, const std::string& section,
                                const std::string& key);

  // File dialogs answer from a queue; each request is kept.
  void answerFileDialog(std::optional<std::string> path);
  const std::vector<FileDialogRequest>& fileDialogRequests() const { return dialogRequests_; }

  // Toolkit
  void showForm(Form& form) override;
  void runModal(Form& form) override;
  void hideForm(Form& form) override;
  void unloadForm(Form& form) override;
  TwipSize outerSize(const Form& form) const override;
  TwipSize screenSize() const override { return screen_; }
  int messageBox(const std::string& text, int style) override;
  void yield() override;
  std::string commandLine() const override { return commandLine_; }
  std::string programFile() const override { return programFile_; }
  VersionInfo version() const override { return version_; }
  std::string readSetting(const std::string& app, const std::string& section,
                          const std::string& key, const std::string& fallback) override;
  void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& value) override;
  std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;
  std::vector<std::string> drives() const override;
  std::string currentDrive() const override { return currentDrive_; }
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override;
  ReleasedDisk releaseDisk(const std::string& root) override;
  std::string findDisk(const ReleasedDisk& released) override;
  std::string shortDate(std::time_t when) const override;
  std::string shortTime(std::time_t when) const override;
  void notify(const std::string& summary, const std::string& body) override {
    notifications_.emplace_back(summary, body);
  }

 protected:
  [[noreturn]] void terminate() override;

 private:
  struct ExpectedMessage {
    std::string text;
    int style;
    int answer;
    std::function<void()> whileShown;
  };
  struct Drive {
    std::string name;
    DiskFreeSpace figures;
    bool readable;
    std::string device;
  };
  std::optional<std::string> answerDialog(const FileDialogRequest& request);

  std::deque<ExpectedMessage> expected_;
  std::vector<ShownMessage> shown_;
  std::multimap<std::string, std::function<void(Form&)>> modalScripts_;
  std::map<std::int64_t, std::function<void()>> yieldActions_;
  std::int64_t yieldCount_ = 0;
  std::chrono::steady_clock::time_point lastYield_{};
  std::chrono::nanoseconds longestGap_{0};
  std::vector<Drive> drives_;
  std::vector<std::string> released_;
  std::vector<std::pair<std::string, std::string>> notifications_;
  std::string currentDrive_;
  int freeSpaceQueries_ = 0;
  std::string commandLine_;
  std::string programFile_;
  VersionInfo version_;
  TwipSize screen_{15360, 11520};
  std::map<std::string, std::string> settings_;
  std::deque<std::optional<std::string>> dialogAnswers_;
  std::vector<FileDialogRequest> dialogRequests_;
};

}  // namespace parvex::headless
