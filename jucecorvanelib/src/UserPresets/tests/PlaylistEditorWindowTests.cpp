// The playlist editor on a desktop window: keys pressed while one of its
// rows has the keyboard focus reach the editor.

#include "PlaylistViewTestSupport.h"

#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Puts the playlist view on a desktop window, so that a key press travels from the window's peer
// through JUCE's keyboard focus to a row and on to the editor. The suite shares one JUCE
// initialiser, created after the X display is prepared. Every test adds the host to the desktop in
// SetUp() and takes it off in TearDown(). Key() needs the host's peer, so it works only between
// the two, and a row has to grab the focus first.
class PlaylistEditorWindowTest : public PlaylistViewTest
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        PlaylistViewTest::SetUp();
        host.setTopLeftPosition(100, 100);
        host.addToDesktop(0);
        host.setVisible(true);
    }
    void TearDown() override
    {
        // The base's teardown runs while the host is still on the desktop; the window goes last,
        // in the reverse order of SetUp().
        PlaylistViewTest::TearDown();
        host.removeFromDesktop();
    }
    void Key(int code, int mods = 0)
    {
        juce::ComponentPeer* peer = host.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(code, juce::ModifierKeys(mods), 0));
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> PlaylistEditorWindowTest::sInitialiser;

TEST_F(PlaylistEditorWindowTest, KeysOnAFocusedRowStepCopyAndPasteThroughTheEditor)
{
    MakePlaylists();
    ASSERT_TRUE(Build("<zoomablecomponent title=\"PC Zoomable\" x=\"0\" y=\"0\" w=\"300\" h=\"250\" "
                      "attached_comp=\"PC\"><playlistcomponent title=\"PC\" x=\"0\" y=\"0\" w=\"300\" h=\"100\" "
                      "item-h=\"40\"/></zoomablecomponent>" + Popups()))
        << Error();
    RunPosted();
    auto* view = dynamic_cast<PlaylistComponent*>(Find("PC"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(controller->LoadEntry(1, false));
    view->GetItem(1)->grabKeyboardFocus();
    ASSERT_TRUE(view->GetItem(1)->hasKeyboardFocus(false));
    // Entry 0 is the header of song A and entry 1 is P0, so one step down lands on entry 2, P1.
    Key(juce::KeyPress::downKey);
    EXPECT_EQ(controller->currentIndex, 2);
    EXPECT_EQ(Loads(), (std::vector<std::string>{"P0", "P1"}));

    view->Select({4}, 4);
    view->GetItem(4)->grabKeyboardFocus();
    // Entry 4 is P2, the last one. The paste puts its copy behind it, and the entries are compared
    // after the posted calls have run.
    Key('C', juce::ModifierKeys::ctrlModifier);
    Key('V', juce::ModifierKeys::ctrlModifier);
    RunPosted();
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"[A]", "P0", "P1", "[B]", "P2", "P2"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
