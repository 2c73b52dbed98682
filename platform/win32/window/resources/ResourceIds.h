// Resource numbers shared by the resource script and the program.
#pragma once

#define PARVEX_ICON 1
#define PARVEX_LOGO 101
