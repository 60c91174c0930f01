#pragma once

#include "app/bots/Bot.h"

namespace headless {

// Plays as a first-time player: buys the first offers it can afford and places them left to right
// (onto a unit of the same kind once the line is full), feeds boosters to the front unit, and never
// freezes, sells, rolls or rearranges its line.
class NoviceBot : public Bot {
public:
    using Bot::Bot;

private:
    bool ShopMove(MasterMenu& master) override;
};

}  // namespace headless
