// Platforms whose font system needs no separate load at start-up (Windows
// asks the system's own font service): nothing to start, nothing to wait for.
#include "start/font_warmup.h"

namespace velistra {

struct FontWarmup::Load {};

FontWarmup::FontWarmup() = default;

FontWarmup::~FontWarmup() = default;

void FontWarmup::Finish() {}

}  // namespace velistra
