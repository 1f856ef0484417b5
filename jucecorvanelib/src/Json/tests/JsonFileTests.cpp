// The written form of tag and playlist files, the readers' conversion rules
// and the failures of reading and writing.
#include "jucecorvanelib/src/Json/JsonFile.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::TempFolder;

namespace
{
// Base record of the tests. Its values are repeated in kRedText, so a change here needs the same
// change there. version is not set, as the written value does not depend on it.
JsonData::Tag RedWithOnePreset()
{
    JsonData::Tag tag;
    tag.idx = 0;
    tag.name = "Red";
    tag.display_name = "Red";
    tag.color = "E41D1D";
    tag.show_in_menu = true;
    tag.presets.push_back({"a.pref", "/Trellion 3/User/B/a.pref", 1700000000});
    return tag;
}

// Compared byte for byte with the file: no spaces, no final newline, members sorted by name at
// both levels. A new member of the record has to be added at its sorted place.
const std::string kRedText = R"({"color":"E41D1D","display_name":"Red","idx":0,"name":"Red","presets":[{"date_added":)"
                             R"(1700000000,"name":"a.pref","path":"/Trellion 3/User/B/a.pref"}],"show_in_menu":true,)"
                             R"("version":1})";

// Counts the messages that begin with text. rfind with position 0 can match at the start only, so
// whatever follows in the message, such as a parser's reason, does not matter.
long InvalidJsonLines(const CapturingLogSink& sink, const std::string& text)
{
    const auto messages = sink.Messages();
    return std::count_if(messages.begin(), messages.end(),
                         [&](const std::string& m) { return m.rfind(text, 0) == 0; });
}

struct TagFormCase
{
    const char* label;
    std::function<JsonData::Tag()> record;
    std::string text;
};

class JsonFileTest : public ::testing::Test
{
protected:
    // The body of a destructor runs before the members are destroyed, so the log instance is gone
    // while mSink still exists. It also keeps one test's log from reaching into the next.
    ~JsonFileTest() override { CLog::DestroyInstance(); }
    CapturingLogSink mSink;
    TempFolder mFolder;
};
} // namespace

TEST_F(JsonFileTest, TagsAreWrittenCompactAndKeySortedAndReadBackEqual)
{
    const std::vector<TagFormCase> cases = {
        {"one preset", RedWithOnePreset, kRedText},
        {"version always 1",
         [] {
             JsonData::Tag tag = RedWithOnePreset();
             tag.version = 7;
             return tag;
         },
         kRedText},
        {"escapes and UTF-8",
         [] {
             JsonData::Tag tag = RedWithOnePreset();
             // A hex escape takes in every hex digit that follows it, so the character after each
             // one here must not be such a digit; after \x01 that is the space.
             tag.display_name = "q\"b\\l\nc\x01 \xC3\x9Cn\xC3\xAF";
             tag.presets.clear();
             tag.show_in_menu = false;
             return tag;
         },
         "{\"color\":\"E41D1D\",\"display_name\":\"q\\\"b\\\\l\\nc\\u0001 \xC3\x9Cn\xC3\xAF\",\"idx\":0,"
         "\"name\":\"Red\",\"presets\":[],\"show_in_menu\":false,\"version\":1}"},
    };
    for (const TagFormCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path = mFolder / "Red.json";
        const JsonData::Tag record = c.record();
        ASSERT_TRUE(SerializeJsonFile(path, record));
        EXPECT_EQ(TempFolder::ReadFile(path), c.text);

        JsonData::Tag read;
        nlohmann::json document;
        EXPECT_TRUE(ParseJsonFile(path, document, read));
        // The version is the one member that may differ after the round trip: a record with 7
        // comes back with 1.
        JsonData::Tag expected = record;
        expected.version = 1;
        EXPECT_EQ(read, expected);
    }
    EXPECT_EQ(mSink.Count(), 0);
}

