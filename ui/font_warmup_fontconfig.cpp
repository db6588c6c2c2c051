// fontconfig reads its configuration files and font caches on first use,
// which costs a few milliseconds before the first font can be matched. FcInit
// is safe to call from any thread and makes the loaded configuration the
// current one, which Qt's font database then takes as it is.
#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <system_error>
#include <thread>

#include "ui/font_warmup.h"

namespace velistra {

struct FontWarmup::Load {
    std::thread Thread{[] { FcInit(); }};
};

FontWarmup::FontWarmup() {
#ifdef M_ARENA_MAX
    // The program works on one thread. glibc gives each further thread that
    // allocates an arena of its own and keeps it for the rest of the run; two
    // arenas, the main thread's and the load's, serve Qt's helper threads as
    // well, so that the load adds none to those any Qt program has.
    mallopt(M_ARENA_MAX, 2);
#endif
    try {
        m_load = std::make_unique<Load>();
    } catch (const std::system_error &) {
        // No thread to spare: Qt loads the configuration itself when it needs it.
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
