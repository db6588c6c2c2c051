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
    // The program works on one thread. By default the C library gives each
    // further thread that allocates an arena of its own, which the load's
    // thread (and Qt's helper threads after it) would keep for the rest of
    // the run; one arena for all keeps the load from costing memory.
    mallopt(M_ARENA_MAX, 1);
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
    }
}

}  // namespace velistra
