# Checks that the objects of the static libraries that a fuzz target drives
# carry libFuzzer's coverage instrumentation: every object that defines one of
# the given functions must call the coverage counters' set-up and the
# comparison hooks.
#   cmake -DNM=nm -DARCHIVES="a.a;b.a" -DFUNCTIONS="A;B" -P check_instrumented.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${NM} -A ${ARCHIVES}
    OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${ARCHIVES}: ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")

# The counters that libFuzzer's coverage reads, the table of their code
# addresses, and the comparisons that guide its mutations.
set(hooks __sanitizer_cov_8bit_counters_init __sanitizer_cov_pcs_init
    "__sanitizer_cov_trace_(const_)?cmp")
set(failed FALSE)
foreach(function IN LISTS FUNCTIONS)
    # The objects that define the function (in a text section).
    set(objects)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[^:]*:([^:]+): *[0-9a-fA-F]+ [TW] (.*)$")
            set(object ${CMAKE_MATCH_1})
            if(CMAKE_MATCH_2 MATCHES "${function}")
                list(APPEND objects ${object})
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES objects)
    if(NOT objects)
        message(SEND_ERROR "no object of ${ARCHIVES} defines ${function}")
        set(failed TRUE)
        continue()
    endif()
    foreach(object IN LISTS objects)
        foreach(hook IN LISTS hooks)
            set(found FALSE)
            foreach(line IN LISTS lines)
                if(line MATCHES "^[^:]*:${object}: .*U ${hook}")
                    set(found TRUE)
                    break()
                endif()
            endforeach()
            if(found)
                message(STATUS "${object} (${function}): ${hook}")
            else()
                message(SEND_ERROR "${object}, which defines ${function}, calls no ${hook}: "
                    "it is not instrumented for the fuzzer")
                set(failed TRUE)
            endif()
        endforeach()
    endforeach()
endforeach()
if(failed)
    message(FATAL_ERROR "the libraries are not instrumented for the fuzzer")
endif()
