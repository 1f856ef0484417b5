// The free zerod roll, its velocity lane and its range strip built from GUI
// snippets by the real builder over recording parameters, driven by
// synthesised mouse and key events and painted into images.
// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "jucecorvanelib/src/widgets/editors/tests/EditorTestSupport.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeVelocityRoll.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRoll.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollRangeDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSlotEntry.h"

#include <boost/any.hpp>
#include <gmock/gmock.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ::testing::EndsWith;
using Roll = FreeZerodRoll<1024>;
using Lane = FreeVelocityRoll<1024>;
using Strip = FreeZerodRollRangeDisplay<1024>;
using Mode = Roll::EditMode;

// The ids are the keys of generator.params. UpdateViewFromModel(id) is how a test tells the roll
// that a value it put there has changed.
constexpr int kPlaying = 1;
constexpr int kPosition = 2;
constexpr int kNotes = 3;
constexpr int kLength = 4;
constexpr int kScale = 5;
constexpr int kSnap = 6;

// chosenPitch starts equal to pitch. Pitch and velocity are narrowed to one byte, so arguments
// have to lie between 0 and 255.
FreeNote RollNote(float start, float length, int pitch, int velocity = 100)
{
    FreeNote n;
    n.start = start;
    n.length = length;
    n.pitch = static_cast<std::uint8_t>(pitch);
    n.chosenPitch = n.pitch;
    n.velocity = static_cast<std::uint8_t>(velocity);
    n.channel = 1;
    return n;
}

juce::KeyPress Key(int code, int mods = 0)
{
    return juce::KeyPress(code, juce::ModifierKeys(mods), 0);
}

/** A roll of 24 rows from note 48 over 32 beats at 640 × 240 (20 pixels
    per beat, 10 per row), with its lane and strip below it. */
class FreeRollWidgetTest : public EditorBuilderTest
{
protected:
    // The titles given here are the ones RollXml and FollowersXml refer to, so a renamed parameter
    // must change in both places. The notes block needs exactly 12292 bytes, the size the roll
    // demands for 1024 notes; it starts zeroed, which reads as no notes.
    FreeRollWidgetTest()
    {
        AddParam(kPlaying, "Playing");
        AddParam(kPosition, "Position");
        FakeParam& notes = AddParam(kNotes, "Notes");
        notes.data = true;
        notes.dataSize = 12292;
        notes.bytes.assign(12292, 0);
        AddParam(kLength, "Length", 32, 1.0f);
        AddParam(kScale, "Scale", 18);
        AddParam(kSnap, "Mode", 4);
    }

    // Each pair links a role of the roll to the title of a parameter added in the constructor. The
    // track length is passed as text so that a test can ask for the refused value 0.
    static std::string RollXml(const std::string& trackMaxLength = "32")
    {
        return "<freepianoroll title=\"R\" x=\"0\" y=\"0\" w=\"640\" h=\"240\" rows-count=\"24\" "
               "min-midi-note=\"48\" track-max-length=\"" +
               trackMaxLength + "\">" +
               ParamChildren({{"IsRunning", "Playing"},
                              {"CurentPosition", "Position"},
                              {"Data", "Notes"},
                              {"TrackLength", "Length"},
                              {"Scale", "Scale"},
                              {"ScaleMode", "Mode"}}) +
               "</freepianoroll>";
    }
    // Both followers find their roll by title, and a name that matches no roll leaves them
    // unlinked. The lane is 640 wide for 32 beats, so it shares the roll's 20 pixels per beat; its
    // height of 100 turns a handle position of 0.5 into y = 50.
    static std::string FollowersXml(const std::string& rollName = "R")
    {
        return "<freevelocityroll title=\"L\" x=\"0\" y=\"250\" w=\"640\" h=\"100\" free-zerod-roll=\"" + rollName +
               "\" track-max-length=\"32\">" +
               ParamChildren({{"IsRunning", "Playing"}, {"CurentPosition", "Position"}, {"TrackLength", "Length"}}) +
               "</freevelocityroll>"
               "<freepianoroll-rangedisplay title=\"D\" x=\"0\" y=\"360\" w=\"640\" h=\"20\" free-zerod-roll=\"" +
               rollName + "\" track-max-length=\"32\"/>";
    }

