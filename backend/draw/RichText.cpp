/*
 * Turns a label's text into styled runs and sets those runs in lines. ParseText reads the tags
 * into runs of one style. SplitEmoji cuts such runs further where text and emoji meet. LayoutText
 * then wraps runs into lines, while FitOneLine shrinks or cuts them to a single width. A line
 * break travels through these steps as a run whose text is exactly "\n", which SplitEmoji keeps
 * apart and LayoutText looks for. Widths and glyph coverage come from the caller's callbacks, so
 * nothing here depends on a font, and no state is kept between calls.
 */
#include "backend/draw/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace backend {

using platform::Color;

// Decodes the UTF-8 code point at `pos` and moves `pos` past it. The caller must keep `pos` below
// text.size(), as the lead byte is read unchecked. Broken input gives U+FFFD and still moves `pos`
// by at least one byte, so loops over a text end.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // `pos + extra` is the index of the sequence's last byte; when the text ends before it, the
    // remainder counts as one broken character.
    if (pos + static_cast<std::size_t>(extra) >= text.size()) {
        pos = text.size();
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(pos + static_cast<std::size_t>(i));
        // Stops on the byte that is no continuation, so that it is read next as a lead: E2 41
        // gives U+FFFD and then 'A', provided a further byte follows.
        if ((next & 0xC0) != 0x80) {
            pos += static_cast<std::size_t>(i);
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

namespace {

// Takes a listed name, in lower case, or # with 6 or 8 hex digits. Anything else gives nullopt,
// which makes Tag refuse the tag.
std::optional<Color> ParseColor(std::string_view value) {
    static const std::pair<std::string_view, std::uint32_t> named[] = {
        {"white", 0xffffffff}, {"black", 0x000000ff}, {"red", 0xff0000ff},    {"green", 0x00ff00ff},
        {"blue", 0x0000ffff},  {"yellow", 0xffff00ff}, {"orange", 0xffa500ff}, {"grey", 0x808080ff},
    };
    for (const auto& [name, rgba] : named)
        if (value == name) return Color::FromRgba(rgba);
    if (value.empty() || value[0] != '#') return std::nullopt;
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    std::uint32_t rgba = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rgba, 16);
    // from_chars stops quietly at the first character that is no hex digit, so the end is checked
    // too: "#12345g" is refused.
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    // Six digits carry no alpha, so an opaque one is appended: ff8000 becomes ff8000ff.
    if (value.size() == 6) rgba = (rgba << 8) | 0xff;
    return Color::FromRgba(rgba);
}

// Reads a size such as "24", "1.5" or "150%"; a percentage is taken of `current`, so 150% inside
// size 20 gives 30. Zero, signs and stray characters give nullopt.
std::optional<float> ParseSize(std::string_view value, float current) {
    bool percent = false;
    if (!value.empty() && value.back() == '%') {
        percent = true;
        value.remove_suffix(1);
    }
    // Digits with an optional fraction are all a size needs; the browser's standard library has no
    // floating-point from_chars.
    const std::size_t point = std::min(value.find('.'), value.size());
    std::uint32_t whole = 0, fraction = 0;
    const auto wholePart = std::from_chars(value.data(), value.data() + point, whole);
    // Digits are required before the point: ".5" leaves this part empty, which from_chars reports
    // as an error.
    if (wholePart.ec != std::errc() || wholePart.ptr != value.data() + point) return std::nullopt;
    float number = static_cast<float>(whole);
    if (point < value.size()) {
        const std::string_view digits = value.substr(point + 1);
        // Six digits at most keep the fraction well inside 32 bits. Its digit count sets the
        // divisor below: "1.25" is 1 + 25 / 10^2, and "1.05" is 1 + 5 / 10^2.
        if (digits.empty() || digits.size() > 6) return std::nullopt;
        const auto fractionPart = std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
        if (fractionPart.ec != std::errc() || fractionPart.ptr != digits.data() + digits.size()) return std::nullopt;
        number += static_cast<float>(fraction) / static_cast<float>(std::pow(10.0, digits.size()));
    }
    if (number <= 0) return std::nullopt;
    return percent ? current * number / 100 : number;
}

// Collects text in `pending_` under the current style and closes it into a run whenever the style
// changes or a line breaks.
class RunBuilder {
public:
    RunBuilder(float size, Color color) : sizes_{size}, colors_{color} {}

    void Text(std::string_view text) {
        for (char c : text) {
            // Flushing on both sides gives the break a run of its own: "a\nb" becomes "a", "\n",
            // "b". LayoutText compares the whole run with "\n", so a break joined to other text
            // would not start a line.
            if (c == '\n') {
                Flush();
                Append("\n");
                Flush();
            } else {
                pending_ += c;
            }
        }
    }

    // Applies a tag; false when it is not one the labels understand.
    bool Tag(std::string_view tag) {
        // Bold and italic are counted, not switched, so in <b><b>x</b>y</b> the y is still bold. A
        // closing tag with nothing open changes no style but is still understood, so it does not
        // show as text.
        if (tag == "b" || tag == "/b") return Change([&] { bold_ += tag[0] == '/' ? (bold_ > 0 ? -1 : 0) : 1; });
        if (tag == "i" || tag == "/i") return Change([&] { italic_ += tag[0] == '/' ? (italic_ > 0 ? -1 : 0) : 1; });
        // The first entry, the label's own size, is not popped, so back() has a value however many
        // closing tags come. Colours work the same way.
        if (tag == "/size") return Change([&] { if (sizes_.size() > 1) sizes_.pop_back(); });
        if (tag == "/color") return Change([&] { if (colors_.size() > 1) colors_.pop_back(); });
        if (tag.starts_with("size=")) {
            auto size = ParseSize(tag.substr(5), sizes_.back());
            // A value that cannot be read makes the tag unknown, and ParseText then shows it as
            // written.
            return size && Change([&] { sizes_.push_back(*size); });
        }
        if (tag.starts_with("color=")) {
            auto value = tag.substr(6);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            auto color = ParseColor(value);
            return color && Change([&] { colors_.push_back(*color); });
        }
        return false;
    }

    // Closes the last run and moves the runs out, so it is the last call on a builder.
    std::vector<TextRun> Finish() {
        Flush();
        return std::move(runs_);
    }

private:
    template <class F>
    bool Change(F change) {
        // Must come before the change: Flush stamps the run with the style in force, and the text
        // gathered so far belongs to the old one.
        Flush();
        change();
        return true;
    }
    void Append(std::string_view text) { pending_ += text; }
    void Flush() {
        // Tags with nothing between them, as in <b></b>, therefore leave no empty run.
        if (pending_.empty()) return;
        TextRun run;
        run.text = std::move(pending_);
        run.bold = bold_ > 0;
        run.italic = italic_ > 0;
        run.size = sizes_.back();
        run.color = colors_.back();
        runs_.push_back(std::move(run));
        pending_.clear();
    }

    std::vector<float> sizes_;
    std::vector<Color> colors_;
    int bold_ = 0, italic_ = 0;
    std::string pending_;
    std::vector<TextRun> runs_;
};

bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.emoji == b.emoji && a.size == b.size && a.color == b.color;
}

// Code points that belong to the one before: variation selectors, the keycap mark, skin tones and
// tag characters. Zero-width joiners are handled in SplitEmoji, since they also pull in the code
// point after them.
bool Attaches(char32_t cp) {
    return cp == 0xFE0F || cp == 0xFE0E || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

}  // namespace

std::vector<TextRun> ParseText(std::string_view text, bool rich, float size, Color color) {
    RunBuilder builder(size, color);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Without `rich` no tag is searched for, and the whole text goes to the builder with its
        // angle brackets.
        const std::size_t open = rich ? text.find('<', pos) : std::string_view::npos;
        if (open == std::string_view::npos) {
            builder.Text(text.substr(pos));
            break;
        }
        builder.Text(text.substr(pos, open - pos));
        const std::size_t close = text.find('>', open);
        // A '<' that is never closed is plain text, together with all that follows it.
        if (close == std::string_view::npos) {
            builder.Text(text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        // An unknown tag is put back with its brackets. It goes through Text without a flush, so
        // "a <x> b" stays one run.
        if (!builder.Tag(tag)) builder.Text(text.substr(open, close - open + 1));
        pos = close + 1;
    }
    return builder.Finish();
}

// Splits by cluster, so a mark or joined partner stays in the run of its first code point.
// `hasGlyph` says whether the font can draw a code point.
std::vector<TextRun> SplitEmoji(const std::vector<TextRun>& runs, const std::function<bool(char32_t)>& hasGlyph) {
    std::vector<TextRun> out;
    for (const TextRun& run : runs) {
        const std::string_view text = run.text;
        std::size_t pos = 0;
        while (pos < text.size()) {
            // One cluster: a code point with its variation selectors, modifiers and ZWJ partners.
            const std::size_t start = pos;
            const char32_t first = NextCodePoint(text, pos);
            // U+FE0E forces text over all else. Otherwise a keycap is an emoji, and so is a
            // non-ASCII start that has U+FE0F, lies at U+1F000 or above, or lacks a glyph. A heart
            // U+2764 that the font has is thus text, but an emoji with U+FE0F after it.
            bool emojiPresentation = false, textPresentation = false, keycap = false;
            while (pos < text.size()) {
                std::size_t peek = pos;
                const char32_t next = NextCodePoint(text, peek);
                // The joiner takes the next code point along, whatever it is, and the loop goes
                // on, so a family of three joined people is one cluster. A joiner that ends the
                // run has no partner and starts a cluster of its own.
                if (next == 0x200D && peek < text.size()) {
                    NextCodePoint(text, peek);
                    pos = peek;
                } else if (Attaches(next)) {
                    emojiPresentation |= next == 0xFE0F;
                    keycap |= next == 0x20E3;
                    textPresentation |= next == 0xFE0E;
                    pos = peek;
                } else {
                    break;
                }
            }
            // Keycaps (1 + U+FE0F + U+20E3) start with plain ASCII but are pictures all the same.
            const bool emoji = !textPresentation && (keycap || (first >= 0x80 && (emojiPresentation || first >= 0x1F000 ||
                                                                                   !hasGlyph(first))));
            // SameStyle also compares the input run's emoji flag. While that is off, nothing is
            // appended to an emoji piece: two emoji in a row become two runs, whereas plain
            // characters gather in one.
            if (out.empty() || out.back().emoji != emoji || !SameStyle(out.back(), run) ||
                out.back().text == "\n" || run.text == "\n") {
                TextRun piece = run;
                piece.emoji = emoji;
                piece.text.clear();
                out.push_back(std::move(piece));
            }
            out.back().text.append(text.substr(start, pos - start));
        }
    }
    return out;
}

// Fills lines greedily, word by word. There is at least one line even for no runs, and a
// `maxWidth` of zero or less turns wrapping off.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth,
                                 const std::function<float(const TextRun&)>& measure, float lineSpacing) {
    std::vector<TextLine> lines(1);
    float lastSize = runs.empty() ? 0 : runs.front().size;

    const auto place = [&](TextLine& line, const TextRun& token, float width) {
        // Joined text is measured again as a whole, because the widths of its parts need not add
        // up to it.
        if (!line.runs.empty() && SameStyle(line.runs.back().run, token)) {
            PlacedRun& last = line.runs.back();
            last.run.text += token.text;
            last.width = measure(last.run);
        } else {
            line.runs.push_back({token, line.width, width});
        }
        const PlacedRun& last = line.runs.back();
        line.width = last.x + last.width;
        line.height = std::max(line.height, token.size * lineSpacing);
    };
    // Spaces at a line's end do not count against the width. With 80 of 100 used, a word 19 wide,
    // or 24 with its space, still fits.
    const auto trimmedWidth = [&](TextRun token) {
        while (!token.text.empty() && token.text.back() == ' ') token.text.pop_back();
        return token.text.empty() ? 0.f : measure(token);
    };

    for (const TextRun& run : runs) {
        lastSize = run.size;
        if (run.text == "\n") {
            // A height of 0 means nothing was placed, so a blank line gets its height from the
            // break's own size.
            if (lines.back().height == 0) lines.back().height = run.size * lineSpacing;
            lines.emplace_back();
            continue;
        }
        // Words keep their trailing spaces so that joined words measure as drawn.
        std::size_t pos = 0;
        while (pos < run.text.size()) {
            std::size_t end = run.text.find(' ', pos);
            end = end == std::string::npos ? run.text.size() : run.text.find_first_not_of(' ', end);
            if (end == std::string::npos) end = run.text.size();
            TextRun token = run;
            token.text = run.text.substr(pos, end - pos);
            pos = end;
            TextLine& line = lines.back();
            // An empty line takes any word, so one wider than `maxWidth` overflows a line of its
            // own instead of leaving a blank line before it.
            if (maxWidth > 0 && !line.runs.empty() && line.width + trimmedWidth(token) > maxWidth) {
                lines.emplace_back();
            }
            // Asks for lines.back() again, as emplace_back may have moved the lines and left
            // `line` dangling.
            place(lines.back(), token, measure(token));
        }
    }
    for (TextLine& line : lines) {
        // Reached by a last line with nothing on it, as after a final break; it takes the size of
        // the last run seen.
        if (line.height == 0) line.height = lastSize * lineSpacing;
        if (line.runs.empty()) continue;
        PlacedRun& last = line.runs.back();
        std::string& text = last.run.text;
        if (!text.empty() && text.back() == ' ') {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            last.width = text.empty() ? 0 : measure(last.run);
            line.width = last.x + last.width;
        }
    }
    return lines;
}

// Shrinks first and cuts only if that is not enough. `cut` may be null. The result is empty when
// not even the ellipsis fits.
std::vector<TextRun> FitOneLine(std::vector<TextRun> runs, float maxWidth, float minSize,
                                const std::function<float(const TextRun&)>& measure, bool* cut) {
    if (cut) *cut = false;
    const auto width = [&](const std::vector<TextRun>& line) {
        float total = 0;
        for (const TextRun& run : line)
            if (!run.text.empty()) total += measure(run);
        return total;
    };
    const float natural = width(runs);
    if (natural <= maxWidth || runs.empty()) return runs;
    float largest = 0;
    for (const TextRun& run : runs) largest = std::max(largest, run.size);
    // Runs shrink by one common factor, so their proportions hold, and the largest stops at
    // `minSize`. With largest 40, minimum 20 and room for 150, a width of 200 gives factor 0.75; a
    // width of 400 would need 0.375, but stops at 0.5 and goes on to the cut. The cap at 1 keeps a
    // larger `minSize` from enlarging the text.
    const float floor = largest > 0 ? std::min(1.f, minSize / largest) : 1.f;
    const float factor = std::max(floor, maxWidth / natural);
    for (TextRun& run : runs) run.size *= factor;
    if (width(runs) <= maxWidth) return runs;

    // Cut whole code points from the end, and trailing spaces, until the text and its ellipsis fit.
    // What is kept only grows with the code points kept, so the longest cut that fits is found by
    // halving: a name of any length costs a few dozen measures, not one per character.
    if (cut) *cut = true;
    static const std::string Ellipsis = "\u2026";
    struct Boundary {
        std::size_t run, at;  // the start of one code point
    };
    std::vector<Boundary> starts;
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (std::size_t pos = 0; pos < runs[r].text.size(); NextCodePoint(runs[r].text, pos)) starts.push_back({r, pos});
    // Everything before code point i, with the ellipsis in the style of the run it is cut in.
    const auto keep = [&](std::size_t i) {
        // Runs after the cut are dropped. Cutting "Iron Sword" before the S leaves "Iron" and the
        // ellipsis, without the space between.
        std::vector<TextRun> kept(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(starts[i].run) + 1);
        std::string& text = kept.back().text;
        text.erase(starts[i].at);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += Ellipsis;
        return kept;
    };
    // keep(0) is the ellipsis alone. Testing it first also establishes what the halving relies on,
    // that `fits` fits.
    if (starts.empty() || width(keep(0)) > maxWidth) return {};
    std::size_t fits = 0, tooLong = starts.size();  // keep(fits) fits; keeping all did not
    while (tooLong - fits > 1) {
        const std::size_t mid = fits + (tooLong - fits) / 2;
        (width(keep(mid)) <= maxWidth ? fits : tooLong) = mid;
    }
    return keep(fits);
}

}  // namespace backend
