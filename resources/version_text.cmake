# Turns the project version into the numbers of the Windows version record.
#   velistra_rc_version(<prefix> <version>)
# sets <prefix>_NUMBERS to "major,minor,patch,tweak" (missing parts are 0) and
# <prefix>_TEXT to major "." minor, the minor number written with at least two digits.
function(velistra_rc_version prefix version)
    string(REPLACE "." ";" parts "${version}")
    list(LENGTH parts count)
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(GET parts 0 major)
    list(GET parts 1 minor)
    list(GET parts 2 patch)
    list(GET parts 3 tweak)
    math(EXPR minor "${minor}")  # drops leading zeros
    if(minor LESS 10)
        set(minor_text "0${minor}")
    else()
        set(minor_text "${minor}")
    endif()
    set(${prefix}_NUMBERS "${major},${minor},${patch},${tweak}" PARENT_SCOPE)
    set(${prefix}_TEXT "${major}.${minor_text}" PARENT_SCOPE)
endfunction()
