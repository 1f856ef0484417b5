#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IDebugController.h"
#include "jucecorvanelib/src/DeclarativeUI/IEditorToolListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace Corvane::JuceCorvaneLib
{
class Button;
class IPresetManager;

namespace Debug
{
class LogLevelEditor;
class SmartComponentMover;
class SmartComponentParamEditor;

/** The content of the debug tool window. Registered on every built
    component, it picks a widget on Alt+click for the mover and the
    parameter editor, and runs the rebuild and repaint-zone buttons. */
class DebugController : public DeclarativeUI::IEditorToolListener,
                        public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::IDebugController,
                        private juce::Timer
{
public:
    static constexpr int kDeselectDelayMs = 20;
    static constexpr int kRebuildDelayMs = 200;

    DebugController(IPresetManager* presetManager, bool openWidgetEditor);
    ~DebugController() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void UpdateChildrenBounds() override;
    void SetBaseView(DeclarativeUI::BaseView* baseView) override { mBaseView = baseView; }
    DeclarativeUI::ISmartComponentListener* GetComponentListener() override { return this; }

    void ClearSelection();
    /** The widget editor is not part of this library yet: nothing opens. */
    void OpenWidgetEditor() {}

    DeclarativeUI::SmartComponent* GetSelected() const { return mSelected; }
    bool IsDeselectPending() const { return isTimerRunning(); }
    /** What the deselect timer does when it fires. */
    void timerCallback() override;

    SmartComponentMover& GetMover() { return *mMover; }
    SmartComponentParamEditor& GetParamEditor() { return *mParamEditor; }
    LogLevelEditor& GetLogLevelEditor() { return *mLogLevelEditor; }
    Button& GetRebuildButton() { return *mRebuildButton; }
    Button& GetRepaintButton() { return *mRepaintButton; }
    Button& GetWidgetEditorButton() { return *mWidgetEditorButton; }

private:
    void DetachEditors();
    void Rebuild();
    void ToggleRepaintZones();

    DeclarativeUI::SmartComponent* mSelected = nullptr;
    DeclarativeUI::BaseView* mBaseView = nullptr;
    std::unique_ptr<SmartComponentMover> mMover;
    std::unique_ptr<SmartComponentParamEditor> mParamEditor;
    std::unique_ptr<LogLevelEditor> mLogLevelEditor;
    std::unique_ptr<Button> mRebuildButton;
    std::unique_ptr<Button> mRepaintButton;
    std::unique_ptr<Button> mWidgetEditorButton;
    IPresetManager* mPresetManager;
};

} // namespace Debug
} // namespace Corvane::JuceCorvaneLib
