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
