// The tutorial step editor over a real controller: its layout, the title
// rule, the component slots and modes, the zones, the texts and the spell
// check.

#include "jucecorvanelib/src/Tutorials/Editor/TutoStepEditor.h"
#include "jucecorvanelib/src/Tutorials/tests/TutoEditorPanelSupport.h"

#include <clocale>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using TutoEditor::SelectionMode;
using TutoEditor::TutoStepEditor;

class TutoStepEditorTest : public TutoEditorPanelTest
{
protected:
    TutoStepEditor& Build(const std::string& screens = Screen("title=\"one\"", "<body text=\"Hello\" style=\"body\"/>") +
                                                       Screen("title=\"two\""))
    {
        WriteTutorial("Intro.xml", screens);
        Open().LoadTutoFromName("Intro");
        editor = std::make_unique<TutoStepEditor>(controller.get());
        editor->setSize(1200, 720);
        editor->OnTutoChanged();
        return *editor;
    }
    void TypeTitle(const std::string& text)
    {
        editor->GetTitleField().setText(juce::String::fromUTF8(text.c_str()), false);
        editor->textEditorTextChanged(editor->GetTitleField());
    }
    void TearDown() override
    {
        editor.reset();
        TutoEditorPanelTest::TearDown();
    }
    std::unique_ptr<TutoStepEditor> editor;
};

TEST_F(TutoStepEditorTest, TheControlsTakeTheirPlaces)
{
    TutoStepEditor& e = Build();
    for (int i = 0; i < TutoStepEditor::kSlotCount; ++i)
    {
        EXPECT_EQ(e.GetSlotButton(i).getBounds(), juce::Rectangle<int>(20 + 160 * i, 50, 150, 30)) << i;
        EXPECT_EQ(e.GetSlotBox(i).getBounds(), juce::Rectangle<int>(20 + 160 * i, 80, 150, 30)) << i;
        EXPECT_EQ(e.GetSlotButton(i).getButtonText(), "Select Component");
        EXPECT_FALSE(e.GetSlotBox(i).isVisible());
    }
    EXPECT_EQ(e.GetSubstepViewport().getBounds(), juce::Rectangle<int>(20, 115, 1170, 434));
    EXPECT_EQ(e.GetSpellLabel().getY(), 559);
    EXPECT_EQ(e.GetWarningViewport().getBounds(), juce::Rectangle<int>(0, 579, 1180, 101));
    EXPECT_EQ(e.GetAddButton().getBounds(), juce::Rectangle<int>(0, 690, 200, 30));
    EXPECT_EQ(e.GetSelectionButton().getBounds(), juce::Rectangle<int>(800, 690, 200, 30));
    EXPECT_EQ(e.GetZonesButton().getBounds(), juce::Rectangle<int>(1000, 690, 200, 30));
    EXPECT_EQ(e.GetPreloadButton().getBounds(), juce::Rectangle<int>(950, 0, 250, 30));
    EXPECT_EQ(e.GetTitleField().getX(), e.GetTitleLabel().getWidth() + 20);

    ASSERT_EQ(e.GetSubsteps().size(), 1u);
    EXPECT_EQ(e.GetSubsteps()[0]->getBounds(), juce::Rectangle<int>(0, 0, 1160, 60));
    EXPECT_EQ(e.GetSubsteps()[0]->getName(), "Substep 0");
    EXPECT_EQ(e.GetSubsteps()[0]->GetTextField().getText(), "Hello");
    EXPECT_EQ(e.GetSubsteps()[0]->GetKindBox().getSelectedId(), 2);
    EXPECT_EQ(e.GetSubstepList().getHeight(), 65);
    EXPECT_EQ(e.GetTitleField().getText(), "one");
    EXPECT_EQ(e.GetTitleLabel().getText(), "Step 1 title ");
}

