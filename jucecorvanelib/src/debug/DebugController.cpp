#include "jucecorvanelib/src/debug/DebugController.h"

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/debug/CreateToolButton.h"
#include "jucecorvanelib/src/debug/IWidgetPreviewSource.h"
#include "jucecorvanelib/src/debug/LogLevelEditor.h"
#include "jucecorvanelib/src/debug/SmartComponentMover.h"
#include "jucecorvanelib/src/debug/SmartComponentParamEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"
#include "jucecorvanelib/src/debug/WidgetEditorWindow.h"
#include "jucecorvanelib/src/debug/WidgetPreviewer.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib::Debug
{

DebugController::DebugController(IPresetManager* presetManager, bool openWidgetEditor)
    : IEditorToolListener("Debug Tool Listener"), SmartComponent("Debug Tool"), mPresetManager(presetManager)
{
    mRebuildButton = CreateToolButton(*this, this, "Rebuild_Button", "Rebuild");
    mRepaintButton = CreateToolButton(*this, this, "Debug Repaint", "Show Repaint Zones");
    mRepaintButton->SetToggleable(true);
    mWidgetEditorButton = CreateToolButton(*this, this, "Widget Editor", "Widget Editor");
    mMover = std::make_unique<SmartComponentMover>("Component Mover");
    mParamEditor = std::make_unique<SmartComponentParamEditor>("Component Param Editor");
    mLogLevelEditor = std::make_unique<LogLevelEditor>("Log Level Editor");
    addAndMakeVisible(*mMover);
    addAndMakeVisible(*mParamEditor);
    addAndMakeVisible(*mLogLevelEditor);
    if (openWidgetEditor)
        OpenWidgetEditor();
}

DebugController::~DebugController()
{
    mWidgetEditor.reset();
    stopTimer();
    ClearSelection();
    mRebuildButton->RemoveListener(this);
    removeAllChildren();
    mWidgetEditorButton.reset();
    mRepaintButton.reset();
    mRebuildButton.reset();
    mLogLevelEditor.reset();
    mParamEditor.reset();
    mMover.reset();
}

void DebugController::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (component == mRebuildButton.get())
        return Rebuild();
    if (component == mRepaintButton.get())
        return ToggleRepaintZones();
    if (component == mWidgetEditorButton.get())
        return OpenWidgetEditor();
    if (component == nullptr || !e.mods.isAltDown())
        return;
    if (mSelected == component)
    {
        startTimer(kDeselectDelayMs);
        return;
    }
    if (mSelected != nullptr)
        ClearSelection();
    mSelected = component;
    mSelected->SetDeveloperSelected(true);
    mSelected->SetHighlighted(true);
    mSelected->repaint();
    setWantsKeyboardFocus(true);
    if (isShowing())
        grabKeyboardFocus();
    mParamEditor->SetComponent(component);
    mMover->SetComponent(component);
    HandOverToWidgetEditor(*component);
}

void DebugController::OpenWidgetEditor()
{
    if (mWidgetEditor != nullptr)
    {
        mWidgetEditor->toFront(true);
        return;
    }
    auto* source = dynamic_cast<IWidgetPreviewSource*>(mPresetManager);
    try
    {
        mWidgetEditor = std::make_unique<WidgetEditorWindow>(true, source);
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "Widget editor failed to open: ", error.what());
        mWidgetEditor.reset();
        return;
    }
    if (!mWidgetEditor->IsBuilt())
    {
        mWidgetEditor.reset();
        return;
    }
    mWidgetEditor->setUsingNativeTitleBar(true);
    // The window asks to close from its own title-bar handler: it goes once that has returned.
    mWidgetEditor->SetCloseCallback([self = juce::Component::SafePointer<DebugController>(this)] {
        juce::MessageManager::callAsync([self] {
            if (self != nullptr)
                self->mWidgetEditor.reset();
        });
    });
}

void DebugController::HandOverToWidgetEditor(DeclarativeUI::SmartComponent& component)
{
    if (mWidgetEditor == nullptr || mWidgetEditor->GetEditor() == nullptr)
        return;
    WidgetEditorAdvancedPanel* panel = mWidgetEditor->GetEditor()->GetAdvancedPanel();
    if (panel == nullptr)
        return;
    panel->EraseAll();
    panel->LoadComponent(component.getName().toStdString());
    panel->RefreshEditors();
    panel->Preview();
    if (panel->GetPanelComponent() != nullptr)
        panel->GetPanelComponent()->repaint();
}

void DebugController::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component != mSelected || component == nullptr)
        return;
    DetachEditors();
    mSelected = nullptr;
}

void DebugController::ClearSelection()
{
    if (mSelected == nullptr)
        return;
    mSelected->SetDeveloperSelected(false);
    mSelected->SetHighlighted(false);
    mSelected->repaint();
    DetachEditors();
    mSelected = nullptr;
}

void DebugController::DetachEditors()
{
    if (mParamEditor->GetEditedComponent() != nullptr)
        mParamEditor->SetComponent(nullptr);
    if (mMover->GetEditedComponent() != nullptr)
        mMover->SetComponent(nullptr);
}

void DebugController::timerCallback()
{
    ClearSelection();
    stopTimer();
}

void DebugController::Rebuild()
{
    if (mBaseView == nullptr)
        return;
    mBaseView->CopyXMLFiles();
    if (DeclarativeUI::ViewComp* root = mBaseView->GetViewComp())
        root->GuiWillRebuild()();
    mBaseView->ScheduleRebuild(kRebuildDelayMs);
}

void DebugController::ToggleRepaintZones()
{
    if (mBaseView == nullptr || mBaseView->GetViewComp() == nullptr)
        return;
    DeclarativeUI::ViewComp& root = *mBaseView->GetViewComp();
    const bool wasOn = root.IsShowingRepaints();
    const bool on = mRepaintButton->GetToggleState();
    root.SetShowRepaints(on);
    if (wasOn && !on)
        root.repaint();
}

void DebugController::UpdateChildrenBounds()
{
    const int width = getWidth();
    mMover->setBounds(0, 0, width, 250);
    mParamEditor->setBounds(0, 250, width, 180);
    mLogLevelEditor->setBounds(0, 430, width, 180);
    mRebuildButton->setBounds(width / 5 - 70, 630, 140, 35);
    mRepaintButton->setBounds(width / 2 - 70, 630, 140, 35);
    mWidgetEditorButton->setBounds(4 * width / 5 - 70, 630, 140, 35);
    for (Button* button : {mRebuildButton.get(), mRepaintButton.get(), mWidgetEditorButton.get()})
        button->GetTextDrawable().SetFontSize(12.0f);
    mParamEditor->UpdateChildrenBounds();
    mMover->UpdateChildrenBounds();
}

} // namespace Corvane::JuceCorvaneLib::Debug
