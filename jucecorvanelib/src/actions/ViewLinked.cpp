/*
 * Links a group of parameters so that a change to one is carried to the others, by copying its
 * value or by keeping the group in ascending order. Model updates reach Sync, which takes the
 * changed parameter as driver and writes the followers according to the mode. SetActive turns the
 * link on or off and brings the group into line when it is switched on. mUpdating guards the
 * writes, so updates they cause do not start another round. The controlled variant lets an extra
 * parameter, kept out of the linked list, do the switching.
 */
#include "jucecorvanelib/src/actions/ViewLinked.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ActionParameters.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{
namespace
{
int IntOf(const XmlAttribute& attribute)
{
    return XMLUtils::ReadAttributeInRange<int>(attribute, INT_MIN, INT_MAX);
}

IPresetManager* PresetManagerOf(DeclarativeUI::IParameterControllerGenerator* generator)
{
    return generator != nullptr ? generator->GetPresetManager() : nullptr;
}
} // namespace

// A missing "mode" gives kNotified, while an unknown text throws, so a misspelt mode does not
// quietly become the default.
ViewLinked::Mode ViewLinked::GetSynchronousModeFromXml(const XmlNode& node)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute("mode", &node, nullptr);
    if (attribute == nullptr)
        return kNotified;
    const std::string_view mode = XMLUtils::ValueOf(*attribute);
    if (mode == "notified")
        return kNotified;
    if (mode == "increasing")
        return kIncreasing;
    if (mode == "discrete-increasing")
        return kDiscreteIncreasing;
    CORVANE_THROW("Unknown mode " + std::string(mode) + " for ViewLinked");
}

std::unique_ptr<ViewLinked> ViewLinked::CreateVL(XmlNode& node, const std::string& title,
                                                 DeclarativeUI::SShared& context, bool controlled)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    std::vector<int> ids = ActionParamList(parameters);
    const Mode mode = GetSynchronousModeFromXml(node);
    const bool startUnlinked = XMLUtils::GetXmlBoolAttributeOr("start-as-unlinked", &node, nullptr, false);
    IPresetManager* presets = PresetManagerOf(context.controllerGenerator);
    std::unique_ptr<ViewLinked> link;
    if (controlled)
    {
        // The first linked id doubles as the mark for "no control parameter given". The check
        // below therefore refuses both a missing "param" child and a child that names the first
        // linked parameter.
        int controlId = ids.empty() ? -1 : ids.front();
        if (XmlNode* declaration = node.first_node("param"))
            controlId = DeclarativeUI::ParametersAttributes(*declaration, title, context, "param").paramIndex;
        if (!ids.empty() && controlId == ids.front())
            throw std::runtime_error("ViewLinkedControlled requires a paramId");
        // The control id is added so that the view is also bound to that parameter. The
        // ViewLinkedControlled constructor then takes it out of the linked list again.
        ids.push_back(controlId);
        link = std::make_unique<ViewLinkedControlled>(title, presets, context.controllerGenerator, ids, mode,
                                                      controlId);
    }
    else
        link = std::make_unique<ViewLinked>(title, presets, context.controllerGenerator, ids, mode);
    // The first switch happens before the link attributes are read, so "link-affinity",
    // "rst-on-unlink" and the condition have no effect on it. They apply to later calls of
    // SetActive.
    link->SetActive(startUnlinked ? 0 : 1);
    link->ReadLinkAttributes(node);
    return link;
}

ViewLinked::ViewLinked(const std::string& title, IPresetManager* presets,
                       DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds,
                       Mode mode)
    : ISmartComponentListener(title), IViewControlled(generator, paramIds, nullptr), mLinkedIds(paramIds),
      mResetOnUnlink(paramIds.size(), false), mPresets(presets), mMode(mode)
{
    RegisterSignal("IsLinkedAlready", &mIsLinkedAlready);
    RegisterSlot<void(int)>("ToggleLinkedViewActive", [this](int on) { SetActive(on); });
    RegisterSlot<void(int, int)>("Parameter_NotifyIdx", [this](int index, int on) { SetParamActive(index, on > 0); });
    // Results for another index, or arriving while no condition is in use, are ignored. While the
    // stored result is true, Sync does nothing.
    RegisterSlot<void(int, int)>("CheckLink", [this](int index, int met) {
        if (mIgnoreUpdatesCondition && index == mConditionIndex)
            mConditionMet = met != 0;
    });
    // Parameters start out taking part in the link; the slot "Parameter_NotifyIdx" can change this
    // one by one.
    for (std::size_t i = 0; i < GetParamCount(); ++i)
        SetParamActive(static_cast<int>(i), true);
}

