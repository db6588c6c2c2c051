// Threads start cheaply here: the painter starts its own when it first needs
// them, and starting them early only competes with the font load's thread
// for the cores while Qt starts.
#include "start/painter_threads.h"

namespace velistra {

void StartPainterThreads() {}

}  // namespace velistra
