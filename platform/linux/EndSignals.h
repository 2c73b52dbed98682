#pragma once

namespace parvex {

// The signals by which the system asks a program to end: SIGTERM (the session ends), SIGINT
// (Ctrl+C in a terminal), SIGHUP (the terminal goes). Their handler only writes one byte to a
// pipe, so that the event loop, which watches the pipe's reading end, ends the program as the
// program sees fit. A second signal of the same kind ends the program at once, as if none were
// caught. Returns the reading end, or -1 when no pipe could be made (the signals then end the
// program at once, as before).
int CatchEndSignals();

// Empties the pipe; true when a signal had come.
bool TakeEndSignals();

// A write past the file-size limit (ulimit -f) fails with EFBIG, as a full disk fails, instead
// of killing the program with SIGXFSZ.
void IgnoreFileSizeLimitSignal();

}  // namespace parvex
