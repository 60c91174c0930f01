#include "platform/Preferences.h"

#include "platform/Log.h"
#include "tests/platform/TempDirectory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDirectory;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::AddSink(log); }
    void TearDown() override { Debug::RemoveSink(log); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& entry : log->entries) {
            if (entry.level == LogLevel::Error) errors.push_back(entry.text);
        }
        return errors;
    }
    // Both fragments have to occur in the same entry, not in two different ones. With b left out,
    // its empty view is found in every string, so a alone decides.
    bool ErrorMentions(std::string_view a, std::string_view b = {}) const {
        const auto errors = Errors();
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(a) != std::string::npos && e.find(b) != std::string::npos;
        });
    }

    // Shared so that it can be registered with Debug while the tests still read its entries.
    // GoogleTest builds a new fixture for each test, so no entries carry over.
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    TempDirectory temp;
};

TEST_F(PreferencesTest, MemoryStoreReadsMissingKeysAsZero) {
    // A missing key and a stored 0 read alike, so HasKey is what tells them apart. Reading the
    // missing key must not create it.
    MemoryPreferences preferences;
    EXPECT_EQ(preferences.GetInt("levelCount"), 0);
    EXPECT_FALSE(preferences.HasKey("levelCount"));
    preferences.SetInt("levelCount", -3);
    EXPECT_EQ(preferences.GetInt("levelCount"), -3);
    EXPECT_TRUE(preferences.HasKey("levelCount"));
}

