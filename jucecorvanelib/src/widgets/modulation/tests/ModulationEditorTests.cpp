// The open and close handshake between a pop-up modulation editor and its
// owners (timers fired by hand), and the errors of the editors' GUI XML.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithSlots.h"
#include "jucecorvanelib/src/widgets/modulation/tests/ModulationTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using DeclarativeUI::Test::EventOn;

// As many colours as nb-src="4" asks for; the first case of the bad declarations shows what
// happens with three.
constexpr const char* kEditorColours4 = R"(src-colors="FFFF0000,FF00FF00,FF0000FF,FFFFFF00")";

/** Slots of three destinations: amounts 100, 110, 120; selectors 200, 210, 220. */
std::string SlotParams(int destinations = 3)
{
    // Gives the first id of each run only. Slot k of destination d is at that id + k, so the third
    // slot of destination 2 has amount 122 and selector 222.
    std::string params;
    for (int d = 0; d < destinations; ++d)
        params += Param("dest" + std::to_string(d) + "-amount-first", 100 + 10 * d) +
                  Param("dest" + std::to_string(d) + "-src-first", 200 + 10 * d);
    return params;
}

// The three amount knobs are always included. The attributes and parameters can be replaced, which
// is how the rejected declarations are made.
std::string SlotsEditor(const std::string& attributes, const std::string& params = SlotParams())
{
    return R"(<source-editor-with-slots title="SE" x="0" y="0" w="400" h="300" )" + attributes + ">" + params +
           Knob("SE Amount 1") + Knob("SE Amount 2") + Knob("SE Amount 3") + "</source-editor-with-slots>";
}

// Supplies a hidden editor and two owners with separate bounds, one for each destination that has
// a routing.
class HandshakeTest : public ModulationBuildTest
{
protected:
    void SetUp() override
    {
        ModulationBuildTest::SetUp();
        for (int d = 0; d < 3; ++d)
            for (int k = 0; k < 3; ++k)
            {
                // Item 0, the default value, means no source; items 1 to 4 are the sources. All
                // nine slots start empty with the neutral amount 0.5.
                Discrete(200 + 10 * d + k, 5);
                generator.params[100 + 10 * d + k].value = 0.5f;
            }
        // Destinations 0 and 1 each have source 0 in their first slot.
        for (int d = 0; d < 2; ++d)
        {
            // 0.25 selects item 1 of the five, which is source 0. The amount of 0.7 makes it a
            // routing that differs from neutral.
            generator.params[200 + 10 * d].value = 0.25f;
            generator.params[100 + 10 * d].value = 0.7f;
        }
        editor = BuildOne<SourceEditorWithSlots>(
            SlotsEditor(std::string(R"(nb-src="4" nb-dest="3" src-limit="3" )") + kEditorColours4), "SE");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the editor
        // without a null check.
        ASSERT_NE(editor, nullptr);
        editor->setVisible(false);
    }
    SourceEditorWithSlots* editor = nullptr;
    FakeOwner a{0, {100, 100, 60, 40}};
    FakeOwner b{1, {300, 100, 60, 40}};
};

TEST_F(HandshakeTest, TheOpenTimerShowsTheEditorOnlyWhileTheOwnerOrTheEditorIsHovered)
{
    editor->OpenForOwner(&a);
    EXPECT_TRUE(editor->isTimerRunning(IModulationEditor::kOpenTimer));
    // Set after OpenForOwner on purpose: the hover state is read at the tick, not when the opening
    // is requested.
    a.hovered = true;
    editor->timerCallback(IModulationEditor::kOpenTimer);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isTimerRunning(IModulationEditor::kOpenTimer)) << "fires once";
    // The one entry is source 0 in the first slot of destination 0, the owner's index.
    ASSERT_EQ(editor->GetEntries().size(), 1u);

    editor->Hide();
    a.hovered = false;
    editor->OpenForOwner(&a);
    editor->timerCallback(IModulationEditor::kOpenTimer);
    EXPECT_FALSE(editor->isVisible()) << "neither the owner nor the editor hovered";

    editor->SetOwner(nullptr);
    // Started directly, since no owner is left to open for. The tick must cope with a null owner
    // and stop the timer.
    editor->startTimer(IModulationEditor::kOpenTimer, 50);
    editor->timerCallback(IModulationEditor::kOpenTimer);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->isTimerRunning(IModulationEditor::kOpenTimer)) << "no owner: stopped";
}

