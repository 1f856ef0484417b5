#pragma once

#include "jucecorvanelib/src/Tutorials/Editor/TELookAndFeel.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoCompObserver.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorToolbar.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoStepEditor.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoStepItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::TutoEditor
{
class TutoEditorController;

/** The tutorial editor window's content: the toolbar and the step list
    on the left with the step buttons under it, the step editor on the
    right. It mirrors the controller: every change rebuilds the list.
    Message thread. */
class ContentWindow : public juce::Component, public juce::Button::Listener, public TutoCompObserver
{
public:
    explicit ContentWindow(TutoEditorController* controller);
    ~ContentWindow() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void OnTutoChanged() override;

    TutoEditorToolbar& GetToolbar() { return *mToolbar; }
    TutoStepEditor& GetStepEditor() { return *mStepEditor; }
    juce::Viewport& GetStepViewport() { return mViewport; }
    juce::Component& GetStepList() { return mList; }
    const std::vector<std::unique_ptr<TutoStepItem>>& GetItems() const { return mItems; }
    juce::TextButton& GetNewStepButton() { return mNewStep; }
    juce::TextButton& GetMoveUpButton() { return mMoveUp; }
    juce::TextButton& GetMoveDownButton() { return mMoveDown; }

private:
    void Move(int direction);

    TELookAndFeel mLook;
    TutoEditorController* mController;
    juce::Colour mBackground = juce::Colour::fromString("FF1b1b20");
    std::unique_ptr<TutoEditorToolbar> mToolbar;
    std::unique_ptr<TutoStepEditor> mStepEditor;
    juce::Component mList;
    std::vector<std::unique_ptr<TutoStepItem>> mItems;
    juce::Viewport mViewport;
    juce::TextButton mNewStep{"New Step"};
    juce::TextButton mMoveUp{"Move Up"};
    juce::TextButton mMoveDown{"Move Down"};
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
