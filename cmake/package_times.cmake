# Run by cpack once the files are staged, before it packs them: every staged
# file and folder takes the time CPACK_VELISTRA_SOURCE_DATE_EPOCH, so that the
# archives and the installer, which keep file times, come out the same from
# every build of the same sources. Run again once the packages are made
# (CPACK_PACKAGE_FILES set): a zip is then written anew without the inode
# change times its archiver recorded (tools/normalise_zip.py).
if(DEFINED CPACK_PACKAGE_FILES)
    foreach(velistra_package IN LISTS CPACK_PACKAGE_FILES)
        if(velistra_package MATCHES "\\.zip$")
            execute_process(COMMAND "${CPACK_VELISTRA_PYTHON}" "${CPACK_VELISTRA_NORMALISE_ZIP}"
                    "${velistra_package}" "${CPACK_VELISTRA_SOURCE_DATE_EPOCH}"
                RESULT_VARIABLE velistra_normalise_failed)
            if(velistra_normalise_failed)
                message(FATAL_ERROR "cannot write ${velistra_package} anew")
            endif()
        endif()
    endforeach()
    return()
endif()

file(GLOB_RECURSE velistra_staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT velistra_staged)
execute_process(
    COMMAND touch -h -d "@${CPACK_VELISTRA_SOURCE_DATE_EPOCH}" ${velistra_staged} "${CPACK_TEMPORARY_DIRECTORY}"
    RESULT_VARIABLE velistra_touch_failed)
if(velistra_touch_failed)
    message(FATAL_ERROR "cannot set the staged files' times in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