    // A failed assertion leaves Build but not the test that called it. Lane and strip are not
    // asserted here, as a test may pass other XML without them. The length is announced by hand at
    // the end, so the roll holds 32 beats before a test starts.
    void Build(const std::string& extra = FollowersXml())
    {
        ASSERT_TRUE(BuildGui(RollXml() + extra)) << Error();
        roll = Find<Roll>("R");
        lane = Find<Lane>("L");
        strip = Find<Strip>("D");
        ASSERT_NE(roll, nullptr);
        roll->UpdateViewFromModel(kLength);
    }

    /** Stores the notes in the parameter and tells the roll, as a preset load does. */
    void Load(const std::vector<FreeNote>& notes)
    {
        FreeNoteList list;
        for (const FreeNote& n : notes)
            list.Append(n);
        // The bytes go straight into the fake parameter, which records no write. The recorded
        // writes are cleared last, after the roll was told, so NoteWrites counts what the test
        // itself causes from here on.
        FreeNoteData block;
        block.Write(list);
        generator.params[kNotes].bytes.assign(block.Data(), block.Data() + FreeNoteData::kSize);
        roll->UpdateViewFromModel(kNotes);
        generator.data.clear();
    }
    // Writes to other parameters are skipped, so a test can demand exactly one note write per
    // gesture whatever else was recorded.
    int NoteWrites() const
    {
        int n = 0;
        for (const auto& write : generator.data)
            n += write.paramId == kNotes ? 1 : 0;
        return n;
    }
    // Decodes the parameter's bytes afresh at each call, so it shows what reached the parameter
    // and not the roll's own lists.
    FreeNoteList Stored() const
    {
        FreeNoteList list;
        const auto& bytes = generator.params.at(kNotes).bytes;
        FreeNoteData::Read(bytes.data(), bytes.size(), list);
        return list;
    }
    /** The middle of a row of the roll. */
    static float RowY(int pitch) { return static_cast<float>(240 - (pitch - 48) * 10 - 5); }

    // The press position is kept because the events of a later Drag or Release also carry where
    // the button went down. A gesture therefore has to start with Press, or it would use the
    // position of the previous one.
    void Press(juce::Component& c, float x, float y, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        c.mouseDown(MouseOn(c, x, y, x, y, mods));
        downX = x;
        downY = y;
    }
    void Drag(juce::Component& c, float x, float y, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        c.mouseDrag(MouseOn(c, x, y, downX, downY, mods));
    }
    // The modifiers default to 0 because the button is up by then; a Shift still held has to be
    // passed explicitly.
    void Release(juce::Component& c, float x, float y, int mods = 0)
    {
        c.mouseUp(MouseOn(c, x, y, downX, downY, mods));
    }

    // The GUI owns these components. A test that deletes one sets its pointer to null, since
    // nothing else does.
    Roll* roll = nullptr;
    Lane* lane = nullptr;
    Strip* strip = nullptr;
    float downX = 0.f;
    float downY = 0.f;
};

TEST_F(FreeRollWidgetTest, CreationChecksTheBlockSizeAndTheTrackLength)
{
    generator.params[kNotes].dataSize = 12000;
    EXPECT_FALSE(BuildGui(RollXml()));
    EXPECT_THAT(Error(), EndsWith("data param must be size of 12292 because you have specified 1024 notes, you can "
                                  "change it with the attribute 'nb-notes'."));
    // The right size is restored first, so that the roll in the loop below can fail for its track
    // length alone.
    generator.params[kNotes].dataSize = 12292;

    for (const std::string& xml :
         {RollXml("0"),
          std::string("<freevelocityroll title=\"L\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" track-max-length=\"0\"/>"),
          std::string("<freepianoroll-rangedisplay title=\"D\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" "
                      "track-max-length=\"0\"/>")})
    {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(BuildGui(xml));
        EXPECT_THAT(Error(), EndsWith("Track length should be strictly positive"));
    }
}