void ViewLinked::ReadLinkAttributes(const XmlNode& node)
{
    if (const XmlAttribute* affinity = XMLUtils::FindAttribute("link-affinity", &node, nullptr))
    {
        const std::string_view text = XMLUtils::ValueOf(*affinity);
        if (text == "min")
            mAffinity = kMin;
        else if (text == "max")
            mAffinity = kMax;
        else if (text == "reset")
            mAffinity = kReset;
        else
            CORVANE_THROW("Unknown affinity " + std::string(text) + " for ViewLinked");
    }
    // Only linked ids are tested. In a controlled link the control parameter has already left the
    // list, so it may be continuous.
    if (mMode == kDiscreteIncreasing)
        for (const int id : mLinkedIds)
            if (id != -1 && !GetParameterController(id).IsDiscrete())
                CORVANE_THROW("Trying to use the discrete inscreasing mode with non discrete parameters");
    if (const XmlAttribute* resets = XMLUtils::FindAttribute("rst-on-unlink", &node, nullptr))
        for (const std::string& piece : stlutils::Split(XMLUtils::ValueOf(*resets), ";"))
        {
            // The numbers are positions in the linked list, counted from 0: "0;2" marks the first
            // and third parameter. A position outside the list throws.
            const int index = XMLUtils::ReadTextInRange<int>(piece, "rst-on-unlink", INT_MIN, INT_MAX);
            if (index < 0 || static_cast<std::size_t>(index) >= mLinkedIds.size())
                CORVANE_THROW("[ViewLinked] Resettable idx bigger than param list size.");
            mResetOnUnlink[static_cast<std::size_t>(index)] = true;
        }
    if (const XmlAttribute* condition = XMLUtils::FindAttribute("ignore-updates-condition", &node, nullptr))
    {
        const XmlAttribute* index = XMLUtils::FindAttribute("idx", &node, nullptr);
        if (index == nullptr)
            CORVANE_THROW("[ViewLinked] " + GetListenerName() +
                          " have ignore-updates-condition attribute set to 1 but no idx is set. ");
        // A value of 1 turns the condition on. The "idx" attribute is required as soon as
        // "ignore-updates-condition" is present, even with the value 0.
        mIgnoreUpdatesCondition = IntOf(*condition) == 1;
        mConditionIndex = IntOf(*index);
    }
}

