#include "backend/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace backend {

namespace {

constexpr double Pi = 3.14159265358979;

bool Mentions(std::string_view name, std::string_view word) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

struct Buffer {
    explicit Buffer(int rate, double seconds) : rate(rate), samples(static_cast<std::size_t>(rate * seconds), 0.0) {}
    int rate;
    std::vector<double> samples;

    // A sine note from `start` seconds, gliding from f0 to f1, with an exponential decay.
    void Tone(double start, double length, double f0, double f1, double gain, double decay) {
        double phase = 0;
        const auto first = static_cast<std::size_t>(start * rate);
        const auto count = static_cast<std::size_t>(length * rate);
        for (std::size_t k = 0; k < count && first + k < samples.size(); ++k) {
            const double t = static_cast<double>(k) / rate;
            const double f = f0 + (f1 - f0) * (t / length);
            phase += 2 * Pi * f / rate;
            const double attack = std::min(1.0, t / 0.003);  // no click at the start
            samples[first + k] += gain * attack * std::exp(-t / decay) * std::sin(phase);
        }
    }

    void Noise(double length, double gain, double decay) {
        std::uint32_t state = 0x12345u;
        double low = 0;
        const auto count = static_cast<std::size_t>(length * rate);
        for (std::size_t k = 0; k < count && k < samples.size(); ++k) {
            state = state * 1664525u + 1013904223u;
            const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
            low += 0.35 * (white - low);  // a little low-pass takes the hiss off
            const double t = static_cast<double>(k) / rate;
            samples[k] += gain * std::exp(-t / decay) * low;
        }
    }

    std::vector<std::int16_t> ToPcm() const {
        double peak = 1e-9;
        for (double s : samples) peak = std::max(peak, std::abs(s));
        const double scale = peak > 0.9 ? 0.9 / peak : 1.0;
        std::vector<std::int16_t> pcm(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double fade = std::min(1.0, static_cast<double>(samples.size() - i) / (0.004 * rate));
            pcm[i] = static_cast<std::int16_t>(std::lround(samples[i] * scale * fade * 32767));
        }
        return pcm;
    }
};

// A buffer that plays round and round: what rings past its end comes in again at its start, so the
// loop has no seam.
struct Loop {
    Loop(int rate, double seconds) : rate(rate), samples(static_cast<std::size_t>(rate * seconds), 0.0) {}
    int rate;
    std::vector<double> samples;

    // A plucked string: the note and its octave, dying away. Answers how many samples it touched.
    std::size_t Pluck(double start, double frequency, double gain, double decay) {
        const auto first = static_cast<std::size_t>(start * rate);
        const auto count = std::min(samples.size(), static_cast<std::size_t>(5 * decay * rate));
        // The two partials turn and the envelopes shrink by one fixed step a sample: the same curves
        // as sin and exp of the time, without four calls a sample (the loop is made at start-up, and
        // in the browser that was most of a frame).
        const double w = 2 * Pi * frequency / rate;
        const double cos1 = std::cos(w), sin1 = std::sin(w), cos2 = std::cos(2 * w), sin2 = std::sin(2 * w);
        const double fade = std::exp(-1.0 / (decay * rate)), overtoneFade = std::exp(-3.0 / (decay * rate));
        double c1 = 1, s1 = 0, c2 = 1, s2 = 0, envelope = 1, overtone = 1;
        for (std::size_t k = 0; k < count; ++k) {
            const double t = static_cast<double>(k) / rate;
            const double attack = std::min(1.0, t / 0.004);
            samples[(first + k) % samples.size()] += gain * attack * envelope * (s1 + 0.35 * s2 * overtone);
            const double c1Next = c1 * cos1 - s1 * sin1, c2Next = c2 * cos2 - s2 * sin2;
            s1 = s1 * cos1 + c1 * sin1;
            s2 = s2 * cos2 + c2 * sin2;
            c1 = c1Next;
            c2 = c2Next;
            envelope *= fade;
            overtone *= overtoneFade;
        }
        return count;
    }

