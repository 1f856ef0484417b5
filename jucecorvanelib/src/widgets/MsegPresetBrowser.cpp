/*
 * Scrolls a row of preset buttons across a fixed set of slots and loads the clicked preset into an
 * envelope. UpdateAfterChildrenLoading finds the children and listens to them;
 * InitAfterAllGUILoaded comes later and needs the manager to be linked by then. After that a click
 * either moves mFirstVisible and lays the row out again, or ends in LoadPreset, which uses the
 * mTarget that UpdateViewFromModel last stored. The child pointers are plain references, so
 * listeners must be removed before either side goes away.
 */
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

MsegPresetBrowser::MsegPresetBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                     int paramId, DeclarativeUI::SShared& shared)
    : SmartComponent(name), IViewControlled(generator, paramId, this), mShared(shared)
{
    RegisterSignal("PresetLoaded", &mPresetLoaded);
}

MsegPresetBrowser::~MsegPresetBrowser()
{
    // A component that is still alive after this would otherwise call a destroyed listener. The
    // slots are absent here because they were never listened to.
    for (DeclarativeUI::SmartComponent* button : mPresetButtons)
        button->RemoveListener(this);
    for (DeclarativeUI::SmartComponent* scroll : {mScrollLeft, mScrollRight})
        if (scroll != nullptr)
            scroll->RemoveListener(this);
}

std::unique_ptr<MsegPresetBrowser> MsegPresetBrowser::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    auto browser = std::make_unique<MsegPresetBrowser>(name, &builder, params.paramIndex, context);
    browser->mScrollStep = XMLUtils::GetAttribute<int>("scroll-step", &node, nullptr, browser->mScrollStep,
                                                       context.GetDoubleConstants(), INT_MAX);
    browser->mIndexAtZero = XMLUtils::GetXmlBoolAttributeOr("index-at-zero", &node, nullptr, false);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *browser, false);
    return browser;
}

// Looks the child up by this component's name plus the suffix and also registers the listener, so
// callers must not add it again.
DeclarativeUI::SmartComponent* MsegPresetBrowser::FindRequired(const std::string& suffix, const char* missing)
{
    DeclarativeUI::SmartComponent* found = FindChildRecursive(getName().toStdString() + suffix, true);
    if (found == nullptr)
        CORVANE_THROW(missing);
    found->AddListener(this);
    return found;
}

void MsegPresetBrowser::UpdateAfterChildrenLoading()
{
    mScrollLeft = FindRequired("_ScrollLeft", "Mseg Preset Browser : No left scroll button defined");
    mScrollRight = FindRequired("_ScrollRight", "Mseg Preset Browser : No right scroll button defined");
    const std::string name = getName().toStdString();
    mSlots.clear();
    // Numbering starts at 1 and the search ends at the first gap: with _Slot1, _Slot2 and _Slot4
    // only two slots are found.
    while (DeclarativeUI::SmartComponent* slot = FindChildRecursive(name + "_Slot" + std::to_string(mSlots.size() + 1), true))
        mSlots.push_back(slot);
    mPresetButtons.clear();
    // The order found here is the preset order: _Preset1 lands at position 0 and stands for the
    // manager's preset 0.
    while (DeclarativeUI::SmartComponent* button =
               FindChildRecursive(name + "_Preset" + std::to_string(mPresetButtons.size() + 1), true))
    {
        button->AddListener(this);
        mPresetButtons.push_back(button);
    }
}

void MsegPresetBrowser::InitAfterAllGUILoaded()
{
    if (manager == nullptr)
        CORVANE_THROW("Mseg Preset Browser : no manager linked.");
    // Equal counts are what allow a button's position to be used directly as the preset index when
    // it is clicked.
    if (mPresetButtons.size() != manager->GetTotalCount())
        CORVANE_THROW("Mseg Preset Browser : Number of buttons and presets don't match.");
    mMessagePopup = mShared.GetRequiredComponentAs<IMessagePopup>("MessagePopup", {}, {});
    Layout();
    // The target follows the parameter from the start, not only once it changes.
    UpdateViewFromModel(-1);
}

void MsegPresetBrowser::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // Bounds may be updated before the children are found or after Forget has dropped them; the
    // row is then left alone.
    if (!mSlots.empty() && !mPresetButtons.empty() && mScrollLeft != nullptr && mScrollRight != nullptr)
        Layout();
}

// Places the buttons from mFirstVisible on over the slots and hides the rest. With 3 slots, 8
// buttons and mFirstVisible at 2, buttons 2, 3 and 4 take slots 0, 1 and 2, and both scroll
// buttons are enabled.
void MsegPresetBrowser::Layout()
{
    const std::size_t slots = mSlots.size();
    for (std::size_t i = 0; i < mPresetButtons.size(); ++i)
    {
        DeclarativeUI::SmartComponent& button = *mPresetButtons[i];
        if (i >= mFirstVisible && i < mFirstVisible + slots)
        {
            const DeclarativeUI::SmartComponent& slot = *mSlots[i - mFirstVisible];
            juce::Rectangle<int> bounds = slot.getBounds();
            // Bounds are relative to a component's parent, so they must be converted when slot and
            // button have different parents.
            if (button.getParentComponent() != nullptr && slot.getParentComponent() != button.getParentComponent())
                bounds = button.getParentComponent()->getLocalArea(slot.getParentComponent(), bounds);
            button.setVisible(true);
            button.toFront(false);
            button.setBounds(bounds);
        }
        else
        {
            button.setVisible(false);
            button.toBack();
        }
    }
    if (mScrollLeft != nullptr)
        mScrollLeft->setEnabled(mFirstVisible != 0);
    // Fewer buttons than slots leave nothing to scroll to.
    if (mScrollRight != nullptr)
        mScrollRight->setEnabled(mFirstVisible + slots < mPresetButtons.size());
}

