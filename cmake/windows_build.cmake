# What building for Windows adds: one self-contained program file, and, when
# cross-built here, the tests run under Wine and a GoogleTest of their own.
# Included from the top level before any target is made. The test helpers that
# every build uses are in testing.cmake.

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

