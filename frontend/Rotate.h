#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// Turns its object about the vertical axis at 100 degrees per second of scaled time.
class Rotate : public platform::Component {
public:
    void Start() override;
    void Update() override;

private:
    platform::Vec3 angle;
};

// Rolls its object about the view axis like a wheel: clockwise while it is right of where it
// started, counter-clockwise otherwise.
class Spin : public platform::Component {
public:
    float rotationSpeed = 1;  // degrees per second

    void Start() override;
    void Update() override;

private:
    platform::Vec3 startPosition;
};
