#include "platform/Form.h"

#include "platform/Toolkit.h"

namespace parvex {

namespace {

Control* FindIn(const Container& container, std::string_view name) {
  for (Control* control : container.children()) {
    if (control->name() == name)
      return control;
    if (const auto* inner = dynamic_cast<const Container*>(control)) {
      if (Control* found = FindIn(*inner, name))
        return found;
    }
  }
  return nullptr;
}

}  // namespace

Form::Form(Toolkit& toolkit, std::string name, int clientWidth, int clientHeight)
    : toolkit_(toolkit),
      name_(std::move(name)),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight) {}

Form::~Form() {
  if (loaded_)
    toolkit_.unloadForm(*this);
}

void Form::setCaption(std::string caption) {
  caption_ = std::move(caption);
  changed();
}

void Form::move(double left, double top) {
  left_ = left;
  top_ = top;
  changed();
}

TwipSize Form::outerSize() const {
  return toolkit_.outerSize(*this);
}

void Form::load() {
  if (loaded_)
    return;
  loaded_ = true;
  Raise(Load);
}

void Form::show() {
  load();
  if (!loaded_ || visible_)
    return;  // Load may have unloaded it again
  visible_ = true;
  toolkit_.showForm(*this);
}

void Form::showModal() {
  show();
  if (visible_)
    toolkit_.runModal(*this);
}

void Form::hide() {
  if (!visible_)
    return;
  visible_ = false;
  toolkit_.hideForm(*this);
}

void Form::unload() {
  if (!loaded_)
    return;
  visible_ = false;
  loaded_ = false;
  toolkit_.unloadForm(*this);
}

void Form::setMousePointer(int pointer) {
  if (mousePointer_ == pointer)
    return;
  mousePointer_ = pointer;
  changed();
}

Control* Form::find(std::string_view name) const {
  return FindIn(*this, name);
}

void Form::changed() const {
  if (viewUpdate)
    viewUpdate();
}

}  // namespace parvex
