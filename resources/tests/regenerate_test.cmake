# cmake -DPYTHON=<python3> -DTOOLS=<tools/> -DRESOURCES=<resources/> -DOUT=<scratch dir> -P regenerate_test.cmake
# Runs the generators afresh and compares every picture with the committed one,
# so that a changed generator whose output was not committed is caught.
file(REMOVE_RECURSE "${OUT}")
foreach(generator gen_icons.py gen_splash.py)
    execute_process(COMMAND "${PYTHON}" "${TOOLS}/${generator}" --out "${OUT}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${generator} failed: ${failed}")
    endif()
endforeach()
file(GLOB_RECURSE made RELATIVE "${OUT}" "${OUT}/*")
list(LENGTH made count)
if(count LESS 16)
    message(FATAL_ERROR "the generators wrote only ${count} files")
endif()
foreach(name IN LISTS made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${RESOURCES}/${name}"
        RESULT_VARIABLE differs)
    if(differs)
        message(SEND_ERROR "${name}: the committed file differs from what the generator draws now")
    endif()
endforeach()
