// Start-up help for the font system: where the platform's font library has a
// configuration and cache to load before any font can be matched, that load
// runs on a second thread while Qt starts, so the splash's first font lookup
// finds it ready. One implementation per platform, chosen by the build.
#pragma once

#include <memory>

namespace velistra {

class FontWarmup {
public:
    // Starts the load; does nothing where there is nothing to load.
    FontWarmup();
    // Waits for the load if Finish() has not.
    ~FontWarmup();

    FontWarmup(const FontWarmup &) = delete;
    FontWarmup &operator=(const FontWarmup &) = delete;

    // Waits until the load is done; call it before the first font is used, so
    // that Qt does not start a second load of its own meanwhile.
    void Finish();

private:
    struct Load;
    std::unique_ptr<Load> m_load;
};

}  // namespace velistra
