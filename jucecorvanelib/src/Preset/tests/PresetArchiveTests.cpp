/*
 * Checks how preset records are written to and read from the text archive, both through streams
 * and through files. A record goes through PresetArchive::Write or WritePresetFile and comes back
 * through ReadFromStream, ReadPresetFile or ReadPresetId. Damaged, hostile or newer input has to
 * fail and leave the caller's record as it was. Float values are cleaned on the way: non-finite
 * ones when writing, out-of-range ones when reading. The fixture supplies a temporary folder and a
 * sink that collects the log lines the tests inspect.
 */
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::MessageOf;
using Corvane::Test::ScopedCountingThread;
using Corvane::Test::TempFolder;

namespace
{
// Gives the float's bit pattern, since == treats -0.0f and 0.0f as equal. Copying with memcpy
// avoids reading the float through a pointer of another type.
std::uint32_t Bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Fills the identity with distinctive values, so that a field lost or swapped in the archive shows
// up when records are compared.
PresetDataId FullIdentity(const std::string& name, std::uint32_t type)
{
    PresetDataId id;
    id.name = name;
    id.pack = "Bank with spaces";
    id.instrumentType = type;
    id.soundDesigner = "Designer";
    id.artist = "Artist";
    id.comment = "A comment.\nOn two lines.";
    id.instrumentVersion = "3.0.1";
    id.factory = true;
    id.factoryModified = true;
    id.liked = true;
    id.hidden = true;
    id.readOnlyInfo = 1;
    // 2^40 does not fit in 32 bits, so a timestamp cut to that width would be noticed.
    id.timestamp = 1ull << 40;
    id.version = "3.0.0";
    id.variationIndex = 3;
    id.mode = PresetDataId::kModeMulti;
    id.metadata["Type"] = "Pad";
    return id;
}

struct RoundTripCase
{
    const char* label;
    PresetData record;
};

std::vector<RoundTripCase> RoundTripCases()
{
    std::vector<RoundTripCase> cases;
    cases.push_back({"empty record", PresetData()});

    PresetData strings;
    // The explicit length is needed: built from the literal alone, the string would end at the NUL
    // and hold just "a". The key further down needs its 7 for the same reason.
    strings.stringValues["nul"] = std::string("a\0b", 3);
    strings.stringValues["newline"] = "line\nnext\n";
    strings.stringValues["name with space"] = " ";
    strings.stringValues[std::string("key\0nul", 7)] = "";
    cases.push_back({"strings with NUL and newline", strings});

    // Each value lies within 0..1, because reading clamps anything else and the bits could not
    // match. They are hard to print: 0.1 has no exact binary form, and the value just below 1
    // turns into 1 if too few digits are written.
    PresetData floats;
    floats.floatValues["tenth"] = 0.1f;
    floats.floatValues["zero"] = 0.0f;
    floats.floatValues["denormal"] = std::numeric_limits<float>::denorm_min() * 3;
    floats.floatValues["below one"] = std::nextafter(1.0f, 0.0f);
    floats.floatValues["one"] = 1.0f;
    cases.push_back({"floats", floats});

    PresetData parts(FullIdentity("Multi", 60));
    parts.id.SetPartInstrument(1, 2);
    parts.id.SetPartInstrument(2, 7);
    parts.children = {FullIdentity("Part one", 2), FullIdentity("Part two", 7)};
    // An empty list between two filled ones, and a default identity inside a list, check that
    // counts and positions survive and not just contents.
    parts.childLists = {{FullIdentity("List a", 2)}, {}, {FullIdentity("List b", 3), PresetDataId()}};
    parts.floatValues["_Slot1_A"] = 0.25f;
    cases.push_back({"part identities", parts});

    PresetData metadata;
    // The separators are plain text to the archive, which stores a string as its length followed
    // by its characters, such as "5 Piano". Nothing may split or escape them.
    metadata.id.metadata["Characteristics"] = "Genres,Ambient,Techno;Styles,Dark";
    metadata.id.metadata["semi;colon"] = "a,b;c";
    cases.push_back({"metadata with ; and ,", metadata});

    PresetData characteristics;
    characteristics.id.characteristics["Genres"] = {"Ambient", "Techno"};
    characteristics.id.characteristics["Styles"] = {"Dark"};
    // A kind without values must come back as a key with an empty list, not disappear.
    characteristics.id.characteristics["Empty"] = {};
    cases.push_back({"characteristics", characteristics});
    return cases;
}

/** A version-4 record written by hand: name, pack, type 2, designer,
    instrument version, factory flag, timestamp, version and one float. */
const std::string kVersion4Body = "0 0 5 Piano 4 Bank 2 3 Ann 0  0  5 1.2.0 0 0 0 0 1 0 0 0 0 1700000000 5 2.0.0 -1 0 "
                                  "0 0 0 0 0 0 1 0 0 0 6 VOLUME 5.000000000e-01 0 0 0 0 0 0 0 0 0 0";

// Pads with spaces up to the given size. The max keeps a longer text whole, where a plain resize
// would cut it.
std::string Padded(std::string text, std::size_t size)
{
    text.resize(std::max(size, text.size()), ' ');
    return text;
}

class PresetArchiveTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the logger is gone by the time the sink goes away.
    void TearDown() override { CLog::DestroyInstance(); }

