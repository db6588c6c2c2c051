# What building for Windows adds: one self-contained program file, and, when
# cross-built here, the tests run under Wine and a GoogleTest of their own.
# Included from the top level before any target is made.

if(MINGW)
    # Static throughout: Qt, libstdc++, libgcc and winpthread go into the
    # program, which then needs only DLLs that come with Windows. Release
    # builds are stripped.
    add_link_options(-static $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()

if(CMAKE_CROSSCOMPILING AND BUILD_TESTING)
    # Every test program runs under Wine, in a fresh prefix of its own and
    # without a display (the window tests draw on Qt's offscreen platform).
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
        set(CMAKE_CROSSCOMPILING_EMULATOR
            "${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh;--headless")
    endif()

    # Debian ships GoogleTest as source too: built here with the cross
    # compiler, it answers the tests' find_package(GTest).
    include(FetchContent)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    FetchContent_Declare(GTest SOURCE_DIR /usr/src/googletest OVERRIDE_FIND_PACKAGE)
    FetchContent_MakeAvailable(GTest)
endif()

# Registers a GoogleTest program with ctest. Natively each test case is a
# test of its own; under Wine the program is one test, since every Wine start
# costs a prefix.
#   velistra_add_gtest(TARGET [TEST_PREFIX prefix] [PROPERTIES ...])
function(velistra_add_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX" "PROPERTIES")
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${arg_TEST_PREFIX}${target} COMMAND ${target})
        if(arg_PROPERTIES)
            set_tests_properties(${arg_TEST_PREFIX}${target} PROPERTIES ${arg_PROPERTIES})
        endif()
    else()
        set(discover_args)
        if(arg_TEST_PREFIX)
            list(APPEND discover_args TEST_PREFIX ${arg_TEST_PREFIX})
        endif()
        if(arg_PROPERTIES)
            list(APPEND discover_args PROPERTIES ${arg_PROPERTIES})
        endif()
        include(GoogleTest)
        gtest_discover_tests(${target} ${discover_args})
    endif()
endfunction()

# Window tests draw on Qt's offscreen platform. A static Qt links its default
# platform plug-in only (windows), so a test program asks for that one too.
function(velistra_use_offscreen_platform target)
    if(TARGET Qt6::QOffscreenIntegrationPlugin)
        get_target_property(gui_type Qt6::Gui TYPE)
        if(gui_type STREQUAL "STATIC_LIBRARY")
            qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
        endif()
    endif()
endfunction()