TEST_F(FreeRollWidgetTest, NotesStoredBeforeTheGuiOpensAreShownByAllThree)
{
    FreeNoteList list;
    list.Append(RollNote(1.f, 1.f, 60));
    list.Append(RollNote(4.f, 1.f, 62));
    FreeNoteData block;
    block.Write(list);
    generator.params[kNotes].bytes.assign(block.Data(), block.Data() + FreeNoteData::kSize);
    // Build announces the length but not the notes, so the two notes can only come from what the
    // widgets read while they are created.
    Build();
    EXPECT_EQ(roll->Model().MainList().count, 2u);
    EXPECT_EQ(lane->GetNotes().count, 2u);
    EXPECT_EQ(strip->GetNotes().count, 2u);
    EXPECT_EQ(NoteWrites(), 0) << "opening the GUI is no edit";
    // The length parameter has 32 steps and the value 1.0, which gives 32 beats.
    EXPECT_EQ(roll->Model().TrackLength(), 32) << "the track length is read too";
}

TEST_F(FreeRollWidgetTest, AShortBlockAfterConstructionIsIgnored)
{
    Build();
    Load({RollNote(1.f, 1.f, 60)});
    // One byte less than the 12292 required: the roll keeps the note it had instead of reading
    // part of a block.
    generator.params[kNotes].bytes.assign(12291, 0);
    roll->UpdateViewFromModel(kNotes);
    EXPECT_EQ(roll->Model().MainList().count, 1u);
    EXPECT_EQ(strip->GetNotes().count, 1u);
}

