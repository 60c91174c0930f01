/*
 * Turns a run's state into one text and back again: a header line with a format number and a
 * checksum, then the state as compact JSON. Write builds the JSON and hashes exactly the bytes it
 * emits. Read goes the other way in a fixed order: header, checksum, parse, step-by-step
 * migration, then the fields, each held to its range. The small writers and readers come in pairs
 * that must agree on field names and on what a missing field means. Templates are stored as asset
 * ids and looked up in the process-wide catalogue, so the content has to be loaded before Read.
 */
#include "model/RunSave.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <limits>

#include "model/BoosterTemplate.h"
#include "model/Content.h"
#include "model/Limits.h"
#include "model/UnitTemplate.h"
#include "platform/Catalogue.h"
#include "platform/JsonReader.h"

namespace Storage {

namespace {

using nlohmann::json;
using platform::Bounds;
using platform::JsonReader;

constexpr std::string_view Magic = "tavrinel-run";
constexpr int Most = std::numeric_limits<int>::max();
// Rows and the team never hold more than a battle line.
constexpr std::size_t MostCells = Limits::MaxLineSize;

// Write picks the name by the value's number while Read searches by name, so the entries must stay
// in the enum's declaration order: Rest::Shop is 1 and entry 1 is "shop".
constexpr std::array<platform::EnumName<Rest>, 3> RestNames{{
    {"turn", Rest::Turn},
    {"shop", Rest::Shop},
    {"battle", Rest::Battle},
}};

// FNV-1a, 64 bits: any cut, any flipped bit changes it.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up positive. With a signed char, 0xC3 would widen to
        // 0xFFFFFFFFFFFFFFC3, and the sum would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Pads with zeros to the sixteen digits ParseHex insists on: 255 becomes "00000000000000ff".
std::string Hex(std::uint64_t value) { return fmt::format("{:016x}", value); }

std::optional<std::uint64_t> ParseHex(std::string_view text) {
    std::uint64_t value = 0;
    // As written: sixteen lowercase digits, so that no other spelling of the same word reads.
    if (text.size() != 16) return std::nullopt;
    // from_chars would also take capital letters, so they are turned away here.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

json Modifiers(const std::vector<UnitModifier>& modifiers) {
    json list = json::array();
    for (const UnitModifier& m : modifiers) list.push_back({{"damage", m.damage}, {"health", m.health}, {"isPerma", m.isPerma}});
    return list;
}

// A null entry is written as an empty object, so the entries after it keep their positions;
// ReadInfo turns an object without "unit" back into null.
json Info(const std::shared_ptr<UnitCreationInfo>& info) {
    if (!info) return json::object();
    json saved = {{"unit", Content::IdOf(info->unitTemplate)},
                  {"totalExp", info->totalExp},
                  {"belongsToPlayer", info->belongsToPlayer}};
    if (info->boosterTemplate) saved["booster"] = Content::IdOf(info->boosterTemplate);
    // No list and an empty list are different states: the first leaves the field out, the second
    // writes an empty array.
    if (info->unitModifiers) saved["unitModifiers"] = Modifiers(*info->unitModifiers);
    return saved;
}

json Offers(const std::vector<ShopOfferSnapshot>& offers) {
    json list = json::array();
    for (const ShopOfferSnapshot& offer : offers) {
        json saved = json::object();
        if (offer.creationInfo) saved["unit"] = Info(offer.creationInfo);
        if (offer.boosterTemplate) saved["booster"] = Content::IdOf(offer.boosterTemplate);
        // An empty slot stays a bare empty object, and ReadOffers asks for "isFrozen" only in a
        // filled one.
        if (!offer.IsEmpty()) saved["isFrozen"] = offer.isFrozen;
        list.push_back(std::move(saved));
    }
    return list;
}

std::vector<UnitModifier> ReadModifiers(const JsonReader& reader, std::string_view name) {
    std::vector<UnitModifier> modifiers;
    for (const JsonReader& m : reader.Array(name))
        modifiers.emplace_back(m.Int("damage", Bounds<int>{-Most, Most}), m.Int("health", Bounds<int>{-Most, Most}),
                               m.Bool("isPerma"));
    return modifiers;
}

std::shared_ptr<UnitCreationInfo> ReadInfo(const JsonReader& reader) {
    if (!reader.Has("unit")) return nullptr;
    auto info = MakeCreationInfo(reader.Ref<UnitTemplate>("unit"), reader.OptionalRef<BoosterTemplate>("booster"),
                                 reader.Bool("belongsToPlayer"), reader.Int("totalExp", Bounds<int>{0, Most}));
    // An absent field has to read back as no list, whatever MakeCreationInfo set, hence the reset
    // in the other branch.
    if (reader.Has("unitModifiers")) info->unitModifiers = ReadModifiers(reader, "unitModifiers");
    else info->unitModifiers.reset();
    return info;
}

// Caps the team and both shop rows alike: 15 cells pass, 16 are refused.
std::vector<JsonReader> Cells(const JsonReader& reader, std::string_view name) {
    std::vector<JsonReader> cells = reader.Array(name);
    if (cells.size() > MostCells) reader.Fail(name, fmt::format("more than {} cells", MostCells));
    return cells;
}

std::vector<ShopOfferSnapshot> ReadOffers(const JsonReader& reader, std::string_view name, bool units) {
    std::vector<ShopOfferSnapshot> offers;
    for (const JsonReader& cell : Cells(reader, name)) {
        // The row's kind decides which key marks a filled slot. A cell without that key still adds
        // an empty offer, so slot positions survive the round trip.
        if (!cell.Has(units ? "unit" : "booster")) {
            offers.push_back(ShopOfferSnapshot::Empty());
            continue;
        }
        const bool frozen = cell.Bool("isFrozen");
        offers.push_back(units ? ShopOfferSnapshot::ForUnit(ReadInfo(cell.Object("unit")), frozen)
                               : ShopOfferSnapshot::ForBooster(cell.Ref<BoosterTemplate>("booster"), frozen));
    }
    return offers;
}

// The save as the format before this one wrote it becomes the save of the next format. None yet:
// the first change of the format adds its step here, with a test that reads a save of the old one.
json Migrate(json saved, int format) {
    (void)format;
    return saved;
}

}  // namespace

// The parts of the temporary storage that hold no value are left out of the JSON, and Read then
// leaves them unset.
std::string RunSave::Write() const {
    const PlayerInfo& player = run.playerInfo;
    const TemporaryStorage& carried = run.temporaryStorage;
    json saved = {
        {"rest", RestNames[static_cast<std::size_t>(rest)].name},
        {"playerInfo",
         {{"heartsCount", player.heartsCount},
          {"timeCount", player.timeCount},
          {"winCount", player.winCount},
          {"lostBattle", player.lostBattle},
          {"extraLifeOffered", player.extraLifeOffered}}},
        {"maxTier", run.maxTier},
        {"coinCount", run.coinCount},
        {"shopsModifiers", Modifiers(run.shopsModifiers)},
        {"coachLessons", run.coachLessons},
        {"dailyDay", run.dailyDay},
        {"dailyPractice", run.dailyPractice},
    };
    json storage = json::object();
    if (carried.creationInfos) {
        json team = json::array();
        for (const auto& info : *carried.creationInfos) team.push_back(Info(info));
        storage["creationInfos"] = std::move(team);
    }
    if (carried.unitShop) storage["unitShop"] = Offers(*carried.unitShop);
    if (carried.boosterShop) storage["boosterShop"] = Offers(*carried.boosterShop);
    saved["temporaryStorage"] = std::move(storage);
    json random = json::array();
    for (const std::uint64_t word : run.random.GetState()) random.push_back(Hex(word));
    saved["random"] = std::move(random);

    // Dumped once, so the checksum covers the very bytes that are written. The header's line break
    // is the first in the text, which is where Read splits it.
    const std::string body = saved.dump();
    return fmt::format("{} {} {}\n{}", Magic, Format, Hex(Checksum(body)), body);
}

RunSave RunSave::Read(std::string_view text) {
    // The first line: "tavrinel-run FORMAT CHECKSUM".
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) throw SaveError("the save is cut short");
    const std::string_view head = text.substr(0, lineEnd);
    const std::string_view body = text.substr(lineEnd + 1);
    // The length test comes before the index: a first line of just the magic word has no character
    // after it to look at.
    if (!head.starts_with(Magic) || head.size() < Magic.size() + 1 || head[Magic.size()] != ' ')
        throw SaveError("it is not a saved run");
    std::string_view rest = head.substr(Magic.size() + 1);
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos) throw SaveError("the save is cut short");
    int format = 0;
    const std::string_view formatText = rest.substr(0, space);
    // The number must fill its whole field: "1x" stops before the x and is refused, as are an
    // empty field and 0.
    const auto [end, error] = std::from_chars(formatText.data(), formatText.data() + formatText.size(), format);
    if (error != std::errc() || end != formatText.data() + formatText.size() || format < 1)
        throw SaveError("its format number is not one");
    // Tested before the checksum and the JSON, so a save of a later format gets this message even
    // if those have changed.
    if (format > Format)
        throw SaveError(fmt::format("it was saved by a newer version of the game (format {}, this one reads up to {})",
                                    format, Format));
    // Everything after the second space counts as the checksum, so a trailing blank or carriage
    // return makes it fail. The sum covers the body only, not this line.
    const auto checksum = ParseHex(rest.substr(space + 1));
    if (!checksum || *checksum != Checksum(body)) throw SaveError("it is damaged (its checksum does not match)");

