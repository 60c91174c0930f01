/*
 * Both components scale their step by the frame's DeltaTime, so the turning speed does not depend
 * on the frame rate.
 */
#include "frontend/Rotate.h"

#include "platform/Engine.h"

void Rotate::Start() { angle = gameObject().localEulerAngles; }

void Rotate::Update() {
    // Added to the copy taken at Start, so a rotation set elsewhere is overwritten.
    angle.y += 100 * gameObject().engine().clock.DeltaTime();
    gameObject().localEulerAngles = angle;
}

void Spin::Start() { startPosition = gameObject().Position(); }

void Spin::Update() {
    const float step = rotationSpeed * gameObject().engine().clock.DeltaTime();
    const bool movedRight = gameObject().Position().x > startPosition.x;
    gameObject().localEulerAngles.z += movedRight ? -step : step;
}
