// The registry of systems other than Windows: nothing is registered in it, so
// the system-information tool is never found there. It answers as a registry
// with no keys below its roots answers a standard user.
#include "about/registry_memory.h"
#include "about/sysinfo.h"

namespace velistra {

Registry &PlatformRegistry() {
    static MemoryRegistry registry;
    return registry;
}

}  // namespace velistra
