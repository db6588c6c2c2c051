# The packages, built by CPack in the build tree. On Linux the Debian package
# (`cpack -G DEB`): its name, version and summary come from project(); its
# dependencies are computed by dpkg-shlibdeps from the installed program,
# never listed by hand. On Windows an installer and a zip
# (cmake/windows_packaging.cmake).

string(TOLOWER "${PROJECT_NAME}" velistra_package_name)

set(CPACK_PACKAGE_NAME "${velistra_package_name}")
set(CPACK_PACKAGE_VENDOR "${VELISTRA_PUBLISHER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the long description in short lines.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "${VELISTRA_TITLE} risponde per gioco, in rima, a 21 domande sull'amore:"
    "si sceglie una domanda, si preme VAI e accanto compare una delle 21"
    "risposte che il programma conserva per essa.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# The staged files' times, which the archives and the installer keep, set to
# the source's date before packing.
if(NOT VELISTRA_SOURCE_DATE_EPOCH STREQUAL "")
    set(CPACK_VELISTRA_SOURCE_DATE_EPOCH "${VELISTRA_SOURCE_DATE_EPOCH}")
    set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/package_times.cmake")
    # The zip, once made, without the inode times its archiver records.
    set(CPACK_VELISTRA_PYTHON "${Python3_EXECUTABLE}")
    set(CPACK_VELISTRA_NORMALISE_ZIP "${PROJECT_SOURCE_DIR}/tools/normalise_zip.py")
    set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/package_times.cmake")
endif()
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Its program in /usr/games, its copyright file, changelog and maintainer.
include(${CMAKE_CURRENT_LIST_DIR}/debian/package.cmake)
set(CPACK_DEBIAN_PACKAGE_SECTION "${VELISTRA_DEB_SECTION}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts whose metrics the fixed layouts are drawn for (the program maps the
# faces it asks for onto them); no library dependency brings them in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-urw-base35")

# The Windows packages of the cross-build against the Qt that
# tools/windows/build-qt.sh made; a build with a Qt kit on Windows ships with
# windeployqt instead (docs/windows-build.md).
if(WIN32 AND VELISTRA_WINDOWS_QT_DIR)
    include(${CMAKE_CURRENT_LIST_DIR}/windows_packaging.cmake)
endif()

include(CPack)
