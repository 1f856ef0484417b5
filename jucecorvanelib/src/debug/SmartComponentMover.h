#pragma once

#include "jucecorvanelib/src/debug/DebugComponentEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Debug
{

/** Developer panel that shows the picked component's name and bounds and
    moves or resizes it: Shift+drag, the arrow keys, or bounds typed as
    expressions. The running GUI changes; no file is written. */
class SmartComponentMover : public DebugComponentEditor, public juce::TextEditor::Listener
{
public:
    explicit SmartComponentMover(const std::string& name);
    ~SmartComponentMover() override;

    void OnComponentChanged() override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateChildrenBounds() override;
    /** Applies the typed bounds; an expression that does not evaluate is
        logged and leaves the bounds alone. */
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;

    DeclarativeUI::SmartComponent& GetTitle() { return *mTitle; }

private:
    void Place(int x, int y, bool storeRelative);

    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    juce::Point<int> mDragOrigin;
};

} // namespace Corvane::JuceCorvaneLib::Debug
