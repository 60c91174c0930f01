// Feeds the content loader arbitrary asset files. Loading either succeeds or throws ContentError
// naming the file; any other exception, a crash, a sanitizer report, a hang or a flood of memory is
// a finding.
//
// An input is up to four asset files separated by NUL bytes, placed in the folders the game uses, next
// to a small valid roster they may refer to ("Base", "BaseSummon", "BaseBooster"). The seed corpus is
// the shipped content, one file per input (tools/fuzz.sh).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Content.h"
#include "platform/JsonReader.h"

namespace {

const platform::Catalogue::SourceFile BaseFiles[] = {
    {"Tier 1/Base.json", "base/Tier 1/Base.json",
     R"({"asset": "UnitTemplate", "name": "Base", "sprite": "b", "tier": 1, "health": 2, "damage": 1,
         "skills": [{"type": "SpawnData", "trigger": "Faint", "target": "Self", "spawnedUnit": "BaseSummon",
                     "spawnedHealth": 1, "spawnedDamage": 1}]})"},
    {"Summons/BaseSummon.json", "base/Summons/BaseSummon.json",
     R"({"asset": "UnitTemplate", "name": "Summon", "sprite": "s", "tier": 99, "health": 1, "damage": 1})"},
    {"Boosters/BaseBooster.json", "base/Boosters/BaseBooster.json",
     R"({"asset": "BoosterTemplate", "name": "Orb", "sprite": "o", "tier": 1, "type": "Armor", "value": 1, "skill": {}})"},
};

const char* const Places[] = {"Tier 1/Fuzz0.json", "Tier 2/Fuzz1.json", "Boosters/Fuzz2.json", "Summons/Fuzz3.json"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<platform::Catalogue::SourceFile> files(std::begin(BaseFiles), std::end(BaseFiles));
    std::size_t start = 0;
    for (const char* place : Places) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        files.push_back({place, std::string("fuzz/") + place, std::string(input.substr(start, end - start))});
        if (end >= input.size()) break;
        start = end + 1;
    }

    platform::Catalogue& catalogue = Content::Catalogue();
    try {
        catalogue.Load(files);
        Content::Validate(catalogue, "fuzz");
        // What the rules look up first on content that loaded.
        (void)Content::UnitTemplatesOfTier(1);
        (void)Content::Settings();
    } catch (const platform::ContentError&) {
        // The loader's answer to bad content.
    }
    catalogue.Clear();
    return 0;
}
