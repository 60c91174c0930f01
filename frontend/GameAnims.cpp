/*
 * Both animations have empty bodies: no label changes or moves, and the callback passed in is
 * never called, so nothing may wait on it.
 */
#include "frontend/GameAnims.h"

void GameAnims::lerpTextLabel(platform::TextLabel*, double, double, int, std::function<void()>, float,
                              platform::TextLabel*) {}

void GameAnims::moveLabelAnimation(const platform::Blueprint<platform::TextLabel>&, platform::GameObject*,
                                   platform::GameObject*, platform::Vec3, platform::Vec3, float,
                                   std::function<void()>) {}
