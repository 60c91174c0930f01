#pragma once

namespace battlescene {

// The room: back wall with its candles and crest, a plank floor, a rug under the fight. All look.
void BuildRoom();

}  // namespace battlescene