TEST_F(HandshakeTest, AnotherOwnerHidesTheEditorAtOnceAndFiresOwnerChanged)
{
    Recorder<> changed(*editor, "OwnerChanged");
    a.hovered = true;
    editor->OpenForOwner(&a);
    editor->timerCallback(IModulationEditor::kOpenTimer);
    ASSERT_TRUE(editor->isVisible());
    // Drops the signal sent for the first owner, so that the count below belongs to the change to
    // the second.
    changed.Take();

    // The editor closes without waiting for a close timer, takes the new owner's index and bounds,
    // and then waits for a fresh open tick.
    editor->OpenForOwner(&b);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(changed.Take().size(), 1u);
    EXPECT_TRUE(editor->isTimerRunning(IModulationEditor::kOpenTimer));
    EXPECT_EQ(editor->GetOwnerIndex(), 1u);
    EXPECT_EQ(editor->GetOwnerBounds(), juce::Rectangle<int>(300, 100, 60, 40));

    editor->OpenForOwner(&b);
    EXPECT_TRUE(changed.Take().empty()) << "the same owner again";
}

TEST_F(HandshakeTest, LeavingTheEditorStartsTheCloseTimerUnlessThePointerIsBackOnTheOwner)
{
    a.hovered = true;
    editor->OpenForOwner(&a);
    editor->timerCallback(IModulationEditor::kOpenTimer);
    editor->OnMouseEnterGroup(EventOn(root, 500, 300));
    EXPECT_TRUE(editor->IsMouseOver());

    // (110, 110) is inside the first owner's bounds, which run from 100 to 160 across and from 100
    // to 140 down. The pointer went back to the owner, so closing would be wrong.
    editor->OnMouseExitGroup(EventOn(root, 110, 110));
    EXPECT_FALSE(editor->IsMouseOver());
    EXPECT_FALSE(editor->isTimerRunning(IModulationEditor::kCloseTimer)) << "back inside the owner's bounds";

    // (900, 390) is outside those bounds, so this exit does start the timer.
    editor->OnMouseExitGroup(EventOn(root, 900, 390));
    EXPECT_TRUE(editor->isTimerRunning(IModulationEditor::kCloseTimer));
    // With neither the owner nor the editor hovered, the tick may hide the editor.
    a.hovered = false;
    editor->timerCallback(IModulationEditor::kCloseTimer);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(HandshakeTest, TheCloseTimerNeverHidesAnInvisibleOrAHoveredEditor)
{
    // SrcIsEdited stands in as the trace of a Hide call: silence means that the tick did not hide
    // anything.
    Recorder<int, int> edited(*editor, "SrcIsEdited");
    editor->startTimer(IModulationEditor::kCloseTimer, 50);
    editor->timerCallback(IModulationEditor::kCloseTimer);
    EXPECT_TRUE(edited.Take().empty()) << "no Hide on an invisible editor";

    a.hovered = true;
    editor->OpenForOwner(&a);
    editor->timerCallback(IModulationEditor::kOpenTimer);
    editor->OnMouseEnterGroup(EventOn(root, 500, 300));
    // Leaves the editor's own hover as the one thing that keeps it open.
    a.hovered = false;
    // Discards what opening the editor signalled, so the last check covers the close tick alone.
    edited.Take();
    editor->StartClosing();
    editor->timerCallback(IModulationEditor::kCloseTimer);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(edited.Take().empty());
}

TEST_F(ModulationBuildTest, BadEditorDeclarationsAreRejectedWithTheirMessages)
{
    struct Case
    {
        std::string xml;
        std::string message;
    };
    const std::string threeColours = R"(src-colors="FFFF0000,FF00FF00,FF0000FF")";
    // Each case breaks one rule for four sources: three colours, index 7 where 3 is the highest,
    // two tooltips, no nb-dest. The last declares 2 * 2 slot parameters and 3 activation ones, 7
    // in all, where the controller takes 4 or 10.
    const std::vector<Case> cases{
        {SlotsEditor(R"(nb-src="4" nb-dest="3" )" + threeColours),
         "[SourceEditorBase] must define a color for each source through the attribute src-colors"},
        {SlotsEditor(std::string(R"(nb-src="4" nb-dest="3" src-bipolar="1,7" )") + kEditorColours4),
         "[SourceEditorBase] source index 7 out of range"},
        {SlotsEditor(std::string(R"(nb-src="4" nb-dest="3" src-tooltips="a,b" )") + kEditorColours4),
         "[SourceEditorBase] must define a tooltip for each source through the attribute src-tooltips"},
        {SlotsEditor(std::string(R"(nb-src="4" )") + kEditorColours4), "Attribute (nb-dest) required not defined"},
        {SlotsEditor(std::string(R"(nb-src="4" nb-dest="2" )") + kEditorColours4,
                     SlotParams(2) + Param("src0-activated", 1) + Param("src1-activated", 2) +
                         Param("src2-activated", 3)),
         "[ModulationSlotsParamController] Must declare 4 or  10 param ids"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildComponents(c.xml)) << c.message;
        // Searches for the message within the error, so text around it does not matter.
        EXPECT_NE(BuildError().find(c.message), std::string::npos) << BuildError();
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
