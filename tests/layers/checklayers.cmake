cmake_minimum_required(VERSION 3.25)
# The layers' rule, checked on the sources: each library uses only those below it.
#   core: no Qt, nothing outside src/core;  data: core only;  cli: core only;  gui: anything.
# Includes are written from src/ (or name a file beside the includer), never up a folder, so
# that the path says the layer. And no two sources share a file name, the tests', benchmarks'
# and fuzz targets' included, so a name says which file is meant.
# Run with -DSOURCE_DIR=<the project's root>.
set(upward "#include[ \t]*[\"<][^\">]*\\.\\./")
set(forbidden_core "#include[ \t]*<Q|#include[ \t]*\"(data|gui|cli)/|${upward}")
set(forbidden_data "#include[ \t]*\"(gui|cli)/|${upward}")
set(forbidden_cli "#include[ \t]*<Q|#include[ \t]*\"(data|gui)/|${upward}")
set(forbidden_gui "${upward}")
set(problems "")
foreach(layer core data cli gui)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "${forbidden_${layer}}")
                file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
                string(APPEND problems "${shown}: ${line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

file(GLOB_RECURSE all "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp"
     "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/bench/*.h"
     "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/fuzz/*.h" "${SOURCE_DIR}/fuzz/*.cpp")
set(seen "")
foreach(source IN LISTS all)
    get_filename_component(name "${source}" NAME)
    if(name IN_LIST seen)
        string(APPEND problems "two sources named ${name}\n")
    endif()
    list(APPEND seen "${name}")
endforeach()

if(problems)
    message(FATAL_ERROR "Layering broken:\n${problems}")
endif()
list(LENGTH all count)
message(STATUS "${count} sources, layers kept")
