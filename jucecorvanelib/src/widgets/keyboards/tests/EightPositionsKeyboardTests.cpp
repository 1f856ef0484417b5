// The eight-positions keyboard built from a generated image folder: the
// folder scan and its errors, the keys' positions after presses of their
// neighbours, velocities (with the measured black key length) and the
// glissando rule.

#include "jucecorvanelib/src/widgets/keyboards/EightPositionsKeyboard.h"
#include "jucecorvanelib/src/widgets/keyboards/EightPositionsKeyboardKey.h"
#include "jucecorvanelib/src/widgets/keyboards/IKeyboard.h"
#include "jucecorvanelib/src/widgets/keyboards/tests/KeyboardsTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <functional>
#include <set>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

constexpr int kFirstParam = 10;

/** A PNG whose pixels are opaque where the predicate says so. */
std::string MaskPng(int width, int height, const std::function<bool(int, int)>& opaque)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (opaque(x, y))
                image.setPixelAt(x, y, juce::Colours::white);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

bool IsBlack(int note)
{
    return IKeyboard::IsBlackNote(note);
}

class EightPositionsKeyboardTest : public KeyboardBuildTest
{
protected:
    void SetUp() override
    {
        KeyboardBuildTest::SetUp();
        generator.echo = true;
    }
    /** Notes 60 … 71 on 140 × 100: white keys 20 px wide with their tops
        cut where the black keys lie, black keys 12 px wide whose lower
        40 % is clear. Eight position files per note. */
    void WriteFolder(const std::string& folder, bool withInfo = true)
    {
        if (withInfo)
            Write(folder + "/info.txt", "keys");
        int white = 0;
        for (int note = 60; note <= 71; ++note)
        {
            std::string png;
            int x = 0;
            if (IsBlack(note))
            {
                x = 20 * white - 6;
                png = MaskPng(12, 100, [](int, int y) { return y < 60; });
            }
            else
            {
                const bool left = note > 60 && IsBlack(note - 1);
                const bool right = note < 71 && IsBlack(note + 1);
                x = 20 * white++;
                png = MaskPng(20, 100, [&](int px, int py) {
                    return py >= 60 || ((!left || px >= 6) && (!right || px < 14));
                });
            }
            for (int p = 1; p <= 8; ++p)
                Write(folder + "/key_" + std::to_string(note) + "/pos_" + std::to_string(p) + "_x_" +
                          std::to_string(x) + ".png",
                      png);
        }
    }
    std::string Element(const std::string& folder, const std::string& extra = R"(midi-first="60" nb-keys="12")")
    {
        return R"(<eight-positions-keyboard title="E" x="0" y="0" w="140" h="100" param=")" +
               std::to_string(kFirstParam) + R"(" img-path=")" + folder + R"(" )" + extra + "/>";
    }
    EightPositionsKeyboard* Build(const std::string& folder = "kbd")
    {
        WriteFolder(folder);
        return BuildOne<EightPositionsKeyboard>(Element(folder), "E");
    }
    /** The parameters of the notes as the host would set them. */
    void Show(EightPositionsKeyboard& k, const std::set<int>& pressed)
    {
        for (int note = 60; note <= 71; ++note)
        {
            generator.params[kFirstParam + note - 60].value = pressed.count(note) != 0 ? 1.0f : 0.0f;
            k.GetUpperPart(note)->UpdateViewFromModel(kFirstParam + note - 60);
        }
    }
    static int Position(const EightPositionsKeyboard& k, int note) { return k.GetUpperPart(note)->GetPosition(); }
};

TEST_F(EightPositionsKeyboardTest, KeysAreMadeFromTheImageFolder)
{
    EightPositionsKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->GetKeyInfos().size(), 12u);
    EXPECT_EQ(k->GetNaturalWidth(), 140);
    EightPositionsKeyboardKey* c = k->GetUpperPart(60);
    EightPositionsKeyboardKey* cSharp = k->GetUpperPart(61);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(cSharp, nullptr);
    EXPECT_EQ(c->getName().toStdString(), "E_60_Upper");
    EXPECT_EQ(c->getBounds(), juce::Rectangle<int>(0, 0, 20, 100));
    EXPECT_EQ(cSharp->getBounds(), juce::Rectangle<int>(14, 0, 12, 100));
    EXPECT_EQ(k->GetLowerPart(60), nullptr) << "no lower images";
    EXPECT_TRUE(c->GetCurrentImage().isValid());
    EXPECT_EQ(k->GetTransformed()->getParentComponent(), k);

    k->setSize(280, 200);
    EXPECT_FLOAT_EQ(k->GetTransformed()->getTransform().mat00, 2.0f);
    EXPECT_EQ(c->getBounds(), juce::Rectangle<int>(0, 0, 20, 100)) << "the keys keep their natural bounds";
}

