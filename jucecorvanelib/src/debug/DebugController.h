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
class WidgetEditorWindow;

/** The content of the debug tool window. Registered on every built
    component, it picks a widget on Alt+click for the mover, the parameter
    editor and, while it is open, the widget editor; it runs the rebuild,
    repaint-zone and widget editor buttons. The widget editor's previews are
    built by the preset manager when it is also an IWidgetPreviewSource. */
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
    /** Opens the widget editor window, or brings the open one to the front.
        A window whose GUI did not build is dropped at once, so a later call
        tries again. */
    void OpenWidgetEditor();
    /** The open widget editor; null when none is open. */
    WidgetEditorWindow* GetWidgetEditor() const { return mWidgetEditor.get(); }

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
    /** Shows the selected widget's definition in the open widget editor. */
    void HandOverToWidgetEditor(DeclarativeUI::SmartComponent& component);

    DeclarativeUI::SmartComponent* mSelected = nullptr;
    DeclarativeUI::BaseView* mBaseView = nullptr;
    std::unique_ptr<SmartComponentMover> mMover;
    std::unique_ptr<SmartComponentParamEditor> mParamEditor;
    std::unique_ptr<LogLevelEditor> mLogLevelEditor;
    std::unique_ptr<Button> mRebuildButton;
    std::unique_ptr<Button> mRepaintButton;
    std::unique_ptr<Button> mWidgetEditorButton;
    IPresetManager* mPresetManager;
    std::unique_ptr<WidgetEditorWindow> mWidgetEditor;
};

} // namespace Debug
} // namespace Corvane::JuceCorvaneLib
