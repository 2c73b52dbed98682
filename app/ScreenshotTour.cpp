/*
 * Walks the program in small steps: the shooter calls back, and the step finds which window is on
 * show, has it pictured or returns the click that leads on. The two fall in separate steps,
 * because a new picture ends its step with null and the next one finds the name already in saved_.
 * That set therefore records the walk's progress as well as preventing repeats.
 */
#include "app/ScreenshotTour.h"

#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/OptionButton.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"

namespace parvex {

namespace {

void Click(const Form& form, const char* name) {
  Control* control = form.find(name);
  if (control != nullptr && control->reachable())
    control->personClick();
}

// The page on show: the place of its panel among the panels, the logo left out.
int VisiblePage(const Form& main) {
  // Counts the hidden panels ahead of the visible one, so the panels must be children in page
  // order: two hidden, then one shown, gives 2. With none visible the result is -1.
  int page = 0;
  for (const Control* control : main.children()) {
    if (control->kind() != ControlKind::PictureBox ||
        !static_cast<const PictureBox*>(control)->picture().empty()) {
      continue;
    }
    if (control->visible())
      return page;
    ++page;
  }
  return -1;
}

}  // namespace

ScreenshotTour::ScreenshotTour(Toolkit& toolkit, const ProgramInfo& program, Shooter& shooter,
                               std::string file)
    : toolkit_(toolkit), program_(program), shooter_(shooter), file_(std::move(file)) {
  // The callback holds this, so the tour must outlive the shooter's use of it.
  shooter_.walk([this] { return step(); });
}

bool ScreenshotTour::shoot(const Form& form, const std::string& name) {
  if (!saved_.insert(name).second)
    return false;
  shooter_.shoot(form, name);
  return true;
}

Form* ScreenshotTour::formOnShow(const char* name) const {
  for (Form* form : shooter_.formsOnShow()) {
    if (form->name() == name && form->visible())
      return form;
  }
  return nullptr;
}

std::function<void()> ScreenshotTour::step() {
  // Dialogs are looked for ahead of the main window, so the wizard is left alone while one is up.
  if (Form* welcome = formOnShow("frmWelcome")) {
    if (shoot(*welcome, "frmWelcome"))
      return nullptr;
    return [welcome] { Click(*welcome, "cmdCancel"); };
  }
  if (Form* quick = formOnShow("frmDnDST"))
    return stepQuickSplit(*quick);
  Form* main = formOnShow("frmMain");
  if (main == nullptr || !shooter_.ready(*main))
    return nullptr;
  return stepWizard(*main);
}

// The quick-split dialog, then with the way straight to disks chosen; its Custom way leads on.
std::function<void()> ScreenshotTour::stepQuickSplit(Form& quick) {
  if (shoot(quick, "frmDnDST"))
    return nullptr;
  auto* direct = dynamic_cast<OptionButton*>(quick.find("optDirect"));
  // Once the direct picture is saved the option is left alone, so a step that finds Custom chosen
  // does not switch back.
  if (direct != nullptr && !direct->value() && !saved_.contains("frmDnDST-direct"))
    return [direct] { direct->personClick(); };
  if (shoot(quick, "frmDnDST-direct"))
    return nullptr;
  return [&quick] {
    Click(quick, "optCustom");
    Click(quick, "cmdOkay");
  };
}

std::function<void()> ScreenshotTour::stepWizard(Form& main) {
  const int page = VisiblePage(main);
  if (!program_.commandLine().empty()) {
    if (shoot(main, "frmMain-after-quick-split-page" + std::to_string(page)))
      return nullptr;
    return [this] { toolkit_.endProgram(); };
  }
  if (page == 6) {
    const auto* done = dynamic_cast<Label*>(main.find("lblDone"));
    // Must match the caption EnterPage6 sets, or a split still running would be pictured as done
    // and the program ended.
    if (done != nullptr && done->caption() == "Please wait...") {
      shoot(main, "frmMain-page6-writing");
      return nullptr;
    }
    if (shoot(main, "frmMain-page6"))
      return nullptr;
    return [this] { toolkit_.endProgram(); };
  }
  if (shoot(main, "frmMain-page" + std::to_string(page)))
    return nullptr;
  // The missing name makes page 2 fail, which brings the wizard back here. Page 1 is pictured by
  // then, so this visit goes straight on: "a.bin.missing" first, then "a.bin".
  if (page == 1) {
    auto* name = dynamic_cast<TextBox*>(main.find("txtFTSName"));
    if (name == nullptr)
      return nullptr;
    // First a name that does not exist, for the error box; then the real file.
    name->setText(triedMissingFile_ ? file_ : file_ + ".missing");
    triedMissingFile_ = true;
  }
  return [&main] { Click(main, "cmdNext"); };
}

}  // namespace parvex