TEST_F(EightPositionsKeyboardTest, PressedKeysMoveTheirRightNeighbour)
{
    EightPositionsKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    struct Case
    {
        std::set<int> pressed;
        std::map<int, int> positions;
    };
    const std::vector<Case> cases{
        {{60}, {{60, 1}, {61, 0}, {62, 4}}},
        {{61}, {{61, 1}, {62, 2}}},
        {{60, 61}, {{62, 6}}},
        {{60, 61, 62}, {{62, 7}, {64, 4}}},
        {{64}, {{65, 4}}},
        {{65, 66}, {{67, 6}}},
        {{71}, {{70, 0}, {69, 0}}},
        {{}, {{60, 0}, {62, 0}, {65, 0}}},
    };
    for (const Case& c : cases)
    {
        Show(*k, c.pressed);
        for (const auto& [note, position] : c.positions)
            EXPECT_EQ(Position(*k, note), position) << "note " << note << " with " << c.pressed.size() << " pressed";
    }
    // Black keys have nothing to their left that changes them.
    Show(*k, {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71});
    for (const int black : {61, 63, 66, 68, 70})
        EXPECT_EQ(Position(*k, black), 1);
    EXPECT_EQ(Position(*k, 62), 7);
    EXPECT_EQ(Position(*k, 65), 5) << "E is white: F sees a white key, no black one";
}

TEST_F(EightPositionsKeyboardTest, PressesWriteVelocitiesBlackKeysByTheirMeasuredLength)
{
    EightPositionsKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    TakeWrites();
    EightPositionsKeyboardKey* cSharp = k->GetUpperPart(61);
    cSharp->mouseDown(MouseAt(*cSharp, 6.0f, 30.0f));
    EXPECT_FLOAT_EQ(k->GetBlackKeyRatio(), 0.6f);
    auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, kFirstParam + 1);
    EXPECT_FLOAT_EQ(writes[0].value, 63.0f / 127.0f);
    EXPECT_TRUE(cSharp->GetToggleState());
    EXPECT_EQ(Position(*k, 62), 2);
    cSharp->mouseUp(MouseAt(*cSharp, 6.0f, 30.0f));
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(writes[0].value, 0.0f);
    EXPECT_EQ(Position(*k, 62), 0);

    EightPositionsKeyboardKey* c = k->GetUpperPart(60);
    c->mouseDown(MouseAt(*c, 5.0f, 30.0f));
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(writes[0].value, 38.0f / 127.0f);
    c->mouseUp(MouseAt(*c, 5.0f, 30.0f));
    TakeWrites();
    c->mouseDown(MouseAt(*c, 5.0f, 0.0f));
    EXPECT_FLOAT_EQ(TakeWrites().at(0).value, 1.0f / 127.0f) << "never 0 at the top";

    // The alpha decides what a point hits.
    EXPECT_TRUE(cSharp->hitTest(6, 30));
    EXPECT_FALSE(cSharp->hitTest(6, 80));
    EXPECT_FALSE(c->hitTest(17, 30)) << "under the black key";
}

TEST_F(EightPositionsKeyboardTest, ADeclaredBlackKeyHeightFixesTheRatio)
{
    WriteFolder("kbd");
    auto* k = BuildOne<EightPositionsKeyboard>(Element("kbd", R"(midi-first="60" nb-keys="12" black-key-height="50")"),
                                               "E");
    ASSERT_NE(k, nullptr);
    EXPECT_FLOAT_EQ(k->GetBlackKeyRatio(), 0.5f);
    TakeWrites();
    EightPositionsKeyboardKey* cSharp = k->GetUpperPart(61);
    cSharp->mouseDown(MouseAt(*cSharp, 6.0f, 30.0f));
    EXPECT_FLOAT_EQ(TakeWrites().at(0).value, 76.0f / 127.0f) << "0.3 / 0.5 of the range, not measured";
    EXPECT_FLOAT_EQ(k->GetBlackKeyRatio(), 0.5f);
}

