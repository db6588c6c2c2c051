# The Windows program's own tests, run from the Linux build tree with the
# rest (label windows). The Windows build is a CMake build tree of its own
# (preset windows, made by `./build.sh windows`) at VELISTRA_WINDOWS_BUILD_DIR;
# when ctest starts, and the tree is there, its test list is read and each of
# its tests registered here as windows.<name>. They run under Wine, each in a
# fresh prefix copied from one template, which tools/windows/wine-run.sh keeps
# in the machine's cache for every build tree; the fixture windows.wine_template
# makes it before the first of them when it is not there yet.

velistra_add_windows_build_test(windows.wine_template
    COMMAND ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh --make-template
    FIXTURES_SETUP windows.wine_template TIMEOUT 300)

# The program file itself: a stripped GUI program that needs only Windows,
# with no build folder named in it and the source's date as its time stamp.
find_program(VELISTRA_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
if(VELISTRA_MINGW_OBJDUMP)
    velistra_add_windows_build_test(windows.program_is_self_contained
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=${VELISTRA_WINDOWS_BUILD_DIR}/${VELISTRA_TITLE}.exe
            -DOBJDUMP=${VELISTRA_MINGW_OBJDUMP}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${VELISTRA_WINDOWS_BUILD_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/windows_program_check.cmake)
endif()

# The Windows tree's own tests, read from its test list: the end of the script
# that registers the tests above.
file(READ ${CMAKE_CURRENT_LIST_DIR}/windows_tests.ctest.cmake.in velistra_windows_listing)
string(CONFIGURE "${velistra_windows_listing}" velistra_windows_listing @ONLY)
set_property(GLOBAL PROPERTY VELISTRA_WINDOWS_BUILD_LISTING "${velistra_windows_listing}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/windows_tests.ctest.cmake.in)
