/*
 * Keeps a group of parameters in step by copying a change of one member to the others. Create
 * validates the element, builds the group and registers it for the optional link parameter and for
 * its members, so their changes arrive in OnParamChanged. That method filters out echoes,
 * non-driving members and most changes made during a preset load, then either updates the on/off
 * state or hands the value to Relay. Switching the link on goes through SnapToFirstMember instead.
 * Both write back through the controller, which can notify this object again, so mBusyId marks the
 * change in progress.
 */
#include "wrapperlib/src/actions/ParamLinked.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/actions/ActionCommon.h"

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::DeclarativeUI::SShared;
namespace XMLUtils = JuceCorvaneLib::XMLUtils;

constexpr const char* kParamLinkedCreate = "Corvane::WrapperLib::ParamLinked::Create";

// Being marked noreturn, this lets callers go on after a failed check without a return, for
// instance dereferencing the master once it is known to exist.
[[noreturn]] void Fail(const std::string& message, int line)
{
    throw CException(message, kParamLinkedCreate, line);
}

/** The checks and the descriptor note of a reversed member of a part slot. */
void PrepareReversedPartMember(BaseController& controller, std::uint32_t id,
                               const std::vector<ParamLinked::Member>& members)
{
    const ParamDescriptor& descriptor = controller.GetParameterDescriptor(id);
    if (descriptor.mTransmission != Transmission::kNotTransmitted)
        Fail("Reversed ParamLinked must be used with vst non transmitted to processor only", __LINE__);
    if ((descriptor.mVstFlags & VstFlags::kCanAutomate) != 0)
        Fail("Reversed ParamLinked must be used with vst non automatable only", __LINE__);
    // The list holds only the members read before this one, so a master has to precede the
    // reversed member in the element. The first master found wins.
    const ParamLinked::Member* master = nullptr;
    for (const ParamLinked::Member& member : members)
        if (member.mMaster)
        {
            master = &member;
            break;
        }
    if (master == nullptr)
        Fail("Reversed ParamLinked must be associated with a master parameter", __LINE__);
    // The engine side sends the complement of this never-transmitted member to
    // the master's engine parameter.
    if (InstrumentParamDesc* descriptors =
            FindInstrumentParamDesc(controller.GetSlotInstrument(GetSlotFromParamId(id))))
        descriptors->GetDescriptor(GetIdInInstrument(id)).mInvertedLinkId = master->mId;
}
} // namespace

std::unique_ptr<ParamLinked> ParamLinked::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                 BaseController& controller, SShared& context)
{
    // A null result is a normal outcome here, not an error, so callers have to accept it.
    if (XMLUtils::GetXmlBoolAttributeOr("omnirack", &element, nullptr, false))
        return nullptr;

    std::uint32_t linkId = kNoParamId;
    if (const auto link = ActionCommon::ExpandedAttribute(element, "link", context))
    {
        linkId = resolver(*link);
        // The link's value is compared with 0 as a float to switch the group on or off, hence the
        // type check.
        if (!controller.GetParameterDescriptor(linkId).mDefaultValue.IsFloat())
            Fail("[ParamLinked] Link param must be a float param", __LINE__);
    }
    const bool oneWay =
        XMLUtils::GetBoolAttributeOr("unidirectional", &element, nullptr, false, context.GetDoubleConstants());

    std::vector<Member> members;
    ActionCommon::ForEachElement(element, [&](XmlNode& child) {
        const std::string kind = ActionCommon::NameOf(child);
        if (kind != "param")
            Fail("[ParamLinked] Unknown node " + kind, __LINE__);
        const std::string name = context.GetRequiredAttribute("name", &child, nullptr, {});
        Member member;
        member.mReverse = XMLUtils::GetXmlBoolAttributeOr("reverse", &child, nullptr, false);
        member.mMaster = XMLUtils::GetXmlBoolAttributeOr("master", &child, nullptr, false);
        member.mId = resolver(name);
        if (member.mId == kNoParamId)
            Fail("[ParamLinked] Unknown param " + name, __LINE__);
        const std::uint32_t slot = GetSlotFromParamId(member.mId);
        // In slot 0 only ids marked as internal are accepted; members in other slots do not go
        // through this restriction.
        if (slot == 0 && !InternalParamIds::IsInternalParam(member.mId))
            Fail("ParamLinked must be used with internal parameters only", __LINE__);
        if ((slot == 1 || slot == 2) && member.mReverse)
            PrepareReversedPartMember(controller, member.mId, members);
        // Snapping on activation writes one value to the whole group without complementing it,
        // which would contradict a reversed member.
        if (member.mReverse && linkId != kNoParamId)
            Fail("[ParamLinked] reverse and link_param does not work well together", __LINE__);
        members.push_back(member);
    });
    // SnapToFirstMember takes the front of the list unconditionally, so an empty group must not
    // get past this point.
    if (members.empty())
        Fail("[ParamLinked] Found no parameters to link ", __LINE__);

    auto linked = std::make_unique<ParamLinked>(controller, linkId, std::move(members), oneWay);
    if (linkId != kNoParamId)
        controller.RegisterController(linkId, linked.get());
    for (const Member& member : linked->mMembers)
        controller.RegisterController(member.mId, linked.get());
    return linked;
}

