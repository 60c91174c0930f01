// Build-time tool for the browser site: finds every emoji the game's sources and content use,
// renders each once from the emoji font the desktop draws with, and packs them into one picture
// with an index, so a phone shows the desktop's pictures whatever emoji font it has. Also draws the
// site's icons.
//   emoji_atlas OUT_FOLDER ICON_EMOJI FILE...
// writes OUT_FOLDER/emoji.png, emoji.json ({"pictures": {"🍺": [x, y, w, h], ...}}), icon-192.png
// and icon-512.png. Pictures are as the font draws them (128 pixels high): a phone draws a unit
// about 110 device pixels high, and the painter shrinks them from there for smaller ones, so they
// are as sharp as the desktop's. Their width over height is then the desktop's too.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* EmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int Strike = 109;  // the font's one bitmap size
constexpr int AtlasWidth = 2048;  // 128-pixel rows: about 1100 pixels high, within any GPU's limit

std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string Encode(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

bool Joins(char32_t cp) {  // what stays inside one cluster after its first code point
    return cp == 0xfe0f || cp == 0x20e3 || (cp >= 0x1f3fb && cp <= 0x1f3ff) || (cp >= 0xe0020 && cp <= 0xe007f);
}

// Clusters: a picture code point of the font (not plain text), what joins it, and zero-width-joined
// followers; keycaps are a digit, # or * with the keycap mark.
std::set<std::string> Clusters(const std::vector<char32_t>& cps, TTF_Font* font) {
    std::set<std::string> found;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        const bool keycap = (cp == '#' || cp == '*' || (cp >= '0' && cp <= '9')) && i + 1 < cps.size() &&
                            (cps[i + 1] == 0x20e3 || (cps[i + 1] == 0xfe0f && i + 2 < cps.size() && cps[i + 2] == 0x20e3));
        if (!keycap && (cp < 0xa9 || !TTF_GlyphIsProvided32(font, cp))) continue;
        std::size_t end = i + 1;
        while (end < cps.size()) {
            if (Joins(cps[end])) {
                ++end;
            } else if (cps[end] == 0x200d && end + 1 < cps.size()) {
                end += 2;
            } else {
                break;
            }
        }
        found.insert(Encode({cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(end)}));
        i = end - 1;
    }
    return found;
}

SDL_Surface* Render(TTF_Font* font, const std::string& text) {
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    return argb;
}

SDL_Surface* Scaled(SDL_Surface* from, int width, int height) {
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SoftStretchLinear(from, nullptr, to, nullptr);
    return to;
}

bool Icon(TTF_Font* font, const std::string& emoji, int size, const std::string& file) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0x1b, 0x14, 0x10, 0xff));
    SDL_Surface* picture = Render(font, emoji);
    if (!picture) return false;
    const int h = size * 6 / 10, w = picture->w * h / picture->h;  // inside the safe zone of a round mask
    SDL_Surface* scaled = Scaled(picture, w, h);
    SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
    SDL_Rect at{(size - w) / 2, (size - h) / 2, w, h};
    SDL_BlitSurface(scaled, nullptr, icon, &at);
    const bool saved = IMG_SavePNG(icon, file.c_str()) == 0;
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(icon);
    return saved;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: emoji_atlas OUT_FOLDER ICON_EMOJI FILE...\n");
        return 2;
    }
    const std::string out = argv[1], icon = argv[2];
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "emoji_atlas: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(EmojiFont, Strike);
    if (!font) {
        std::fprintf(stderr, "emoji_atlas: cannot open %s: %s\n", EmojiFont, TTF_GetError());
        return 1;
    }

    std::set<std::string> clusters;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        clusters.merge(Clusters(Decode(text), font));
    }

    // Shelf packing: rows of pictures one after another.
    struct Placed {
        SDL_Surface* picture;
        SDL_Rect at;
    };
    std::map<std::string, Placed> placed;
    int x = 0, y = 0, row = 0;  // row: the height of the row being filled
    for (const std::string& cluster : clusters) {
        SDL_Surface* drawn = Render(font, cluster);
        if (!drawn || drawn->w == 0) continue;
        if (x + drawn->w > AtlasWidth) x = 0, y += row + 1, row = 0;
        placed[cluster] = {drawn, {x, y, drawn->w, drawn->h}};
        x += drawn->w + 1;
        row = std::max(row, drawn->h);
    }
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, AtlasWidth, y + row, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(atlas, nullptr, 0);
    std::ostringstream index;
    index << "{\"pictures\": {";
    bool first = true;
    for (auto& [cluster, p] : placed) {
        SDL_SetSurfaceBlendMode(p.picture, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(p.picture, nullptr, atlas, &p.at);
        SDL_FreeSurface(p.picture);
        index << (first ? "" : ",\n") << JsonString(cluster) << ": [" << p.at.x << ", " << p.at.y << ", " << p.at.w << ", "
              << p.at.h << "]";
        first = false;
    }
    index << "}}\n";
    const bool saved = IMG_SavePNG(atlas, (out + "/emoji.png").c_str()) == 0;
    SDL_FreeSurface(atlas);
    std::ofstream(out + "/emoji.json") << index.str();
    const bool icons = Icon(font, icon, 192, out + "/icon-192.png") && Icon(font, icon, 512, out + "/icon-512.png");
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    if (!saved || !icons) {
        std::fprintf(stderr, "emoji_atlas: cannot write into %s: %s\n", out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("emoji_atlas: %zu pictures in %s/emoji.png\n", placed.size(), out.c_str());
    return 0;
}
