# The Windows packages, written beside Velistra.exe by `cpack` in the build
# tree: an NSIS installer (Debian's nsis package) and a zip, both named
# <title>-<version>-win64. Flat: the program and its licences at the top of
# the folder, which the installer makes in Program Files. Included from
# packaging.cmake before CPack.

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_FILE_NAME "${VELISTRA_TITLE}-${PROJECT_VERSION}-win64")
# Into the folder itself, no usr/ (the Debian package's prefix) or bin/.
set(CPACK_PACKAGING_INSTALL_PREFIX "")
# The link strips the program already (cmake/windows.cmake); stripping it again
# would write a new time stamp into it.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${VELISTRA_TITLE}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${VELISTRA_TITLE}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")

# The licences travel with the program: Velistra's GPL 3, and for the Qt
# linked into it the LGPL 3, Qt's copyright file and where its source is.
file(STRINGS "${VELISTRA_WINDOWS_QT_DIR}/velistra-qt.stamp" velistra_qt_stamp LIMIT_COUNT 1)
string(REGEX MATCH "^qt6-base ([^ ]+)" velistra_qt_stamp "${velistra_qt_stamp}")
set(VELISTRA_QT_SOURCE_VERSION "${CMAKE_MATCH_1}")
if(NOT VELISTRA_QT_SOURCE_VERSION)
    message(FATAL_ERROR "no Qt source version in ${VELISTRA_WINDOWS_QT_DIR}/velistra-qt.stamp: "
        "build Qt with tools/windows/build-qt.sh")
endif()
configure_file(${PROJECT_SOURCE_DIR}/resources/windows/QT-NOTICE.txt.in
    ${PROJECT_BINARY_DIR}/licences/QT-NOTICE.txt @ONLY NEWLINE_STYLE CRLF)
foreach(licence IN ITEMS
        "${PROJECT_SOURCE_DIR}/LICENSE=LICENSE.txt"
        "/usr/share/common-licenses/LGPL-3=LGPL-3.txt"
        "/usr/share/doc/libqt6core6/copyright=QT-COPYRIGHT.txt")
    string(REPLACE "=" ";" licence "${licence}")
    list(GET licence 0 from)
    list(GET licence 1 to)
    if(NOT EXISTS "${from}")
        message(FATAL_ERROR "${from} is missing (tools/debian-packages.txt lists its package)")
    endif()
    configure_file("${from}" "${PROJECT_BINARY_DIR}/licences/${to}" COPYONLY)
endforeach()
install(FILES
    ${PROJECT_BINARY_DIR}/licences/LICENSE.txt
    ${PROJECT_BINARY_DIR}/licences/LGPL-3.txt
    ${PROJECT_BINARY_DIR}/licences/QT-COPYRIGHT.txt
    ${PROJECT_BINARY_DIR}/licences/QT-NOTICE.txt
    DESTINATION .)

# The installer: into Program Files\Velistra (the 64-bit one), a Start menu
# entry named Velistra, and an entry in the installed programs with name,
# version, publisher, icon and uninstaller. /S installs and uninstalls
# silently, as with every NSIS installer.
set(CPACK_NSIS_PACKAGE_NAME "${VELISTRA_TITLE}")
set(CPACK_NSIS_DISPLAY_NAME "${VELISTRA_TITLE}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_PACKAGE_EXECUTABLES "${VELISTRA_TITLE};${VELISTRA_TITLE}")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${VELISTRA_TITLE}.exe")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/velistra.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/velistra.ico")
set(CPACK_NSIS_URL_INFO_ABOUT "${PROJECT_HOMEPAGE_URL}")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# Sharp at every scale, and its last page offers to start the program.
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN "${VELISTRA_TITLE}.exe")