TEST_F(FreeRollWidgetTest, EdgeZonesFollowTheNoteWidth)
{
    Build();
    Load({RollNote(0.f, 4.f, 60), RollNote(8.f, 1.f, 60)});
    // Four beats are 80 pixels wide and get a zone of 15 at each end; one beat is 20 pixels wide
    // and gets 6.
    EXPECT_FLOAT_EQ(roll->EdgeZone(4.f), 15.f);
    EXPECT_FLOAT_EQ(roll->EdgeZone(1.f), 6.f);
    struct Case
    {
        float x;
        Mode mode;
    };
    // The first note covers 0 to 80, so x = 14 is in its start zone, 15 is not, and 65 = 80 - 15
    // begins its end zone. The second covers 160 to 180 with zones up to 166 and from 174. At 100
    // the pointer is between the notes.
    for (const Case& c : {Case{14, Mode::ResizeStart}, Case{15, Mode::Move}, Case{64, Mode::Move},
                          Case{65, Mode::ResizeEnd}, Case{165, Mode::ResizeStart}, Case{167, Mode::Move},
                          Case{173, Mode::Move}, Case{175, Mode::ResizeEnd}, Case{100, Mode::Idle}})
    {
        roll->mouseMove(MouseOn(*roll, c.x, RowY(60), 0, 0, 0));
        EXPECT_EQ(roll->GetEditMode(), c.mode) << c.x;
    }
    // x = 30 is in the body of the first note, where a move without modifiers gives Move, so the
    // modifier alone decides the mode here.
    roll->mouseMove(MouseOn(*roll, 30, RowY(60), 0, 0, juce::ModifierKeys::altModifier));
    EXPECT_EQ(roll->GetEditMode(), Mode::Velocity);
    roll->mouseMove(MouseOn(*roll, 30, RowY(60), 0, 0, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(roll->GetEditMode(), Mode::ToggleSelect);
}

TEST_F(FreeRollWidgetTest, PressesSelectPlaceTheCursorAndWriteNothing)
{
    Build();
    Load({RollNote(0.f, 1.f, 60), RollNote(4.f, 2.f, 62)});

    // x = 90 is beat 4.5, inside the note from 4 to 6; the selection range takes over the note's
    // bounds.
    Press(*roll, 90, RowY(62));
    Release(*roll, 90, RowY(62));
    EXPECT_TRUE(roll->Model().MainList()[1].IsSelected());
    EXPECT_FALSE(roll->Model().MainList()[0].IsSelected());
    EXPECT_FLOAT_EQ(roll->Model().SelectionRange().start, 4.f);
    EXPECT_FLOAT_EQ(roll->Model().SelectionRange().end, 6.f);
    EXPECT_EQ(NoteWrites(), 0) << "a press and release on a note only selects it";

    // x = 47 is beat 2.35 on an empty row. The press clears the selection and collapses the range
    // to a cursor, with start and end both on beat 2.
    Press(*roll, 47, RowY(70));
    Release(*roll, 47, RowY(70));
    EXPECT_FLOAT_EQ(roll->Model().SelectionRange().start, 2.f) << "the nearest beat line";
    EXPECT_FLOAT_EQ(roll->Model().SelectionRange().end, 2.f);
    EXPECT_FALSE(roll->Model().MainList()[1].IsSelected());
    EXPECT_EQ(NoteWrites(), 0);

    // Selecting all stretches the range to the end of the last note, 4 + 2 = 6, and gives the
    // Shift-click below two notes to choose from.
    EXPECT_TRUE(roll->keyPressed(Key('a', juce::ModifierKeys::commandModifier)));
    EXPECT_FLOAT_EQ(roll->Model().SelectionRange().end, 6.f);
    Press(*roll, 90, RowY(62), juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    Release(*roll, 90, RowY(62), juce::ModifierKeys::shiftModifier);
    EXPECT_FALSE(roll->Model().MainList()[1].IsSelected()) << "Shift-click deselects";
    EXPECT_TRUE(roll->Model().MainList()[0].IsSelected());
    EXPECT_FLOAT_EQ(roll->Model().SelectionRange().start, 0.f);
    EXPECT_FLOAT_EQ(roll->Model().SelectionRange().end, 1.f) << "the range shrinks to what is left";
}

TEST_F(FreeRollWidgetTest, DragsMoveOnReleaseButRightButtonDragsEditNothing)
{
    Build();
    Load({RollNote(4.f, 2.f, 60)});

    // The press is an ordinary one on the note; it is the drag with the right button that must
    // leave even the working copy alone, so the release has nothing to write.
    Press(*roll, 100, RowY(60));
    Drag(*roll, 160, RowY(60), juce::ModifierKeys::rightButtonModifier);
    EXPECT_FLOAT_EQ(roll->Model().CurrentList()[0].start, 4.f);
    Release(*roll, 160, RowY(60));
    EXPECT_EQ(NoteWrites(), 0);
    EXPECT_FLOAT_EQ(roll->Model().MainList()[0].start, 4.f);

    // The note is gripped at beat 5 and dropped at beat 8, three beats later and two rows higher:
    // start 4 becomes 7 and pitch 60 becomes 62.
    Press(*roll, 100, RowY(60));
    Drag(*roll, 130, RowY(60));
    Drag(*roll, 160, RowY(62));
    EXPECT_EQ(NoteWrites(), 0) << "a drag edits the working copy only";
    Release(*roll, 160, RowY(62));
    EXPECT_EQ(NoteWrites(), 1);
    ASSERT_EQ(Stored().count, 1u);
    EXPECT_FLOAT_EQ(Stored()[0].start, 7.f);
    EXPECT_EQ(Stored()[0].pitch, 62);
}

TEST_F(FreeRollWidgetTest, DoubleClicksAddAndRemoveNotesWritingEachOnce)
{
    Build();
    // The release is part of the gesture on purpose: it follows the double click's edit and must
    // not cause a second write.
    const auto doubleClick = [&](float x, float y) {
        roll->mouseDown(MouseOn(*roll, x, y, x, y));
        roll->mouseDoubleClick(MouseOn(*roll, x, y, x, y));
        roll->mouseUp(MouseOn(*roll, x, y, x, y, 0));
    };
    // x = 105 is beat 5.25. The new note starts at the beat line before it, at 5, and is one beat
    // long.
    doubleClick(105, RowY(60));
    EXPECT_EQ(NoteWrites(), 1);
    ASSERT_EQ(Stored().count, 1u);
    EXPECT_FLOAT_EQ(Stored()[0].start, 5.f);
    EXPECT_FLOAT_EQ(Stored()[0].length, 1.f);
    EXPECT_EQ(Stored()[0].velocity, 100);

    generator.data.clear();
    // x = 110 is beat 5.5, inside the note just added, so the same gesture now removes it.
    doubleClick(110, RowY(60));
    EXPECT_EQ(NoteWrites(), 1);
    EXPECT_EQ(Stored().count, 0u);
}

TEST_F(FreeRollWidgetTest, KeysCutAndNudgeOnlyWithASelection)
{
    Build();
    Load({RollNote(3.25f, 1.f, 60), RollNote(8.f, 1.f, 64)});
    // Returning false lets JUCE offer the key to the parent components, so arrows the roll cannot
    // use stay available to them.
    for (int code : {juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::upKey,
                     juce::KeyPress::downKey})
        EXPECT_FALSE(roll->keyPressed(Key(code))) << code;
    EXPECT_FALSE(roll->keyPressed(Key('q')));
    EXPECT_EQ(NoteWrites(), 0);

    // x = 70 is beat 3.5, inside the note from 3.25 to 4.25.
    Press(*roll, 70, RowY(60));
    Release(*roll, 70, RowY(60));
    // The nudge goes to the next beat line: 3.25 becomes 4, not 4.25.
    EXPECT_TRUE(roll->keyPressed(Key(juce::KeyPress::rightKey)));
    EXPECT_FLOAT_EQ(Stored()[0].start, 4.f);

    generator.data.clear();
    // Cutting removes the selected note and keeps it in the clipboard, all with one write; the
    // unselected note of pitch 64 stays.
    EXPECT_TRUE(roll->keyPressed(Key('x', juce::ModifierKeys::commandModifier)));
    EXPECT_EQ(NoteWrites(), 1);
    ASSERT_EQ(Stored().count, 1u);
    EXPECT_EQ(Stored()[0].pitch, 64);
    EXPECT_EQ(roll->Model().Clipboard().count, 1u);
}

TEST_F(FreeRollWidgetTest, HoveredNoteIsEmittedOnceAskedAndMinusOneOnExit)
{
    Build();
    // Before anybody asks for the signal, moves emit nothing (and need none).
    roll->mouseMove(MouseOn(*roll, 30, RowY(50), 0, 0, 0));
    DeclarativeUI::SignalSlotEntry entry;
    // The entry holds a pointer to the signal in a boost::any, so the cast below must name the
    // exact signature or it throws.
    ASSERT_TRUE(roll->GetSignal("HoveredNote", entry));
    std::vector<int> notes;
    boost::any_cast<boost::signals2::signal<void(int)>*>(entry.holder)->connect([&](int n) { notes.push_back(n); });
    roll->mouseMove(MouseOn(*roll, 30, RowY(55), 0, 0, 0));
    roll->mouseExit(MouseOn(*roll, 700, RowY(55), 0, 0, 0));
    // The move over row 50 came before the connection and is not repeated to the new listener.
    EXPECT_EQ(notes, (std::vector<int>{55, -1}));
}

TEST_F(FreeRollWidgetTest, RowsAreTintedOnlyWithAScaleAndBlackKeysStayDarker)
{
    Build();
    juce::Image image(juce::Image::ARGB, 640, 240, true);
    // Paints the whole roll into a cleared image and reads one pixel. x = 30 is halfway between
    // the beat lines at 20 and 40, and RowY is the middle of the row, so no line colours the
    // sample.
    const auto probe = [&](int pitch) {
        image.clear(image.getBounds());
        juce::Graphics g(image);
        roll->Draw(g);
        return image.getPixelAt(30, static_cast<int>(RowY(pitch)));
    };
    EXPECT_EQ(probe(60), roll->colours.bgDark) << "scale 0 tints nothing";
    EXPECT_EQ(probe(62), roll->colours.bgDark);

    // 1.5 / 18 is the middle of the second of 18 steps, which makes the index 1 without depending
    // on how a step's edge is rounded.
    generator.params[kScale].value = 1.5f / 18.f; // major
    roll->UpdateViewFromModel(kScale);
    ASSERT_EQ(roll->Model().ScaleIndex(), 1);
    const juce::Colour white = probe(60);
    // 61 and 66 are black keys, 60 and 67 white ones.
    const juce::Colour black = probe(61);
    EXPECT_NE(white, roll->colours.bgDark) << "an in-scale row is tinted";
    EXPECT_LT(black.getBrightness(), white.getBrightness());
    EXPECT_LT(probe(66).getBrightness(), probe(67).getBrightness()) << "another black and white pair";
}

TEST_F(FreeRollWidgetTest, AScaleChangeWritesOnlyWhenAPitchMoves)
{
    Build();
    Load({RollNote(1.f, 1.f, 60), RollNote(2.f, 1.f, 62)});
    generator.params[kScale].value = 1.5f / 18.f; // major: both in the scale
    roll->UpdateViewFromModel(kScale);
    // 60 and 62 are C and D, both in C major, so no pitch changes and nothing is written.
    EXPECT_EQ(NoteWrites(), 0);

    Load({RollNote(1.f, 1.f, 61)});
    // The scale value is the same as before; telling the roll about it is enough to run the snap
    // again on the new note.
    roll->UpdateViewFromModel(kScale);
    EXPECT_EQ(NoteWrites(), 1);
    EXPECT_EQ(Stored()[0].pitch, 60) << "snapped down in mode 0";
}

TEST_F(FreeRollWidgetTest, ImportFailuresAreShownInTheMessagePopup)
{
    Build(FollowersXml() + PopupElement("message-popup", "MessagePopup", PopupParts("MessagePopup")));
    Load({RollNote(1.f, 1.f, 60)});
    auto& popup = dynamic_cast<MessagePopup&>(*recording->FindComponent("MessagePopup"));
    // Hidden first, so that being visible after the load proves the failure opened it.
    popup.setVisible(false);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(roll->GetSlot("loadfile", entry));
    const auto load = boost::any_cast<std::function<void(const std::string&)>>(entry.holder);

    const std::string missing = mFolder / "none.mid";
    load(missing);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleText(), "Error");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(),
              "An error occured when trying to open the file " + missing + ". The file may be missing.");
    EXPECT_EQ(NoteWrites(), 0);

    // One track of one note: 60 for a beat at division 96.
    const std::string bytes = std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14) +
                              std::string("MTrk\0\0\0\x0C\0\x90\x3C\x64\x60\x80\x3C\0\0\xFF\x2F\0", 20);
    // The strings above are built with explicit lengths because they contain zero bytes, at which
    // a plain C string would end. The import replaces nothing by halves: it arrives as one write.
    load(Write("one.mid", bytes));
    EXPECT_EQ(NoteWrites(), 1);
    ASSERT_EQ(Stored().count, 1u);
    EXPECT_EQ(Stored()[0].pitch, 60);
    EXPECT_FLOAT_EQ(Stored()[0].length, 1.f);
}

