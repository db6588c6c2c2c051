#include "about/about.h"

namespace velistra {

void ShowAboutWindow() {}

}  // namespace velistra
