# Cross-compiling for 64-bit Windows with Debian's mingw-w64, posix thread
# model (std::thread and Qt's threads need it), named explicitly so that the
# machine's alternatives do not matter.
#
# find_package(Qt6) finds the Qt built for Windows at VELISTRA_WINDOWS_QT_DIR,
# by default the one tools/windows/build-qt.sh has cached; its build tools
# (moc, rcc, uic) are the machine's own Qt's of the same version.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# try_compile projects read this file again; hand the Qt prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELISTRA_WINDOWS_QT_DIR)
# Unless given, the Qt that tools/windows/build-qt.sh has cached, if it has.
if(NOT VELISTRA_WINDOWS_QT_DIR)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/windows/build-qt.sh --prefix
        OUTPUT_VARIABLE velistra_cached_qt OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE velistra_cached_qt_result ERROR_QUIET)
    if(velistra_cached_qt_result EQUAL 0 AND EXISTS "${velistra_cached_qt}/velistra-qt.stamp")
        set(VELISTRA_WINDOWS_QT_DIR "${velistra_cached_qt}")
    endif()
endif()
if(VELISTRA_WINDOWS_QT_DIR)
    list(APPEND CMAKE_FIND_ROOT_PATH "${VELISTRA_WINDOWS_QT_DIR}")
    list(APPEND CMAKE_PREFIX_PATH "${VELISTRA_WINDOWS_QT_DIR}")
endif()

# A Qt built for Windows takes its build tools from the machine's own Qt.
set(QT_HOST_PATH /usr CACHE PATH "The machine's own Qt, whose tools the Windows Qt uses")
file(GLOB velistra_host_qt_info /usr/lib/*/cmake/Qt6HostInfo /usr/lib/cmake/Qt6HostInfo)
if(velistra_host_qt_info)
    list(GET velistra_host_qt_info 0 velistra_host_qt_info)
    get_filename_component(velistra_host_qt_cmake "${velistra_host_qt_info}" DIRECTORY)
    set(QT_HOST_PATH_CMAKE_DIR "${velistra_host_qt_cmake}"
        CACHE PATH "CMake packages of the machine's own Qt")
endif()
