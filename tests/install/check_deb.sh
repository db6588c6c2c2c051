#!/usr/bin/env bash
# Checks the Debian package that cpack built: its file name, its control
# fields, that its dependencies were computed from the program's libraries,
# and that it ships exactly the expected files, the program in /usr/games as
# its games section asks.
#   check_deb.sh <package-dir> <expected-list> <package> <version> <section> <dependency>...
set -euo pipefail
dir=$1 expected=$2 package=$3 version=$4 section=$5
shift 5

arch=$(dpkg --print-architecture)
deb=$dir/${package}_${version}_${arch}.deb
[ -f "$deb" ] || { echo "no package $deb; found: $(ls "$dir")"; exit 1; }

status=0
fail() { echo "$*"; status=1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package is '$(field Package)', not '$package'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not '$version'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not '$arch'"
[ "$(field Section)" = "$section" ] || fail "Section is '$(field Section)', not '$section'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# dpkg-shlibdeps writes each library package with the lowest version whose
# symbols the program uses; a hand-written list would not carry them.
depends=$(field Depends)
echo "Depends: $depends"
IFS=',' read -ra entries <<<"$depends"
for wanted in "$@"; do
    found=no
    for entry in "${entries[@]}"; do
        entry=${entry# }
        if [ "${entry%% *}" = "$wanted" ] && [[ $entry == *" (>= "*")" ]]; then
            found=yes
        fi
    done
    [ $found = yes ] || fail "Depends lacks a computed '$wanted (>= version)'"
done
# The fonts the layouts are drawn for.
for font in fonts-liberation fonts-urw-base35; do
    [[ ",$depends," == *", $font,"* || ",$depends," == *",$font,"* ]] || fail "Depends lacks $font"
done

# Regular files and links only: the listing also names every folder.
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(grep -v '^$' "$expected" | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
    echo "the packaged files differ from the expected ones (< expected, > packaged):"
    diff <(echo "$wanted") <(echo "$actual") || true
    status=1
fi

# The program must be packaged executable and owned by root.
programs=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ && $6 ~ /^\.\/usr\/(games|s?bin)\// { print $1, $2 }')
[ -n "$programs" ] || fail "no program in the package"
while read -r mode owner; do
    [ "$mode" = "-rwxr-xr-x" ] && [ "$owner" = "root/root" ] ||
        fail "program packaged as $mode $owner"
done <<<"$programs"
exit $status
