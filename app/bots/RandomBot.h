#pragma once

#include <cstdint>

#include "app/bots/Bot.h"
#include "platform/Random.h"

namespace headless {

// Tries any legal move, or goes to battle, drawn from a source of its own so that its choices never
// shift the game's draws.
class RandomBot : public Bot {
public:
    RandomBot(platform::Engine& engine, int maxTurns, std::uint64_t seed) : Bot(engine, maxTurns), random(seed) {}

private:
    bool ShopMove(MasterMenu& master) override;

    platform::Random random;
};

}  // namespace headless
