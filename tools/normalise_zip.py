#!/usr/bin/env python3
"""Writes a zip archive anew so that the same files give the same bytes.

  normalise_zip.py ARCHIVE EPOCH

Every entry keeps its name, order, contents and permissions; its time becomes
EPOCH (seconds since 1970, written as UTC), and it loses its extra fields,
where the archiver records each file's inode change time, which no build can
set.  Run by cpack after it has made the zip (cmake/package_times.cmake).
"""

import os
import sys
import time
import zipfile


def main():
    archive, epoch = sys.argv[1], int(sys.argv[2])
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip holds no time before 1980
    renewed = archive + ".new"
    with zipfile.ZipFile(archive) as old, zipfile.ZipFile(renewed, "w") as new:
        for entry in old.infolist():
            info = zipfile.ZipInfo(entry.filename, date_time=stamp)
            info.external_attr = entry.external_attr
            info.create_system = entry.create_system
            info.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(info, old.read(entry), compresslevel=9)
    os.replace(renewed, archive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
