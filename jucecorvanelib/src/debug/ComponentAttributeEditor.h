#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Debug
{

/** One labelled text row of the developer panels: a label showing the row's
    name and a text box beside it. The owner sets the row's own size. */
class ComponentAttributeEditor : public DeclarativeUI::SmartComponent
{
public:
    explicit ComponentAttributeEditor(const std::string& name);
    ~ComponentAttributeEditor() override;

    DeclarativeUI::SmartComponent& GetLabel() { return *mLabel; }
    juce::TextEditor& GetTextEditor() { return *mEditor; }
    std::string GetValueText() const { return mEditor->getText().toStdString(); }
    void SetValueText(const std::string& text) { mEditor->setText(juce::String::fromUTF8(text.c_str()), false); }

private:
    std::unique_ptr<DeclarativeUI::SmartComponent> mLabel;
    std::unique_ptr<juce::TextEditor> mEditor;
};

} // namespace Corvane::JuceCorvaneLib::Debug
