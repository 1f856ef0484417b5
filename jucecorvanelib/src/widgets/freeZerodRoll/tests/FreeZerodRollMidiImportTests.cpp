// Importing Standard MIDI Files written by the test into a temporary
// folder: note pairing, beats from ticks, the shape checks and their
// messages, octave fitting into the rows and the limits of the list.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollMidiFile.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"

#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds MIDI files byte by byte, imports them and checks either the block that was stored or the
// error message. Events carry absolute ticks; the track builder turns them into delta times, and
// the chunk helpers add the type and the length. The fixture writes the bytes to a temporary
// folder, reads the file into a local list and hands that list to the model only when no message
// came back. A failed read therefore leaves both the model and the write count as they were.
struct Event
{
    unsigned tick;
    unsigned char status, data1, data2;
};

std::string Be32(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Be16(unsigned v)
{
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Variable-length quantity as in the MIDI file format: seven bits per byte, highest group first,
// with the top bit set on all bytes but the last. 192 becomes 0x81 0x40, since 192 = 1 * 128 + 64.
std::string Vlq(unsigned v)
{
    std::string out(1, static_cast<char>(v & 0x7F));
    // Works from the lowest group upwards, so later groups go in front. Zero skips the loop and
    // still yields one byte.
    while ((v >>= 7) != 0)
        out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    return out;
}

// The length counts the body alone, without the type or the length field itself.
std::string Chunk(const std::string& type, const std::string& body)
{
    return type + Be32(static_cast<std::uint32_t>(body.size())) + body;
}

/** A track of events in time order, closed by an end-of-track event. */
std::string Track(const std::vector<Event>& events)
{
    std::string body;
    unsigned last = 0;
    for (const Event& e : events)
    {
        // Ticks must not decrease from one event to the next: the difference is unsigned, and a
        // step back would wrap to a huge delta.
        body += Vlq(e.tick - last) + std::string{static_cast<char>(e.status), static_cast<char>(e.data1),
                                                 static_cast<char>(e.data2)};
        last = e.tick;
    }
    // The length is given because the text begins with a zero byte, where a plain C string would
    // already end.
    body += std::string("\x00\xFF\x2F\x00", 4);
    return Chunk("MTrk", body);
}

std::string Header(unsigned tracks, unsigned division, unsigned format = 0)
{
    return Chunk("MThd", Be16(format) + Be16(tracks) + Be16(division));
}

// One note per pair of pitch and beat. Beats have to ascend, because the events go to the track
// builder in this order.
std::vector<Event> Notes(const std::vector<std::pair<int, int>>& pitchBeats, unsigned division = 96)
{
    std::vector<Event> events;
    for (const auto& [pitch, beat] : pitchBeats)
    {
        events.push_back({static_cast<unsigned>(beat) * division, 0x90, static_cast<unsigned char>(pitch), 100});
        // The note ends one tick before the next beat, at tick 95 for beat 0 and 96 ticks per
        // beat, so neighbours never touch.
        events.push_back({static_cast<unsigned>(beat + 1) * division - 1, 0x80, static_cast<unsigned char>(pitch), 0});
    }
    return events;
}

// The rows cover pitches 48..71 and the track may reach 32 beats. Both limits decide which
// imported notes are kept.
class FreeZerodRollImportTest : public ::testing::Test
{
protected:
    FreeZerodRollImportTest()
    {
        model.SetLowestNote(48);
        model.SetRows(24);
        model.SetBlockSink([this](const FreeNoteData& data) {
            ++writes;
            FreeNoteData::Read(data.Data(), FreeNoteData::kSize, written);
        });
    }
    std::string Write(const std::string& bytes, const std::string& name = "song.mid")
    {
        return folder.WriteFile(name, bytes);
    }
    /** Reads the file into the model; the message, empty on success. */
    std::string Import(const std::string& path)
    {
        FreeNoteList notes;
        // The notes are read into a local list first, so a file that fails halfway cannot disturb
        // the model.
        const std::string error = FreeZerodRollMidiFile::Read(path, model.TrackMaxLength(), notes);
        if (error.empty())
            model.ReplaceWithImported(notes);
        return error;
    }
    ::Corvane::Test::TempFolder folder;
    FreeZerodRollModel model{32};
    int writes = 0;
    FreeNoteList written;
};

TEST_F(FreeZerodRollImportTest, PairedNotesBecomeBeatsWrittenOnce)
{
    // At 96 ticks per beat the second note lasts (288 - 96) / 96 = 2 beats. Its end is a note-on
    // with velocity 0, which MIDI treats as a note-off.
    const std::string path = Write(Header(1, 96) + Track({{0, 0x90, 60, 100}, {96, 0x80, 60, 0}, {96, 0x90, 64, 90},
                                                          {288, 0x90, 64, 0}}));
    ASSERT_EQ(Import(path), "");
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(written.count, 2u);
    EXPECT_FLOAT_EQ(written[0].start, 0.f);
    EXPECT_FLOAT_EQ(written[0].length, 1.f);
    EXPECT_EQ(written[0].pitch, 60);
    EXPECT_EQ(written[0].velocity, 100);
    // The status byte counts channels from 0, the stored note from 1.
    EXPECT_EQ(written[0].channel, 1);
    EXPECT_FLOAT_EQ(written[1].start, 1.f);
    EXPECT_FLOAT_EQ(written[1].length, 2.f);
    EXPECT_EQ(written[1].pitch, 64);
    EXPECT_EQ(written[1].velocity, 90);
}

TEST_F(FreeZerodRollImportTest, AFileWithoutNotesStoresAnEmptyList)
{
    model.MainList().Append(FreeNote{1.f, 1.f, 60, 100, 1, 0, 60});
    // A control change is the only event. Finding no notes is not an error: the import succeeds
    // and replaces the note already in the list.
    ASSERT_EQ(Import(Write(Header(1, 96) + Track({{0, 0xB0, 7, 100}}))), "");
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(written.count, 0u);
}

TEST_F(FreeZerodRollImportTest, BadFilesGiveTheirMessageAndChangeNothing)
{
    const std::string good = Header(1, 96) + Track(Notes({{60, 0}}));
    const std::string xfih = Chunk("XFIH", "abc");
    struct Case
    {
        const char* name;
        std::string path;
        const char* reason; // nullptr: a valid file
    };
    // All files are written before the first import, so they need different names. The two foreign
    // chunks differ only in the header's track count: with 2 the chunk is covered by the count and
    // skipped, with 1 the real track is one chunk too many, just as the stray byte is. A division
    // with its top bit set means SMPTE time, which gives no ticks per beat.
    const std::vector<Case> cases = {
        {"stray byte", Write(good + "x", "stray.mid"), "The file is not a valid MIDI file."},
        {"missing", folder / "none.mid", "The file may be missing."},
        {"directory", folder.Path(), "The file may be missing."},
        {"empty path", "", "The file may be missing."},
        {"relative path", "song.mid", "The file may be missing."},
        {"invalid UTF-8", folder.Path() + "/\xFF.mid", "The file may be missing."},
        {"counted foreign chunk", Write(Header(2, 96, 1) + xfih + Track(Notes({{60, 0}})), "x1.mid"), nullptr},
        {"uncounted foreign chunk", Write(Header(1, 96) + xfih + Track(Notes({{60, 0}})), "x2.mid"),
         "The file is not a valid MIDI file."},
        {"SMPTE division", Write(Header(1, 0xE728) + Track(Notes({{60, 0}})), "smpte.mid"),
         "The file is not a valid MIDI file."},
        {"zero division", Write(Header(1, 0) + Track(Notes({{60, 0}})), "zero.mid"),
         "The file is not a valid MIDI file."},
        {"short header", Write("MThd\x00\x00", "short.mid"), "The file is not a valid MIDI file."},
        {"not a MIDI header", Write("RIFF" + good, "riff.mid"), "The file is not a valid MIDI file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        writes = 0;
        // Put back for each case, because the valid file in the middle replaces the list and adds
        // a write.
        model.MainList().Clear();
        model.MainList().Append(FreeNote{5.f, 1.f, 50, 100, 1, 0, 50});
        const std::string error = Import(c.path);
        if (c.reason == nullptr)
        {
            EXPECT_EQ(error, "");
            continue;
        }
        // The message repeats the path exactly as it was passed in, even when that is empty or
        // relative.
        EXPECT_EQ(error, "An error occured when trying to open the file " + c.path + ". " + c.reason);
        EXPECT_EQ(writes, 0);
        ASSERT_EQ(model.MainList().count, 1u);
        EXPECT_EQ(model.MainList()[0].pitch, 50);
    }
}

TEST_F(FreeZerodRollImportTest, AnUnreadableFileMayBeCorrupted)
{
    const std::string path = Write(Header(1, 96) + Track(Notes({{60, 0}})));
    // Permission bits do not stop a superuser, so privileges are dropped as well before reading.
    // The file exists but cannot be opened, which gives a different reason than a missing one.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ::Corvane::Test::UnprivilegedScope unprivileged;
    EXPECT_EQ(Import(path), "An error occured when trying to open the file " + path + ". The file may be corrupted.");
}

TEST_F(FreeZerodRollImportTest, ASecondNoteOnEndsTheFirst)
{
    // The second note-on for the same key comes at tick 48, half a beat in, and closes the first
    // note there. The note-off at 96 then belongs to the second. Status 0x91 is stored as channel
    // 2.
    ASSERT_EQ(Import(Write(Header(1, 96) + Track({{0, 0x91, 60, 100}, {48, 0x91, 60, 80}, {96, 0x81, 60, 0}}))), "");
    ASSERT_EQ(written.count, 2u);
    EXPECT_FLOAT_EQ(written[0].length, 0.5f);
    EXPECT_FLOAT_EQ(written[1].start, 0.5f);
    EXPECT_EQ(written[1].channel, 2);
}

TEST_F(FreeZerodRollImportTest, AnUnpairedNoteOnContributesNothing)
{
    // Key 60 is still open when the track ends. It is dropped and not stretched to the end.
    ASSERT_EQ(Import(Write(Header(1, 96) + Track({{0, 0x90, 60, 100}, {0, 0x90, 62, 100}, {96, 0x80, 62, 0}}))),
              "");
    // 60 is ended by nothing of its own key
    ASSERT_EQ(written.count, 1u);
    EXPECT_EQ(written[0].pitch, 62);
}

TEST_F(FreeZerodRollImportTest, FitsIntoTheRowsByOctaves)
{
    struct Case
    {
        std::vector<std::pair<int, int>> notes;
        int expectedLowest, expectedHighest;
        std::uint32_t kept;
    };
    // 36 and 48 go up one octave, 84 and 90 go down two, as one would still leave 72 and 78 above
    // the rows. The span 40..70 is wider than 24 rows, so nothing is shifted and only 70 remains.
    // One octave up would have kept 52 and 59 but pushed 70 to 82.
    for (const Case& c : {Case{{{36, 0}, {48, 1}}, 48, 60, 2}, Case{{{84, 0}, {90, 1}}, 60, 66, 2},
                          Case{{{40, 0}, {70, 1}, {47, 2}}, 70, 70, 1}})
    {
        SCOPED_TRACE(c.notes.front().first);
        ASSERT_EQ(Import(Write(Header(1, 96) + Track(Notes(c.notes)))), "");
        ASSERT_EQ(written.count, c.kept);
        // Both start values lie at or beyond the ends of the pitch range, so the first note
        // replaces them.
        int lowest = 128;
        int highest = 0;
        for (const FreeNote& n : written)
        {
            lowest = std::min<int>(lowest, n.pitch);
            highest = std::max<int>(highest, n.pitch);
        }
        EXPECT_EQ(lowest, c.expectedLowest);
        EXPECT_EQ(highest, c.expectedHighest);
    }
}

TEST_F(FreeZerodRollImportTest, KeepsAtMostTheCapacityAndNothingEndingAtTheTrackEnd)
{
    std::vector<Event> events;
    for (unsigned i = 0; i < 1025; ++i)
    {
        // The last note ends at tick 2049, about beat 21, so it is the capacity that drops one
        // note and not the track length.
        events.push_back({i * 2, 0x90, 60, 100});
        events.push_back({i * 2 + 1, 0x80, 60, 0});
    }
    ASSERT_EQ(Import(Write(Header(1, 96) + Track(events))), "");
    EXPECT_EQ(written.count, 1024u);

    // With one tick per beat the ticks are beats. The note on 60 ends exactly at 32 and is left
    // out, while the one on 62 ends at 31 and stays.
    ASSERT_EQ(Import(Write(Header(1, 1) + Track({{29, 0x90, 62, 100}, {30, 0x90, 60, 100}, {31, 0x80, 62, 0},
                                                 {32, 0x80, 60, 0}}),
                           "end.mid")),
              "");
    ASSERT_EQ(written.count, 1u);
    EXPECT_EQ(written[0].pitch, 62);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
