#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "backend/draw/DrawList.h"

namespace backend {

// Most of a frame is the same as the last one (the room, the boards). A painter paints those first
// items once into a picture of its own and copies it, so a frame fills the screen about once. This
// decides, frame by frame, how many first items come from that picture and when it is painted
// again. (The desktop's painter keeps its whole picture and paints again only what changed, see
// backend/sdl/SdlPainter.h; after a shaking camera it waits as many lists before making it again.)
class KeptItems {
public:
    struct Plan {
        std::size_t count = 0;  // the list's first `count` items come from the kept picture
        bool repaint = false;   // paint them into the picture first (over the background)
    };

    // The plan for the next list. A painter that then cannot make its picture calls Forget().
    Plan Next(const std::vector<DrawItem>& items);
    // The picture is gone or no longer fits (another output size or pixel scale).
    void Forget() { kept_.clear(); }

    // How many lists in a row (half a second) the first items must stay the same before they are
    // painted into the picture, which costs the page some 22 ms at 4x CPU slowdown. A still shop
    // pays that back in a few frames (0.5 ms a frame from the picture, 4 ms painted whole), but a
    // battle's camera shakes at every hit and holds still only a few frames between: a picture made
    // in such a pause was gone by the next hit, and making it stalled the frames around the first
    // hits. The shop's first half second at rest is painted whole, well within a frame.
    static constexpr std::size_t HeldLists = 30;

private:
    std::vector<DrawItem> kept_;      // what the picture shows
    std::vector<DrawItem> previous_;  // the last list's items, to see which stayed as they were
    // How many first items each of the last lists shared with the one before (newest last).
    std::array<std::size_t, HeldLists - 1> same_{};
};

}  // namespace backend
