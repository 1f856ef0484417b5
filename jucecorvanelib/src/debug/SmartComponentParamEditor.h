#pragma once

#include "jucecorvanelib/src/debug/DebugComponentEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Debug
{

/** Developer panel that shows the picked widget's parameter: its id, its
    value and its display name, and keeps the first display name typed for
    each parameter while the panel lives. */
class SmartComponentParamEditor : public DebugComponentEditor, public juce::TextEditor::Listener
{
public:
    explicit SmartComponentParamEditor(const std::string& name);
    ~SmartComponentParamEditor() override;

    void OnComponentChanged() override;
    void UpdateChildrenBounds() override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    DeclarativeUI::SmartComponent& GetTitle() { return *mTitle; }
    /** The display name typed for the parameter id; empty when none. */
    std::string GetStoredDisplayName(const std::string& paramId) const;

private:
    void StoreDisplayName();

    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::string mCurrentParamId;
    std::map<std::string, std::string> mDisplayNames;
};

} // namespace Corvane::JuceCorvaneLib::Debug