TEST_F(PreferencesTest, FileStoreRoundTripsThroughAFolderItCreates) {
    // Neither of the two folders exists yet, so the store has to create both levels.
    const fs::path file = temp.Path() / "config" / "tavrinel" / "preferences.json";
    {
        FilePreferences preferences(file);
        EXPECT_EQ(preferences.GetInt("RatePressed"), 0);
        preferences.SetInt("RatePressed", 1);
        preferences.SetInt("big", 2147483647);
        // Written as a subtraction because 2147483648 does not fit in an int, so negating that
        // literal would not be an int expression.
        preferences.SetInt("small", -2147483647 - 1);
        preferences.Save();
    }
    // The first store went out of scope above, so these values can come only from the file.
    FilePreferences reloaded(file);
    EXPECT_EQ(reloaded.GetInt("RatePressed"), 1);
    EXPECT_EQ(reloaded.GetInt("big"), 2147483647);
    EXPECT_EQ(reloaded.GetInt("small"), -2147483647 - 1);
    EXPECT_EQ(reloaded.GetInt("missing"), 0);
    EXPECT_FALSE(reloaded.HasKey("missing"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PreferencesTest, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    const fs::path file = temp.Write("preferences.json", R"({"old": 5})");
    FilePreferences preferences(file);
    preferences.SetInt("new", 6);
    preferences.Save();

    // A default-constructed iterator marks the end, so the distance is the number of entries in
    // the folder. One means that only preferences.json is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
    FilePreferences reloaded(file);
    EXPECT_EQ(reloaded.GetInt("old"), 5);
    EXPECT_EQ(reloaded.GetInt("new"), 6);
}

TEST_F(PreferencesTest, TemporariesOfSavesThatWereCutShortAreRemoved) {
    // A process id above the kernel's largest never runs; this process's own save may be under way.
    const fs::path stale = temp.Write("preferences.json.999999999.tmp", "{\"RatePressed\"");
    const fs::path live = temp.Write(fmt::format("preferences.json.{}.tmp", ::getpid()), "{}");
    const fs::path other = temp.Write("notes.999999999.tmp", "mine");
    FilePreferences preferences(temp.Path() / "preferences.json");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(PreferencesTest, EveryChangeReachesTheFileWithoutAnExplicitSave) {
    const fs::path file = temp.Path() / "preferences.json";
    // The temporary store is gone at the end of this statement and nothing called Save, so the
    // next line sees only what was written without being asked.
    FilePreferences(file).SetInt("Tavrinel_BattleButton_Speed", 1);
    EXPECT_EQ(FilePreferences(file).GetInt("Tavrinel_BattleButton_Speed"), 1);
}

TEST_F(PreferencesTest, EmptyStoreSavesAnEmptyObject) {
    const fs::path file = temp.Path() / "preferences.json";
    // Saving with no keys must still write a valid document: a file with nothing in it would be
    // logged as invalid JSON by the next store.
    FilePreferences(file).Save();
    FilePreferences reloaded(file);
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(reloaded.HasKey(""));
}

// Permissions do not stop root, so the failures are made with directories in the way.
TEST_F(PreferencesTest, SaveOverADirectoryIsLoggedAndLeavesItAlone) {
    const fs::path target = temp.Path() / "preferences.json";
    // Writing a file below preferences.json turns that path into a directory, which a save cannot
    // replace with a file.
    temp.Write("preferences.json/keep.txt", "keep");
    FilePreferences preferences(target);
    preferences.SetInt("a", 1);
    // Opening the store and SetInt may already have logged errors, so the log is emptied to tie
    // the next check to Save itself.
    log->entries.clear();

    EXPECT_NO_THROW(preferences.Save());

    EXPECT_TRUE(ErrorMentions("could not be saved", target.string()));
    EXPECT_EQ(ReadFile(target / "keep.txt"), "keep");
    for (const auto& entry : fs::directory_iterator(temp.Path())) EXPECT_NE(entry.path().extension(), ".tmp");
    // A failed save does not cost the value held in memory.
    EXPECT_EQ(preferences.GetInt("a"), 1);
}

TEST_F(PreferencesTest, FailedTemporaryWriteKeepsTheOldFile) {
    const std::string old = R"({"a": 1})";
    const fs::path file = temp.Write("preferences.json", old);
    // The temporary file carries the process id in its name. A directory under exactly that name
    // keeps it from being created, so the save fails before it touches the real file.
    fs::create_directory(temp.Path() / ("preferences.json." + std::to_string(::getpid()) + ".tmp"));
    FilePreferences preferences(file);
    preferences.SetInt("a", 2);

    EXPECT_NO_THROW(preferences.Save());

    EXPECT_TRUE(ErrorMentions(file.string()));
    EXPECT_EQ(ReadFile(file), old);
}

TEST_F(PreferencesTest, SaveBelowAFileInsteadOfAFolderIsLogged) {
    temp.Write("blocker", "not a folder");
    FilePreferences preferences(temp.Path() / "blocker" / "preferences.json");
    EXPECT_NO_THROW(preferences.Save());
    // The log is not cleared after construction, so the count covers opening and saving together:
    // the one problem must not be reported twice.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(PreferencesTest, CorruptFileIsKeptAsideAndDefaultsAreUsed) {
    struct Case {
        const char* content;
        const char* problem;
    };
    const Case cases[] = {
        {"{\"a\": ", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"7", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        TempDirectory folder;
        const fs::path file = folder.Write("preferences.json", c.content);
        log->entries.clear();

        FilePreferences preferences(file);

        EXPECT_FALSE(preferences.HasKey("a"));
        EXPECT_EQ(preferences.GetInt("a"), 0);
        EXPECT_TRUE(ErrorMentions(file.string(), c.problem)) << (Errors().empty() ? "" : Errors()[0]);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadFile(folder.Path() / "preferences.json.corrupt"), c.content);
    }
}

TEST_F(PreferencesTest, ABadValueIsDroppedAloneAndACopyOfTheFileIsKeptAside) {
    struct Case {
        const char* value;
        const char* shown;
    };
    const Case cases[] = {{"\"fast\"", "\"fast\""}, {"1.5", "1.5"}, {"true", "true"}, {"null", "null"}, {"[1]", "[1]"},
                          {"1e400", "1e400"}};  // beyond a double: the parser stops there
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TempDirectory folder;
        const std::string content =
            std::string(R"({"RatePressed": 1, "Tavrinel_BattleButton_Speed": )") + c.value + R"(, "levelCount": 4})";
        const fs::path file = folder.Write("preferences.json", content);
        log->entries.clear();

        FilePreferences preferences(file);

        EXPECT_EQ(preferences.GetInt("RatePressed"), 1);
        EXPECT_EQ(preferences.GetInt("levelCount"), 4);
        EXPECT_FALSE(preferences.HasKey("Tavrinel_BattleButton_Speed"));
        EXPECT_TRUE(ErrorMentions("\"Tavrinel_BattleButton_Speed\" is not an integer", c.shown))
            << (Errors().empty() ? "" : Errors()[0]);
        EXPECT_EQ(ReadFile(folder.Path() / "preferences.json.corrupt"), content);
        // The next save writes the good keys back without the bad one.
        preferences.SetInt("TutorialFingerUsed", 1);
        FilePreferences reloaded(file);
        EXPECT_EQ(reloaded.GetInt("RatePressed"), 1);
        EXPECT_FALSE(reloaded.HasKey("Tavrinel_BattleButton_Speed"));
        EXPECT_EQ(ReadFile(folder.Path() / "preferences.json.corrupt"), content);
    }
}

TEST_F(PreferencesTest, CountsBeyondTheRangeReadAsItsEnds) {
    // The first and last values lie one step outside the int range. The middle one is 2^64 - 1,
    // which would turn into -1 if it were narrowed through a signed type instead of being clamped.
    // Unlike 1.5 or true, these are integers, so nothing is logged.
    const fs::path file = temp.Write("preferences.json",
                                     R"({"high": 2147483648, "higher": 18446744073709551615, "low": -2147483649})");
    FilePreferences preferences(file);
    EXPECT_EQ(preferences.GetInt("high"), 2147483647);
    EXPECT_EQ(preferences.GetInt("higher"), 2147483647);
    EXPECT_EQ(preferences.GetInt("low"), -2147483647 - 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PreferencesTest, TwoStoresOnOneFileKeepEachOthersChanges) {
    const fs::path file = temp.Write("preferences.json", R"({"shared": 1})");
    FilePreferences first(file);
    // Both stores load before either one writes, so each starts from a copy that the other's
    // changes make stale.
    FilePreferences second(file);
    first.SetInt("RatePressed", 1);
    second.SetInt("Tavrinel_BattleButton_Speed", 1);  // from its stale copy, without RatePressed
    // The file now says 2 while second still holds 1. If SetInt skipped values equal to its own
    // copy, the next call would write nothing and the 2 would remain.
    first.SetInt("shared", 2);
    second.SetInt("shared", 1);  // the value it already held, still the latest change
    FilePreferences reloaded(file);
    EXPECT_EQ(reloaded.GetInt("RatePressed"), 1);
    EXPECT_EQ(reloaded.GetInt("Tavrinel_BattleButton_Speed"), 1);
    EXPECT_EQ(reloaded.GetInt("shared"), 1);
    // A save also brings the other store's changes in.
    EXPECT_EQ(second.GetInt("RatePressed"), 1);
}

TEST_F(PreferencesTest, TwoProcessesSavingAtOnceLoseNothing) {
    const fs::path file = temp.Path() / "preferences.json";
    constexpr int Keys = 25;
    std::vector<pid_t> children;
    for (const char* prefix : {"a", "b"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it neither carries on with the rest of this test and
        // the test run nor runs exit handlers inherited from the parent.
        if (child == 0) {
            FilePreferences preferences(file);
            // _exit runs no destructors, so each value has to reach the file within its own SetInt
            // call. Every call is therefore a chance to overwrite what the other process has just
            // saved.
            for (int i = 0; i < Keys; ++i) preferences.SetInt(prefix + std::to_string(i), i);
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFEXITED rules out a child killed by a signal, for which WEXITSTATUS has no meaning.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    FilePreferences reloaded(file);
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < Keys; ++i) EXPECT_EQ(reloaded.GetInt(prefix + std::to_string(i)), i) << prefix << i;
    for (const auto& entry : fs::directory_iterator(temp.Path())) EXPECT_NE(entry.path().extension(), ".tmp");
}

TEST_F(PreferencesTest, EarlierKeptAsideCopiesAreNotOverwritten) {
    const fs::path file = temp.Path() / "preferences.json";
    // None of the three texts is JSON, so each round moves one more file aside. The first takes
    // the plain .corrupt name, and the next two get .2 and .3.
    for (const char* content : {"first", "second", "third"}) {
        temp.Write("preferences.json", content);
        FilePreferences preferences(file);
        preferences.SetInt("fine", 1);
        preferences.Save();  // a good file in its place again
        EXPECT_EQ(FilePreferences(file).GetInt("fine"), 1);
    }
    EXPECT_EQ(ReadFile(temp.Path() / "preferences.json.corrupt"), "first");
    EXPECT_EQ(ReadFile(temp.Path() / "preferences.json.corrupt.2"), "second");
    EXPECT_EQ(ReadFile(temp.Path() / "preferences.json.corrupt.3"), "third");
}

TEST_F(PreferencesTest, UnknownKeysInTheFileAreKept) {
    const fs::path file = temp.Write("preferences.json", R"({"fromAnotherVersion": 9})");
    FilePreferences preferences(file);
    // This store neither sets nor asks for the other key, so a save has to write back everything
    // it loaded and not just the keys in use.
    preferences.SetInt("mine", 1);
    preferences.Save();
    EXPECT_EQ(FilePreferences(file).GetInt("fromAnotherVersion"), 9);
}

TEST_F(PreferencesTest, CurrentStoreDefaultsToMemoryAndCanBeReplaced) {
    // Null selects a memory store. Resetting first keeps this test independent of whatever store
    // was current before it.
    Preferences::SetCurrent(nullptr);
    Preferences::Current().SetInt("x", 3);
    EXPECT_EQ(Preferences::Current().GetInt("x"), 3);

    auto mine = std::make_shared<MemoryPreferences>();
    Preferences::SetCurrent(mine);
    // Comparing addresses shows that the given object itself is in use, not a copy.
    EXPECT_EQ(&Preferences::Current(), mine.get());
    EXPECT_EQ(Preferences::Current().GetInt("x"), 0);

    Preferences::SetCurrent(nullptr);
    // The local pointer still owns its store, so the new one cannot have been given the same
    // address. The check below shows that it is also empty: the x set at the start does not come
    // back.
    EXPECT_NE(&Preferences::Current(), mine.get());
    EXPECT_FALSE(Preferences::Current().HasKey("x"));
}

// Restores one environment variable at the end of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means that the variable is to be absent during the scope, which differs
        // from being set to an empty string.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(PreferencesTest, DefaultPathFollowsXdgConfigHomeThenHome) {
    ScopedEnvironment home("HOME", "/home/player");
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/custom/config");
        EXPECT_EQ(FilePreferences::DefaultPreferencesPath(), fs::path("/custom/config/tavrinel/preferences.json"));
    }
    // Unset, empty and relative values all fall back to .config below HOME. The cast is needed
    // because a bare nullptr has its own type, and the list could then not be deduced as const
    // char pointers.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        ScopedEnvironment config("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(FilePreferences::DefaultPreferencesPath(), fs::path("/home/player/.config/tavrinel/preferences.json"));
    }
}

}  // namespace
}  // namespace platform