    std::vector<std::int16_t> ToPcm(double loudness) const {
        double peak = 1e-9;
        for (double s : samples) peak = std::max(peak, std::abs(s));
        std::vector<std::int16_t> pcm(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(samples[i] / peak * loudness * 32767));
        return pcm;
    }
};

struct Note {
    double start, frequency, gain, decay;
};

// Eight bars in three-four of a minor tavern tune: a bass note on each bar's first beat, the chord
// plucked on the other two, a plain melody over it. In the order they are added to the loop.
constexpr double Beat = 0.5;
constexpr int Bars = 8;
constexpr double TavernSeconds = Beat * 3 * Bars;
std::vector<Note> TavernNotes() {
    struct Chord {
        double bass;
        double notes[3];
    };
    // D minor, C, B flat, A: two bars each.
    const Chord chords[] = {{146.83, {293.66, 349.23, 440.0}},
                            {130.81, {261.63, 329.63, 392.0}},
                            {116.54, {233.08, 293.66, 349.23}},
                            {110.0, {220.0, 277.18, 329.63}}};
    const double melody[Bars * 3] = {440.0,  392.0,  349.23, 329.63, 349.23, 293.66,  // over D minor
                                     329.63, 349.23, 392.0,  329.63, 293.66, 261.63,  // over C
                                     293.66, 329.63, 349.23, 392.0,  349.23, 293.66,  // over B flat
                                     329.63, 277.18, 329.63, 440.0,  0,      0};      // over A, held
    std::vector<Note> notes;
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord& chord = chords[bar / 2];
        const double start = bar * 3 * Beat;
        notes.push_back({start, chord.bass, 0.5, 0.9});
        for (int beat = 1; beat < 3; ++beat)
            for (int i = 0; i < 3; ++i) notes.push_back({start + beat * Beat + 0.02 * i, chord.notes[i] / 2, 0.14, 0.35});
    }
    for (int i = 0; i < Bars * 3; ++i)
        if (melody[i] > 0) notes.push_back({i * Beat, melody[i], 0.32, i == 21 ? 1.2 : 0.45});
    return notes;
}

}  // namespace

struct MusicLoopMaker::Impl {
    explicit Impl(int rate) : loop(rate, TavernSeconds), notes(TavernNotes()) {}
    Loop loop;
    std::vector<Note> notes;
    std::size_t next = 0;
};

MusicLoopMaker::MusicLoopMaker(int sampleRate) : impl_(std::make_unique<Impl>(sampleRate)) {}
MusicLoopMaker::~MusicLoopMaker() = default;

bool MusicLoopMaker::Step(std::size_t samples) {
    for (std::size_t touched = 0; !Done() && (touched == 0 || touched < samples); ++impl_->next) {
        const Note& note = impl_->notes[impl_->next];
        touched += impl_->loop.Pluck(note.start, note.frequency, note.gain, note.decay);
    }
    return Done();
}

bool MusicLoopMaker::Done() const { return impl_->next == impl_->notes.size(); }

std::vector<std::int16_t> MusicLoopMaker::Pcm() const { return impl_->loop.ToPcm(0.8); }

std::vector<std::int16_t> SynthesiseClip(std::string_view name, int sampleRate) {
    if (name == TavernMusic) {
        MusicLoopMaker music(sampleRate);
        music.Step(SIZE_MAX);
        return music.Pcm();
    }
    if (Mentions(name, "hit") || Mentions(name, "punch")) {
        Buffer b(sampleRate, 0.2);
        b.Noise(0.2, 0.8, 0.025);
        b.Tone(0, 0.2, 170, 55, 0.9, 0.06);
        return b.ToPcm();
    }
    if (Mentions(name, "coin") || Mentions(name, "buy") || Mentions(name, "sell")) {
        Buffer b(sampleRate, 0.22);
        b.Tone(0, 0.07, 988, 988, 0.5, 0.05);
        b.Tone(0.06, 0.16, 1319, 1319, 0.5, 0.06);
        return b.ToPcm();
    }
    if (Mentions(name, "click") || Mentions(name, "button") || Mentions(name, "tap")) {
        Buffer b(sampleRate, 0.04);
        b.Tone(0, 0.04, 1800, 1200, 0.6, 0.008);
        return b.ToPcm();
    }
    if (Mentions(name, "win") || Mentions(name, "level")) {
        Buffer b(sampleRate, 0.5);
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};
        for (int i = 0; i < 4; ++i) b.Tone(0.09 * i, 0.5 - 0.09 * i, notes[i], notes[i], 0.4, 0.12);
        return b.ToPcm();
    }
    if (Mentions(name, "lose") || Mentions(name, "defeat")) {
        Buffer b(sampleRate, 0.6);
        const double notes[] = {392.0, 349.23, 311.13};
        for (int i = 0; i < 3; ++i) b.Tone(0.14 * i, 0.6 - 0.14 * i, notes[i], notes[i] * 0.97, 0.45, 0.15);
        return b.ToPcm();
    }
    // Any other name: a short tone; the pitch comes from the name so two clips sound apart.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    const double pitch = 330 + (hash % 600);
    Buffer b(sampleRate, 0.15);
    b.Tone(0, 0.15, pitch, pitch * 1.1, 0.5, 0.05);
    return b.ToPcm();
}

}  // namespace backend
