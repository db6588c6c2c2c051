// Qt's raster painter blends a picture of 96 rows or more under a clip that is
// not one rectangle (the splash's picture, whose corner two labels cover) on
// the threads of Qt's global thread pool, and starts them when it first needs
// them. Each new thread makes a hidden window for its event dispatcher; under
// Wine that took the splash's first paint 5 ms. Started before QApplication,
// they get ready while it is built. Two, what the splash's picture takes at
// 100 %; the pool starts more should a paint need them.
#include <QThreadPool>

#include "start/painter_threads.h"

namespace velistra {

void StartPainterThreads() {
    QThreadPool *pool = QThreadPool::globalInstance();
    // Each task ends at once; the second finds the first thread still starting,
    // so the pool starts another.
    pool->start([] {});
    pool->start([] {});
}

}  // namespace velistra
