/*
 * Answers text and emoji measurements by asking the page's script, and packs draw lists into a
 * float array for the page's painter. Measuring goes through caches keyed by style and rounded
 * pixel size, so a repeated question stays on the C++ side, and results are scaled back to logical
 * units. Encoding sends the record layout before the first list, then writes a header followed by
 * fixed-size item records. Strings travel separately: each becomes a number, and its characters go
 * to the page when that number is handed out.
 */
#include "backend/web/CanvasList.h"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

// The page's side of each call is in site/painter.js (Module.painter).
EM_JS(float, painter_width, (const char* text, int style, float pixels), {
    return Module.painter.width(UTF8ToString(text), style, pixels);
});
EM_JS(float, painter_ascent, (int style, float pixels), { return Module.painter.metrics(style, pixels).ascent; });
EM_JS(float, painter_height, (int style, float pixels), { return Module.painter.metrics(style, pixels).height; });
EM_JS(int, painter_has_glyph, (int codePoint), { return Module.painter.hasGlyph(codePoint) ? 1 : 0; });
EM_JS(float, painter_emoji_aspect, (const char* emoji), { return Module.painter.emojiAspect(UTF8ToString(emoji)); });
EM_JS(void, painter_text, (int number, const char* text), { Module.painter.text(number, UTF8ToString(text)); });
// The pointer is a byte address, so shifting it right by 2 gives its index among 32-bit integers.
// Array.from copies the view, so the page's list doesn't depend on the caller's vector, which is
// gone soon after the call.
EM_JS(void, painter_prepare, (const int* sizes, int count), {
    Module.painter.prepare(Array.from(HEAP32.subarray(sizes >> 2, (sizes >> 2) + count)));
});
EM_JS(void, painter_forget_texts, (), { Module.painter.forgetTexts(); });
EM_JS(void, painter_layout, (const char* json), { Module.painter.layout(JSON.parse(UTF8ToString(json))); });

