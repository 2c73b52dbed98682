#pragma once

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

// Windows without a screen: a test scripts what the person does and answers.
class HeadlessToolkit : public Toolkit {
 public:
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

  void setScreenSize(TwipSize size) { screen_ = size; }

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
  std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;

 protected:
  [[noreturn]] void terminate() override;

 private:
  struct ExpectedMessage {
    std::string text;
    int style;
    int answer;
    std::function<void()> whileShown;
  };
  std::optional<std::string> answerDialog(const FileDialogRequest& request);

  std::deque<ExpectedMessage> expected_;
  std::vector<ShownMessage> shown_;
  std::multimap<std::string, std::function<void(Form&)>> modalScripts_;
  std::map<std::int64_t, std::function<void()>> yieldActions_;
  std::int64_t yieldCount_ = 0;
  TwipSize screen_{15360, 11520};
  std::deque<std::optional<std::string>> dialogAnswers_;
  std::vector<FileDialogRequest> dialogRequests_;
};

}  // namespace parvex::headless
