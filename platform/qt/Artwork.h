#pragma once

#include <QIcon>
#include <QPixmap>

namespace parvex::qt {

// The program's own pictures, drawn at run time so that no bitmap needs to be shipped.
inline constexpr int kLogoWidth = 118;
inline constexpr int kLogoHeight = 226;

// The wizard's side picture: a file that falls apart into disk-sized pieces.
QPixmap DrawLogo();
// The program's icon at the usual sizes: a page cut in two.
QIcon DrawIcon();
// The icon at one size in pixels.
QPixmap DrawIconPixmap(int size);

}  // namespace parvex::qt
