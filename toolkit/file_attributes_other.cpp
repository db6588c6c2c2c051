#include "toolkit/file_attributes.h"

namespace velistra {

bool IsSystemFile(const QString &) {
    return false;  // hidden files start with a dot here, and Qt tells those
}

}  // namespace velistra
