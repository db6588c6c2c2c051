#include "start/platform_choice.h"

namespace velistra {

// One platform plug-in serves this desktop: the arguments go to Qt as they are.
PlatformArguments::PlatformArguments(int argc, char *argv[])
    : m_count(argc), m_values(argv, argv + argc) {
    m_values.push_back(nullptr);
}

}  // namespace velistra
