# Cross-builds the Windows program on Debian with MinGW-w64:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The posix-threads compilers are needed: GoogleTest does not build with the win32-threads ones.
# The runtime is linked in statically, so the programs import only system DLLs; CTest runs them
# through wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PARVEX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PARVEX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PARVEX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PARVEX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PARVEX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(PARVEX_WINE NAMES wine wine64)
if(PARVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PARVEX_WINE})
endif()
