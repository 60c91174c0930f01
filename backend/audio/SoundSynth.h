#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace backend {

// The quiet tune the game loops under everything; its samples loop without a seam.
inline constexpr std::string_view TavernMusic = "tavern";

// Mono 16-bit samples for a named clip, made in code so the game ships no sound files, for the
// desktop and the browser alike. "hit" is a short noisy thump; names that speak of coins, clicks,
// wins or losses get their own shapes; TavernMusic is the music loop; any other name a short tone
// whose pitch follows the name.
std::vector<std::int16_t> SynthesiseClip(std::string_view name, int sampleRate);

}  // namespace backend
