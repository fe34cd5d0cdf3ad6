# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, for std::thread and std::mutex):
#   cmake --preset windows      (CMakePresets.json: into build-win)
# The runtime is linked statically, so every .exe runs without extra DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RINGDEX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RINGDEX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RINGDEX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${RINGDEX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RINGDEX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread inside each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine (ctest, and CMake's own try-runs).
find_program(RINGDEX_WINE NAMES wine wine64 wine-stable)
if(RINGDEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RINGDEX_WINE})
endif()
