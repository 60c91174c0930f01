#pragma once

#include <optional>
#include <vector>

#include "app/bots/Bot.h"
#include "app/bots/SmartShop.h"

namespace headless {

// Carries out the smart planner's moves (SmartShop.h) with the pointer, and counts the moves the
// game refused.
class SmartBot : public Bot {
public:
    using Bot::Bot;

    long Refused() const override { return refused; }

private:
    bool ShopMove(MasterMenu& master) override;
    int MaxShopActions() const override;
    void ShopMovesOver() override { pendingSignature.reset(); }

    // What a move must change if the shop took it: the coins, a unit, an offer or a frozen flag.
    struct Signature {
        struct Unit {
            const UnitTemplate* unit;
            int health, damage, totalExp;
            const BoosterTemplate* booster;
            bool frozen;
            bool operator==(const Unit&) const = default;
        };
        int coins;
        std::vector<Unit> units;  // the team's cells, then the offers'
        std::vector<BoosterView> boosters;
        bool operator==(const Signature&) const = default;
    };
    static Signature SignatureOf(const ShopView& view);

    long refused = 0;
    std::optional<Signature> pendingSignature;  // the shop as it was before the last move
};

}  // namespace headless
