# Cross-builds the Windows programs on Linux with mingw-w64 and runs them under Wine.
#
# The posix flavour of the compiler is the one whose C++ library has std::thread and friends.
# Everything is linked statically: a Windows program that cannot find libstdc++ or winpthread
# DLLs only ends with exit code 53, without a word, and Wine's search path does not include the
# compiler's folders.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVIK_MINGW_TRIPLET}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_FIND_ROOT_PATH /usr/${TARVIK_MINGW_TRIPLET})
# A Qt 6 for Windows installed beside the cross compiler is found through this too.
list(APPEND CMAKE_FIND_ROOT_PATH ${TARVIK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and test discovery run the programs under Wine in a prefix of the build's own, so that
# nothing of the user's ~/.wine is touched or needed. Debian's wine64 loader is called directly:
# the `wine` wrapper only adds a hint about the missing 32-bit half.
find_program(TARVIK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TARVIK_WINE)
  set(TARVIK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of the tests")
  # Debian's Wine comes without its preloader, which keeps free the addresses Windows programs
  # are given before Linux's loader takes any. With addresses randomised, the loader's heap may
  # then lie over the page Wine maps at 0x7ffe0000 for the system's shared data, and Wine ends
  # with 1 without a word (one start in about two thousand here). Started without randomising
  # (what `setarch -R` sets, and every process started from it inherits), the heap begins just
  # after the loader, far below that page. Where the system refuses that (some containers'
  # system call filters do), Wine starts as it is.
  find_program(TARVIK_SETARCH setarch NO_CMAKE_FIND_ROOT_PATH)
  set(TARVIK_WINE_START)
  if(TARVIK_SETARCH)
    execute_process(COMMAND ${TARVIK_SETARCH} -R true RESULT_VARIABLE refused
                    OUTPUT_QUIET ERROR_QUIET)
    if(refused EQUAL 0)
      set(TARVIK_WINE_START ${TARVIK_SETARCH} -R)
    endif()
  endif()
  # Never the user's desktop: no display at all, or the virtual one scripts/test-windows starts
  # and names in TARVIK_TEST_DISPLAY. Every test program of a run shares one Wine desktop, which
  # takes the display of the program that starts it, so all of them get the same. A run that
  # Wine failed after the program was done is made again (rerun_if_wine_failed says when).
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env -u DISPLAY -u WAYLAND_DISPLAY WINEDEBUG=-all WINEPREFIX=${TARVIK_WINEPREFIX}
      ${CMAKE_CURRENT_LIST_DIR}/on_test_display ${CMAKE_CURRENT_LIST_DIR}/rerun_if_wine_failed
      ${TARVIK_WINE_START} ${TARVIK_WINE})
endif()
