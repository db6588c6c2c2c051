# Cross-builds the Windows check and runs it under Wine, headless, in a Wine
# prefix of its own inside the build tree (initialised once per build tree).
#   cmake -DVELISTRA_SOURCE_DIR=... -DBINARY_DIR=... -DVELISTRA_RC_FILE=...
#         -DVELISTRA_TITLE=... -DVELISTRA_VERSION=... -P run_windows_check.cmake
cmake_minimum_required(VERSION 3.25)

foreach(tool x86_64-w64-mingw32-g++ x86_64-w64-mingw32-windres wine wineboot wineserver)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        message(FATAL_ERROR "${tool} is missing: install mingw-w64, wine and wine64 "
            "(tools/debian-packages.txt)")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " shown "${ARGN}")
        message(FATAL_ERROR "failed (${result}): ${shown}")
    endif()
endfunction()

set(here ${CMAKE_CURRENT_LIST_DIR})
set(build ${BINARY_DIR}/build)
run(${CMAKE_COMMAND} -S ${here} -B ${build} -G Ninja
    -DCMAKE_TOOLCHAIN_FILE=${VELISTRA_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DVELISTRA_SOURCE_DIR=${VELISTRA_SOURCE_DIR}
    -DVELISTRA_RC_FILE=${VELISTRA_RC_FILE}
    -DVELISTRA_TITLE=${VELISTRA_TITLE}
    -DVELISTRA_VERSION=${VELISTRA_VERSION})
run(${CMAKE_COMMAND} --build ${build})

# Headless: no display, no debug chatter, and no offer to install Mono or
# Gecko, which nothing here needs.
unset(ENV{DISPLAY})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
set(ENV{WINEPREFIX} ${BINARY_DIR}/prefix)
if(NOT EXISTS ${BINARY_DIR}/prefix/system.reg)
    message(STATUS "initialising the Wine prefix ${BINARY_DIR}/prefix")
    run(${found_wineboot} -i)
    run(${found_wineserver} -w)
endif()

execute_process(COMMAND ${found_wine} ${build}/windows_check.exe RESULT_VARIABLE result)
# Registry changes reach system.reg when the prefix's server ends.
execute_process(COMMAND ${found_wineserver} -w)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "windows_check failed under Wine (${result})")
endif()