    TempFolder mFolder;
    CapturingLogSink mSink;
};
} // namespace

TEST_F(PresetArchiveTest, RecordsRoundTripWithTheirBitsAndTheHeader)
{
    for (const RoundTripCase& c : RoundTripCases())
    {
        SCOPED_TRACE(c.label);
        const std::string archive = PresetArchive::Write(c.record);
        ASSERT_GE(archive.size(), 32u);
        // The prefix is 31 characters long, which puts the record's class version at index 31.
        // Files start with it, so a change here affects what other readers accept.
        EXPECT_EQ(archive.substr(0, 31), "22 serialization::archive 10 0 ");
        EXPECT_EQ(archive[31], '9');

        std::istringstream in(archive);
        PresetData back;
        PresetData::ReadFromStream(back, in);
        EXPECT_EQ(back, c.record);
        // Equality of the records would let a changed zero sign pass, so the bits are compared as
        // well.
        for (const auto& [name, value] : c.record.floatValues)
            EXPECT_EQ(Bits(back.floatValues.at(name)), Bits(value)) << name;

        // The file route gives the same record.
        const std::string path = mFolder / "round trip";
        ASSERT_TRUE(PresetData::WritePresetFile(path, c.record));
        PresetData fromFile;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, fromFile, PresetData::kReadPlain));
        EXPECT_EQ(fromFile, c.record);
        // The file holds exactly the characters of the in-memory archive, with nothing added
        // around them.
        EXPECT_EQ(TempFolder::ReadFile(path), archive);
    }
}

TEST_F(PresetArchiveTest, NonFiniteValuesAreWrittenAsZeroWithOneWarning)
{
    PresetData record;
    record.floatValues["nan"] = std::numeric_limits<float>::quiet_NaN();
    record.floatValues["inf"] = std::numeric_limits<float>::infinity();
    record.floatValues["kept"] = 0.5f;

    std::ostringstream out;
    WritePresetArchive(out, record);
    std::istringstream in(out.str());
    PresetData back;
    PresetData::ReadFromStream(back, in);

    EXPECT_EQ(back.floatValues.at("nan"), 0.0f);
    EXPECT_EQ(back.floatValues.at("inf"), 0.0f);
    EXPECT_EQ(back.floatValues.at("kept"), 0.5f);
    EXPECT_TRUE(std::isnan(record.floatValues.at("nan"))); // the caller's record is not changed
    ASSERT_EQ(mSink.Count(), 1);
    // Both names share one warning and appear in the map's key order, so "inf" comes before "nan"
    // although it was added later.
    EXPECT_TRUE(mSink.Contains("| warning | Non-finite parameter values written as 0: inf, nan"));
}

