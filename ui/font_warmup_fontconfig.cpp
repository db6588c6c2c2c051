// fontconfig reads its configuration files and font caches on first use,
// which costs a few milliseconds before the first font can be matched. FcInit
// is safe to call from any thread and makes the loaded configuration the
// current one, which Qt's font database then takes as it is.
#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

#include "ui/font_warmup.h"

namespace velistra {

struct FontWarmup::Load {
    std::thread Thread{[] { FcInit(); }};
};

FontWarmup::FontWarmup() {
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
