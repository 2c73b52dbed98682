/*
 * Plays the window system from queues and tables that a test fills beforehand. Each message box,
 * file dialog or modal window takes its prepared answer or script out of its container, and one
 * that finds nothing prepared throws ScriptError, so the test stops at the first surprise. Scripts
 * and actions run inside the program's own call and may call back into the toolkit, which is why
 * each one is removed from its container before it runs.
 */
#include "platform/headless/HeadlessToolkit.h"

#include <algorithm>

#include "platform/Form.h"

namespace parvex::headless {

namespace {

// Shows control characters of a message so that a mismatch can be read.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Frame sizes in twips of the simulated window system.
constexpr double kBorder = 45;
constexpr double kTitleBar = 285;

}  // namespace

void HeadlessToolkit::expectMessage(std::string text, int style, int answer,
                                    std::function<void()> whileShown) {
  expected_.push_back({std::move(text), style, answer, std::move(whileShown)});
}

void HeadlessToolkit::onModal(std::string formName, std::function<void(Form&)> script) {
  // Several scripts may wait under one window name; each serves a single showing.
  modalScripts_.emplace(std::move(formName), std::move(script));
}

void HeadlessToolkit::atYield(std::int64_t n, std::function<void()> action) {
  // A second action for the same n replaces the first. The count only rises, so an n already
  // passed never runs.
  yieldActions_[n] = std::move(action);
}

void HeadlessToolkit::answerFileDialog(std::optional<std::string> path) {
  dialogAnswers_.push_back(std::move(path));
}

// There is nothing to draw: runModal asks the form itself whether it is loaded and visible.
void HeadlessToolkit::showForm(Form&) {}

void HeadlessToolkit::runModal(Form& form) {
  const auto script = modalScripts_.find(form.name());
  if (script == modalScripts_.end()) {
    throw ScriptError("no script for the modal window " + form.name());
  }
  // Moved out and erased first, so that a script which shows the same window again takes another
  // script, and no iterator is held while the map may change.
  auto run = std::move(script->second);
  modalScripts_.erase(script);
  run(form);
  // Either unloading or hiding the form counts as closing it.
  if (form.loaded() && form.visible()) {
    throw ScriptError("the modal window " + form.name() + " was left open");
  }
}

void HeadlessToolkit::hideForm(Form&) {}

void HeadlessToolkit::unloadForm(Form&) {}

TwipSize HeadlessToolkit::outerSize(const Form& form) const {
  const auto& decoration = form.decoration();
  double width = form.clientWidth();
  double height = form.clientHeight();
  // A client area of 3000 by 2000 with a border and a control box becomes 3090 by 2375: 45 on each
  // side, plus 285 for the title bar. Without a border there is no title bar either, whatever the
  // caption.
  if (decoration.border != BorderStyle::None) {
    width += 2 * kBorder;
    height += 2 * kBorder;
    if (decoration.controlBox || !form.caption().empty())
      height += kTitleBar;
  }
  return {width, height};
}

int HeadlessToolkit::messageBox(const std::string& text, int style) {
  // Kept before any check, so shownMessages() also holds the box that made the script fail.
  shown_.push_back({text, style});
  if (expected_.empty()) {
    throw ScriptError("unexpected message box \"" + Printable(text) + "\" (style " +
                      std::to_string(style) + ")");
  }
  // Taken off the queue before whileShown runs, so a box raised from there meets the next expected
  // message and not this one again.
  ExpectedMessage next = std::move(expected_.front());
  expected_.pop_front();
  if (next.text != text || next.style != style) {
    throw ScriptError("message box \"" + Printable(text) + "\" (style " + std::to_string(style) +
                      ") where \"" + Printable(next.text) + "\" (style " +
                      std::to_string(next.style) + ") was expected");
  }
  if (next.whileShown)
    next.whileShown();
  return next.answer;
}

void HeadlessToolkit::yield() {
  // Counted before the lookup, so the first yield is number 1 and an action set for 0 does not
  // run.
  ++yieldCount_;
  const auto action = yieldActions_.find(yieldCount_);
  if (action != yieldActions_.end()) {
    auto run = std::move(action->second);
    yieldActions_.erase(action);
    run();
  }
}

std::optional<std::string> HeadlessToolkit::openFileDialog(const FileDialogRequest& request) {
  return answerDialog(request);
}

std::optional<std::string> HeadlessToolkit::saveFileDialog(const FileDialogRequest& request) {
  return answerDialog(request);
}

std::optional<std::string> HeadlessToolkit::answerDialog(const FileDialogRequest& request) {
  // The request is kept even when no answer is queued and the call throws.
  dialogRequests_.push_back(request);
  if (dialogAnswers_.empty())
    throw ScriptError("unexpected file dialog " + request.title);
  auto answer = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();
  // A name that does not fit the buffer gives nothing, as in the real dialogs.
  if (answer && static_cast<int>(answer->size()) >= request.maxFile)
    return std::nullopt;
  // Either a queued nullopt, which is an answer and differs from an empty queue, or a path that
  // fits: with maxFile 260, 259 bytes pass and 260 give nothing.
  return answer;
}

void HeadlessToolkit::terminate() {
  // Leaves by exception, which unwinds the program's calls up to the harness and keeps the promise
  // not to return. ProgramEnded is not a ScriptError, so a handler for script errors does not take
  // it.
  throw ProgramEnded();
}

}  // namespace parvex::headless