namespace backend {

namespace {
// The text goes last, after two plain numbers, so colons inside it can't make two keys alike:
// style 1 at 24 pixels with "a:b" gives "1:24:a:b".
std::string Key(const std::string& text, FontStyle style, int pixels) {
    return std::to_string(static_cast<int>(style)) + ":" + std::to_string(pixels) + ":" + text;
}
constexpr std::size_t MaxKept = 20000;  // a long run shows many numbers; past this, start again
}  // namespace

// Measured at the size the painter draws the run at, then scaled as it is (FontPixelSize).
float CanvasMeasurer::Width(const std::string& text, FontStyle style, float fontSize) {
    const int pixels = FontPixelSize(fontSize * scale_);
    // This also keeps the division below away from zero.
    if (pixels <= 0) return 0;
    if (widths_.size() > MaxKept) widths_.clear();
    auto [it, added] = widths_.try_emplace(Key(text, style, pixels), 0.f);
    if (added) it->second = painter_width(text.c_str(), static_cast<int>(style), static_cast<float>(pixels));
    // The cache holds the width in output pixels, so one entry serves every font size that rounds
    // to the same pixels. If font size 10 at scale 2 is measured at 20 pixels and the page answers
    // 100, the result is 100 * 10 / 20 = 50 logical pixels.
    return it->second * fontSize / static_cast<float>(pixels);
}

FontMetrics CanvasMeasurer::Metrics(FontStyle style, float fontSize) {
    // At least 1, because the size is divided by below; unlike Width, a tiny font still gets
    // metrics here.
    const int pixels = std::max(FontPixelSize(fontSize * scale_), 1);
    auto [it, added] = metrics_.try_emplace(Key("", style, pixels));
    if (added) {
        const auto size = static_cast<float>(pixels);
        it->second = {painter_ascent(static_cast<int>(style), size), painter_height(static_cast<int>(style), size)};
    }
    const float toLogical = fontSize / static_cast<float>(pixels);
    return {it->second.ascent * toLogical, it->second.height * toLogical};
}

bool CanvasMeasurer::HasGlyph(char32_t codePoint) {
    auto [it, added] = glyphs_.try_emplace(codePoint, false);
    // The placeholder false is overwritten at once, so a stored false is the page's real answer
    // and a missing glyph is not asked about again.
    if (added) it->second = painter_has_glyph(static_cast<int>(codePoint)) != 0;
    return it->second;
}

float CanvasMeasurer::EmojiAspect(const std::string& emoji) {
    auto [it, added] = aspects_.try_emplace(emoji, 0.f);
    if (added) it->second = painter_emoji_aspect(emoji.c_str());
    return it->second;
}

// Uses the current scale, so SetPixelScale has to come first, and a new scale calls for another
// run.
void CanvasMeasurer::PrepareSizes() {
    // Labels are set at about 8 to 96 logical pixels, scaled and with the player's text size; the
    // sizes those round to, smallest first.
    std::vector<int> sizes;
    // A step of 0.25 is exact in binary, so the loop does reach 96.
    for (float logical = 8; logical <= 96; logical += 0.25f) {
        const int pixels = FontPixelSize(logical * scale_);
        // Looking only at the last size removes all repeats as long as the rounded sizes never
        // fall while the logical size rises.
        if (pixels > 0 && (sizes.empty() || sizes.back() != pixels)) sizes.push_back(pixels);
    }
    painter_prepare(sizes.data(), static_cast<int>(sizes.size()));
}

int CanvasList::TextNumber(const std::string& text) {
    if (text.empty()) return -1;
    if (texts_.size() > MaxKept) {
        // Both sides must forget together: numbering restarts at 0, and the page would otherwise
        // hold old texts under reused numbers.
        texts_.clear();
        painter_forget_texts();
    }
    // The map's size is read before the insertion, so numbers run 0, 1, 2 without gaps.
    auto [it, added] = texts_.try_emplace(text, static_cast<int>(texts_.size()));
    if (added) painter_text(it->second, text.c_str());
    return it->second;
}

namespace {
// Offset and length are counted in floats, not bytes: the header's background starts at byte 8, so
// it has offset 2 and length 4.
struct Field {
    std::string_view name;
    std::size_t offset, floats;
};
// A field by its own name; a name that is no field fails to compile.
#define CANVAS_FIELD(Record, name) \
    Field { #name, offsetof(Record, name) / sizeof(float), sizeof(Record::name) / sizeof(float) }
constexpr std::array headerFields{CANVAS_FIELD(CanvasHeader, size), CANVAS_FIELD(CanvasHeader, background),
                                  CANVAS_FIELD(CanvasHeader, portrait), CANVAS_FIELD(CanvasHeader, itemCount),
                                  CANVAS_FIELD(CanvasHeader, keptCount), CANVAS_FIELD(CanvasHeader, repaintKept)};
constexpr std::array itemFields{
    CANVAS_FIELD(CanvasItem, kind),     CANVAS_FIELD(CanvasItem, shape),    CANVAS_FIELD(CanvasItem, fill),
    CANVAS_FIELD(CanvasItem, style),    CANVAS_FIELD(CanvasItem, flags),    CANVAS_FIELD(CanvasItem, centre),
    CANVAS_FIELD(CanvasItem, size),     CANVAS_FIELD(CanvasItem, rotation), CANVAS_FIELD(CanvasItem, amount),
    CANVAS_FIELD(CanvasItem, radius),   CANVAS_FIELD(CanvasItem, fontSize), CANVAS_FIELD(CanvasItem, colour),
    CANVAS_FIELD(CanvasItem, text),     CANVAS_FIELD(CanvasItem, fontPixels)};
#undef CANVAS_FIELD

// Every float of a record named once: a field left out of its list fails to compile.
template <std::size_t N>
constexpr std::size_t Floats(const std::array<Field, N>& fields) {
    std::size_t floats = 0;
    for (const Field& field : fields) floats += field.floats;
    return floats;
}
// The header's fields add up to 10 floats and the item's to 19.
static_assert(Floats(headerFields) == CanvasList::HeaderFloats);
static_assert(Floats(itemFields) == CanvasList::ItemFloats);

// Gives an object such as {"size":0,"background":2,"portrait":6}. Names need no escaping, as they
// are C++ identifiers.
template <std::size_t N>
std::string Json(const std::array<Field, N>& fields) {
    std::string json = "{";
    for (const Field& field : fields) {
        if (json.size() > 1) json += ",";
        json += "\"" + std::string(field.name) + "\":" + std::to_string(field.offset);
    }
    return json + "}";
}
}  // namespace

std::string CanvasList::Layout() {
    return "{\"headerFloats\":" + std::to_string(HeaderFloats) + ",\"itemFloats\":" + std::to_string(ItemFloats) +
           ",\"header\":" + Json(headerFields) + ",\"item\":" + Json(itemFields) + "}";
}

void CanvasList::Encode(const DrawList& list, KeptItems::Plan kept, float pixelScale) {
    if (!layoutSent_) {
        painter_layout(Layout().c_str());
        layoutSent_ = true;
    }
    const auto& bg = list.background;
    // Values are matched to fields by position, so their order must follow CanvasHeader; two
    // swapped floats would still compile.
    const CanvasHeader header{{list.size.x, list.size.y}, {bg.r, bg.g, bg.b, bg.a}, list.portrait ? 1.f : 0.f,
                              static_cast<float>(list.items.size()), static_cast<float>(kept.count),
                              kept.repaint ? 1.f : 0.f};
    // Resizing may move the array, so a pointer taken from Data() holds only until the next
    // Encode. An empty list leaves just the header.
    data_.resize(HeaderFloats + list.items.size() * ItemFloats);
    std::memcpy(data_.data(), &header, sizeof header);
    float* at = data_.data() + HeaderFloats;
    for (const DrawItem& item : list.items) {
        // Each flag has its own power of two, so the sum can be taken apart again: flipX with
        // animatedTint gives 5. A float holds such small whole numbers exactly.
        const float flags = (item.flipX ? 1.f : 0.f) + (item.silhouette ? 2.f : 0.f) + (item.animatedTint ? 4.f : 0.f);
        // Also filled by position, in CanvasItem's order. TextNumber may call the page here, so a
        // new text arrives there before the finished array is read.
        const CanvasItem record{static_cast<float>(item.kind), static_cast<float>(item.shape), static_cast<float>(item.fill),
                                static_cast<float>(item.style), flags, {item.centre.x, item.centre.y},
                                {item.size.x, item.size.y}, item.rotation, item.amount, item.radius, item.fontSize,
                                {item.color.r, item.color.g, item.color.b, item.color.a},
                                static_cast<float>(TextNumber(item.text)),
                                item.kind == DrawKind::Text ? static_cast<float>(FontPixelSize(item.fontSize * pixelScale)) : 0.f};
        std::memcpy(at, &record, sizeof record);
        at += ItemFloats;
    }
}

}  // namespace backend
