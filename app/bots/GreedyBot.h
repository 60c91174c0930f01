#pragma once

#include "app/bots/Bot.h"

namespace headless {

// Keeps the best health + damage it can buy: grows the team, merges, trades its weakest unit for a
// clearly better offer, gives boosters to the strongest and rolls while a buy can follow.
class GreedyBot : public Bot {
public:
    using Bot::Bot;

private:
    bool ShopMove(MasterMenu& master) override;
};

}  // namespace headless
