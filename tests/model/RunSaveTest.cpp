/*
 * Checks that a run written as text comes back the same, and that damaged or altered text is
 * turned away with a message. ShopTurn builds one densely filled save that most tests start from,
 * and Refusal turns the outcome of a read into a string, empty when the text was accepted. The
 * round trip compares text and then single fields, while the refusal tests cut, flip or rewrite
 * the text first. Rewritten bodies get a fresh checksum, so the read gets past it and reaches the
 * check under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/RunSave.h"
#include "tests/common/TestWorld.h"

namespace {

using Storage::Rest;
using Storage::RunSave;
using Storage::SaveError;
using Storage::ShopOfferSnapshot;

class RunSaveTest : public test::GameTest {
protected:
    // A run in the middle of a shop turn: a team with a gap, both rows with frozen offers, modifiers
    // of every kind and a random stream that has moved on.
    static RunSave ShopTurn() {
        RunSave save;
        save.rest = Rest::Shop;
        Storage::RunState& run = save.run;
        run.playerInfo = {.heartsCount = 3, .timeCount = 7, .winCount = 4, .lostBattle = true, .extraLifeOffered = true};
        auto squire = MakeCreationInfo(&test::TestWorld::UnitById("Squire"), &test::TestWorld::BoosterById("Sword"), true, 5,
                                       std::vector{UnitModifier(1, 1, true), UnitModifier(0, 3, false)});
        // The null entry holds place 1, so Mage must come back at index 2 and not slide down.
        run.temporaryStorage.creationInfos = {squire, nullptr, MakeCreationInfo(&test::TestWorld::UnitById("Mage"), nullptr, true, 0)};
        run.temporaryStorage.unitShop = {ShopOfferSnapshot::ForUnit(MakeCreationInfo(&test::TestWorld::UnitById("Mage"), nullptr, false, 0), true),
                                         ShopOfferSnapshot::Empty()};
        run.temporaryStorage.boosterShop = {ShopOfferSnapshot::ForBooster(&test::TestWorld::BoosterById("Shield"), true)};
        run.maxTier = 2;
        run.coinCount = 6;
        run.shopsModifiers = {UnitModifier(2, -1, true)};
        run.coachLessons = 0b1011;
        // Five draws move the stream off its starting state; a read that left a new stream in
        // place would then fail the state comparison.
        for (int i = 0; i < 5; ++i) run.random.NextU64();
        return save;
    }
    // Only SaveError counts as a refusal. Another exception type escapes and fails the calling
    // test.
    static std::string Refusal(std::string_view text) {
        try {
            RunSave::Read(text);
        } catch (const SaveError& error) {
            return error.what();
        }
        return {};
    }
};

TEST_F(RunSaveTest, ReadsBackWhatItWrote) {
    const RunSave written = ShopTurn();
    const std::string text = written.Write();
    const RunSave read = RunSave::Read(text);

    // Equal text shows that what was written survives, but a field that is never written would
    // slip through, so single fields are checked below.
    EXPECT_EQ(read.Write(), text);
    EXPECT_EQ(read.rest, Rest::Shop);
    EXPECT_EQ(read.run.random.GetState(), written.run.random.GetState());
    const auto& team = *read.run.temporaryStorage.creationInfos;
    ASSERT_EQ(team.size(), 3u);
    EXPECT_EQ(team[1], nullptr);  // the gap stays where it was
    EXPECT_EQ(team[0]->ToString(), (*written.run.temporaryStorage.creationInfos)[0]->ToString());
    EXPECT_TRUE((*read.run.temporaryStorage.unitShop)[0].isFrozen);
    EXPECT_TRUE((*read.run.temporaryStorage.unitShop)[1].IsEmpty());
    EXPECT_EQ((*read.run.temporaryStorage.boosterShop)[0].boosterTemplate, &test::TestWorld::BoosterById("Shield"));
    EXPECT_EQ(read.run.shopsModifiers, written.run.shopsModifiers);
    EXPECT_EQ(read.run.coachLessons, 0b1011u);
}

TEST_F(RunSaveTest, AFreshRunKeepsItsListsAbsent) {
    RunSave fresh;
    const RunSave read = RunSave::Read(fresh.Write());
    EXPECT_FALSE(read.run.temporaryStorage.creationInfos.has_value());
    EXPECT_FALSE(read.run.temporaryStorage.unitShop.has_value());
    EXPECT_EQ(read.rest, Rest::Turn);
}

TEST_F(RunSaveTest, RefusesEveryCutAndEveryFlippedBit) {
    const std::string text = ShopTurn().Write();
    // Starts at the empty text and stops one byte short of the full one, which is valid.
    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_NE(Refusal(text.substr(0, length)), "") << "cut to " << length << " bytes";
    for (std::size_t at = 0; at < text.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            // A new copy each time keeps the damage to one bit. Flipping bit 0 of the digit 3
            // gives 2, which still parses, so syntax checks alone would miss it.
            std::string flipped = text;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            EXPECT_NE(Refusal(flipped), "") << "bit " << bit << " of byte " << at;
        }
}

TEST_F(RunSaveTest, SaysPlainlyWhyASaveIsRefused) {
    const std::string text = ShopTurn().Write();
    const std::string body = text.substr(text.find('\n') + 1);
    // A body rewritten and checksummed again, as a newer game or a hand edit would leave it.
    const auto withBody = [&](std::string changed, int format = RunSave::Format) {
        // 64-bit FNV-1a over the body alone; the header line is left out, so the format number can
        // change without touching the hash.
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (const char c : changed) {
            // Without the cast, a byte above 127 could be sign-extended and disturb the upper
            // bits.
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        // Sixteen hex digits, zero-padded, plus the terminator.
        char checksum[17];
        std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(hash));
        return "tavrinel-run " + std::to_string(format) + " " + checksum + "\n" + changed;
    };
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = body;
        const std::size_t at = changed.find(from);
        // EXPECT, since ASSERT cannot be used in a lambda that returns a value.
        EXPECT_NE(at, std::string::npos) << from;
        return changed.replace(at, from.size(), to);
    };
    ASSERT_EQ(Refusal(withBody(body)), "");  // the helper itself makes a good save

    // Each text is paired with a part of the message it must cause. The first message spells out
    // formats 2 and 1, so it has to follow any change of RunSave::Format.
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {withBody(body, RunSave::Format + 1), "saved by a newer version of the game (format 2, this one reads up to 1)"},
        {"hello\n{}", "it is not a saved run"},
        {withBody(replaced("\"heartsCount\":3", "\"heartsCount\":0")), "playerInfo.heartsCount"},
        {withBody(replaced("\"winCount\":4", "\"winCount\":7")), "playerInfo.winCount"},
        {withBody(replaced("\"unit\":\"Squire\"", "\"unit\":\"Nobody\"")), "Nobody"},
        {withBody(replaced("\"maxTier\":2", "\"maxTier\":2,\"maxTeir\":3")), "maxTeir"},
        {withBody(replaced("\"rest\":\"shop\"", "\"rest\":\"beach\"")), "rest"},
        {withBody("[1,2]"), "not a JSON object"},
    };
    for (const auto& c : cases) EXPECT_NE(Refusal(c.text).find(c.says), std::string::npos) << Refusal(c.text);
}

}  // namespace