// A group without a link parameter is active from the start. One with a link starts inactive and
// waits for the link's first change above 0.
ParamLinked::ParamLinked(BaseController& controller, std::uint32_t linkId, std::vector<Member> members, bool oneWay)
    : mController(controller), mLinkId(linkId), mMembers(std::move(members)), mOneWay(oneWay),
      mActive(linkId == kNoParamId)
{
}

const ParamLinked::Member* ParamLinked::FindFirst(std::uint32_t id) const
{
    for (const Member& member : mMembers)
        if (member.mId == id)
            return &member;
    return nullptr;
}

// Matters when an id is listed twice: with a plain record followed by a reversed one, the reversed
// record decides how the driver's value is read.
const ParamLinked::Member* ParamLinked::FindLast(std::uint32_t id) const
{
    for (auto member = mMembers.rbegin(); member != mMembers.rend(); ++member)
        if (member->mId == id)
            return &*member;
    return nullptr;
}

void ParamLinked::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    // While one id is being handled, notifications for other ids are the result of this object's
    // own writes and end here. Without this, two members would keep triggering each other.
    if (mBusyId != kNoParamId && mBusyId != id)
        return;
    if (mOneWay)
        if (const Member* member = FindFirst(id); member != nullptr && !member->mMaster)
            return;

    // A nested notification of the driver leaves the relay in progress guarded.
    struct BusyScope
    {
        std::uint32_t& mBusy;
        std::uint32_t mPrevious;
        ~BusyScope() { mBusy = mPrevious; }
    } busy{mBusyId, mBusyId};
    // The scope object has already saved the previous id, so the marker is restored on each way
    // out of the method, early returns and exceptions included.
    mBusyId = id;

    // A data block reads as 0.
    const float v = value.IsFloat() ? value.GetFloat() : 0.0f;
    if (mController.IsPresetLoading())
    {
        if (id == mLinkId)
        {
            // During a load the link only sets the state. Snapping here would overwrite member
            // values with the first member's.
            mActive = v > 0.0f;
            return;
        }
        bool master = false;
        for (const Member& member : mMembers)
            master = master || (member.mId == id && member.mMaster);
        if (!master)
            return;
    }

    if (id == mLinkId)
    {
        // Only crossing the threshold counts: a link going from 0.3 to 0.8 stays on and does not
        // snap the members again.
        if ((v > 0.0f) == mActive)
            return;
        mActive = v > 0.0f;
        if (mActive)
            SnapToFirstMember(origin);
    }
    else if (mActive)
    {
        Relay(id, v, origin);
    }
}

void ParamLinked::SnapToFirstMember(std::uint32_t origin)
{
    // Read once before the loop, so the members receive the same value even if a write causes
    // further changes.
    const float first = mController.GetParamFloatValue(mMembers.front().mId);
    for (const Member& member : mMembers)
    {
        mController.BeginParamEdit(ParamOrigin::kSystem, member.mId);
        mController.SetParamValue(origin, member.mId, ParamValue(first));
        mController.EndParamEdit(ParamOrigin::kSystem, member.mId);
    }
}

void ParamLinked::Relay(std::uint32_t id, float value, std::uint32_t origin)
{
    const Member* driver = FindLast(id);
    const bool reversed = driver != nullptr && driver->mReverse;
    // Edit gestures are left out for loading, silent and refresh changes; the values themselves
    // are still relayed.
    const bool gestures = !mController.IsPresetLoading() && origin != ParamOrigin::kSilent &&
                          origin != ParamOrigin::kRefresh && origin != ParamOrigin::kPresetLoading;
    for (const Member& member : mMembers)
    {
        if (member.mId == id)
            continue;
        if (gestures)
            mController.BeginParamEdit(ParamOrigin::kSystem, member.mId);
        // The complement applies when exactly one side is reversed. A plain driver at 0.25 gives a
        // reversed member 0.75, while two reversed members share 0.25.
        const float relayed = reversed != member.mReverse ? 1.0f - value : value;
        mController.SetParamValueFromAnyThread(origin, member.mId, ParamValue(relayed));
        if (gestures)
            mController.EndParamEdit(ParamOrigin::kSystem, member.mId);
    }
}

} // namespace Corvane::WrapperLib
