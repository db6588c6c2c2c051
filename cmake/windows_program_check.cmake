# Checks the Windows program file: a GUI program (no console), stripped, and
# self-contained, importing only DLLs that come with Windows (no Qt, C++
# run-time, libgcc or winpthread DLL).
#   cmake -DPROGRAM=Velistra.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P windows_program_check.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "${PROGRAM} is missing: run ./build.sh windows")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()

set(problems)
if(NOT headers MATCHES "Subsystem[ \t]+00000002")
    list(APPEND problems "not a GUI program (subsystem 2)")
endif()
if(NOT headers MATCHES "\tsymbols stripped\n" OR NOT headers MATCHES "\tdebugging information removed\n")
    list(APPEND problems "not stripped")
endif()

# DLLs that every Windows 10 or newer has.
set(windows_dlls
    advapi32 authz bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d9 dwmapi dwrite dxgi gdi32
    imm32 kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 setupapi shcore shell32 shlwapi
    ucrtbase user32 userenv uxtheme version winmm winspool ws2_32 wtsapi32)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
    list(APPEND problems "no imported DLLs found")
endif()
foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" name)
    string(REGEX REPLACE "\\.dll$" "" name "${name}")
    if(NOT name IN_LIST windows_dlls AND NOT name MATCHES "^api-ms-win-")
        list(APPEND problems "imports ${dll}, which is not one of Windows' own DLLs")
    endif()
endforeach()

if(problems)
    list(JOIN problems "; " shown)
    message(FATAL_ERROR "${PROGRAM}: ${shown}")
endif()
list(LENGTH imports count)
message(STATUS "${PROGRAM}: GUI program, stripped, ${count} DLLs, all of Windows")
