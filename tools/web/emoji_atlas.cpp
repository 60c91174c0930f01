// Build-time tool for the browser site: finds every emoji the game's sources and content use,
// renders each once from the emoji font the desktop draws with, and packs them into pictures with
// an index, so a phone shows the desktop's pictures whatever emoji font it has. Also draws the
// site's icons.
//   emoji_atlas OUT_FOLDER ICON_EMOJI FIRST_FILE... -- FILE...
// writes OUT_FOLDER/emoji.png with the emoji of the FIRST_FILEs (the first screen's), emoji-2.png
// with the rest of the FILEs', emoji.json ({"pictures": {"🍺": [x, y, w, h, page], ...}}, page 0 or
// 1), icon-192.png and icon-512.png, and apple-touch-icon.png (180 pixels, an iPhone's home screen). The browser decodes a picture whole: the painter has both
// decoded off the page's thread as they load, and where the browser cannot, a picture is decoded by
// its first draw, on the page's thread, so the first frame decodes only the first screen's few and
// the painter the rest once that frame is shown. Pictures are as the font draws them (128 pixels
// high): a phone draws a unit about 110 device pixels high, and the painter shrinks them from there for
// smaller ones, so they are as sharp as the desktop's. Their width over height is then the
// desktop's too.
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
#include <string_view>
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

// Shelf packing: rows of pictures one after another, into one picture of the atlas's width.
struct Page {
    SDL_Surface* picture = nullptr;
    std::map<std::string, SDL_Rect> at;
};

Page Pack(const std::set<std::string>& clusters, TTF_Font* font) {
    std::map<std::string, SDL_Surface*> drawn;
    Page page;
    int x = 0, y = 0, row = 0;  // row: the height of the row being filled
    for (const std::string& cluster : clusters) {
        SDL_Surface* picture = Render(font, cluster);
        if (!picture || picture->w == 0) continue;
        if (x + picture->w > AtlasWidth) x = 0, y += row + 1, row = 0;
        drawn[cluster] = picture;
        page.at[cluster] = {x, y, picture->w, picture->h};
        x += picture->w + 1;
        row = std::max(row, picture->h);
    }
    // An empty page is one clear pixel, so that every page is a picture.
    page.picture = SDL_CreateRGBSurfaceWithFormat(0, y + row > 0 ? AtlasWidth : 1, std::max(y + row, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(page.picture, nullptr, 0);
    for (auto& [cluster, picture] : drawn) {
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(picture, nullptr, page.picture, &page.at[cluster]);
        SDL_FreeSurface(picture);
    }
    return page;
}

std::set<std::string> ClustersOf(char** files, int count, TTF_Font* font) {
    std::set<std::string> clusters;
    for (int i = 0; i < count; ++i) {
        std::ifstream in(files[i], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        clusters.merge(Clusters(Decode(text), font));
    }
    return clusters;
}

}  // namespace

int main(int argc, char** argv) {
    char** const split = argc < 4 ? argv + argc : std::find(argv + 3, argv + argc, std::string_view("--"));
    if (split == argv + argc) {
        std::fprintf(stderr, "usage: emoji_atlas OUT_FOLDER ICON_EMOJI FIRST_FILE... -- FILE...\n");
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

    const std::set<std::string> first = ClustersOf(argv + 3, static_cast<int>(split - argv - 3), font);
    std::set<std::string> rest = ClustersOf(split + 1, static_cast<int>(argv + argc - split - 1), font);
    for (const std::string& cluster : first) rest.erase(cluster);
    const Page pages[] = {Pack(first, font), Pack(rest, font)};
    const char* const files[] = {"/emoji.png", "/emoji-2.png"};

    std::ostringstream index;
    index << "{\"pictures\": {";
    bool saved = true, listed = false;
    std::size_t count = 0;
    for (int page = 0; page < 2; ++page) {
        for (const auto& [cluster, at] : pages[page].at) {
            index << (listed ? ",\n" : "") << JsonString(cluster) << ": [" << at.x << ", " << at.y << ", " << at.w << ", "
                  << at.h << ", " << page << "]";
            listed = true;
        }
        count += pages[page].at.size();
        saved = IMG_SavePNG(pages[page].picture, (out + files[page]).c_str()) == 0 && saved;
        SDL_FreeSurface(pages[page].picture);
    }
    index << "}}\n";
    std::ofstream(out + "/emoji.json") << index.str();
    const bool icons = Icon(font, icon, 192, out + "/icon-192.png") && Icon(font, icon, 512, out + "/icon-512.png") &&
                       Icon(font, icon, 180, out + "/apple-touch-icon.png");
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    if (!saved || !icons) {
        std::fprintf(stderr, "emoji_atlas: cannot write into %s: %s\n", out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("emoji_atlas: %zu pictures in %s/emoji.png (the first screen's %zu) and emoji-2.png\n", count, out.c_str(),
                pages[0].at.size());
    return 0;
}
