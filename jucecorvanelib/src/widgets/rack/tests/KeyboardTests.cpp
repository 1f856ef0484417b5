// The on-screen keyboard built from GUI files over folders of key images in
// a temporary resources folder: the file names, the declared notes, the
// velocity of a press and the glissando, through the keys' handlers.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/rack/Keyboard.h"
#include "jucecorvanelib/src/widgets/rack/tests/RackTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <limits>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::ValueWrite;

// The key images have to be written before the keyboard is built, because the build reads the
// folder. The tests then send mouse events straight to single keys and read back what the
// generator recorded.
class KeyboardTest : public RackBuildTest
{
protected:
    void WriteKeys(const std::string& folder, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
        {
            // Note 61, C sharp, is the one black key these folders contain, so its number in the
            // file name decides the image size: 12 × 60 pixels instead of 20 × 100.
            const bool black = name.find("_61_") != std::string::npos;
            Write(folder + "/" + name, PngBytes(juce::Colours::white, black ? 12 : 20, black ? 60 : 100));
        }
    }
    // The key for note n is bound to parameter param + n - first: with first 60 and param 1, note
    // 62 writes to id 3.
    std::string Element(const std::string& folder, int first, int count, int param = 1)
    {
        return R"(<keyboard title="K" x="0" y="0" w="60" h="100" img-path=")" + folder + R"(" midi-first=")" +
               std::to_string(first) + R"(" nb-keys=")" + std::to_string(count) + R"(" param=")" +
               std::to_string(param) + R"("/>)";
    }
    /** C, C sharp and D over parameters 1 … 3. */
    Keyboard* BuildThreeKeys()
    {
        // Each name carries the state, the MIDI note and the horizontal start and end. The black
        // key's 14 to 26 overlaps both neighbours, which meet at 20.
        WriteKeys("keys", {"key_up_60_bounds_0_20.png", "key_down_60_bounds_0_20.png", "key_up_61_bounds_14_26.png",
                           "key_down_61_bounds_14_26.png", "key_up_62_bounds_20_40.png",
                           "key_down_62_bounds_20_40.png"});
        return BuildOne<Keyboard>(Element("keys", 60, 3), "K");
    }
    // The note must exist and its key must have been made: at() throws for an unknown note, and
    // the pointer is dereferenced without a check.
    KeyboardKey& Key(Keyboard& k, int note) { return *k.GetKeys().at(note).key; }
};

TEST_F(KeyboardTest, AFolderOfKeyImagesMakesOneKeyPerNote)
{
    WriteKeys("one", {"key_up_60_bounds_10_30.png", "key_down_60_bounds_12_30.png"});
    // A file that is no key image shares the folder and must neither count as a key nor make the
    // build fail.
    Write("one/info.txt", "notes");
    Keyboard* keyboard = BuildOne<Keyboard>(Element("one", 60, 1), "K");
    ASSERT_NE(keyboard, nullptr);
    ASSERT_EQ(keyboard->GetKeys().size(), 1u);
    const Keyboard::KeyInfo& info = keyboard->GetKeys().at(60);
    ASSERT_NE(info.key, nullptr);
    EXPECT_EQ(info.key->getName(), "K_60");
    EXPECT_EQ(info.upX, 0) << "positions start at the first key";
    // Positions are taken relative to the first key's up image, which starts at 10. The down image
    // starts at 12, so it lands at 12 - 10 = 2.
    EXPECT_EQ(info.downX, 2);
    EXPECT_EQ(info.key->getHeight(), 100);
}

