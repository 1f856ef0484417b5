// The computer keyboard: octaves, note keys and their releases, and the
// conditions under which it plays.

#include "wrapperlib/src/GUI/ComputerKeyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

// The sets and numbers below stand for the real keyboard: down holds the pressed keys and held the
// modifiers. Notes are logged as text, "on 48" or "off 48!", where the mark shows the force flag.
class Keyboard : public ::testing::Test
{
protected:
    void SetUp() override { juce::MessageManager::getInstance(); }

    // The callbacks read the fixture's members when called, so a test can change held or down
    // without a new keyboard. A second call replaces the keyboard but keeps the logged notes.
    ComputerKeyboard& Make(bool enabled = true)
    {
        keyboard = std::make_unique<ComputerKeyboard>(
            [this](std::uint32_t note, bool on, bool force) {
                notes.push_back((on ? "on " : "off ") + std::to_string(note) + (force ? "!" : ""));
            },
            enabled, true,
            ComputerKeyboard::KeyState{[this] { return held; }, [this](int code) { return down.count(code) != 0; }});
        return *keyboard;
    }
    bool Press(char letter)
    {
        // The key is marked down before it is handled, so that the keyboard finds it pressed if it
        // asks.
        down.insert(letter);
        return keyboard->HandleKey(EditorKeyEvent{letter, EditorKeyEvent::ScanCodeOf(letter), 0, letter});
    }
    void Release(char letter)
    {
        // The key leaves the set first, because ReleaseKeysNotDown lets go of the notes whose keys
        // are no longer in it.
        down.erase(letter);
        keyboard->ReleaseKeysNotDown();
    }

    std::unique_ptr<ComputerKeyboard> keyboard;
    std::vector<std::string> notes;
    std::set<int> down;
    int held = 0;
};

TEST_F(Keyboard, OctaveKeysStayInsideTheRange)
{
    Make();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(Press('X'));
    EXPECT_EQ(keyboard->GetOctave(), 2);
    EXPECT_FALSE(Press('X')) << "at the top X is not an octave key";
    Press('K');
    Press('L');
    // K is note 60 and L note 62 at octave 0, and two octaves up add 24.
    EXPECT_EQ(notes, (std::vector<std::string>{"on 84", "on 86"}));

    notes.clear();
    down.clear();
    // Five steps lead from octave 2 down to -3.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Press('Z'));
    EXPECT_EQ(keyboard->GetOctave(), -3);
    EXPECT_FALSE(Press('Z'));
    // K and L were never released, so the first octave change logged their note-offs. They are
    // dropped here to leave A alone: 48 - 36 = 12.
    notes.clear();
    Press('A');
    EXPECT_EQ(notes, (std::vector<std::string>{"on 12"}));
}

TEST_F(Keyboard, OctaveChangeReleasesHeldNotesFirst)
{
    Make();
    Press('A');
    EXPECT_TRUE(Press('A')) << "a held key is used without retriggering";
    Press('Z');
    Release('A');
    EXPECT_EQ(notes, (std::vector<std::string>{"on 48", "off 48!"})) << "nothing more on the release";
    // The keyboard is now at octave -1, so W, note 49 at octave 0, plays 49 - 12 = 37.
    Press('W');
    Release('W');
    EXPECT_EQ(notes.back(), "off 37!");
}

TEST_F(Keyboard, PlaysOnlyWhenEnabledAndNoModifierIsHeld)
{
    Make();
    for (const int modifier : {EditorKeyEvent::kShift, EditorKeyEvent::kCtrl, EditorKeyEvent::kAlt})
    {
        held = modifier;
        EXPECT_FALSE(Press('A')) << modifier;
    }
    held = 0;
    EXPECT_FALSE(keyboard->HandleKey(EditorKeyEvent{'?', -1, 0, '?'})) << "no scan code";
    EXPECT_FALSE(Press('Q')) << "not a note key";
    EXPECT_TRUE(notes.empty());

    Make(false);
    EXPECT_FALSE(Press('A')) << "outside the standalone application nothing plays";
    EXPECT_TRUE(notes.empty());
}

TEST_F(Keyboard, HeldKeysAreWatchedOnlyWhileOneIsDown)
{
    Make();
    EXPECT_FALSE(keyboard->IsWatchingKeys()) << "nothing held, nothing to watch";
    ASSERT_TRUE(Press('a'));
    ASSERT_TRUE(Press('s'));
    EXPECT_TRUE(keyboard->IsWatchingKeys());
    // The watch is checked by calling CheckHeldKeys directly, without waiting for a timer.
    Release('a');
    keyboard->CheckHeldKeys();
    EXPECT_TRUE(keyboard->IsWatchingKeys()) << "S is still down";
    Release('s');
    keyboard->CheckHeldKeys();
    EXPECT_FALSE(keyboard->IsWatchingKeys());
}

TEST_F(Keyboard, ScanCodesFollowTheUsLayout)
{
    const std::vector<std::pair<int, int>> table = {{'A', 30}, {'a', 30}, {'W', 17}, {'L', 38},
                                                    {'Z', 44}, {'X', 45}, {'1', 2},  {'+', -1}};
    for (const auto& [key, scan] : table)
        EXPECT_EQ(EditorKeyEvent::ScanCodeOf(key), scan) << static_cast<char>(key);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
