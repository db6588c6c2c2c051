# What Debian asks of the package beyond its control fields. A games section's
# program lives in /usr/games, so the package takes its own copy there, while
# `cmake --install` into a prefix keeps bin/; it carries the machine-readable
# copyright file and the changelog of a native package in its doc folder; and
# it names a maintainer with a mail address. Component "debian" holds the
# package's own files, component "desktop" the desktop integration it shares
# with a prefix install (resources/linux); cpack_config.cmake.in picks them.
# Included by cmake/packaging.cmake.

set(VELISTRA_PACKAGE_MAINTAINER "" CACHE STRING
    "The Debian package's Maintainer, 'Name <address>'; empty: DEBFULLNAME and DEBEMAIL")

if(NOT TARGET velistra OR NOT CMAKE_HOST_UNIX OR WIN32)
    return()
endif()

# The changelog's date is the release day's, in the RFC 2822 form Debian asks
# for ("Tue, 22 Dec 2026 00:00:00 +0000"), which date(1) writes in English
# whatever the locale.
string(SUBSTRING "${VELISTRA_RELEASE_DATE}" 0 4 VELISTRA_RELEASE_YEAR)
execute_process(COMMAND date --utc --rfc-email --date=${VELISTRA_RELEASE_DATE}
    OUTPUT_VARIABLE VELISTRA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)

set(debian_build_dir ${PROJECT_BINARY_DIR}/debian)
set(debian_doc ${CMAKE_INSTALL_DATADIR}/doc/${velistra_package_name})
install(TARGETS velistra RUNTIME DESTINATION ${VELISTRA_DEB_PROGRAM_DIR}
    COMPONENT debian EXCLUDE_FROM_ALL)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${debian_build_dir}/copyright @ONLY)
install(FILES ${debian_build_dir}/copyright DESTINATION ${debian_doc}
    COMPONENT debian EXCLUDE_FROM_ALL)
configure_file(${CMAKE_CURRENT_LIST_DIR}/install_changelog.cmake.in
    ${debian_build_dir}/install_changelog.cmake @ONLY)
install(SCRIPT ${debian_build_dir}/install_changelog.cmake COMPONENT debian EXCLUDE_FROM_ALL)

# The maintainer is settled when cpack runs.
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack_config.cmake.in ${debian_build_dir}/cpack_config.cmake
    @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${debian_build_dir}/cpack_config.cmake)
