// fontconfig reads its configuration files and font caches on first use,
// which costs a few milliseconds before the first font can be matched. FcInit
// is safe to call from any thread and makes the loaded configuration the
// current one, which Qt's font database then takes as it is.
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <sys/resource.h>

#include <system_error>
#include <thread>

#include "start/font_warmup.h"

namespace velistra {

struct FontWarmup::Load {
    std::thread Thread{[] { FcInit(); }};
};

namespace {

// A second thread costs address space up front: its stack, and the arena
// glibc reserves for it (64 MiB on 64-bit systems). Under a limit on the
// address space that reservation can leave too little for the start itself,
// and fontconfig does not survive running out of memory while it loads; there
// the load runs in place instead.
bool AddressSpaceIsLimited() {
    rlimit limit{};
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace

FontWarmup::FontWarmup() {
    if (AddressSpaceIsLimited()) {
        FcInit();
        return;
    }
#ifdef M_ARENA_MAX
    // The program works on one thread. glibc gives each further thread that
    // allocates an arena of its own and keeps it for the rest of the run; two
    // arenas, the main thread's and the load's, serve Qt's helper threads as
    // well, so that the load adds none to those any Qt program has.
    mallopt(M_ARENA_MAX, 2);
#endif
    try {
        m_load = std::make_unique<Load>();
    } catch (const std::exception &) {
        // No thread or no memory to spare for one: the load runs in place.
        FcInit();
    }
}

FontWarmup::~FontWarmup() {
    Finish();
}

void FontWarmup::Finish() {
    if (m_load && m_load->Thread.joinable()) {
        m_load->Thread.join();
#ifdef M_ARENA_MAX
        // What the load's parser used and freed goes back to the system.
        malloc_trim(0);
#endif
    }
}

}  // namespace velistra
