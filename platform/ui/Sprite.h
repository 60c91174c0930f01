#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// A picture in the world. Pictures are names the backend knows how to draw: an emoji
// (drawn from the colour emoji font) or a named shape such as "rect" or "circle".
class Sprite : public Component {
public:
    std::string picture;
    bool flipX = false;
    Color color;
    Vec2 size{1, 1};  // world units at scale 1
    int sortingOrder = 0;
};

}  // namespace platform
