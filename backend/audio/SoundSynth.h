#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The music loop made a few notes at a time, for a program with one thread that must not stop for
// it (making it whole takes tens of milliseconds, several times that on a phone). Once Done, Pcm is
// SynthesiseClip(TavernMusic, sampleRate) to the sample.
class MusicLoopMaker {
public:
    explicit MusicLoopMaker(int sampleRate);
    ~MusicLoopMaker();
    // Adds notes until about `samples` samples have been worked on, at least one note; answers Done().
    bool Step(std::size_t samples);
    bool Done() const;
    std::vector<std::int16_t> Pcm() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
