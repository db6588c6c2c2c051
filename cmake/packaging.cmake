# The Debian package, built by `cpack -G DEB` in the build tree. Its name,
# version and summary come from project(); its dependencies are computed by
# dpkg-shlibdeps from the installed program, never listed by hand. Debian keeps
# games in /usr/games, with the copyright and changelog files it requires of
# every package; these come only with the package (component "debian"), while
# `cmake --install` into a prefix puts the program into bin/.

string(TOLOWER "${PROJECT_NAME}" VELISTRA_PACKAGE_NAME)
set(VELISTRA_PACKAGE_VENDOR "Gli sviluppatori di ${VELISTRA_TITLE}")
set(VELISTRA_PACKAGE_MAINTAINER "" CACHE STRING
    "The Debian package's Maintainer, 'Name <address>'; empty: DEBFULLNAME and DEBEMAIL")

if(TARGET velistra AND CMAKE_HOST_UNIX)
    find_program(GZIP gzip REQUIRED)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" release_date "${VELISTRA_RELEASE_DATE}")
    set(VELISTRA_RELEASE_YEAR ${CMAKE_MATCH_1})
    math(EXPR release_month "${CMAKE_MATCH_2} + 0")
    math(EXPR release_day "${CMAKE_MATCH_3} + 0")
    # The release day's weekday, for the changelog's RFC 2822 date (Sakamoto).
    set(year ${VELISTRA_RELEASE_YEAR})
    if(release_month LESS 3)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR month_index "${release_month} - 1")
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET month_offsets ${month_index} month_offset)
    math(EXPR weekday
        "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${month_offset} + ${release_day}) % 7")
    list(GET weekday_names ${weekday} weekday_name)
    list(GET month_names ${month_index} month_name)
    set(VELISTRA_RELEASE_DATE_RFC2822
        "${weekday_name}, ${release_day} ${month_name} ${VELISTRA_RELEASE_YEAR} 00:00:00 +0000")

    set(debian_doc ${CMAKE_INSTALL_DATADIR}/doc/${VELISTRA_PACKAGE_NAME})
    install(TARGETS velistra RUNTIME DESTINATION ${VELISTRA_DEB_PROGRAM_DIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
    configure_file(cmake/debian/copyright.in debian/copyright @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright DESTINATION ${debian_doc}
        COMPONENT debian EXCLUDE_FROM_ALL)
    configure_file(cmake/debian/install_changelog.cmake.in debian/install_changelog.cmake @ONLY)
    install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/debian/install_changelog.cmake
        COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME "${VELISTRA_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "${VELISTRA_PACKAGE_VENDOR}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the long description in short lines.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "${VELISTRA_TITLE} risponde per gioco, in rima, a 21 domande sull'amore:"
    "si sceglie una domanda, si preme VAI e accanto compare una delle 21"
    "risposte che il programma conserva per essa.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

# One package of every component but the program's bin/ copy.
get_cmake_property(CPACK_COMPONENTS_ALL COMPONENTS)
list(REMOVE_ITEM CPACK_COMPONENTS_ALL program)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "${VELISTRA_DEB_SECTION}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts whose metrics the fixed layouts are drawn for (the program maps the
# faces it asks for onto them); no library dependency brings them in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-urw-base35")
# The maintainer is settled when cpack runs (cmake/debian/maintainer.cmake).
configure_file(cmake/debian/cpack_config.cmake.in debian/cpack_config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/debian/cpack_config.cmake)

include(CPack)
