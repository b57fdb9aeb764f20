# Builds the core and its tests as 32-bit x86 Linux programs, run through qemu-i386: the same
# arithmetic as the 32-bit Windows program (x87 extended precision for the ratios, no 128-bit
# integers, doubles in SSE2), on a machine that cannot run 32-bit code itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
# Linked against the 32-bit C and C++ libraries that g++-multilib installs, which qemu-i386 loads
# through their loader (/lib/ld-linux.so.2): a static program could not use the system's name
# service modules, which the C library's user and address look-ups load at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