TEST_F(KeyboardTest, DeclarationsThatDoNotMatchTheFilesAreRefused)
{
    struct Case
    {
        std::string folder;
        std::vector<std::string> files;
        int count;
        std::string text;
    };
    // The prefix is case-sensitive, and an ending after the bounds must be one of the known parts,
    // which "middle" is not. In the last case both names are well formed, but two notes face three
    // declared keys.
    for (const Case& c :
         {Case{"capital", {"Key_up_60_bounds_10_30.png"}, 1,
               "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
          Case{"middle", {"key_up_60_bounds_10_30_middle.png"}, 1,
               "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND_top "},
          Case{"short", {"key_up_60_bounds_0_20.png", "key_up_62_bounds_20_40.png"}, 3,
               "Nb keys in xml (3) is different of nb resources files (2)"}})
    {
        WriteKeys(c.folder, c.files);
        Corvane::Test::CapturingLogSink sink;
        BuildComponents(Element(c.folder, 60, c.count));
        EXPECT_EQ(recording->FindComponent("K"), nullptr) << c.text;
        // The two messages about a malformed name end with the full path of the file, the one
        // about the count does not. A count of 1 marks the first two cases, for which the path is
        // appended.
        EXPECT_TRUE(sink.Contains(c.text + (c.count == 1 ? mFolder.Path() + "/" + c.folder + "/" + c.files[0] : "")))
            << c.text;
    }
}

TEST_F(KeyboardTest, ADiscreteKeyParameterLeavesTheKeyboardWithoutKeys)
{
    WriteKeys("one", {"key_up_60_bounds_10_30.png", "key_down_60_bounds_12_30.png"});
    // A list of value names turns the parameter into a discrete one. It has to be set before the
    // build, since the warning is logged during it.
    generator.params[1].items = {"off", "on"};
    Corvane::Test::CapturingLogSink sink;
    BuildComponents(Element("one", 60, 1));
    EXPECT_TRUE(sink.Contains("Do not use a discrete parameter for Keyboard keys - it makes the top part of the keys "
                              "inactive due to a velocity < 0.5"));
}

TEST_F(KeyboardTest, APressWritesItsVelocityFromItsHeightInTheKey)
{
    struct Case
    {
        int note;
        float y;
        float value;
    };
    Keyboard* keyboard = BuildThreeKeys();
    ASSERT_NE(keyboard, nullptr);
    // The velocity grows from the top of the key to the bottom. At the very top it is 1/127 rather
    // than 0, because 0 is the value that stands for a released key. The black key already gives
    // the full 1 at y = 50.
    for (const Case& c : {Case{60, 0.0f, 1.0f / 127.0f}, Case{60, 100.0f, 1.0f}, Case{61, 50.0f, 1.0f}})
    {
        KeyboardKey& key = Key(*keyboard, c.note);
        TakeWrites();
        key.mouseDown(MouseAt(key, 4.0f, c.y, LeftButton()));
        key.mouseUp(MouseAt(key, 4.0f, c.y, LeftButton()));
        const std::vector<ValueWrite> writes = TakeWrites();
        // A click makes two writes to the same parameter, the velocity on the press and 0 on the
        // release. Note 60 maps to id 1, hence the subtraction of 59.
        ASSERT_EQ(writes.size(), 2u) << c.note << " " << c.y;
        EXPECT_EQ(writes[0].paramId, c.note - 59);
        EXPECT_FLOAT_EQ(writes[0].value, c.value);
        EXPECT_FLOAT_EQ(writes[1].value, 0.0f);
    }
}

TEST_F(KeyboardTest, KeysBindInternalParameters)
{
    // An internal parameter's id has its top bit set: negative as an int.
    constexpr int kInternal = std::numeric_limits<int>::min() + 36;
    WriteKeys("keys", {"key_up_60_bounds_0_20.png", "key_down_60_bounds_0_20.png", "key_up_61_bounds_14_26.png",
                       "key_down_61_bounds_14_26.png"});
    // The id is written into the element as a negative number and has to survive the parsing with
    // its sign. Counting up from it still works: note 61 gets kInternal + 1.
    Keyboard* keyboard = BuildOne<Keyboard>(Element("keys", 60, 2, kInternal), "K");
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(keyboard->GetKeys().at(61).key, nullptr) << "the keys are made";
    KeyboardKey& sharp = Key(*keyboard, 61);
    TakeWrites();
    sharp.mouseDown(MouseAt(sharp, 4.0f, 50.0f, LeftButton()));
    sharp.mouseUp(MouseAt(sharp, 4.0f, 50.0f, LeftButton()));
    const std::vector<ValueWrite> writes = TakeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].paramId, kInternal + 1);
    EXPECT_FLOAT_EQ(writes[0].value, 1.0f);
}

