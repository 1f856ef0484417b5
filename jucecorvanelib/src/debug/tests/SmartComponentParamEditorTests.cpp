// The parameter editor on a knob bound to a recording controller: the rows
// it shows and the display names it keeps.

#include "jucecorvanelib/src/debug/SmartComponentParamEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Debug::Test
{
namespace
{

// The editor fills its rows for a component that is also an IViewControlled. SmartComponent is the
// first base, so it is already constructed when IViewControlled receives this.
class Knob : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    Knob(DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
        : SmartComponent("knob"), IViewControlled(generator, paramId, this)
    {
    }
    void UpdateViewFromModel(int) override {}
};

class SmartComponentParamEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        generator.params[7].name = "7";
        generator.params[7].title = "Cutoff";
        generator.params[7].value = 0.25f;
    }
    std::string Row(const std::string& name) { return editor.FindRow(name)->GetValueText(); }
    // Passing false to setText sends no change message, so the text counts as typed only through
    // the handler called next. The flag picks which of the two ways of committing it is used.
    void TypeDisplayName(const std::string& text, bool byReturn)
    {
        juce::TextEditor& box = editor.FindRow("display_name")->GetTextEditor();
        box.setText(text, false);
        if (byReturn)
            editor.textEditorReturnKeyPressed(box);
        else
            editor.textEditorFocusLost(box);
    }

    DeclarativeUI::Test::RecordingGenerator generator;
    SmartComponentParamEditor editor{"Component Param Editor"};
};

TEST_F(SmartComponentParamEditorTest, ShowsTheBoundParameterAndEmptiesForOtherComponents)
{
    Knob knob(&generator, 7);
    editor.SetComponent(&knob);
    // The param row shows the parameter's name, the value is printed with four decimals, and the
    // display name starts as the title while no name has been typed.
    EXPECT_EQ(Row("param") + "|" + Row("val") + "|" + Row("display_name"), "7|0.2500|Cutoff");

    DeclarativeUI::SmartComponent plain("plain");
    editor.SetComponent(&plain);
    EXPECT_EQ(Row("param") + Row("val") + Row("display_name"), "");
    // The editor is a fixture member and outlives the local components, so it is detached before
    // they are destroyed. The next test does the same for its knob.
    editor.SetComponent(nullptr);
}

TEST_F(SmartComponentParamEditorTest, KeepsTheFirstTypedDisplayNameAcrossReselection)
{
    Knob knob(&generator, 7);
    editor.SetComponent(&knob);
    TypeDisplayName("Cut", true);
    // The second name arrives by focus loss, after Return has already stored "Cut", and must not
    // replace it. Names are kept under the parameter's name, here "7".
    TypeDisplayName("Freq", false);
    EXPECT_EQ(editor.GetStoredDisplayName("7"), "Cut");
    editor.SetComponent(nullptr);
    // Selecting the knob again must bring back the stored "Cut" and not the parameter's title
    // "Cutoff".
    editor.SetComponent(&knob);
    EXPECT_EQ(Row("display_name"), "Cut");
    editor.SetComponent(nullptr);
}

TEST_F(SmartComponentParamEditorTest, LaysOutItsRowsAsChildren)
{
    editor.setSize(500, 180);
    editor.UpdateChildrenBounds();
    EXPECT_EQ(editor.GetTitle().GetText(), "Param Editor");
    // The display name is the third row: 50 for the title plus two rows of 40 put it at 130.
    EXPECT_EQ(editor.FindRow("display_name")->getBounds(), juce::Rectangle<int>(50, 130, 350, 40));
    EXPECT_EQ(editor.FindRow("param")->getParentComponent(), &editor);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Debug::Test
