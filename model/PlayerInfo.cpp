/*
 * Defines the run's counters; their starting figures stand both here and in ResetValues, so change
 * them together or the first run differs from later ones.
 */
#include "model/PlayerInfo.h"

namespace Storage {

const std::string PlayerInfo::Nickname = "Player";
std::int32_t PlayerInfo::heartsCount = 5;
std::int32_t PlayerInfo::timeCount = 1;
std::int32_t PlayerInfo::winCount = 0;
bool PlayerInfo::lostBattle = false;
bool PlayerInfo::extraLifeOffered = false;

void PlayerInfo::ResetValues() {
    heartsCount = 5;
    timeCount = 1;
    winCount = 0;
    extraLifeOffered = false;
}

void PlayerInfo::RestoreInitialValues() {
    ResetValues();
    lostBattle = false;
}

}  // namespace Storage
