#include <gtest/gtest.h>

#include <filesystem>

#include "model/Content.h"
#include "tests/common/TestWorld.h"

namespace {

bool HasAssets(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.path().extension() == ".json") return true;
    return false;
}

// The game refuses to start on broken content, so the shipped content must load. A build that
// points at an empty or missing folder fails here rather than passing on nothing.
TEST(ShippedContentTest, LoadsAndOffersTierOneUnitsAndBoosters) {
    const std::filesystem::path folder = TAVRINEL_CONTENT_DIR;
    ASSERT_TRUE(HasAssets(folder)) << "no content in " << folder;

    test::TestWorld world{std::filesystem::path()};
    ASSERT_NO_THROW(Content::Load(folder));
    // A run starts at maximum tier 1, whose shop must have something to offer.
    bool unit = false, booster = false;
    for (const auto* t : Content::UnitTemplates()) unit = unit || t->tier <= 1;
    for (const auto* t : Content::BoosterTemplates()) booster = booster || t->tier <= 1;
    EXPECT_TRUE(unit);
    EXPECT_TRUE(booster);
    EXPECT_FALSE(Content::UnitTemplatesOfTier(1).empty());
}

}  // namespace
