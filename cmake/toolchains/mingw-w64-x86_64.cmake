# Cross build for 64-bit Windows with Debian's MinGW-w64 (GCC, posix threads: JUCE needs std::thread).
set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (MINGW_TRIPLET x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set (CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set (CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set (CMAKE_AR ${MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set (CMAKE_RANLIB ${MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Target libraries come from the MinGW sysroot and from further roots given with
# -DCMAKE_FIND_ROOT_PATH (the prefix of tools/windows/build-deps.sh); programs (juceaide,
# windres) from the build machine.
list (APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLLs beside the module or the test programs: the C and C++ runtimes and winpthreads go in.
set (CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set (CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set (CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
