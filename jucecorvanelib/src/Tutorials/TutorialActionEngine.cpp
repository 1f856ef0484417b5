// Running a tutorial: start and close with their signals, moving through the
// steps, and the slots the product's buttons call.
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Tutorials/Editor/OpenTutorialEditor.h"
#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <set>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kTextViewportName = "Tuto Text Viewport";
constexpr const char* kPopupName = "MessagePopup";

DeclarativeUI::SmartComponent* FindComponent(DeclarativeUI::SShared& context, const std::string& name)
{
    // A lookup with find adds no entry for an unknown name. The null it gives passes through the
    // callers' dynamic_cast as null.
    const auto found = context.components.find(name);
    return found == context.components.end() ? nullptr : found->second;
}
} // namespace

void TutorialAction::RegisterEngineSignalsAndSlots()
{
    // The signals are registered by address and the slots capture this, so the object has to stay
    // where it was built.
    RegisterSignal("TutoLaunched", &mTutoLaunched);
    RegisterSignal("TutoLaunchedVoid", &mTutoLaunchedVoid);
    RegisterSignal("TutoClosedVoid", &mTutoClosedVoid);
    RegisterSignal("TutoHelpLaunched", &mTutoHelpLaunched);

    RegisterSlot<void()>("LoadTutoHelp", [this] {
        // The host tutorial is the one named exactly like the normalised host name. If it is
        // already running nothing happens, so the user keeps the current step.
        const int id = GetTutoIdFromName(mHostName);
        if (id != -1 && id != mCurrentTutoIndex)
        {
            CloseTuto();
            LoadTuto(id);
        }
    });
    RegisterSlot<void()>("CloseTutoHelp", [this] {
        // Another running tutorial is left alone. When idle, mCurrentTutoIndex is −1, and the test
        // for −1 keeps an unknown host from matching it.
        const int id = GetTutoIdFromName(mHostName);
        if (id != -1 && id == mCurrentTutoIndex)
            CloseTuto();
    });
    // After the first tutorial the slot always reports a close, also when idle.
    RegisterSlot<void()>("CloseTuto", [this] {
        if (mEverStarted)
            CloseTuto();
    });
    RegisterSlot<void()>("OpenTutorialEditor", [this] {
        if (mBuilder != nullptr && mPresetManager != nullptr && mPresetManager->IsSoundDesignModeOn())
            TutoEditor::OpenTutorialEditor(*mBuilder, mPresetManager);
    });
}

void TutorialAction::onAllGUILoaded()
{
    if (mContext == nullptr)
        return;
    DeclarativeUI::SShared& context = *mContext;
    const std::string& name = GetListenerName();
    // A component of the wrong type ends up null just like a missing one, so the strict checks
    // below catch both. Without strict binding the nulls stay, and GoToStep answers false for
    // those it needs.
    mFocus = dynamic_cast<TutoFocusComponent*>(FindComponent(context, name + "_Focus"));
    mMainPanel = FindComponent(context, name + "_Main");
    mList = dynamic_cast<TutoListComponent*>(FindComponent(context, "Tuto_List"));
    mTitle = FindComponent(context, name + "_Title");
    mTextDisplay = dynamic_cast<TutoTextDisplay*>(FindComponent(context, name + "_TextDisplay"));
    mTextViewport = dynamic_cast<ZoomableComponent*>(FindComponent(context, kTextViewportName));
    if (context.strict)
    {
        if (mFocus == nullptr)
            CORVANE_THROW("TutoFocusComponent " + name + "_Focus not found .");
        if (mMainPanel == nullptr)
            CORVANE_THROW("Tuto_ " + name + " not found .");
        if (mList == nullptr)
            CORVANE_THROW("Tuto_List not found .");
        if (mTextDisplay == nullptr)
            CORVANE_THROW("TutoTextDisplay " + name + "_TextDisplay not found.");
        if (mTitle == nullptr)
            CORVANE_THROW("TutoTitle " + name + "_Title not found.");
        if (mTextViewport == nullptr)
            CORVANE_THROW(std::string(kTextViewportName) + " from tuto-gui-generated not found.");
    }

    // Emptied first so that a second call does not enter each animator twice.
    mAnimators.clear();
    for (auto& [actionName, action] : context.actions)
        if (auto* animator = dynamic_cast<MultipleStepComponentAnimator*>(action))
            mAnimators.push_back(animator);

    // This needs mList from above: RefreshList returns early without it and the list would stay
    // empty.
    ReloadTutorials(context);
    if (mFocus != nullptr)
    {
        // The main panel is taken out after the registration, since it has to stay up while
        // GoToStep hides the top-level components at each step.
        mFocus->RegisterTopLevelComponents();
        mFocus->ForgetTopLevelComponent(mMainPanel);
    }
    // Last, when the components are known and the tutorials have been read.
    OfferTour();
}

