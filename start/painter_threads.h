// Start-up help for the first paint: where starting a thread is dear, the
// threads Qt's painter shares its work with are started while Qt starts
// instead of in the splash's first paint. One implementation per platform,
// chosen by the build.
#pragma once

namespace velistra {

// Starts them, before QApplication; does nothing where they start cheaply.
void StartPainterThreads();

}  // namespace velistra