TEST_F(TutoStepEditorTest, TitlesOutsideTheNameCharactersAreRefused)
{
    TutoStepEditor& e = Build();
    TypeTitle("Intro/2");
    EXPECT_EQ(e.GetTitleField().getText(), "Wrong character in step name !");
    EXPECT_EQ(controller->GetCurrentStep()->title, "one");
    TypeTitle("Intro 2");
    EXPECT_EQ(controller->GetCurrentStep()->title, "Intro 2");
    EXPECT_EQ(ScreenTitles().front(), "Intro 2");
    TypeTitle("caf\xc3\xa9");
    EXPECT_EQ(controller->GetCurrentStep()->title, "Intro 2") << "a non-ASCII letter is refused";
}

TEST_F(TutoStepEditorTest, TitlesReadWithLineBreaksShowAndStoreWithoutThem)
{
    Build(Screen("title=\"a&#10;b\""));
    EXPECT_EQ(editor->GetTitleField().getText(), "ab");
    EXPECT_EQ(controller->GetCurrentStep()->title, "ab");
}

TEST_F(TutoStepEditorTest, SlotButtonsSelectAndReleaseTheirSlot)
{
    TutoStepEditor& e = Build();
    ClickButton(e.GetSlotButton(2));
    EXPECT_EQ(controller->GetSelectionMode(), SelectionMode::SlotSelection);
    EXPECT_EQ(controller->GetSelectedSlot(), 2);
    ClickButton(e.GetSlotButton(2));
    EXPECT_EQ(controller->GetSelectionMode(), SelectionMode::None);
    ClickButton(e.GetSlotButton(2));
    ClickButton(e.GetSlotButton(4));
    EXPECT_EQ(controller->GetSelectionMode(), SelectionMode::SlotSelection);
    EXPECT_EQ(controller->GetSelectedSlot(), 4);
    EXPECT_FALSE(e.GetSlotButton(2).getToggleState()) << "the other slot buttons are released";
    EXPECT_TRUE(e.GetSlotButton(4).getToggleState());

    // A button picked in the GUI fills the slot; its state box reads back by text.
    ClickComponent("B1");
    e.OnTutoChanged();
    EXPECT_EQ(e.GetSlotButton(4).getButtonText(), "B1");
    ASSERT_TRUE(e.GetSlotBox(4).isVisible());
    e.GetSlotBox(4).setSelectedId(2, juce::dontSendNotification);
    e.comboBoxChanged(&e.GetSlotBox(4));
    EXPECT_EQ(controller->GetCurrentStep()->componentStates.at("B1"), 2);
    EXPECT_EQ(controller->GetComponentSlots().at(4).componentState, 2);

    ClickButton(e.GetSelectionButton());
    EXPECT_EQ(controller->GetSelectionMode(), SelectionMode::ComponentSelection);
    EXPECT_FALSE(e.GetSlotButton(4).getToggleState());
    ClickButton(e.GetSelectionButton());
    EXPECT_EQ(controller->GetSelectionMode(), SelectionMode::None);
}

TEST_F(TutoStepEditorTest, ZoneEditingSavesTheDrawnZonesIntoTheStep)
{
    TutoStepEditor& e = Build();
    ClickButton(e.GetZonesButton());
    EXPECT_EQ(controller->GetSelectionMode(), SelectionMode::ZoneEditing);
    EXPECT_EQ(e.GetZonesButton().getButtonText(), "Save Zones");
    EXPECT_TRUE(overlay->isVisible());
    Drag(*overlay, {10, 10}, {{40, 30}, {60, 50}});
    ASSERT_EQ(overlay->zones.size(), 1u) << "the drag draws a zone";
    ClickButton(e.GetZonesButton());
    EXPECT_EQ(controller->GetSelectionMode(), SelectionMode::None);
    EXPECT_EQ(e.GetZonesButton().getButtonText(), "Zones Selection");
    ASSERT_EQ(controller->GetCurrentStep()->zones.size(), 1u);
    EXPECT_EQ(controller->GetCurrentStep()->zones[0].rect, overlay->zones[0].rect);

    // A slot click while editing zones also closes the editing.
    ClickButton(e.GetZonesButton());
    ClickButton(e.GetSlotButton(0));
    EXPECT_FALSE(e.GetZonesButton().getToggleState());
    EXPECT_EQ(e.GetZonesButton().getButtonText(), "Zones Selection");
}

