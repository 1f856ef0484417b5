/*
 * Turns a change of one parameter into writes to the other members of its group.
 * UpdateViewFromModel is the entry point: it holds mBusy while Link works, so notifications caused
 * by the action's own writes return at once. A member starts in group 0, so nothing follows until
 * the "ChangeGroupValue" slot assigns a group. Link consults mode, suspension and held keys afresh
 * at each change, while in offset mode the members' references carry state from one change to the
 * next.
 */
#include "jucecorvanelib/src/actions/ViewLinkedGroup.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ActionParameters.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<ViewLinkedGroup> ViewLinkedGroup::Create(XmlNode& node, const std::string& title,
                                                         DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const std::vector<int> ids = ActionParamList(parameters);
    auto group = std::make_unique<ViewLinkedGroup>(title, context.controllerGenerator, ids);
    const std::string mode = XMLUtils::GetAttributeOr("mode", &node, nullptr, "copy");
    // Values other than "offset" select copy, and an unlisted "suspend-link" value leaves the link
    // without a bypass key.
    group->SetMode(mode == "offset" ? kOffset : kCopy);
    const std::string bypass = XMLUtils::GetAttributeOr("suspend-link", &node, nullptr, "");
    group->SetBypass(bypass == "alt" ? kAlt : bypass == "ctrlcmd" ? kCtrlCmd : bypass == "shift" ? kShift : kNoBypass);
    return group;
}

ViewLinkedGroup::ViewLinkedGroup(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& paramIds)
    : ISmartComponentListener(title), IViewControlled(generator, paramIds, nullptr)
{
    for (const int id : paramIds)
        mMembers.push_back({id, 0, 0.0f});
    // The index is the position in paramIds, not a parameter id, and one out of range is ignored.
    // Joining a group writes nothing; the members meet only at the next change.
    RegisterSlot<void(int, int)>("ChangeGroupValue", [this](int index, int group) {
        if (index >= 0 && static_cast<std::size_t>(index) < mMembers.size())
            mMembers[static_cast<std::size_t>(index)].group = group;
    });
    RegisterSlot<void(int)>("SuspendLinks", [this](int on) { mSuspended = on > 0; });
}

void ViewLinkedGroup::SetMode(Mode mode)
{
    mMode = mode;
    // References must be current before the first offset edit, since the distance moved is
    // measured from them. An id of -1 has no parameter to read.
    if (mMode == kOffset)
        for (Member& member : mMembers)
            if (member.paramId != -1)
                member.reference = GetParameterController(member.paramId).GetValue();
}

bool ViewLinkedGroup::IsBypassed() const
{
    if (mBypass == kNoBypass)
        return false;
    // Keys are read at the moment of the change, so pressing or releasing one acts from the next
    // change on.
    const juce::ModifierKeys keys = mModifiers();
    return (mBypass == kAlt && keys.isAltDown()) || (mBypass == kCtrlCmd && keys.isCommandDown()) ||
           (mBypass == kShift && keys.isShiftDown());
}

void ViewLinkedGroup::UpdateViewFromModel(int paramId)
{
    if (mBusy)
        return;
    mBusy = true;
    try
    {
        Link(paramId);
    }
    catch (...)
    {
        // Without this reset, one throwing write would leave the action ignoring later changes.
        mBusy = false;
        throw;
    }
    mBusy = false;
}

void ViewLinkedGroup::Link(int paramId)
{
    const auto edited = std::find_if(mMembers.begin(), mMembers.end(),
                                     [paramId](const Member& member) { return member.paramId == paramId; });
    if (paramId == -1 || edited == mMembers.end())
        return;
    const float current = GetParameterController(paramId).GetValue();
    // In copy mode d is the value to hand out; in offset mode it is the distance moved downwards,
    // negative for a rise.
    float d = current;
    if (mMode == kOffset)
    {
        // The edited member's reference follows it even when the link is bypassed.
        d = edited->reference != current ? edited->reference - current : 0.0f;
        edited->reference = current;
    }
    if (mSuspended || IsBypassed() || edited->group == 0)
        return;
    const int group = edited->group;
    for (Member& member : mMembers)
    {
        if (member.group != group || member.paramId == -1)
            continue;
        if (mMode == kCopy)
        {
            // The edited member passes through here too, but it already holds d and so is not
            // written again.
            if (GetParameterController(member.paramId).GetValue() != d)
                SetParamNormValue(member.paramId, d, true);
        }
        else if (d != 0.0f && member.paramId != paramId)
        {
            // Only the written value is clamped, so spacing survives the ends of the range. With
            // references 0.5 and 0.9, an edit from 0.5 to 0.75 gives d = -0.25: the other
            // reference becomes 1.15 and 1.0 is written. Moving back to 0.5 returns it to 0.9.
            member.reference -= d;
            SetParamNormValue(member.paramId, std::clamp(member.reference, 0.0f, 1.0f), true);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
