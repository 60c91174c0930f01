/*
 * Writes a name and a win count into both battle banners at the start, skipping a label that is
 * not set.
 */
#include "battle/PlayerBannerFiller.h"

#include <fmt/format.h>

#include "model/RunState.h"
#include "platform/Random.h"

namespace Battle::UI {

namespace {
void Fill(const PlayerBannerFiller::PlayerBanner& banner, const std::string& name, int wins) {
    if (auto* label = banner.nickname.Get()) label->SetText(name);
    if (auto* label = banner.winCount.Get()) label->SetText(fmt::format("{}", wins));
}
}  // namespace

void PlayerBannerFiller::Start() {
    Fill(player, Storage::PlayerInfo::Nickname, Storage::Run().playerInfo.winCount);
    // Drawn from Looks() and not from Storage::Run().random.
    Fill(enemy, "Enemy", platform::Random::Looks().Range(0, 10));
}

}  // namespace Battle::UI
