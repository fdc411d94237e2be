# Cross-build for 64-bit Windows with the POSIX-threads flavour of mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QN_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${QN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${QN_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every binary stands alone: no libgcc, libstdc++ or winpthread DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
