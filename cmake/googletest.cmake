# GoogleTest as GTest::gtest, GTest::gtest_main and GTest::gmock, whatever the build.
#
# A native build takes the installed package. A cross build cannot link the build machine's
# libraries, so it compiles Debian's GoogleTest sources (package googletest) for the target.

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

set(TARVIK_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources to build for the target")
if(NOT EXISTS ${TARVIK_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TARVIK_GOOGLETEST_SOURCE}: install Debian's "
                      "googletest package or set TARVIK_GOOGLETEST_SOURCE")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${TARVIK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL)

# Listing the tests runs each program under the emulator, so it happens when ctest starts rather
# than inside the build, and Wine gets longer than a native program would to answer.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
