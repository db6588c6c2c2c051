# Checks the Windows program file: a GUI program (no console), stripped, and
# self-contained, importing only DLLs that come with Windows (no Qt, C++
# run-time, libgcc or winpthread DLL); and the marks of a reproducible build:
# no source or build folder named inside it, and the time stamp of its header
# the source's date written by the build (source-date-epoch.txt beside it,
# empty for none: then 0).
#   cmake -DPROGRAM=Velistra.exe -DOBJDUMP=x86_64-w64-mingw32-objdump
#         [-DSOURCE_DIR=...] [-DBUILD_DIR=...] -P windows_program_check.cmake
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

# The header's time stamp: 4 bytes at 8 past the PE signature.
file(READ "${PROGRAM}" pe_at OFFSET 60 LIMIT 4 HEX)
string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" pe_at "${pe_at}")
math(EXPR stamp_at "0x${pe_at} + 8")
file(READ "${PROGRAM}" stamp OFFSET ${stamp_at} LIMIT 4 HEX)
string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" stamp "${stamp}")
math(EXPR stamp "0x${stamp}")
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
set(epoch_file "${program_dir}/source-date-epoch.txt")
if(NOT EXISTS "${epoch_file}")
    list(APPEND problems "${epoch_file} is missing: the build wrote no source date")
else()
    file(STRINGS "${epoch_file}" epoch LIMIT_COUNT 1)
    if(NOT epoch)
        set(epoch 0)
    endif()
    if(NOT stamp EQUAL epoch)
        list(APPEND problems "time stamp ${stamp}, expected the source's date ${epoch}")
    endif()
endif()

foreach(folder IN ITEMS ${SOURCE_DIR} ${BUILD_DIR})
    string(REGEX REPLACE "([][+.*()^$?|])" "\\\\\\1" pattern "${folder}")
    file(STRINGS "${PROGRAM}" named REGEX "${pattern}")
    if(named)
        list(GET named 0 first)
        list(APPEND problems "names the folder ${folder}: ${first}")
    endif()
endforeach()

if(problems)
    list(JOIN problems "; " shown)
    message(FATAL_ERROR "${PROGRAM}: ${shown}")
endif()
list(LENGTH imports count)
message(STATUS "${PROGRAM}: GUI program, stripped, ${count} DLLs, all of Windows, time stamp ${stamp}, "
    "no build folder named")
