# cmake -DRC_FILE=<configured velistra.rc> -P rc_version_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../version_text.cmake)

function(expect version numbers text)
    velistra_rc_version(got "${version}")
    if(NOT got_NUMBERS STREQUAL numbers OR NOT got_TEXT STREQUAL text)
        message(SEND_ERROR "${version}: got ${got_NUMBERS} \"${got_TEXT}\", expected ${numbers} \"${text}\"")
    endif()
endfunction()

expect(1.0.0 "1,0,0,0" "1.00")
expect(2.10.3 "2,10,3,0" "2.10")
expect(3.5 "3,5,0,0" "3.05")
expect(1.2.3.4 "1,2,3,4" "1.02")
expect(4.123.0 "4,123,0,0" "4.123")

# The configured record of this build carries the project's version 1.0.0.
file(READ "${RC_FILE}" rc)
foreach(line
        "FILEVERSION 1,0,0,0" "PRODUCTVERSION 1,0,0,0"
        "VALUE \"FileVersion\", \"1.00\"" "VALUE \"ProductVersion\", \"1.00\""
        "VALUE \"ProductName\", \"Velistra\"" "VALUE \"InternalName\", \"Velistra\""
        "VALUE \"OriginalFilename\", \"Velistra.exe\"" "BLOCK \"041004B0\""
        "VALUE \"Translation\", 0x0410, 0x04B0")
    string(FIND "${rc}" "${line}" at)
    if(at EQUAL -1)
        message(SEND_ERROR "configured record lacks: ${line}")
    endif()
endforeach()
if(rc MATCHES "@[A-Z_]+@")
    message(SEND_ERROR "configured record has an unfilled ${CMAKE_MATCH_0}")
endif()
