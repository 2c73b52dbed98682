#pragma once

namespace parvex {

class frmMain;

// The rest of start-up for a run with a command line: asks how to split the named file and
// drives the wizard's steps to do it. May end the program.
void RunQuickSplit(frmMain& main);

}  // namespace parvex
