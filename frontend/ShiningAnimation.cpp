/*
 * Starting and stopping just set a flag, so repeated calls change nothing.
 */
#include "frontend/ShiningAnimation.h"

void ShiningAnimation::StartAnimation() { animationStarted = true; }

void ShiningAnimation::StopAnimation() { animationStarted = false; }
