// What the platform's file system says of a file beyond what Qt tells: one
// file per platform, chosen by the build.
#pragma once

class QString;

namespace velistra {

// True when `path` names a file that the system marks as its own (Windows'
// system attribute); false where there is no such mark.
bool IsSystemFile(const QString &path);

}  // namespace velistra