void TutorialAction::SetAnimatorsImmediate(bool immediate)
{
    // LoadTuto switches this on and CloseTuto off again, so each way out of a tutorial has to pass
    // through CloseTuto.
    for (MultipleStepComponentAnimator* animator : mAnimators)
        animator->SetImmediate(immediate);
}

bool TutorialAction::LoadTuto(int index)
{
    // Tested before any signal goes out, so a bad index leaves a running tutorial and its state
    // untouched.
    if (index < 0 || static_cast<std::size_t>(index) >= mTutorials.size())
        return false;

    // Signal handlers run inside this call, before the members below change: they still see the
    // previous tutorial index. The argument is 1 for a launch, and CloseTuto sends 0.
    mTutoLaunched(1);
    mTutoLaunchedVoid();
    SetAnimatorsImmediate(true);

    mEverStarted = true;
    mCurrentTutoIndex = index;
    // The steps are copied so that ReloadTutorials can replace mTutorials during the run.
    // Replacing the copy invalidates mCurrentStep, which is therefore reset right after.
    mRunningSteps = mTutorials[static_cast<std::size_t>(index)].steps;
    mCurrentStep = nullptr;
    mStepIndex = 0;

    // When several tutorials bear the host's name, only the first of them counts as the help
    // tutorial.
    if (GetTutoIdFromName(mHostName) == index)
        mTutoHelpLaunched();

    if (mMainPanel != nullptr && mFocus != nullptr && mList != nullptr && mTitle != nullptr)
    {
        // The overlay goes over everything, the tutorial's panel over it.
        mFocus->setVisible(true);
        mFocus->toFront(false);
        mFocus->setWantsKeyboardFocus(true);
        mMainPanel->Show();
        mMainPanel->toFront(false);
        mTitle->SetText(GetTutoDisplayTitle(mTutorials[static_cast<std::size_t>(index)].name));
        mTitle->repaint();
    }
    // With mCurrentStep null, GoToStep starts at step 0 whatever the direction.
    return GoToStep(1);
}

bool TutorialAction::CloseTuto()
{
    // There is no test for a running tutorial: the closing signals also go out when idle, as on
    // the first launch by LaunchTuto.
    mTutoLaunched(0);
    mTutoClosedVoid();
    SetAnimatorsImmediate(false);

    // mCurrentStep points into mRunningSteps, so it is dropped before the vector is emptied.
    // GoToStep also reads this null as the sign that a step closed its own tutorial.
    mCurrentStep = nullptr;
    mRunningSteps.clear();
    // A step's values still waiting for its preset stay out.
    ++mStepSerial;
    if (mMainPanel != nullptr && mFocus != nullptr)
    {
        mFocus->setVisible(false);
        mMainPanel->Hide();
        mFocus->setWantsKeyboardFocus(false);
    }
    // Reset at the end, so handlers of the closing signals can still ask which tutorial is ending.
    mCurrentTutoIndex = -1;
    return true;
}

