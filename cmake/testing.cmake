# Helpers for registering tests, on Linux and in the Windows build alike.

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
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/offscreen_fonts_win32.cpp)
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

# The environment of a window test: Qt's offscreen platform with a 1920 x 1080
# screen (the default 800 x 800 is too small for the maximised main window),
# the scale factor when one is given, and Qt Test's watchdog, which stops a
# test that hangs and fails it.
#   velistra_window_test_environment(OUT [SCALE factor] [PLATFORM native])
# PLATFORM native leaves the platform to the program (Wine's own windows).
function(velistra_window_test_environment out)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCALE;PLATFORM" "")
    set(environment "QTEST_FUNCTION_TIMEOUT=120000")
    if(NOT arg_PLATFORM STREQUAL "native")
        list(APPEND environment
            "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/offscreen_screen.json")
    endif()
    if(arg_SCALE)
        list(APPEND environment "QT_SCALE_FACTOR=${arg_SCALE}")
    endif()
    set(${out} "${environment}" PARENT_SCOPE)
endfunction()

# One run of a window test program as the test TEST (label ui).
#   velistra_add_window_run(TEST PROGRAM [SCALE factor] [PLATFORM native]
#                           [ENVIRONMENT more...] [ARGS arguments...])
function(velistra_add_window_run test program)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "SCALE;PLATFORM" "ENVIRONMENT;ARGS")
    add_test(NAME ${test} COMMAND ${program} ${arg_ARGS})
    velistra_window_test_environment(environment SCALE "${arg_SCALE}" PLATFORM "${arg_PLATFORM}")
    set_tests_properties(${test} PROPERTIES
        LABELS ui ENVIRONMENT "${environment};${arg_ENVIRONMENT}")
endfunction()

# A Qt Test program NAME_tests of the windows, drawing on the offscreen
# platform, run once as ui.NAME; with NO_RUN the caller registers its runs
# (velistra_add_window_run). A test that reads the picture files
# (:/velistra/...) links velistra_resources.
#   velistra_add_window_test(NAME SOURCES... LINK libraries... [NO_RUN])
function(velistra_add_window_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_RUN" "" "LINK")
    add_executable(${name}_tests ${arg_UNPARSED_ARGUMENTS}
        ${PROJECT_SOURCE_DIR}/tests/support/window_test_support.h)
    target_link_libraries(${name}_tests PRIVATE ${arg_LINK} Qt6::Test)
    velistra_use_offscreen_platform(${name}_tests)
    if(NOT arg_NO_RUN)
        velistra_add_window_run(ui.${name} ${name}_tests)
    endif()
endfunction()

# A test of the Windows build (VELISTRA_WINDOWS_BUILD_DIR, made by ./build.sh
# windows), label windows. Such tests are registered when ctest starts, and
# only when that build is there: without it the one test windows.build_missing
# fails and says how to make it, and nothing else fails for the same reason.
# A target as the command's first word stands for its program, as in add_test.
#   velistra_add_windows_build_test(NAME COMMAND words... [LABELS more...]
#       [ENVIRONMENT variables...] [TIMEOUT seconds] [FIXTURES_SETUP fixture]
#       [FIXTURES_REQUIRED fixture])
function(velistra_add_windows_build_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;FIXTURES_SETUP;FIXTURES_REQUIRED" "COMMAND;LABELS;ENVIRONMENT")
    list(POP_FRONT arg_COMMAND program)
    if(TARGET ${program})
        set(program "$<TARGET_FILE:${program}>")
    endif()
    set(test "add_test([==[${name}]==] [==[${program}]==]")
    foreach(word IN LISTS arg_COMMAND)
        string(APPEND test " [==[${word}]==]")
    endforeach()
    set(labels windows ${arg_LABELS})
    string(APPEND test ")\nset_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==]")
    foreach(property IN ITEMS ENVIRONMENT TIMEOUT FIXTURES_SETUP FIXTURES_REQUIRED)
        if(DEFINED arg_${property})
            # A quoted list arrives with its semicolons escaped.
            string(REPLACE "\\;" ";" value "${arg_${property}}")
            string(APPEND test " ${property} [==[${value}]==]")
        endif()
    endforeach()
    get_property(scheduled GLOBAL PROPERTY VELISTRA_WINDOWS_BUILD_TESTS SET)
    if(NOT scheduled)
        cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL velistra_write_windows_build_tests)
    endif()
    set_property(GLOBAL APPEND_STRING PROPERTY VELISTRA_WINDOWS_BUILD_TESTS "${test})\n")
endfunction()

# Once every directory is read: the one script that registers those tests,
# and after them the Windows tree's own (VELISTRA_WINDOWS_BUILD_LISTING, set by
# cmake/windows_tests.cmake), when that tree is there.
function(velistra_write_windows_build_tests)
    get_property(tests GLOBAL PROPERTY VELISTRA_WINDOWS_BUILD_TESTS)
    get_property(listing GLOBAL PROPERTY VELISTRA_WINDOWS_BUILD_LISTING)
    set(tree "${VELISTRA_WINDOWS_BUILD_DIR}")
    set(script "${PROJECT_BINARY_DIR}/windows/windows_build_tests.ctest.cmake")
    file(GENERATE OUTPUT ${script} CONTENT "# The tests of the Windows build in ${tree}.
if(NOT EXISTS [==[${tree}/CTestTestfile.cmake]==])
    add_test(windows.build_missing /bin/sh -c [==[echo 'no Windows build in ${tree}: run ./build.sh windows' >&2; exit 1]==])
    set_tests_properties(windows.build_missing PROPERTIES LABELS windows)
    return()
endif()
${tests}${listing}")
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
