#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Catalogue.h"

// Made from tests/app/built-in-content by tools/built_in_content.cmake, as the site's content is made.
std::vector<platform::Catalogue::SourceFile> FixtureContent();

namespace {
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture holds what a string in a source file could go wrong on: every byte value, an empty
// file, quotes and backslashes, a name with a space and letters beyond ASCII, a file that is not .json.
TEST(BuiltInContentTest, CarriesEveryJsonFileByteForByteInPathOrder) {
    const std::filesystem::path root = TAVRINEL_BUILT_IN_FIXTURE;
    const std::vector<std::string> expected = {"Tier 1/Ünïcode ✨.json", "bytes.json", "empty.json",
                                               "nested/deeper/quotes.json"};
    const auto files = FixtureContent();
    ASSERT_EQ(files.size(), expected.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(files[i].relative, expected[i]);
        EXPECT_EQ(files[i].shown, "fixture/" + expected[i]);
        EXPECT_EQ(files[i].text, ReadBytes(root / expected[i]));
    }
    EXPECT_EQ(files[1].text.size(), 256u);
    EXPECT_TRUE(files[2].text.empty());
}
}  // namespace