bool TutorialAction::GoToStep(int direction)
{
    // Nothing has changed yet at this point, so a missing panel leaves the current step and its
    // index as they were.
    if (mFocus == nullptr || mMainPanel == nullptr || mList == nullptr || mTextViewport == nullptr)
        return false;

    CorvaneViewport& viewport = mTextViewport->GetViewport();
    // The text of each step starts at the top, however far the user had scrolled in the one
    // before.
    viewport.setViewPosition(0, 0);
    mFocus->HideTopLevelComponents();

    if (mRunningSteps.empty())
        return CloseTuto();

    // Unsigned on purpose: Previous on the first step wraps past the end and closes.
    const std::size_t next = mCurrentStep == nullptr ? 0 : (direction == 1 ? mStepIndex + 1 : mStepIndex - 1);
    mStepIndex = next;
    // One test covers both ends. With three steps, Next from index 2 gives 3 and Previous from
    // index 0 gives the largest std::size_t; both are at least 3.
    if (mStepIndex >= mRunningSteps.size())
        return CloseTuto();

    // The pointer holds until mRunningSteps is cleared or assigned again.
    mCurrentStep = &mRunningSteps[mStepIndex];
    const bool last = mStepIndex + 1 == mRunningSteps.size();
    // Going back from the last step must restore the normal text, which is why the list keeps it.
    // With three steps, "Close" appears at index 2.
    if (DeclarativeUI::SmartComponent* next = mList->GetNextButton())
    {
        next->SetText(last ? std::string("Close") : mList->GetSavedNextText());
        next->repaint();
    }
    // A step's pre-signal may close or restart the tutorial, which replaces
    // the running steps: the action works on its own copy.
    const TutoStep step = *mCurrentStep;
    // A failing action leaves the display of the previous step as it was.
    if (!ExecuteAction(step))
        return false;
    if (mCurrentStep == nullptr)
        return true; // the step closed its own tutorial

    mFocus->SetStepZones(step.screen.zones, step.screen.tooltips);
    // Unknown names are skipped and repeated ones collapse: "A;B;A" gives at most two components.
    // An empty set is handed over as well, so that the focus of the previous step does not remain.
    std::set<DeclarativeUI::SmartComponent*> focus;
    if (!step.screen.components.empty())
        for (const std::string& componentName : stlutils::Split(step.screen.components, ";"))
            if (DeclarativeUI::SmartComponent* component = FindComponent(*mContext, componentName))
                focus.insert(component);
    mFocus->SetFocusComponents(focus);

    if (DeclarativeUI::SmartComponent* next = mList->GetNextButton())
        next->setVisible(step.screen.cond == kTutoConditionNext);
    if (DeclarativeUI::SmartComponent* previous = mList->GetPreviousButton())
        previous->setVisible(mStepIndex != 0);
    DeclarativeUI::SmartComponent* textBox = mList->GetTextBox();
    // The box stays hidden while its texts are exchanged, and reappears with the new ones in
    // place.
    if (textBox != nullptr)
        textBox->setVisible(false);
    if (mTextDisplay != nullptr)
        mTextDisplay->SetStepTexts(step.screen.items);
    if (textBox != nullptr)
        textBox->setVisible(true);
    if (DeclarativeUI::SmartComponent* counter = mList->GetStepCounter())
    {
        // The index counts from 0 and the display from 1: the first of five steps reads "1/5".
        counter->SetText(std::to_string(mStepIndex + 1) + "/" + std::to_string(mRunningSteps.size()));
        counter->repaint();
    }
    return true;
}

MessagePopup& TutorialAction::RequirePopup() const
{
    MessagePopup* popup =
        mContext != nullptr ? dynamic_cast<MessagePopup*>(FindComponent(*mContext, kPopupName)) : nullptr;
    // A missing context, a missing component and one of another type all end in the same
    // exception, so callers can use the reference without a test.
    if (popup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kPopupName + " not found");
    return *popup;
}

void TutorialAction::SwitchLibraryButtonOff() const
{
    if (mContext == nullptr)
        return;
    // The button is optional: a product without it simply skips this.
    if (auto* library = dynamic_cast<Button*>(FindComponent(*mContext, "Toolbar_Preset_Lib")))
        library->SetToggleState(false);
}

void TutorialAction::LaunchTuto(int index)
{
    // With no unsaved edits to lose the launch needs no question. CloseTuto comes first because
    // LoadTuto does not end a running tutorial itself.
    if (mPresetManager == nullptr || !mPresetManager->IsCurrentPresetModifiedCheck())
    {
        CloseTuto();
        LoadTuto(index);
        return;
    }
    // A tutorial step loads its own preset: unsaved edits would be lost.
    MessagePopup& popup = RequirePopup();
    popup.SetKind(IMessagePopup::kWarning);
    popup.ShowMessage("Launching tutorial will override your current preset. Make sure you have saved your "
                      "modifications before continuing.");
    // The index is captured by value because the argument may be gone when the button is pressed.
    // LoadTuto checks its range again at that time.
    popup.SetButton(0, "Ok", [this, index] {
        SwitchLibraryButtonOff();
        CloseTuto();
        LoadTuto(index);
        return true;
    });
    // The running tutorial goes on after Cancel, since closing it is left to the Ok button.
    popup.SetButton(1, "Cancel", [] { return true; });
    popup.Show();
}

void TutorialAction::LaunchTutoByName(const std::string& name)
{
    // A name is turned into an index right away, so from here on both launches share the question
    // about unsaved changes.
    const int id = GetTutoIdFromName(name);
    if (id != -1)
    {
        LaunchTuto(id);
        return;
    }
    MessagePopup& popup = RequirePopup();
    popup.SetKind(IMessagePopup::kError);
    popup.ShowMessage("Error while loading Tutorial: " + name);
    popup.SetButton(0, "Ok", [this] {
        SwitchLibraryButtonOff();
        return true;
    });
    popup.Show();
}

} // namespace Corvane::JuceCorvaneLib