# Debian's makensis builds 32-bit installers unless told otherwise, and a
# 32-bit installer needs 32-bit Windows libraries that a 64-bit Wine lacks.
# CMake's own NSIS script template, with the 64-bit target named first, takes
# the place of the stock one; its uninstaller also removes the publisher's
# key once nothing else is in it, so that nothing of the installation stays.
set(velistra_nsis_template "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in")
file(READ "${velistra_nsis_template}" velistra_nsis_script)
string(FIND "${velistra_nsis_script}" "\n" velistra_first_line_end)
set(velistra_installer_key
    "DeleteRegKey SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"")
string(FIND "${velistra_nsis_script}" "${velistra_installer_key}" velistra_key_at)
if(velistra_first_line_end LESS 0 OR velistra_key_at LESS 0)
    message(FATAL_ERROR "unexpected NSIS template ${velistra_nsis_template}")
endif()
string(REPLACE "${velistra_installer_key}"
    "${velistra_installer_key}\n  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\""
    velistra_nsis_script "${velistra_nsis_script}")
# The GPL asks for no acceptance: its page informs, and Next passes it.
set(velistra_licence_page "@CPACK_NSIS_LICENSE_PAGE@")
set(velistra_last_language "!insertmacro MUI_LANGUAGE \"Welsh\"")
string(FIND "${velistra_nsis_script}" "${velistra_licence_page}" velistra_licence_at)
string(FIND "${velistra_nsis_script}" "${velistra_last_language}" velistra_language_at)
if(velistra_licence_at LESS 0 OR velistra_language_at LESS 0)
    message(FATAL_ERROR "unexpected NSIS template ${velistra_nsis_template}")
endif()
string(REPLACE "${velistra_licence_page}" "!define MUI_LICENSEPAGE_BUTTON \"$(^NextBtn)\"
  !define MUI_LICENSEPAGE_TEXT_BOTTOM \"$(VELISTRA_LICENCE_NOTE)\"
  ${velistra_licence_page}" velistra_nsis_script "${velistra_nsis_script}")
# The installer's own version record, in Italian like the program's, and the
# licence page's note in the installer's languages (English where there is no
# Italian).
set(velistra_installer_version
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
string(REPLACE "${velistra_last_language}" "${velistra_last_language}

  LangString VELISTRA_LICENCE_NOTE \${LANG_ENGLISH} \"$(^NameDA) is free software under the GNU General Public License, version 3, which asks for no acceptance. Click Next to continue.\"
  LangString VELISTRA_LICENCE_NOTE \${LANG_ITALIAN} \"$(^NameDA) è software libero, con la GNU General Public License, versione 3, che non chiede di essere accettata. Scegli Avanti per continuare.\"

  VIProductVersion \"${velistra_installer_version}\"
  VIFileVersion \"${velistra_installer_version}\"
  VIAddVersionKey /LANG=\${LANG_ITALIAN} \"ProductName\" \"${VELISTRA_TITLE}\"
  VIAddVersionKey /LANG=\${LANG_ITALIAN} \"ProductVersion\" \"${PROJECT_VERSION}\"
  VIAddVersionKey /LANG=\${LANG_ITALIAN} \"FileVersion\" \"${PROJECT_VERSION}\"
  VIAddVersionKey /LANG=\${LANG_ITALIAN} \"FileDescription\" \"Installazione di ${VELISTRA_TITLE}\"
  VIAddVersionKey /LANG=\${LANG_ITALIAN} \"CompanyName\" \"${VELISTRA_PUBLISHER}\"
  VIAddVersionKey /LANG=\${LANG_ITALIAN} \"OriginalFilename\" \"${CPACK_PACKAGE_FILE_NAME}.exe\"" velistra_nsis_script "${velistra_nsis_script}")
# Its own name on the pages' edge, where NSIS would name itself (CPack's
# CPACK_NSIS_BRANDING_TEXT trims it, which Debian's makensis refuses).
string(REPLACE "@CPACK_NSIS_BRANDING_TEXT_CODE@" "BrandingText \"${VELISTRA_TITLE} ${PROJECT_VERSION}\""
    velistra_nsis_script "${velistra_nsis_script}")
# The options page's file, which CPack writes after the staged files' times
# are set, goes in without its time, so that it leaves the installer's bytes
# alone.
foreach(velistra_options_file IN ITEMS "ReserveFile \"NSIS.InstallOptions.ini\""
        "!insertmacro MUI_INSTALLOPTIONS_EXTRACT \"NSIS.InstallOptions.ini\"")
    string(FIND "${velistra_nsis_script}" "${velistra_options_file}" velistra_options_at)
    if(velistra_options_at LESS 0)
        message(FATAL_ERROR "unexpected NSIS template ${velistra_nsis_template}")
    endif()
    string(REPLACE "${velistra_options_file}"
        "SetDateSave off\n  ${velistra_options_file}\n  SetDateSave on"
        velistra_nsis_script "${velistra_nsis_script}")
endforeach()
math(EXPR velistra_rest "${velistra_first_line_end} + 1")
string(SUBSTRING "${velistra_nsis_script}" 0 ${velistra_rest} velistra_first_line)
string(SUBSTRING "${velistra_nsis_script}" ${velistra_rest} -1 velistra_nsis_script)
file(WRITE "${PROJECT_BINARY_DIR}/cpack-nsis/NSIS.template.in"
    "${velistra_first_line}Target amd64-unicode\n${velistra_nsis_script}")
set(CPACK_MODULE_PATH "${PROJECT_BINARY_DIR}/cpack-nsis")
