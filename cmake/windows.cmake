# What building for Windows adds: one self-contained program file, and, when
# cross-built here, the tests run under Wine and a GoogleTest of their own.
# Included from the top level before any target is made.

if(MINGW)
    # Static throughout: Qt, libstdc++, libgcc and winpthread go into the
    # program, which then needs only DLLs that come with Windows. Release
    # builds are stripped, and keep only the code they reach (Qt is built
    # with a section per function, tools/windows/build-qt.sh).
    add_link_options(-static $<$<CONFIG:Release,MinSizeRel>:-s> $<$<CONFIG:Release,MinSizeRel>:-Wl,--gc-sections>)
endif()

if(CMAKE_CROSSCOMPILING AND WIN32 AND NOT VELISTRA_WINDOWS_QT_DIR AND NOT Qt6_DIR
   AND (NOT DEFINED VELISTRA_BUILD_GUI OR VELISTRA_BUILD_GUI))
    message(FATAL_ERROR "no Qt for Windows: tools/windows/build-qt.sh builds it (./build.sh "
        "windows does all), or give its prefix as -DVELISTRA_WINDOWS_QT_DIR=...")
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
        include(GoogleTest)
        gtest_discover_tests(${target} ${discover_args} TEST_LIST ${target}_TESTS)
        # gtest_discover_tests would flatten a list-valued property (LABELS
        # "unit;content" into LABELS unit, content ...), so the properties go
        # onto the discovered tests from a script ctest reads after the list.
        if(arg_PROPERTIES)
            set(properties)
            foreach(item IN LISTS arg_PROPERTIES)
                string(APPEND properties " [==[${item}]==]")
            endforeach()
            set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
            file(WRITE ${script}
                "set_tests_properties(\${${target}_TESTS} PROPERTIES${properties})\n")
            set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
        endif()
    endif()
endfunction()

# Window tests draw on Qt's offscreen platform. A static Qt links its default
# platform plug-in only (windows), so a test program asks for that one too;
# on Windows it also gets the fonts the Linux tests draw with.
function(velistra_use_offscreen_platform target)
    if(TARGET Qt6::QOffscreenIntegrationPlugin)
        get_target_property(gui_type Qt6::Gui TYPE)
        if(gui_type STREQUAL "STATIC_LIBRARY")
            qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
        endif()
    endif()
    if(CMAKE_CROSSCOMPILING AND WIN32)
        velistra_test_font_dir(font_dir)
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/ui/tests/offscreen_fonts_win32.cpp)
        target_compile_definitions(${target} PRIVATE VELISTRA_TEST_FONT_DIR="${font_dir}")
    endif()
endfunction()

# One folder with links to the machine's test fonts, which Wine reads as they
# are (its drive Z: is the machine's root).
function(velistra_test_font_dir out)
    set(dir ${PROJECT_BINARY_DIR}/test-fonts)
    if(NOT EXISTS ${dir})
        file(GLOB fonts
            /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf
            /usr/share/fonts/truetype/liberation/LiberationSerif-*.ttf
            /usr/share/fonts/opentype/urw-base35/NimbusSans-*.otf
            /usr/share/fonts/opentype/urw-base35/P052-*.otf
            /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf)
        if(NOT fonts)
            message(FATAL_ERROR "no test fonts: install fonts-liberation, fonts-urw-base35 and "
                "fonts-dejavu-core (tools/debian-packages.txt)")
        endif()
        file(MAKE_DIRECTORY ${dir})
        foreach(font IN LISTS fonts)
            get_filename_component(name ${font} NAME)
            file(CREATE_LINK ${font} ${dir}/${name} SYMBOLIC)
        endforeach()
    endif()
    set(${out} "Z:${dir}" PARENT_SCOPE)
endfunction()
