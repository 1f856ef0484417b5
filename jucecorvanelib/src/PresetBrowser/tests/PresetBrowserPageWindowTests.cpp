// The browser page on a desktop window (the toolkit gives the keyboard
// focus only to showing components): the filter panels' focus returns,
// a refresh that leaves a typing user's keys alone, and the search bar's
// keys while its editor has the focus.

#include "PresetBrowserPageSupport.h"

#include "jucecorvanelib/src/PresetBrowser/SmartSearchBarPresetBrowser.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Each of the seven names yields a zone that wraps its result component: "Type" becomes "Type
// Filter Zone" around "Type Filter Result". The string is built once, during static
// initialisation.
const std::string kDialog = [] {
    std::string zones;
    for (const char* zone : {"Instrument", "Type", "Subtype", "Style", "Banks", "Designer", "Artist"})
        zones += "<smartcomponent title=\"" + std::string(zone) + " Filter Zone\" x=\"0\" y=\"0\" w=\"400\" h=\"50\">"
                 "<smartcomponent title=\"" + std::string(zone) + " Filter Result\" x=\"0\" y=\"0\" w=\"400\" h=\"50\"/>"
                 "</smartcomponent>";
    return "<search-result-dialog title=\"SearchResultDialog\" x=\"0\" y=\"0\" w=\"400\" h=\"350\">" + zones +
           "</search-result-dialog>";
}();

class PresetPageWindowTest : public PresetPageTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before the toolkit starts, since the initialiser below
        // brings up the GUI that connects to it. One initialiser serves the whole suite and goes
        // after the last test.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        // The base builds its state first. The host then needs both a desktop window and
        // visibility, because JUCE treats a component as showing only when it and its parents are
        // visible on a window.
        PresetPageTest::SetUp();
        host.setTopLeftPosition(100, 100);
        host.addToDesktop(0);
        host.setVisible(true);
    }
    void TearDown() override
    {
        // The base takes its part down while the window still exists; the host leaves the desktop
        // last.
        PresetPageTest::TearDown();
        host.removeFromDesktop();
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> PresetPageWindowTest::sInitialiser;

TEST_F(PresetPageWindowTest, ClosingAFilterPanelReturnsTheFocusToItsButton)
{
    ASSERT_NE(BuildPage(), nullptr) << Error();
    Button* types = ButtonNamed("Types Filter Button");
    // JUCE hands the focus only to a component that wants it, so the button is made eligible
    // before its panel closes.
    types->setWantsKeyboardFocus(true);
    Slot<void(int)>("SetTypesFilterVisible", 0);
    EXPECT_TRUE(types->hasKeyboardFocus(false));

    // The focus is put on the list first, so that a close which moves it anywhere would show.
    list->grabKeyboardFocus();
    ASSERT_TRUE(list->hasKeyboardFocus(false));
    Slot<void(int)>("SetDesignersFilterVisible", 0);
    EXPECT_TRUE(list->hasKeyboardFocus(false)) << "the designers panel has no button";
}

TEST_F(PresetPageWindowTest, ARefreshFocusesTheListUnlessTheUserIsTyping)
{
    ASSERT_NE(BuildPage({}, "<smartsearchbarpresetbrowser title=\"searchbar\" x=\"0\" y=\"350\" w=\"400\" h=\"40\"/>" +
                                kDialog),
              nullptr)
        << Error();
    auto* bar = dynamic_cast<SmartSearchBarPresetBrowser*>(Find("searchbar"));
    ASSERT_NE(bar, nullptr);
    bar->StartEditing();
    ASSERT_TRUE(bar->GetEditor().hasKeyboardFocus(false));
    browser->RefreshPresetList(true, true);
    EXPECT_TRUE(bar->GetEditor().hasKeyboardFocus(false)) << "keystrokes stay in the search field";

    // From here on the page speaks its messages, which mSpoken collects. The Down key must add
    // exactly one.
    mAccessibility = true;
    EXPECT_TRUE(bar->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mSpoken, (std::vector<std::string>{"No filter found"}));
    bar->keyPressed(juce::KeyPress(juce::KeyPress::leftKey));
    EXPECT_EQ(mSpoken.back(), "No active filter") << "the caret stands at the start";
    EXPECT_TRUE(bar->keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    EXPECT_TRUE(bar->hasKeyboardFocus(false)) << "Tab leaves the editor for the bar";
    // The counter is attached after Tab, when the bar itself and not its editor has the focus, so
    // it sees the Delete key of that state alone.
    Emissions deleted(*bar, "DeleteKeyPressed");
    EXPECT_TRUE(bar->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(deleted.Values().size(), 1u);

    // This is the same call as the first refresh. Only the focus differs: it is on the bar, not in
    // the editor, so the list may take it.
    browser->RefreshPresetList(true, true);
    EXPECT_TRUE(list->hasKeyboardFocus(false));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
