#include "app/CenterForm.h"

#include <cmath>

#include "platform/Form.h"
#include "platform/Toolkit.h"

namespace parvex {

void CenterForm(Form& window, const Container* reference) {
  double referenceLeft = 0;
  double referenceTop = 0;
  TwipSize referenceSize;
  if (reference == nullptr) {
    referenceSize = window.toolkit().screenSize();
  } else {
    const auto* referenceWindow = dynamic_cast<const Form*>(reference);
    if (referenceWindow == nullptr)
      return;
    // A window may stand on a half twip after its own centring; the reference edge is whole.
    referenceLeft = std::nearbyint(referenceWindow->left());
    referenceTop = std::nearbyint(referenceWindow->top());
    referenceSize = referenceWindow->outerSize();
  }
  const TwipSize size = window.outerSize();
  // Exact halves: the window system does the rounding when it places the window.
  window.move(referenceLeft + (referenceSize.width - size.width) / 2,
              referenceTop + (referenceSize.height - size.height) / 2);
}

}  // namespace parvex