TEST_F(PresetArchiveTest, ValuesOutsideTheNormalisedRangeAreClampedOnLoadAndSavedCanonical)
{
    // Values below 0 become 0 and values above 1 become 1: -1 reads as 0, 1e38 as 1. The writer
    // leaves them alone, so the archive really contains them and the reader has to act.
    PresetData hostile;
    hostile.floatValues["negative"] = -1.0f;
    hostile.floatValues["two"] = 2.0f;
    hostile.floatValues["huge"] = 1e38f;
    hostile.floatValues["lowest"] = -FLT_MAX;
    hostile.floatValues["negative zero"] = -0.0f;
    hostile.floatValues["kept"] = 0.75f;
    const std::string written = PresetArchive::Write(hostile); // the writer keeps finite values as they are

    for (const bool fromFile : {false, true})
    {
        SCOPED_TRACE(fromFile ? "preset file" : "stream");
        // The sink is shared by both passes; without clearing it, the second would also count the
        // first one's warning.
        mSink.Clear();
        PresetData back;
        if (fromFile)
        {
            const std::string path = mFolder.WriteFile("hostile", written);
            ASSERT_TRUE(PresetData::ReadPresetFile(path, back, PresetData::kReadPlain));
        }
        else
        {
            std::istringstream in(written);
            PresetData::ReadFromStream(back, in);
        }
        EXPECT_EQ(back.floatValues, (std::map<std::string, float>{{"negative", 0.0f},
                                                                   {"two", 1.0f},
                                                                   {"huge", 1.0f},
                                                                   {"lowest", 0.0f},
                                                                   {"negative zero", 0.0f},
                                                                   {"kept", 0.75f}}));
        // The map comparison above cannot tell -0.0f from 0.0f; the bits show that the sign was
        // dropped. The value is not named in the warning, since it is not outside the range.
        EXPECT_EQ(Bits(back.floatValues.at("negative zero")), Bits(0.0f));
        EXPECT_EQ(mSink.Count(), 1);
        EXPECT_TRUE(mSink.Contains("Parameter values outside 0..1 brought into range: huge, lowest, negative, two"));

        // Saved again, the record reads back unchanged and without a warning.
        std::istringstream again(PresetArchive::Write(back));
        PresetData twice;
        mSink.Clear();
        PresetData::ReadFromStream(twice, again);
        EXPECT_EQ(twice, back);
        EXPECT_EQ(mSink.Count(), 0);
    }
}

TEST_F(PresetArchiveTest, OlderClassVersionsReadTheSameFields)
{
    // The same body follows each version number, so versions 0, 4 and 9 must share one field
    // layout. 9 is the number the writer uses today.
    for (const char* version : {"0", "4", "9"})
    {
        SCOPED_TRACE(version);
        std::istringstream in("22 serialization::archive 10 0 " + std::string(version) + " " + kVersion4Body);
        PresetData record;
        PresetData::ReadFromStream(record, in);
        EXPECT_EQ(record.id.name, "Piano");
        EXPECT_EQ(record.id.pack, "Bank");
        EXPECT_EQ(record.id.instrumentType, 2u);
        EXPECT_EQ(record.id.soundDesigner, "Ann");
        EXPECT_EQ(record.id.instrumentVersion, "1.2.0");
        EXPECT_TRUE(record.id.factory);
        EXPECT_EQ(record.id.timestamp, 1700000000u);
        EXPECT_EQ(record.id.version, "2.0.0");
        EXPECT_EQ(record.floatValues, (std::map<std::string, float>{{"VOLUME", 0.5f}}));
    }
}

TEST_F(PresetArchiveTest, NewerRecordVersionIsRefusedAndChangesNothing)
{
    PresetData record;
    record.id.name = "kept";
    const PresetData before = record;
    // The version is 10, one above what the writer produces. The body behind it would be readable,
    // so the refusal rests on the number alone.
    std::istringstream in("22 serialization::archive 10 0 10 " + kVersion4Body);
    EXPECT_EQ(MessageOf([&] { PresetData::ReadFromStream(record, in); }),
              "PresetData version 10 is too high. Can't read preset.");
    EXPECT_EQ(record, before);
}

