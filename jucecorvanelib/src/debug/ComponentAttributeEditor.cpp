#include "jucecorvanelib/src/debug/ComponentAttributeEditor.h"

#include "jucecorvanelib/src/graphics/ZColour.h"

namespace Corvane::JuceCorvaneLib::Debug
{

ComponentAttributeEditor::ComponentAttributeEditor(const std::string& name)
    : SmartComponent(name),
      mLabel(std::make_unique<DeclarativeUI::SmartComponent>(name + "_label")),
      mEditor(std::make_unique<juce::TextEditor>(juce::String()))
{
    mLabel->ZDrawable::SetText(name);
    mLabel->SetTextColour(ZColour::GetInstance().GetColour("popupmenu-text"));
    mLabel->GetTextDrawable().SetJustification(juce::Justification::centredLeft);
    mLabel->setBounds(0, 0, 100, 40);
    mEditor->setPasswordCharacter(0);
    mEditor->setBounds(100, 10, 250, 20);
    addAndMakeVisible(*mLabel);
    addAndMakeVisible(*mEditor);
}

ComponentAttributeEditor::~ComponentAttributeEditor()
{
    removeAllChildren();
}

} // namespace Corvane::JuceCorvaneLib::Debug