    // With exceptions switched off, a syntax error gives a discarded value, which the next test
    // catches.
    json document = json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) throw SaveError("it is damaged (not a JSON object)");
    // One step per format: with Format at 3, a save of format 1 would pass through steps 1 and 2.
    // A save of the current format skips the loop.
    for (int from = format; from < Format; ++from) document = Migrate(std::move(document), from);

    try {
        const JsonReader reader(document, "saved run", &Content::Catalogue());
        RunSave save;
        save.rest = reader.Enum("rest", RestNames);
        const JsonReader player = reader.Object("playerInfo");
        PlayerInfo& info = save.run.playerInfo;
        // Starts at 1 because a run goes on only while hearts are above 0.
        info.heartsCount = player.Int("heartsCount", Bounds<int>{1, 99});
        info.timeCount = player.Int("timeCount", Bounds<int>{1, Most});
        // Needs timeCount read first, as at most one win fits each finished turn: on turn 4 the
        // range is 0 to 3, on turn 1 only 0.
        info.winCount = player.Int("winCount", Bounds<int>{0, info.timeCount - 1});
        info.lostBattle = player.Bool("lostBattle");
        info.extraLifeOffered = player.Bool("extraLifeOffered");
        save.run.maxTier = reader.Int("maxTier", Bounds<int>{1, Limits::MaxTier});
        save.run.coinCount = reader.Int("coinCount", Bounds<int>{0, Most});
        save.run.shopsModifiers = ReadModifiers(reader, "shopsModifiers");
        save.run.coachLessons = static_cast<std::uint32_t>(reader.Int("coachLessons", Bounds<int>{0, 0xff}));
        save.run.dailyDay = reader.Int("dailyDay", Bounds<int>{0, 99991231});
        save.run.dailyPractice = reader.Bool("dailyPractice");

        const JsonReader storage = reader.Object("temporaryStorage");
        TemporaryStorage& carried = save.run.temporaryStorage;
        if (storage.Has("creationInfos")) {
            // Created before the loop, so that a saved empty team comes back as an empty list and
            // not as no team.
            carried.creationInfos.emplace();
            for (const JsonReader& cell : Cells(storage, "creationInfos")) carried.creationInfos->push_back(ReadInfo(cell));
        }
        if (storage.Has("unitShop")) carried.unitShop = ReadOffers(storage, "unitShop", true);
        if (storage.Has("boosterShop")) carried.boosterShop = ReadOffers(storage, "boosterShop", false);

        const std::vector<JsonReader> words = reader.Array("random");
        platform::Random::State state{};
        // The count is compared before the loop, which indexes the words by the size of the state.
        if (words.size() != state.size()) reader.Fail("random", "not four words");
        for (std::size_t i = 0; i < state.size(); ++i) {
            const auto word = ParseHex(words[i].AsString());
            if (!word) words[i].Fail("not a 16-digit hexadecimal word");
            state[i] = *word;
        }
        if (!save.run.random.SetState(state)) reader.Fail("random", "all zeros");
        reader.RejectUnknownFields();
        // The run is built in a local, so a failure at any field leaves the caller with an
        // exception and no half-filled run.
        return save;
    } catch (const platform::ContentError& problem) {
        // Reader and JSON library errors both leave as SaveError, the one type callers have to
        // handle for a bad save, with the cause kept in the message.
        throw SaveError(fmt::format("it holds a value this game cannot take ({})", problem.what()));
    } catch (const json::exception& problem) {
        throw SaveError(fmt::format("it holds a value this game cannot take ({})", problem.what()));
    }
}

}  // namespace Storage