TEST_F(FreeRollWidgetTest, ImportFailureWithoutPopupChangesNothing)
{
    Build();
    Load({RollNote(1.f, 1.f, 60)});
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(roll->GetSlot("loadfile", entry));
    // With no popup in the GUI there is nowhere to show the error, yet the slot must still not
    // throw, and the loaded note stays.
    EXPECT_NO_THROW(boost::any_cast<std::function<void(const std::string&)>>(entry.holder)("relative.mid"));
    EXPECT_EQ(NoteWrites(), 0);
    EXPECT_EQ(roll->Model().MainList().count, 1u);
}

// -- Lane and strip ---------------------------------------------------------------------

TEST_F(FreeRollWidgetTest, HandlesSitByVelocityAndADragUpStopsAt127WrittenOnce)
{
    // Handle positions are fractions of the lane's height counted from the top, so a higher
    // velocity gives a smaller number.
    EXPECT_NEAR(Lane::HandleTop(127), 0.0075f, 1e-4f);
    EXPECT_FLOAT_EQ(Lane::HandleTop(1), 0.95f);

    Build();
    ASSERT_NE(lane, nullptr);
    Load({RollNote(2.f, 2.f, 60, 50), RollNote(8.f, 2.f, 62, 100)});
    // Both notes are selected, so the drag on one handle carries the other along and the signal
    // reports the lowest and highest velocity of the two.
    EXPECT_TRUE(roll->keyPressed(Key('a', juce::ModifierKeys::commandModifier)));
    ASSERT_EQ(lane->GetNotes().count, 2u);
    generator.data.clear();

    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(lane->GetSignal("SelectedVelocityRangeChanged", entry));
    std::pair<int, int> velocities;
    boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.holder)->connect([&](int low, int high) {
        velocities = {low, high};
    });
    // 0.02 below its top is still inside the handle; the factor 100 is the lane's height in
    // pixels.
    const float handle = (Lane::HandleTop(50) + 0.02f) * 100.f;
    Press(*lane, 45, handle);
    EXPECT_EQ(velocities, std::make_pair(50, 100));
    // 150 pixels are more than the lane's height, so both velocities reach the limit and stop at
    // 127, although they started 50 apart.
    Drag(*lane, 45, handle - 150.f);
    EXPECT_EQ(roll->Model().CurrentList()[0].velocity, 127) << "the roll shows the drag live";
    EXPECT_EQ(velocities, std::make_pair(127, 127));
    EXPECT_EQ(NoteWrites(), 0);
    Release(*lane, 45, handle - 150.f);
    EXPECT_EQ(NoteWrites(), 1);
    EXPECT_EQ(Stored()[0].velocity, 127);
    EXPECT_EQ(Stored()[1].velocity, 127);
}

