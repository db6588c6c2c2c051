/*
 * Asks Windows for a path's attributes and tests the system bit.
 */
#include "toolkit/file_attributes.h"

#include <windows.h>
#include <QDir>
#include <QString>

namespace velistra {

bool IsSystemFile(const QString &path) {
    const QString native = QDir::toNativeSeparators(path);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(native.utf16()));
    // A failed lookup returns all bits set, the system bit included.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_SYSTEM) != 0;
}

}  // namespace velistra