TEST_F(PresetArchiveTest, BadFilesFailWithoutTouchingTheRecordOrAllocatingBeyondTheirSize)
{
    PresetData big;
    big.stringValues["sample"] = std::string(3000, 'x');
    const std::string archive = PresetArchive::Write(big);
    // Sizes the padded cases so that a count can be judged against the file: 2^40 exceeds 4096 and
    // is refused at once, while 1000 parts would fit and fail only when the input runs out.
    constexpr std::size_t kFileSize = 4096;

    // The empty record's archive, cut where a hostile count or size is put.
    const std::string empty = PresetArchive::Write(PresetData());
    // The searched text is 24 characters long, so the cut falls right behind it, where the next
    // number is read as a count. The cut after " -1 0 " works the same way with 6. Both depend on
    // the empty record's layout and must follow when fields are added.
    const std::string toCharacteristics = empty.substr(0, empty.find(" 7 Unknown 0  0  0  0 0 ") + 24);
    const std::string toParts = empty.substr(0, empty.find(" -1 0 ") + 6) + "0 0 0 0 0 0 0 0 0 0 0 0 ";

    struct Case
    {
        const char* label;
        std::string content;
        const char* reason;
    };
    // Half of the archive is far shorter than the 3000 characters its string declares, so the size
    // check stops it. The cut at 33 keeps the 31-character prefix plus "9 ", leaving no field to
    // read.
    const std::vector<Case> cases{
        {"truncated in a string", archive.substr(0, archive.size() / 2), "declares 3000 items or bytes"},
        {"truncated after the header", archive.substr(0, 33), "input stream error"},
        {"wrong header", Padded("22 serialization::archive 18 0 9 " + kVersion4Body, kFileSize), "header"},
        {"no header", Padded("hello", kFileSize), "header"},
        {"2^40-byte string", Padded("22 serialization::archive 10 0 9 0 0 1099511627776 x", kFileSize),
         "declares 1099511627776 items or bytes"},
        {"2^40 characteristics", Padded(toCharacteristics + "1099511627776 0 ", kFileSize),
         "declares 1099511627776 items or bytes"},
        {"1000 parts that are not there", Padded(toParts + "1000 0 ", kFileSize), "input stream error"},
        {"negative size", Padded("22 serialization::archive 10 0 9 0 0 -5 x", kFileSize), "items or bytes"},
        {"empty file", "", "header"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path = mFolder.WriteFile("bad", c.content);
        PresetData record;
        record.id.name = "kept";
        record.floatValues["a"] = 1.0f;
        const PresetData before = record;
        {
            // The counter's scope holds the read and its checks and leaves out the record
            // comparison that follows.
            ScopedCountingThread counting;
            EXPECT_FALSE(PresetData::ReadPresetFile(path, record, PresetData::kReadApplyUpdates));
            // The file stream's own buffer is 8 KiB; nothing may grow with the sizes the file declares.
            EXPECT_LE(counting.LargestAllocation(), std::max<std::size_t>(c.content.size(), 8192));
        }
        EXPECT_EQ(record, before);
        EXPECT_TRUE(mSink.Contains("Cannot read preset file " + path)) << mSink.Lines().front();
        EXPECT_TRUE(mSink.Contains(c.reason)) << mSink.Lines().front();
        // Otherwise a line logged for this case could satisfy the checks of the next.
        mSink.Clear();
    }
}

TEST_F(PresetArchiveTest, MissingFileLogsAndLeavesTheRecord)
{
    PresetData record;
    record.id.name = "kept";
    // Both entry points report failure through their return value and the log, without throwing.
    EXPECT_FALSE(PresetData::ReadPresetFile(mFolder / "missing", record, PresetData::kReadPlain));
    EXPECT_EQ(record.id.name, "kept");
    PresetDataId identity;
    EXPECT_FALSE(PresetData::ReadPresetId(mFolder / "missing", identity, PresetData::kReadPlain));
    EXPECT_TRUE(mSink.Contains("| preset | error | Cannot open preset file: " + (mFolder / "missing")));
}

TEST_F(PresetArchiveTest, ReadPresetIdReadsTheIdentityAlone)
{
    PresetData record(FullIdentity("Only the identity", 2));
    record.floatValues["a"] = 1.0f;
    const std::string path = mFolder / "preset";
    ASSERT_TRUE(PresetData::WritePresetFile(path, record));
    // Anything after the identity is not read: a damaged tail does not matter.
    const std::string archive = TempFolder::ReadFile(path);
    // Eight characters replace eight, so the file keeps its size and just the tail is damaged. The
    // full read at the end has to fail on the same file, which proves that the damage is real.
    mFolder.WriteFile("preset", archive.substr(0, archive.size() - 8) + "garbage!");

    PresetDataId identity;
    ASSERT_TRUE(PresetData::ReadPresetId(path, identity, PresetData::kReadPlain));
    EXPECT_EQ(identity, record.id);
    PresetData whole;
    EXPECT_FALSE(PresetData::ReadPresetFile(path, whole, PresetData::kReadPlain));
}