TEST_F(KeyboardTest, DraggingOntoAnotherKeyReleasesTheNoteAndPlaysTheNext)
{
    Keyboard* keyboard = BuildThreeKeys();
    ASSERT_NE(keyboard, nullptr);
    KeyboardKey& c = Key(*keyboard, 60);
    c.mouseDown(MouseAt(c, 4.0f, 80.0f, LeftButton()));
    // The press on C has made its own edits; clearing them leaves only what the drag and the
    // release cause.
    generator.edits.clear();
    // D lies right of the black key, which is fit to the keyboard height too.
    c.mouseDrag(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{38.0f, 90.0f, &c, 4.0f, 80.0f, LeftButton()}));
    c.mouseUp(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{38.0f, 90.0f, &c, 4.0f, 80.0f, LeftButton()}));
    // The pointer is at y = 90 of 100, and velocities come in steps of 1/127: 0.9 × 127 = 114.3 is
    // cut to 114, giving about 0.898.
    const float velocity = static_cast<float>(static_cast<int>(0.9f * 127.0f)) / 127.0f;
    const std::vector<std::string> expected{"begin 1",
                                            "1=0",
                                            "end 1",
                                            "begin 3",
                                            "3=" + juce::String(velocity).toStdString(),
                                            "end 3",
                                            "begin 3",
                                            "3=0",
                                            "end 3"};
    // Three gestures of three entries each are expected: C is set to 0, D gets its velocity, and D
    // is set to 0 on the release. C must end before D begins, so that the two notes never sound
    // together.
    ASSERT_EQ(generator.edits.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // Entry 4 is D's velocity as text and is not compared; the other eight must match exactly.
        if (i != 4)
        {
            EXPECT_EQ(generator.edits[i], expected[i]) << i;
        }
    }
    EXPECT_EQ(generator.params[3].value, 0.0f);
    EXPECT_EQ(generator.params[1].value, 0.0f);
}

TEST_F(KeyboardTest, TwoPartKeysChangeNotesOnlyPastTheDragMargin)
{
    const auto write = [this](const std::string& name, int w) {
        Write("parts/" + name, PngBytes(juce::Colours::white, w, 100));
    };
    // Only the white keys are split into a top and a bottom image; the black key keeps a single
    // one. Both states need the same set of parts.
    for (const char* state : {"up", "down"})
    {
        const std::string s(state);
        write("key_" + s + "_60_bounds_0_20_top.png", 20);
        write("key_" + s + "_60_bounds_0_20_bottom.png", 20);
        write("key_" + s + "_61_bounds_14_26.png", 12);
        write("key_" + s + "_62_bounds_20_40_top.png", 20);
        write("key_" + s + "_62_bounds_20_40_bottom.png", 20);
    }
    Keyboard* keyboard = BuildOne<Keyboard>(Element("parts", 60, 3), "K");
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(keyboard->HasTwoPartKeys());
    ASSERT_NE(keyboard->GetKeys().at(60).bottomKey, nullptr);
    KeyboardKey& c = Key(*keyboard, 60);
    // The press is at x = 15 near the top of C, where the black key's range from 14 to 26 begins.
    c.mouseDown(MouseAt(c, 15.0f, 10.0f, LeftButton()));
    generator.edits.clear();
    const auto drag = [&](float x) {
        c.mouseDrag(DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, 10.0f, &c, 15.0f, 10.0f, LeftButton()}));
    };
    // 24 is 9 pixels from the press, inside the margin, so C keeps sounding although the pointer
    // has left its range of 0 to 20.
    drag(24.0f);
    EXPECT_TRUE(generator.edits.empty()) << "onto the black key within the 10-pixel margin";
    // 27 is 12 pixels from the press and past the black key's end at 26. The next note is
    // therefore D on parameter 3, and C sharp is skipped.
    drag(27.0f);
    // Two complete gestures: C's begin, 0 and end, then D's begin, velocity and end. D is still
    // held, so there is no third one as there would be after a release.
    ASSERT_EQ(generator.edits.size(), 6u);
    EXPECT_EQ(generator.edits[1], "1=0");
    EXPECT_EQ(generator.edits[3], "begin 3");
    EXPECT_EQ(generator.edits[4].substr(0, 2), "3=");
}

TEST_F(KeyboardTest, AKeyShowsPressedWhileItsParameterIsAboveZero)
{
    Keyboard* keyboard = BuildThreeKeys();
    ASSERT_NE(keyboard, nullptr);
    KeyboardKey& d = Key(*keyboard, 62);
    EXPECT_FALSE(d.GetToggleState());
    generator.params[3].value = 0.5f;
    // Setting the value alone doesn't reach the view; the key takes it over when it is told which
    // parameter id changed.
    d.UpdateViewFromModel(3);
    EXPECT_TRUE(d.GetToggleState());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