// Walks backwards so that erasing does not shift entries still to be visited. Both vectors must
// lose the same position, because SetActive reads the reset flag of a parameter by its place in
// mLinkedIds.
void ViewLinked::RemoveLinkedId(int paramId)
{
    for (std::size_t i = mLinkedIds.size(); i-- > 0;)
        if (mLinkedIds[i] == paramId)
        {
            mLinkedIds.erase(mLinkedIds.begin() + static_cast<std::ptrdiff_t>(i));
            mResetOnUnlink.erase(mResetOnUnlink.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

bool ViewLinked::Notifies(int paramId) const
{
    for (std::size_t i = 0; i < GetParamCount(); ++i)
        if (GetParam(i).paramId == paramId)
            return GetParam(i).active;
    return false;
}

// Carries the value of one parameter to the rest of the group. It does nothing while unlinked,
// while the condition is met, during an update already running, or while a preset loads, when the
// stored values must not be changed by the link. A parameter that is not in the list, or is not
// notifying, drives nothing.
void ViewLinked::Sync(int paramId)
{
    if (!mActive || (mIgnoreUpdatesCondition && mConditionMet) || mUpdating ||
        (mPresets != nullptr && mPresets->IsPresetLoading()))
        return;
    mUpdating = true;
    const auto found = std::find(mLinkedIds.begin(), mLinkedIds.end(), paramId);
    const int k = found == mLinkedIds.end() ? -1 : static_cast<int>(found - mLinkedIds.begin());
    CLOG("gui", CLog::kInfo, "Update view for param ", paramId, ", (idx:", k, ") on component ", GetListenerName());
    try
    {
        if (k != -1 && Notifies(paramId))
        {
            const IParameterController& driver = GetParameterController(paramId);
            // The driver is read once before any follower is written, so all followers are
            // compared with the same value.
            const float v = driver.GetValue();
            const int m = driver.GetDiscreteIndex();
            for (int i = 0; i < static_cast<int>(mLinkedIds.size()); ++i)
            {
                const int h = mLinkedIds[static_cast<std::size_t>(i)];
                if (i == k || h == -1)
                    continue;
                const IParameterController& follower = GetParameterController(h);
                if (mMode == kNotified)
                {
                    // Both sides must be notifying here, and equal values are not written again.
                    // The two increasing modes below test only the driver's flag.
                    if (Notifies(h) && follower.GetValue() != v)
                        SetParamNormValue(h, v, true);
                }
                else if (mMode == kIncreasing)
                {
                    // Keeps values ascending along the list. With 0.2, 0.5, 0.7 and the middle one
                    // raised to 0.8, the third is pushed up to 0.8 and the first stays; lowered to
                    // 0.1 instead, it pulls the first down to 0.1.
                    if ((i < k && follower.GetValue() > v) || (i > k && follower.GetValue() < v))
                        SetParamNormValue(h, v, true);
                }
                else
                {
                    const int index = follower.GetDiscreteIndex();
                    const int count = follower.GetNbItems();
                    const float u =
                        std::clamp(count > 0 ? static_cast<float>(m) / static_cast<float>(count) : 0.0f, 0.0f, 1.0f);
                    if ((i < k && index > m) || (i > k && index < m))
                        SetParamNormValue(h, u, true);
                }
            }
        }
    }
    catch (...)
    {
        // The guard must be released on an exception too, otherwise every later Sync would return
        // at once.
        mUpdating = false;
        throw;
    }
    mUpdating = false;
}

void ViewLinked::WriteDefaults(bool notify)
{
    // Each default stays: the writes must not drive the rest of the group.
    const bool updating = mUpdating;
    // The earlier state is put back at the end instead of false, so a call made during a running
    // update leaves that update guarded.
    mUpdating = true;
    for (const int id : mLinkedIds)
        if (id != -1)
            SetParamNormValue(id, GetParameterController(id).GetDefaultValue(), notify);
    mUpdating = updating;
}

// Switches the link; a value above 0 means on, and asking for the present state does nothing.
// mActive is set before the work below because Sync checks it: when linking, the Sync calls align
// the group, and when unlinking they return at once.
void ViewLinked::SetActive(int on)
{
    const bool wasActive = mActive;
    mActive = on > 0;
    if (wasActive == mActive)
        return;
    // On unlinking, the parameters marked by "rst-on-unlink" go back to their defaults. The link
    // is already off, so these writes are not carried to the others.
    if (wasActive)
        for (std::size_t i = 0; i < mLinkedIds.size(); ++i)
            if (mResetOnUnlink[i] && mLinkedIds[i] != -1)
                SetParamNormValue(mLinkedIds[i], GetParameterController(mLinkedIds[i]).GetDefaultValue(), false);
    if (mAffinity == kMin || mAffinity == kMax)
    {
        // The order is fixed before the first Sync, since that call changes the values being
        // sorted. In notified mode with 0.7, 0.2, 0.5 all notifying, kMin lets 0.2 drive first and
        // the group ends at 0.2; kMax ends at 0.7. The later calls then find equal values.
        std::vector<int> order;
        std::copy_if(mLinkedIds.begin(), mLinkedIds.end(), std::back_inserter(order), [](int id) { return id != -1; });
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return mAffinity == kMin ? ValueOf(a) < ValueOf(b) : ValueOf(a) > ValueOf(b);
        });
        for (const int id : order)
            Sync(id);
    }
    else if (mAffinity == kReset)
        WriteDefaults(true);
    else
        for (const int id : std::vector<int>(mLinkedIds))
            if (id != -1)
                Sync(id);
    if (mIgnoreUpdatesCondition)
        mIsLinkedAlready(mConditionIndex);
}

void ViewLinked::UpdateViewFromModel(int paramId)
{
    Sync(paramId);
}

ViewLinkedControlled::ViewLinkedControlled(const std::string& title, IPresetManager* presets,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<int>& paramIds, Mode mode, int controlId)
    : ViewLinked(title, presets, generator, paramIds, mode), mControlId(controlId)
{
    // With the control id gone from the list, switching the link neither drives the group with
    // that parameter's value nor overwrites it.
    RemoveLinkedId(controlId);
}

// Linked parameters go on to Sync, while the control parameter switches the link. Updates that
// arrive during a running update are dropped for both.
void ViewLinkedControlled::UpdateViewFromModel(int paramId)
{
    if (IsUpdating())
        return;
    if (paramId != mControlId)
    {
        Sync(paramId);
        return;
    }
    // The undo flag is changed before SetActive, whose writes to the linked parameters follow it.
    // Either manager may be absent.
    if (IPresetManager* presets = PresetManagerOf(GetGenerator()))
        if (IUndoSystem* undo = presets->GetUndoSystem())
            undo->SetLastChangeFlag(false);
    // Any value above 0 links. Moving from 0.3 to 0.9 changes nothing, because SetActive ignores a
    // repeated state.
    SetActive(GetParameterController(mControlId).GetValue() > 0.0f ? 1 : 0);
}

} // namespace Corvane::JuceCorvaneLib
