#include "platform/headless/HeadlessToolkit.h"

#include <algorithm>
#include <cstdio>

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

HeadlessToolkit::HeadlessToolkit() {
  version_.productName = "Parvex";
  version_.fileDescription = "File splitter";
  version_.title = "Parvex";
  version_.major = 2;
}

void HeadlessToolkit::expectMessage(std::string text, int style, int answer,
                                    std::function<void()> whileShown) {
  expected_.push_back({std::move(text), style, answer, std::move(whileShown)});
}

void HeadlessToolkit::onModal(std::string formName, std::function<void(Form&)> script) {
  modalScripts_.emplace(std::move(formName), std::move(script));
}

void HeadlessToolkit::atYield(std::int64_t n, std::function<void()> action) {
  yieldActions_[n] = std::move(action);
}

void HeadlessToolkit::addDrive(std::string name, DiskFreeSpace figures, bool readable) {
  if (currentDrive_.empty())
    currentDrive_ = name;
  std::string device = name;
  drives_.push_back({std::move(name), figures, readable, std::move(device)});
}

void HeadlessToolkit::setDisk(const std::string& name, DiskFreeSpace figures, bool readable) {
  for (auto& drive : drives_) {
    if (drive.name == name) {
      drive.figures = figures;
      drive.readable = readable;
      return;
    }
  }
  throw ScriptError("no simulated drive " + name);
}

void HeadlessToolkit::mountNextDisk(const std::string& name, std::string newName,
                                    DiskFreeSpace figures) {
  for (auto& drive : drives_) {
    if (drive.name == name) {
      drive.name = std::move(newName);
      drive.figures = figures;
      drive.readable = true;
      return;
    }
  }
  throw ScriptError("no simulated drive " + name);
}

std::string HeadlessToolkit::SettingKey(const std::string& app, const std::string& section,
                                        const std::string& key) {
  return app + "/" + section + "/" + key;
}

void HeadlessToolkit::answerFileDialog(std::optional<std::string> path) {
  dialogAnswers_.push_back(std::move(path));
}

void HeadlessToolkit::showForm(Form&) {}

void HeadlessToolkit::runModal(Form& form) {
  const auto script = modalScripts_.find(form.name());
  if (script == modalScripts_.end()) {
    throw ScriptError("no script for the modal window " + form.name());
  }
  auto run = std::move(script->second);
  modalScripts_.erase(script);
  run(form);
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
  if (decoration.border != BorderStyle::None) {
    width += 2 * kBorder;
    height += 2 * kBorder;
    if (decoration.controlBox || !form.caption().empty())
      height += kTitleBar;
  }
  return {width, height};
}

int HeadlessToolkit::messageBox(const std::string& text, int style) {
  shown_.push_back({text, style});
  if (expected_.empty()) {
    throw ScriptError("unexpected message box \"" + Printable(text) + "\" (style " +
                      std::to_string(style) + ")");
  }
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
  const auto now = std::chrono::steady_clock::now();
  if (yieldCount_ > 0)
    longestGap_ = std::max(longestGap_, now - lastYield_);
  ++yieldCount_;
  const auto action = yieldActions_.find(yieldCount_);
  if (action != yieldActions_.end()) {
    auto run = std::move(action->second);
    yieldActions_.erase(action);
    run();
  }
  lastYield_ = std::chrono::steady_clock::now();
}

std::string HeadlessToolkit::readSetting(const std::string& app, const std::string& section,
                                         const std::string& key, const std::string& fallback) {
  const auto found = settings_.find(SettingKey(app, section, key));
  return found == settings_.end() ? fallback : found->second;
}

void HeadlessToolkit::writeSetting(const std::string& app, const std::string& section,
                                   const std::string& key, const std::string& value) {
  settings_[SettingKey(app, section, key)] = value;
}

std::optional<std::string> HeadlessToolkit::openFileDialog(const FileDialogRequest& request) {
  return answerDialog(request);
}

std::optional<std::string> HeadlessToolkit::saveFileDialog(const FileDialogRequest& request) {
  return answerDialog(request);
}

std::optional<std::string> HeadlessToolkit::answerDialog(const FileDialogRequest& request) {
  dialogRequests_.push_back(request);
  if (dialogAnswers_.empty())
    throw ScriptError("unexpected file dialog " + request.title);
  auto answer = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();
  // A name that does not fit the buffer gives nothing, as in the real dialogs.
  if (answer && static_cast<int>(answer->size()) >= request.maxFile)
    return std::nullopt;
  return answer;
}

std::vector<std::string> HeadlessToolkit::drives() const {
  std::vector<std::string> names;
  for (const auto& drive : drives_) {
    if (!drive.name.empty())
      names.push_back(drive.name);
  }
  return names;
}

namespace {

// A Windows drive "a:" is queried at its root "a:\\"; a POSIX drive is its own root.
bool IsRootOf(const std::string& root, const std::string& drive) {
  return root == drive || (drive.ends_with(':') && root == drive + "\\");
}

}  // namespace

bool HeadlessToolkit::diskFreeSpace(const std::string& root, DiskFreeSpace& figures) {
  ++freeSpaceQueries_;
  for (const auto& drive : drives_) {
    if (IsRootOf(root, drive.name)) {
      if (!drive.readable)
        return false;
      figures = drive.figures;
      return true;
    }
  }
  return false;
}

namespace {

std::tm UtcParts(std::time_t when) {
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &when);
#else
  gmtime_r(&when, &parts);
#endif
  return parts;
}

}  // namespace

std::string HeadlessToolkit::shortDate(std::time_t when) const {
  const std::tm parts = UtcParts(when);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday);
  return text;
}

std::string HeadlessToolkit::shortTime(std::time_t when) const {
  const std::tm parts = UtcParts(when);
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return text;
}

void HeadlessToolkit::terminate() {
  throw ProgramEnded();
}

ReleasedDisk HeadlessToolkit::releaseDisk(const std::string& root) {
  released_.push_back(root);
  ReleasedDisk released{root, root, {}, {}};
  for (const auto& drive : drives_) {
    if (drive.name == root)
      released.device = drive.device;
  }
  return released;
}

std::string HeadlessToolkit::findDisk(const ReleasedDisk& released) {
  for (const auto& drive : drives_) {
    if (drive.device == released.device)
      return drive.name;
  }
  return {};
}

}  // namespace parvex::headless
