#pragma once

namespace parvex {

// Stops Windows from asking the person, in a box of its own, to insert a disk or to retry a
// failed drive: the call that touched the drive fails instead (ERROR_NOT_READY), and the program
// shows its own message. Applies to the whole process; calling it again does no harm.
void SuppressSystemErrorBoxes();

}  // namespace parvex
