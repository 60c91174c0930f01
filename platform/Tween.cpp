#include "platform/Tween.h"

namespace platform {

void TweenRunner::Tick(const Clock&) {}
void TweenRunner::Clear() {}

}  // namespace platform
