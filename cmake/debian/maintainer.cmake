# Who maintains the Debian package: the project has no mail address of its
# own, so the package names whoever builds it, as Debian's own tools (dch,
# debuild) do: VELISTRA_PACKAGE_MAINTAINER when set at configure time, else
# DEBFULLNAME and DEBEMAIL from the environment when the package is built.
# Included by cpack and by the changelog's install step, which must agree.
function(velistra_debian_maintainer configured out)
    set(maintainer "${configured}")
    if(maintainer STREQUAL "" AND NOT "$ENV{DEBFULLNAME}" STREQUAL ""
            AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
        set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    endif()
    if(NOT maintainer MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
        message(FATAL_ERROR
            "The Debian package needs a maintainer, 'Name <address>', and the project has "
            "no address of its own: set DEBFULLNAME and DEBEMAIL, or configure with "
            "-DVELISTRA_PACKAGE_MAINTAINER=\"Name <address>\" (now: '${maintainer}').")
    endif()
    set(${out} "${maintainer}" PARENT_SCOPE)
endfunction()