TEST_F(TutoStepEditorTest, TextsAreAddedRemovedAndKeepTheirKinds)
{
    TutoStepEditor& e = Build();
    ClickButton(e.GetAddButton());
    ASSERT_EQ(controller->GetCurrentStep()->substeps.size(), 2u);
    EXPECT_EQ(controller->GetCurrentStep()->substeps[1].text, "");
    EXPECT_EQ(controller->GetCurrentStep()->substeps[1].kind, 1);
    ASSERT_EQ(e.GetSubsteps().size(), 2u);
    EXPECT_EQ(e.GetSubsteps()[1]->getY(), 65);

    TutoEditor::SubstepComponent& row = *e.GetSubsteps()[1];
    row.GetTextField().setText("Tip", false);
    row.textEditorTextChanged(row.GetTextField());
    row.GetKindBox().setSelectedId(7, juce::dontSendNotification);
    row.comboBoxChanged(&row.GetKindBox());
    EXPECT_EQ(controller->GetCurrentStep()->substeps[1].text, "Tip");
    EXPECT_EQ(controller->GetCurrentStep()->substeps[1].kind, 7);

    ClickButton(e.GetSubsteps()[0]->GetRemoveButton());
    ASSERT_EQ(controller->GetCurrentStep()->substeps.size(), 1u);
    EXPECT_EQ(controller->GetCurrentStep()->substeps[0].text, "Tip");
    ASSERT_EQ(e.GetSubsteps().size(), 1u) << "the rows are rebuilt";
    EXPECT_EQ(e.GetSubsteps()[0]->GetTextField().getText(), "Tip");
    ClickButton(e.GetSubsteps()[0]->GetRemoveButton());
    EXPECT_TRUE(controller->GetCurrentStep()->substeps.empty());
    EXPECT_EQ(e.GetSubstepList().getHeight(), 0);
}

TEST_F(TutoStepEditorTest, AKindZeroTextShowsNoKindAndKeepsIt)
{
    TutoStepEditor& e = Build(Screen("title=\"one\"", "<body text=\"T\" style=\"title\"/>"));
    ASSERT_EQ(e.GetSubsteps().size(), 1u);
    EXPECT_EQ(e.GetSubsteps()[0]->GetKindBox().getSelectedId(), 0);
    e.GetSubsteps()[0]->comboBoxChanged(&e.GetSubsteps()[0]->GetKindBox());
    EXPECT_EQ(controller->GetCurrentStep()->substeps[0].kind, 0);
}

TEST_F(TutoStepEditorTest, TheSpellCheckListsOneLabelPerWarning)
{
    // A dictionary of the resources, so that the check runs here.
    Write("dictionary/en_US.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
    Write("dictionary/en_US.dic", "2\nhello\nworld\n");
    TutoStepEditor& e = Build(Screen("title=\"one\"", "<body text=\"hello wrold\" style=\"body\"/>"));
    ASSERT_TRUE(controller->HasSpellChecker());
    ClickButton(e.GetSpellButton());
    ASSERT_EQ(e.GetWarningLabels().size(), 1u);
    EXPECT_TRUE(e.GetWarningLabels()[0]->getText().startsWith("wrold"));
    EXPECT_EQ(e.GetWarningLabels()[0]->getFont().getHeight(), 16.0f);
    EXPECT_EQ(e.GetWarningLabels()[0]->getHeight(), 16);

    ClickButton(e.GetSubsteps()[0]->GetRemoveButton());
    ClickButton(e.GetSpellButton());
    EXPECT_TRUE(e.GetWarningLabels().empty()) << "no texts, no warnings";
}

TEST_F(TutoStepEditorTest, AnEmptyStepListShowsNothing)
{
    TutoStepEditor& e = Build(Screen("title=\"one\"", "<body text=\"x\" style=\"body\"/>"));
    controller->RemoveStep(0);
    EXPECT_TRUE(e.GetSubsteps().empty());
    EXPECT_EQ(e.GetTitleField().getText(), "");
    EXPECT_EQ(e.GetTitleLabel().getText(), "Step 1 title ");
    EXPECT_EQ(e.GetPreloadLabel().getText(), "");
    ClickButton(e.GetAddButton());
    EXPECT_TRUE(e.GetSubsteps().empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
