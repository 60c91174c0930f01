#include "game/TierController.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "game/AnalyticsManager.h"
#include "model/RunState.h"
#include "platform/Log.h"

namespace Game {

namespace {

// The label's own text is the format; once formatted it has no placeholder left, so a second
// rise in the same turn leaves it as it is.
void FormatLabel(platform::TextLabel* label, std::int32_t value) {
    if (!label) return;
    try {
        label->text = fmt::vformat(label->text, fmt::make_format_args(value));
    } catch (const fmt::format_error& error) {
        platform::Debug::LogError(fmt::format("Tier pop-up label \"{}\" is not a format: {}", label->text, error.what()));
    }
}
}  // namespace

void TierController::TryShowPopup() {
    const std::int32_t turn = Storage::Run().playerInfo.timeCount;
    for (const TimeSpritePair& pair : timeSpritePairs) {
        if (pair.time != turn) continue;
        if (auto* image = tierImage.Get()) image->picture = pair.sprite;
        FormatLabel(turnLabel.Get(), turn);
        std::int32_t& maxTier = Storage::Run().maxTier;
        maxTier += 1;
        FormatLabel(tierLabel.Get(), maxTier);
        if (auto* analytics = AnalyticsManager::Instance())
            analytics->SendEvent("ShowTierPopup_" + (tierLabel ? tierLabel->text : std::string()));
        if (auto* p = popup.Get()) p->SetActive(true);
    }
}

}  // namespace Game