TEST_F(FreeRollWidgetTest, HoveringTheLaneHighlightsAndLeavingWritesNothing)
{
    Build();
    Load({RollNote(2.f, 2.f, 60, 64)});
    const float handle = (Lane::HandleTop(64) + 0.02f) * 100.f;
    lane->mouseMove(MouseOn(*lane, 45, handle, 0, 0, 0));
    // The lane's highlight travels into the roll's current list, a working copy, while the stored
    // notes stay as they are.
    EXPECT_NE(roll->Model().CurrentList()[0].flags & FreeNote::kHighlighted, 0);
    lane->mouseExit(MouseOn(*lane, 45, -10, 0, 0, 0));
    EXPECT_EQ(NoteWrites(), 0);
    // Leaving gives the working copy up instead of storing it, and the flags go from the roll and
    // the lane alike.
    EXPECT_FALSE(roll->Model().WorkingCopyInUse());
    EXPECT_EQ(roll->Model().CurrentList()[0].flags & (FreeNote::kHighlighted | FreeNote::kHovered), 0);
    EXPECT_EQ(lane->GetNotes()[0].flags & FreeNote::kHighlighted, 0);
}

TEST_F(FreeRollWidgetTest, LaneHitPrefersTheSelectedNoteThenTheLowerIndex)
{
    Build();
    Load({RollNote(2.f, 2.f, 60, 64), RollNote(2.f, 2.f, 62, 64)});
    const float y = (Lane::HandleTop(64) + 0.02f) * 100.f;
    // Start and velocity are equal, so the two handles lie on top of each other and position alone
    // cannot decide.
    EXPECT_EQ(lane->HitTestVelocity(45, y), 0);
    roll->Model().MainList()[1].SetSelected(true);
    // The selection was changed directly in the roll's list, so the followers have to be told
    // before the lane can prefer note 1.
    roll->Model().NotifyNotes(roll->Model().MainList());
    EXPECT_EQ(lane->HitTestVelocity(45, y), 1);
    EXPECT_EQ(lane->HitTestVelocity(45, y + 10.f), -1) << "below the handle";
}