void MsegPresetBrowser::ScrollLeft()
{
    if (mFirstVisible == 0)
        return;
    // A negative step from the element counts as 0 and moves nothing.
    const auto step = static_cast<std::uint64_t>(std::max(mScrollStep, 0));
    // Compared before subtracting because the values are unsigned: a step of 3 from position 2
    // would wrap to a huge number instead of stopping at 0.
    mFirstVisible = step >= mFirstVisible ? 0 : mFirstVisible - step;
    Layout();
}

void MsegPresetBrowser::ScrollRight()
{
    const std::size_t slots = mSlots.size();
    if (mFirstVisible + slots >= mPresetButtons.size())
        return;
    const auto step = static_cast<std::uint64_t>(std::max(mScrollStep, 0));
    // The return above ensures there are more buttons than slots, so the subtraction can't wrap.
    // The limit keeps the last view full: with 8 buttons, 3 slots, position 4 and a step of 3, the
    // result is 5, not 7.
    mFirstVisible = std::min<std::uint64_t>(mPresetButtons.size() - slots, mFirstVisible + step);
    Layout();
}

// Returns null when any link in the chain is absent; LoadPreset then loads without an undo step.
IUndoSystem* MsegPresetBrowser::FindUndo() const
{
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

void MsegPresetBrowser::LoadPreset(std::size_t index)
{
    if (manager == nullptr)
        return;
    IUndoSystem* undo = FindUndo();
    // A transaction is opened only if no group is open yet, and only the one opened here is closed
    // at the end. Inside a caller's group the load leaves beginning and ending to that caller.
    const bool opened = undo != nullptr && !undo->IsGroupOpen();
    if (opened)
    {
        undo->BeginTransaction(kUndoName, false);
        // The undo system keeps the lambda and may run it after this browser is gone; the safe
        // pointer is null by then and the signal is skipped.
        juce::Component::SafePointer<MsegPresetBrowser> self(this);
        const auto emit = [self] {
            if (self != nullptr)
                self->mPresetLoaded();
            return true;
        };
        undo->AddLambdaChange(emit, emit, "");
    }
    // A standard exception counts as a failed load, so the popup is shown and the transaction
    // opened above is still ended.
    bool loaded = false;
    try
    {
        // The target can be -1, when a parameter counted from 1 holds 0; it is raised to 0 before
        // the cast, which would otherwise make it a huge index.
        loaded = manager->LoadPreset(index, static_cast<std::uint64_t>(std::max(mTarget, 0)));
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, getName().toStdString(), ": preset load failed: ", error.what());
    }
    if (loaded)
        mPresetLoaded();
    else
        ShowLoadError();
    if (opened)
        undo->EndTransaction(false);
}

// The popup is looked up in InitAfterAllGUILoaded; until then a failed load shows nothing.
void MsegPresetBrowser::ShowLoadError()
{
    if (mMessagePopup == nullptr || manager == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kError);
    mMessagePopup->ShowMessage(manager->GetErrorText());
    mMessagePopup->SetButton(0, "Ok", [] { return true; });
    mMessagePopup->GetComponent().Show();
}

void MsegPresetBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // After Forget the scroll pointers are null, so a null component would otherwise pass for the
    // left scroll button.
    if (component == nullptr)
        return;
    if (component == mScrollLeft)
        ScrollLeft();
    else if (component == mScrollRight)
        ScrollRight();
    else
    {
        const auto found = std::find(mPresetButtons.begin(), mPresetButtons.end(), component);
        if (found != mPresetButtons.end())
            LoadPreset(static_cast<std::size_t>(found - mPresetButtons.begin()));
    }
}

// Releases every child still held. Clicks find no match afterwards, and with no buttons left
// UpdateChildrenBounds no longer reaches Layout or the slots.
void MsegPresetBrowser::Forget()
{
    for (DeclarativeUI::SmartComponent* button : mPresetButtons)
        button->RemoveListener(this);
    for (DeclarativeUI::SmartComponent* scroll : {mScrollLeft, mScrollRight})
        if (scroll != nullptr)
            scroll->RemoveListener(this);
    mPresetButtons.clear();
    mScrollLeft = nullptr;
    mScrollRight = nullptr;
}

void MsegPresetBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The dying component is told before it is gone: it must not be called back.
    if (component != nullptr)
        component->RemoveListener(this);
    // The dying component is taken out of the members first, so that Forget does not touch it
    // again. Erasing a button also shifts the later ones, so positions would no longer match
    // preset indices; the whole row is given up rather than just the one child.
    mPresetButtons.erase(std::remove(mPresetButtons.begin(), mPresetButtons.end(), component), mPresetButtons.end());
    if (component == mScrollLeft)
        mScrollLeft = nullptr;
    if (component == mScrollRight)
        mScrollRight = nullptr;
    Forget();
}

// The id is ignored because there is a single parameter, which is why the first call can pass -1.
// Without a controller the target keeps its initial 0.
void MsegPresetBrowser::UpdateViewFromModel(int)
{
    if (!HasController())
        return;
    const int value = GetParameterControllerAt(0).GetDiscreteIndex();
    // The target counts from 0: a parameter value of 3 means target 2, or 3 when index-at-zero is
    // set.
    mTarget = mIndexAtZero ? value : value - 1;
}

} // namespace Corvane::JuceCorvaneLib
