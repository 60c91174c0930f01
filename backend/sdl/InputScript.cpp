/*
 * Turns script text into a flat list of steps and checks it on the way, so a bad line throws
 * before a caller gets a step to replay. A line loses its comment, its first word picks the
 * command, and helper lambdas read the rest from the same word stream. Tap and drag are expanded
 * here into press, move and release steps, so replaying needs no knowledge of them.
 */
#include "backend/sdl/InputScript.h"

#include <fmt/format.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/TextFile.h"

namespace backend {

using platform::Key;
using Kind = ScriptStep::Kind;

namespace {

// Matches the exact, case-sensitive name; `key` stays unset on false, so the caller must test the
// result first.
bool ParseKey(const std::string& name, Key& key) {
    static const std::pair<const char*, Key> keys[] = {
        {"Z", Key::Z}, {"Escape", Key::Escape}, {"Space", Key::Space}, {"Enter", Key::Enter}, {"F12", Key::F12}};
    for (const auto& [n, k] : keys)
        if (name == n) {
            key = k;
            return true;
        }
    return false;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, double frameStep) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // The cut falls at the first '#' wherever it stands, so a shot path cannot contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string command;
        if (!(words >> command)) continue;
        // Throws, so the code after a failed check can rely on that check having held.
        const auto fail = [&](std::string_view why) {
            throw std::runtime_error(fmt::format("script line {}: {} ({})", number, why, raw));
        };
        const auto numbers = [&](int count, int optional = 0) {
            std::vector<double> values;
            double v;
            while (words >> v) values.push_back(v);
            // If reading stopped before the end of the line, it met a word that is not a number.
            if (!words.eof()) fail("expected a number");
            for (double value : values)
                if (!std::isfinite(value)) fail("expected a finite number");
            if (static_cast<int>(values.size()) < count || static_cast<int>(values.size()) > count + optional)
                fail(fmt::format("'{}' takes {} numbers", command, count));
            return values;
        };
        // The pointer returned leads into the vector and the next add may move it, so callers use
        // it at once.
        const auto add = [&](Kind kind, platform::Vec2 at = {}) {
            ScriptStep step;
            step.kind = kind;
            step.position = at;
            step.line = number;
            script.steps.push_back(step);
            return &script.steps.back();
        };
        const auto point = [](double x, double y) { return platform::Vec2{static_cast<float>(x), static_cast<float>(y)}; };

        if (command == "press" || command == "move" || command == "release") {
            const auto v = numbers(2);
            add(command == "press" ? Kind::Press : command == "move" ? Kind::Move : Kind::Release, point(v[0], v[1]));
        } else if (command == "tap") {
            const auto v = numbers(2);
            add(Kind::Press, point(v[0], v[1]));
            add(Kind::Release, point(v[0], v[1]));
        } else if (command == "drag") {
            const auto v = numbers(4, 1);
            const double seconds = v.size() > 4 ? v[4] : 0.3;
            if (!(seconds >= 0 && seconds <= MaxDragSeconds)) fail(fmt::format("a drag takes 0 to {} seconds", MaxDragSeconds));
            // 0.3 seconds at 1/60 a frame gives 18 moves; 0 seconds still gives one, so the
            // pointer reaches the end point before the release.
            const int moves = std::max(1, static_cast<int>(std::lround(seconds / frameStep)));
            add(Kind::Press, point(v[0], v[1]));
            // Counting starts at 1 because the press already stands on the start; on the last move
            // u is exactly 1.
            for (int i = 1; i <= moves; ++i) {
                const double u = static_cast<double>(i) / moves;
                add(Kind::Move, point(v[0] + (v[2] - v[0]) * u, v[1] + (v[3] - v[1]) * u));
            }
            add(Kind::Release, point(v[2], v[3]));
        } else if (command == "wheel") {
            const auto v = numbers(2);
            if (std::abs(v[0]) > MaxWheelNotches || std::abs(v[1]) > MaxWheelNotches)
                fail(fmt::format("a wheel turns at most {} notches a step", MaxWheelNotches));
            add(Kind::Wheel, point(v[0], v[1]));
        } else if (command == "key") {
            std::string name, rest;
            // The second read has to fail: a further word after the key name is an error.
            if (!(words >> name) || (words >> rest)) fail("'key' takes one key name");
            Key key;
            if (!ParseKey(name, key)) fail("unknown key (Z, Escape, Space, Enter, F12)");
            add(Kind::Key)->key = key;
        } else if (command == "wait") {
            const auto v = numbers(1);
            if (!(v[0] >= 0 && v[0] <= MaxWaitSeconds)) fail(fmt::format("a wait takes 0 to {} seconds", MaxWaitSeconds));
            add(Kind::Wait)->seconds = v[0];
        } else if (command == "shot") {
            std::string path;
            // Takes the rest of the line rather than one word, so a path may contain spaces; those
            // around it are dropped.
            std::getline(words >> std::ws, path);
            while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back()))) path.pop_back();
            if (path.empty()) fail("'shot' takes a file path");
            add(Kind::Shot)->path = path;
        } else if (command == "quit") {
            add(Kind::Quit);
        } else {
            fail(fmt::format("unknown command '{}'", command));
        }
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file, double frameStep) {
    const platform::TextFile text = platform::ReadTextFile(file);
    // A file that cannot be read ends in the same exception type as a bad line, so callers need
    // one handler.
    if (!text.problem.empty()) throw std::runtime_error(fmt::format("script {}: {}", file.string(), text.problem));
    return Parse(text.text, frameStep);
}

}  // namespace backend