TEST_F(FreeRollWidgetTest, PushedNotesReachTheOtherFollowersOnly)
{
    Build();
    FreeNoteList list;
    list.Append(RollNote(1.f, 1.f, 60));
    list.Append(RollNote(3.f, 1.f, 61));
    // The sender gets no echo of its own notes: the lane's list stays empty, while the strip and
    // the roll's current list both have two.
    lane->PushNotesToRoll(list);
    EXPECT_EQ(strip->GetNotes().count, 2u);
    EXPECT_EQ(lane->GetNotes().count, 0u);
    EXPECT_EQ(roll->Model().CurrentList().count, 2u);
}

TEST_F(FreeRollWidgetTest, ALaneWithoutItsRollDrawsNothingAndEditsNothingElsewhere)
{
    Build(FollowersXml("Nope"));
    Load({RollNote(2.f, 2.f, 60, 64)});
    EXPECT_FALSE(lane->IsLinked());
    EXPECT_EQ(lane->GetNotes().count, 0u);
    // A full gesture runs on the unlinked lane to show that it reaches no other roll, not even the
    // one that exists in the same GUI.
    Press(*lane, 45, 50);
    Drag(*lane, 200, 90);
    Release(*lane, 200, 90);
    EXPECT_EQ(NoteWrites(), 0);
    EXPECT_FLOAT_EQ(roll->Model().MainList()[0].start, 2.f);
    EXPECT_FALSE(roll->Model().WorkingCopyInUse());
}

