#!/usr/bin/env bash
# Checks the files Debian requires of every package in its doc folder: the
# copyright file parses as machine-readable copyright (DEP-5) and licenses
# every file under the GPL version 3 or later, pointing to the licence text
# Debian ships; the changelog parses, has this version and is gzip -9n.
#   check_deb_docs.sh <deb> <package> <version> <python3>
set -uo pipefail
deb=$1 package=$2 version=$3 python=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root" || exit 1
doc=$work/root/usr/share/doc/$package

status=0
"$python" - "$doc/copyright" <<'PY' || status=1
import sys
from debian import copyright

path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    # strict: an unknown or missing field, or a bad paragraph, is an error.
    parsed = copyright.Copyright(f, strict=True)
header = parsed.header
problems = []
if not header.upstream_name:
    problems.append("no Upstream-Name")
paragraph = parsed.find_files_paragraph("velistra")
if paragraph is None or paragraph.files != ("*",):
    problems.append("no 'Files: *' paragraph")
elif paragraph.license.synopsis != "GPL-3+" or not paragraph.copyright:
    problems.append(f"Files: * under {paragraph.license.synopsis!r}, copyright {paragraph.copyright!r}")
texts = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
if "/usr/share/common-licenses/GPL-3" not in texts.get("GPL-3+", ""):
    problems.append("the GPL-3+ licence paragraph does not point to /usr/share/common-licenses/GPL-3")
for problem in problems:
    print(f"copyright: {problem}")
if problems:
    sys.exit(1)
print("copyright: machine-readable, Files: * under GPL-3+")
PY
[ -f /usr/share/common-licenses/GPL-3 ] || { echo "no /usr/share/common-licenses/GPL-3 here"; status=1; }

changelog=$doc/changelog.gz
header=$(od -An -tu1 -N8 "$changelog" | tr -s ' ')
[[ $header == " 31 139 8 0 0 0 0 0" ]] || { echo "changelog.gz is not gzip -n: header$header"; status=1; }
zcat "$changelog" >"$work/changelog"
parsed=$(dpkg-parsechangelog -l "$work/changelog" 2>&1) || { echo "$parsed"; status=1; }
grep -qx "Source: $package" <<<"$parsed" || { echo "changelog is not of $package"; status=1; }
grep -qx "Version: $version" <<<"$parsed" || { echo "changelog is not of version $version"; status=1; }
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -qx "Maintainer: $maintainer" <<<"$parsed" ||
    { echo "changelog is not signed by the package's maintainer $maintainer"; status=1; }
[ $status -ne 0 ] || echo "changelog: $package $version, signed by $maintainer"
exit $status
