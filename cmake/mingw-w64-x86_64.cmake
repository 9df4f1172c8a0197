# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# flavour: std::thread needs it). Used by scripts/windows for the libraries,
# Qt and the program alike.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(CMAKE_AR ${MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and the toolchain prefix
# (SURVEYCALC_WINDOWS_PREFIX, passed by the script); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} $ENV{SURVEYCALC_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and gtest discovery run the test programs through Wine.
find_program(SURVEYCALC_WINE NAMES wine wine64)
if(SURVEYCALC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SURVEYCALC_WINE})
endif()