TEST_F(FreeRollWidgetTest, StripDrawsCursorRangeAndSelectedNotes)
{
    Build();
    juce::Image image(juce::Image::ARGB, 640, 20, true);
    const auto paint = [&] {
        image.clear(image.getBounds());
        juce::Graphics g(image);
        strip->Draw(g);
    };
    paint();
    // The cursor is looked for at the left edge, x = 0, on the strip's bottom row.
    EXPECT_EQ(image.getPixelAt(0, 19), strip->settings.cursor) << "a cursor at 0 before any notification";

    // x = 70 is beat 3.5, between the swapped ends 2 and 5, so a bar drawn in spite of the
    // inversion would show there.
    strip->RangeChanged(5.f, 2.f);
    paint();
    EXPECT_EQ(image.getPixelAt(70, 10).getAlpha(), 0) << "an inverted range without selection draws no bar";

    // The note covers 120 to 160 pixels and the range 40 to 80. x = 100 lies in neither, so a bar
    // there proves that it spans both; x = 20 lies before it and stays empty.
    Load({RollNote(6.f, 2.f, 60)});
    EXPECT_TRUE(roll->keyPressed(Key('a', juce::ModifierKeys::commandModifier)));
    strip->RangeChanged(2.f, 4.f);
    paint();
    EXPECT_EQ(image.getPixelAt(100, 10).getAlpha(), strip->settings.range.getAlpha())
        << "the bar widens to the selected note";
    EXPECT_EQ(image.getPixelAt(150, 10).getAlpha(), strip->settings.range.getAlpha());
    EXPECT_EQ(image.getPixelAt(150, 1), strip->settings.selectedNotes);
    EXPECT_EQ(image.getPixelAt(20, 10).getAlpha(), 0);
}

TEST_F(FreeRollWidgetTest, ARollDeletedWithItsNestedFollowersIsNotReachedByThem)
{
    Build();
    ASSERT_TRUE(lane->IsLinked());
    auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(roll->getParentComponent());
    ASSERT_NE(parent, nullptr);
    // The lane becomes the roll's child, so it dies after the roll's notes:
    // it must not unregister from them (CTest label asan).
    parent->DetachNamedChild(lane);
    roll->addAndMakeVisible(lane);
    roll->AddNamedChild(lane);
    // Deleting the roll deletes the lane inside it too, so both pointers are cleared. The strip
    // stays with the parent and must have learnt that its roll is gone.
    parent->DeleteNamedChild(roll);
    roll = nullptr;
    lane = nullptr;
    EXPECT_FALSE(strip->IsLinked());
}

TEST_F(FreeRollWidgetTest, ADeletedLaneHearsNothingMore)
{
    Build();
    auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(lane->getParentComponent());
    ASSERT_NE(parent, nullptr);
    // The roll outlives this lane. Load then notifies its followers, which would call into the
    // deleted lane if it were still registered.
    parent->DeleteNamedChild(lane);
    lane = nullptr;
    Load({RollNote(2.f, 2.f, 60)});
    EXPECT_EQ(strip->GetNotes().count, 1u) << "the other follower still hears the roll";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
