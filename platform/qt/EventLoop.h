#pragma once

namespace parvex::qt {

// Chooses Qt's own Unix event loop over the GLib one unless the person chose otherwise. The piece
// writer yields after every 32767-byte chunk, and Qt's loop handles such a round in one poll where
// GLib's runs all of its sources. Call it before the QApplication is made.
void PreferLeanEventLoop();

}  // namespace parvex::qt
