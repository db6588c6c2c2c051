# Runs the Italian hunspell dictionary over every answer text; fails on any
# word that is neither in the dictionary nor in known_words.txt.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${DUMP} OUTPUT_VARIABLE texts COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/catalogue_texts.txt "${texts}")
execute_process(
    COMMAND ${HUNSPELL} -d it_IT -l
    INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/catalogue_texts.txt
    OUTPUT_VARIABLE unknown
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "hunspell failed (${rc}); is hunspell-it installed?")
endif()
file(STRINGS ${KNOWN} known REGEX "^[^#]")
string(REPLACE "\n" ";" unknown "${unknown}")
set(misspelt "")
foreach(word IN LISTS unknown)
    if(word AND NOT word IN_LIST known)
        list(APPEND misspelt "${word}")
    endif()
endforeach()
list(REMOVE_DUPLICATES misspelt)
if(misspelt)
    message(FATAL_ERROR "words hunspell-it does not know: ${misspelt}")
endif()
list(LENGTH unknown n)
message(STATUS "spelling: every word known (${n} words from known_words.txt)")
