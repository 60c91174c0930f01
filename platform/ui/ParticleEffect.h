#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// A burst or stream of small pictures. With a texture-sheet picture each particle shows it.
class ParticleEffect : public Component {
public:
    std::string sheetPicture;  // empty: plain dots
    Color color;
    int burstCount = 12;
    float lifetime = 0.6f;
    float speed = 2;
    bool looping = false;

    void Play();
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    double StartTime() const { return startTime_; }
    int PlayCount() const { return playCount_; }

private:
    bool playing_ = false;
    double startTime_ = 0;
    int playCount_ = 0;
};

}  // namespace platform