TEST_F(JsonFileTest, PlaylistsKeepTheirVersionAndEntryOrder)
{
    // version is not set here, yet 2 is written and the record read back is equal, so a new
    // playlist record already carries 2.
    JsonData::Playlist playlist;
    playlist.name = "Live";
    playlist.instrument = "Trellion 3";
    playlist.idx = 3;
    playlist.songs.push_back({"Intro", 0, {{"p", "0123-4567-89ab-cdef", "/Trellion 3/Playlists/Live/Intro/u/p", 0}}});
    playlist.songs.push_back({"End", 1, {}});
    const std::string path = mFolder / "Live.json";
    ASSERT_TRUE(SerializeJsonFile(path, playlist));
    EXPECT_EQ(TempFolder::ReadFile(path),
              R"({"idx":3,"instrument":"Trellion 3","name":"Live","songs":[{"idx":0,"name":"Intro","presets":[{"idx":0,)"
              R"("name":"p","path":"/Trellion 3/Playlists/Live/Intro/u/p","uuid":"0123-4567-89ab-cdef"}]},{"idx":1,)"
              R"("name":"End","presets":[]}],"version":2})");
    JsonData::Playlist read;
    nlohmann::json document;
    EXPECT_TRUE(ParseJsonFile(path, document, read));
    EXPECT_EQ(read, playlist);
}

