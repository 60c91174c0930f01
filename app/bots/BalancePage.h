#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/bots/BalanceReport.h"

// The balance report as one page a designer reads at a glance: its pictures are inline SVG and its
// styles inline, so the file opens anywhere with nothing fetched.
namespace headless {

struct BalancePageHeader {
    std::string bot;
    std::uint64_t seed = 0;
    std::string version;  // the game's
    int maxTurns = 0;     // the give-up turn
};

std::string BalancePage(const BalanceTally& tally, const BalancePageHeader& header, const std::vector<std::string>& units,
                        const std::vector<std::string>& boosters);

}  // namespace headless