TEST_F(EightPositionsKeyboardTest, GlissandoFollowsThePointersDirection)
{
    EightPositionsKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    EightPositionsKeyboardKey* c = k->GetUpperPart(60);
    c->mouseDown(MouseAt(*c, 10.0f, 80.0f));
    TakeWrites();

    c->mouseDrag(MouseAt(*c, 30.0f, 80.0f));
    EXPECT_EQ(k->GetSoundingNote(60), 62);
    auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].paramId, kFirstParam);
    EXPECT_FLOAT_EQ(writes[0].value, 0.0f);
    EXPECT_EQ(writes[1].paramId, kFirstParam + 2);
    EXPECT_FLOAT_EQ(writes[1].value, 101.0f / 127.0f);

    c->mouseDrag(MouseAt(*c, 36.0f, 70.0f));
    EXPECT_TRUE(TakeWrites().empty()) << "inside the sounding key";
    c->mouseDrag(MouseAt(*c, 15.0f, 80.0f));
    EXPECT_EQ(k->GetSoundingNote(60), 60) << "left of where D began";
    c->mouseUp(MouseAt(*c, 15.0f, 80.0f));
    EXPECT_EQ(k->GetSoundingNote(60), -1);
    TakeWrites();

    // Straight down from a black key into the white key below it.
    EightPositionsKeyboardKey* cSharp = k->GetUpperPart(61);
    cSharp->mouseDown(MouseAt(*cSharp, 6.0f, 30.0f));
    cSharp->mouseDrag(MouseAt(*cSharp, 6.0f, 80.0f));
    EXPECT_EQ(k->GetSoundingNote(61), 62);
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2].paramId, kFirstParam + 2);
}

TEST_F(EightPositionsKeyboardTest, TheFolderMustGiveTheDeclaredNotes)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> change;
        std::string extra;
        std::string error;
    };
    const std::string nb12 = R"(midi-first="60" nb-keys="12")";
    const std::vector<Case> cases{
        {"one note too many", nullptr, R"(midi-first="60" nb-keys="13")",
         "Nb keys in xml (13) is different of nb resources files (12)"},
        {"starting a note later", nullptr, R"(midi-first="61" nb-keys="12")",
         "Nb keys in xml (12) is different of nb resources files (11)"},
        {"no info.txt", [this](const std::string& f) { std::filesystem::remove(mFolder / (f + "/info.txt")); }, nb12,
         "Nb keys in xml (12) is different of nb resources files (0)"},
        {"a folder sorted before the keys", [this](const std::string& f) { Write(f + "/a_misc/x.txt", "x"); }, nb12,
         "Nb keys in xml (12) is different of nb resources files (0)"},
        {"a file without its x", [this](const std::string& f) { Write(f + "/key_60/pos_1.png", "x"); }, nb12,
         "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"a ninth position", [this](const std::string& f) { Write(f + "/key_60/pos_9_x_0.png", "x"); }, nb12,
         "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"a note that is no number", [this](const std::string& f) { Write(f + "/key_c/pos_1_x_0.png", "x"); }, nb12,
         "EightPositionsKeyboard key folder is not key_<MIDI note> : "},
        {"a note with trailing text", [this](const std::string& f) { Write(f + "/key_60x/pos_1_x_0.png", "x"); }, nb12,
         "EightPositionsKeyboard key folder is not key_<MIDI note> : "},
        {"a position with trailing text", [this](const std::string& f) { Write(f + "/key_60/pos_1a_x_0.png", "x"); },
         nb12, "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        const std::string folder = "kbd" + std::to_string(i++);
        WriteFolder(folder);
        if (c.change)
            c.change(folder);
        EXPECT_FALSE(BuildComponents(Element(folder, c.extra))) << c.name;
        EXPECT_EQ(BuildError().rfind(c.error, 0), 0u) << c.name << ": " << BuildError();
    }
    // A malformed name reports its file.
    WriteFolder("bad");
    Write("bad/key_60/pos_1.png", "x");
    EXPECT_FALSE(BuildComponents(Element("bad")));
    EXPECT_NE(BuildError().find("bad/key_60/pos_1.png"), std::string::npos);

    // A stray folder after the keys only ends the scan.
    WriteFolder("late");
    Write("late/zz_misc/x.txt", "x");
    Corvane::Test::CapturingLogSink log;
    EXPECT_NE(BuildOne<EightPositionsKeyboard>(Element("late"), "E"), nullptr);
    EXPECT_TRUE(log.Contains("Folder found in EightPositionsKeyboard path is not a key : zz_misc"));
}

TEST_F(EightPositionsKeyboardTest, DiscreteKeyParametersAreRefused)
{
    generator.params[kFirstParam + 3].items = {"off", "on"};
    Corvane::Test::CapturingLogSink log;
    EightPositionsKeyboard* k = Build();
    ASSERT_NE(k, nullptr) << "the rest of the editor stands";
    EXPECT_TRUE(log.Contains("Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top "
                             "part of the keys inactive due to a velocity < 0.5"));
    EXPECT_EQ(k->GetUpperPart(60), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
