# leakcalc.exe for Windows: cross-built with MinGW-w64 from the same sources into windows/, and the
# command-line tests run on it under Wine with the expectations they have on Linux (wine.*),
# when both are installed (scripts/setup.sh test installs them).
find_program(KALVOR_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(KALVOR_WINE64 wine64 PATHS /usr/lib/wine)
if(NOT KALVOR_MINGW_CXX OR NOT KALVOR_WINE64 OR KALVOR_SANITIZE)
    message(STATUS "leakcalc.exe is not built or tested: no MinGW-w64 or no wine64")
    return()
endif()

include(ExternalProject)
set(KALVOR_WINDOWS_DIR ${PROJECT_BINARY_DIR}/windows)
set(KALVOR_WINDOWS_LEAKCALC ${KALVOR_WINDOWS_DIR}/leakcalc.exe)
ExternalProject_Add(leakcalc_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${KALVOR_WINDOWS_DIR}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
               -DCMAKE_BUILD_TYPE=Release
               -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target leakcalc
    BUILD_BYPRODUCTS ${KALVOR_WINDOWS_LEAKCALC}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)

# Wine with a prefix of the build's own, quiet, reading the arguments as UTF-8; --server runs
# that prefix's wineserver instead.
get_filename_component(KALVOR_WINE_DIR ${KALVOR_WINE64} DIRECTORY)
find_program(KALVOR_WINESERVER wineserver HINTS ${KALVOR_WINE_DIR} REQUIRED)
set(KALVOR_WINE ${PROJECT_BINARY_DIR}/wine-run)
file(CONFIGURE OUTPUT ${KALVOR_WINE} @ONLY CONTENT [[#!/bin/sh
export WINEPREFIX='@PROJECT_BINARY_DIR@/wineprefix' WINEDEBUG=-all LC_ALL=C.UTF-8
if [ "$1" = --server ]; then
    shift
    exec '@KALVOR_WINESERVER@' "$@"
fi
exec '@KALVOR_WINE64@' "$@"
]])
file(CHMOD ${KALVOR_WINE} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# One server for all the tests, started apart from every test's pipes: a server that a program
# started would hold that program's output open after it ended, and each new server starts Wine's
# services again, which takes seconds. The prefix is made at Wine's first start. The server ends
# after the tests, or by itself ten minutes after its last program.
add_test(NAME wine.start COMMAND sh -c "'${KALVOR_WINE}' --server -k 2>/dev/null; \
'${KALVOR_WINE}' --server -w; \
'${KALVOR_WINE}' --server -p600 </dev/null >/dev/null 2>&1; \
'${KALVOR_WINE}' wineboot --init </dev/null >/dev/null 2>&1")
# Wine can hang under load (once a run for twelve minutes), so nothing here waits without end:
# the start (a new prefix takes a minute at most), each run (the tests stop one after kRunLimit
# and run it again), each test program (wine.cli takes 2 to 5 minutes here, the others
# seconds), and the stop, which also ends whatever Windows program a timed-out test left behind.
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
# A server that already ended by itself is as good as one stopped here.
add_test(NAME wine.stop COMMAND sh -c "'${KALVOR_WINE}' --server -k 2>/dev/null || true")
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

# Each test program once as a whole (its output counts the cases), and the comparison of
# leakcalc.exe with the Linux leakcalc over a random valve list and single commands.
add_executable(test_samebytes test_samebytes.cpp)
target_link_libraries(test_samebytes PRIVATE leakcalccli GTest::gtest_main)
target_compile_definitions(test_samebytes PRIVATE LEAKCALC_PATH="$<TARGET_FILE:leakcalc>"
                           MAKE_VALVE_LIST="$<TARGET_FILE:make_valve_list>")
add_dependencies(test_samebytes leakcalc make_valve_list leakcalc_windows)
add_dependencies(test_cli leakcalc_windows)
add_dependencies(test_program leakcalc_windows)
foreach(program cli batch program samebytes)
    add_test(NAME wine.${program} COMMAND test_${program})
    set_tests_properties(wine.${program} PROPERTIES
        ENVIRONMENT "LEAKCALC_COMMAND=${KALVOR_WINDOWS_LEAKCALC};LEAKCALC_WRAPPER=${KALVOR_WINE}"
        FIXTURES_REQUIRED wine TIMEOUT 300)
endforeach()
set_tests_properties(wine.cli PROPERTIES TIMEOUT 1200)
