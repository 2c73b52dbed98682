#pragma once

namespace parvex {

class Container;
class Form;

// Centres a window over a reference window, or over the screen when there is none. A reference
// that is not a window leaves the window where it is.
void CenterForm(Form& window, const Container* reference = nullptr);

}  // namespace parvex
