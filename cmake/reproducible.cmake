# Builds that give the same bytes from the same sources wherever the sources
# lie: the source and build folders are mapped out of every file name the
# compiler records, and every time stamp (the Windows program's link time, the
# times inside the packages) is the source's date, VELISTRA_SOURCE_DATE_EPOCH.
# That is the environment's SOURCE_DATE_EPOCH at configure time, else the time
# of the last commit, else none (the Windows program then has no time stamp).
# tools/reproducible-build.sh builds twice and compares. Included from the top
# level before any target is made.

set(velistra_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(velistra_epoch STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE velistra_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endif()
if(NOT velistra_epoch MATCHES "^[0-9]+$")
    set(velistra_epoch "")
endif()
# Not cached: each configure takes the date of the sources it sees.
set(VELISTRA_SOURCE_DATE_EPOCH "${velistra_epoch}")
# For the checks of the Windows program (cmake/windows_program_check.cmake).
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/source-date-epoch.txt" CONTENT "${VELISTRA_SOURCE_DATE_EPOCH}\n")

# Debug builds keep full names, which debuggers and coverage tools look up.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>"
                        "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>")
endif()

if(MINGW)
    if(VELISTRA_SOURCE_DATE_EPOCH STREQUAL "")
        add_link_options(-Wl,--no-insert-timestamp)
    else()
        # The linker writes SOURCE_DATE_EPOCH as the program's time stamp.
        set(CMAKE_CXX_LINKER_LAUNCHER
            ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VELISTRA_SOURCE_DATE_EPOCH})
    endif()
endif()