TEST_F(JsonFileTest, AFailedWriteLeavesThePreviousFileAndIsLogged)
{
    const std::string path = mFolder / "Tags/Red.json";
    ASSERT_TRUE(SerializeJsonFile(path, RedWithOnePreset())); // the folder chain is created
    const std::string before = TempFolder::ReadFile(path);

    // The byte 0xFF cannot occur in UTF-8, so the record has no valid JSON form. The write must
    // fail without touching the bytes already in the file.
    JsonData::Tag invalid = RedWithOnePreset();
    invalid.display_name = "bad \xFF text";
    EXPECT_FALSE(SerializeJsonFile(path, invalid));
    EXPECT_EQ(TempFolder::ReadFile(path), before);
    EXPECT_EQ(InvalidJsonLines(mSink, "[INVALID JSON] The json data is not valid " + path), 1);

    namespace fs = std::filesystem;
    // Readable and searchable by anyone, writable by no one.
    fs::permissions(mFolder.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // All bits go first and just read and search come back, so no write bit survives from the
    // folder's creation.
    fs::permissions(mFolder / "Tags", fs::perms::all, fs::perm_options::remove);
    fs::permissions(mFolder / "Tags", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                          fs::perms::others_exec,
                    fs::perm_options::add);
    {
        // A root process is not held back by permission bits, so the write is tried inside this
        // scope. The closing brace ends it before the bits are changed again.
        Corvane::Test::UnprivilegedScope unprivileged;
        JsonData::Tag renamed = RedWithOnePreset();
        renamed.display_name = "Crimson";
        EXPECT_FALSE(SerializeJsonFile(path, renamed));
    }
    // Without write access for the owner, the contents of the folder could not be deleted
    // afterwards.
    fs::permissions(mFolder / "Tags", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(TempFolder::ReadFile(path), before);
    // Red.json alone gives a distance of 1; a temporary file left by either failed write would
    // raise it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder / "Tags"), {}), 1); // no leftover
}

namespace
{
// playlist picks the record type to read into, read is the expected result. check is called for
// successful reads only, so a refused case may pass nullptr.
struct ReadCase
{
    const char* label;
    std::string text;
    bool playlist;
    bool read;
    std::function<void(const JsonData::Tag&, const JsonData::Playlist&)> check;
};

// Both strings end in a comma: a case puts the opening brace before and the remaining members
// after. kPlaylistMembers has no idx, because the cases vary it.
const std::string kTagMembers = R"("color":"E41D1D","display_name":"Red","idx":0,"name":"Red",)";
const std::string kPlaylistMembers = R"("instrument":"Trellion 3","name":"L","songs":[],)";
} // namespace

TEST_F(JsonFileTest, ReadersConvertNumbersAndRefuseIncompleteRecordsWhole)
{
    // Numbers lose their fraction (2.9 gives 2, 3.7 gives 3), and -1e12 is held at the lowest
    // 32-bit value. The conversion between bool and number goes one way: idx true reads as 1, but
    // show_in_menu 1 refuses the record. A missing idx is accepted in version 1 and refused in
    // version 2.
    const std::vector<ReadCase> cases = {
        {"version 1 without idx", "{" + kPlaylistMembers + R"("version":1})", true, true,
         [](const JsonData::Tag&, const JsonData::Playlist& p) { EXPECT_EQ(p.idx, 0); EXPECT_EQ(p.name, "L"); }},
        {"version 2 without idx", "{" + kPlaylistMembers + R"("version":2})", true, false, nullptr},
        {"idx true", "{" + kPlaylistMembers + R"("idx":true,"version":2.9})", true, true,
         [](const JsonData::Tag&, const JsonData::Playlist& p) { EXPECT_EQ(p.idx, 1); EXPECT_EQ(p.version, 2); }},
        {"idx beyond 32 bits", "{" + kPlaylistMembers + R"("idx":-1e12,"version":2})", true, true,
         [](const JsonData::Tag&, const JsonData::Playlist& p) { EXPECT_EQ(p.idx, INT32_MIN); }},
        {"fractional date", "{" + kTagMembers +
                                R"("presets":[{"date_added":3.7,"name":"a","path":"/a"}],"show_in_menu":true,"version":1})",
         false, true,
         [](const JsonData::Tag& t, const JsonData::Playlist&) {
             // ASSERT_EQ leaves this lambda on failure, so presets[0] is not reached when the list
             // is empty.
             ASSERT_EQ(t.presets.size(), 1u);
             EXPECT_EQ(t.presets[0].date_added, 3u);
         }},
        {"unknown members ignored", "{" + kTagMembers + R"("extra":[1],"presets":[],"show_in_menu":false,"version":1})",
         false, true, [](const JsonData::Tag& t, const JsonData::Playlist&) { EXPECT_EQ(t.name, "Red"); }},
        {"no show_in_menu", "{" + kTagMembers + R"("presets":[],"version":1})", false, false, nullptr},
        {"presets as an object", "{" + kTagMembers + R"("presets":{},"show_in_menu":true,"version":1})", false, false,
         nullptr},
        {"a preset that is no object", "{" + kTagMembers + R"("presets":[1],"show_in_menu":true,"version":1})", false,
         false, nullptr},
        {"show_in_menu as 1", "{" + kTagMembers + R"("presets":[],"show_in_menu":1,"version":1})", false, false,
         nullptr},
        {"empty file", "", false, false, nullptr},
        {"top-level array", "[]", true, false, nullptr},
        {"trailing text", "{" + kPlaylistMembers + R"("version":1} x)", true, false, nullptr},
        {"invalid UTF-8", "{" + kPlaylistMembers + "\"version\":1,\"x\":\"\xFF\"}", true, false, nullptr},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The sink is shared by all cases and the count below is exact, so lines of the previous
        // case must go.
        mSink.Clear();
        const std::string path = mFolder.WriteFile("read.json", c.text);
        JsonData::Tag tag;
        // A marker for refused files: the reader must leave the record as it was, not half filled
        // with the members it had already converted.
        tag.name = "default";
        JsonData::Playlist playlist;
        playlist.name = "default";
        nlohmann::json document;
        const bool read = c.playlist ? ParseJsonFile(path, document, playlist) : ParseJsonFile(path, document, tag);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(InvalidJsonLines(mSink, "[INVALID JSON] The json file is not valid " + path), c.read ? 0 : 1);
        if (c.read)
            c.check(tag, playlist);
        else
            EXPECT_EQ(c.playlist ? playlist.name : tag.name, "default");
    }

    // A missing file also returns false, but unlike an invalid one it logs nothing, and the
    // document stays null.
    mSink.Clear();
    JsonData::Tag tag;
    nlohmann::json document;
    EXPECT_FALSE(ParseJsonFile(mFolder / "missing.json", document, tag));
    EXPECT_TRUE(document.is_null());
    EXPECT_EQ(mSink.Count(), 0);
}

TEST_F(JsonFileTest, AFileLargerThanTheCapIsRefusedUnread)
{
    // A sparse file: one byte past the cap, no disk space taken.
    const std::string path = mFolder.WriteFile("large.json", "");
    std::filesystem::resize_file(path, kMaxJsonFileBytes + 1);
    JsonData::Tag tag;
    tag.name = "default";
    nlohmann::json document;
    EXPECT_FALSE(ParseJsonFile(path, document, tag));
    EXPECT_EQ(tag.name, "default");
    EXPECT_TRUE(document.is_null());
    // Two lines are expected: the cause, and the general refusal that the other unreadable files
    // give too.
    EXPECT_EQ(InvalidJsonLines(mSink, "File too large: " + path), 1);
    EXPECT_EQ(InvalidJsonLines(mSink, "[INVALID JSON] The json file is not valid " + path), 1);
}
