#pragma once

#include <functional>
#include <string>
#include <vector>

namespace parvex {

class Form;

// What the screenshot tour asks of a window backend: a pace to walk at, the windows on show and
// their pictures.
class Shooter {
 public:
  using Step = std::function<std::function<void()>()>;

  virtual ~Shooter() = default;

  // Calls `step` five times a second from now on, also inside the program's nested loops, and
  // runs the action a step returns once that step has returned, from a timer of its own: the
  // action may open a nested loop. No step runs while an action waits. A message box on show is
  // the backend's own: it is shot once, as "messagebox-1" and on, then answered with its default
  // button, and no step runs meanwhile.
  virtual void walk(Step step) = 0;
  // The forms whose windows are on show, in the order they got their windows.
  virtual std::vector<Form*> formsOnShow() const = 0;
  // Whether a window back from a dialog is ready for its picture, which shows where the focus
  // stands; a backend whose window system may not give it the keyboard back asks for it here.
  virtual bool ready(const Form& form) = 0;
  // Saves a picture of the form's window under the name, and notes in the pictures' folder
  // (clipped.txt) every caption on show that does not fit its control.
  virtual void shoot(const Form& form, const std::string& name) = 0;
};

}  // namespace parvex
