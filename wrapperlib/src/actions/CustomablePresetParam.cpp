/*
 * Couples a discrete selector with a group of member parameters. Create reads the ids and presets
 * from the element, registers the action for them and then validates the selector. From then on
 * OnParamChanged does all the work: a selector change writes a preset or the remembered values
 * into the members, and a member edit stores the group and moves the selector to its last
 * position. These writes come back as nested notifications, which mApplying tells apart from
 * outside edits.
 */
#include "wrapperlib/src/actions/CustomablePresetParam.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/actions/ActionCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::DeclarativeUI::SShared;
namespace XMLUtils = JuceCorvaneLib::XMLUtils;

constexpr double kLargestFloat = 3.4028235e38;

/** The ids of the children of one name, in document order; a name the slot
    does not know throws. */
std::vector<std::uint32_t> ReadParamChildren(XmlNode& element, const char* kind, const ParamIdResolver& resolver,
                                             SShared& context)
{
    std::vector<std::uint32_t> ids;
    JuceCorvaneLib::DeclarativeUI::ExpandChildNodes(
        element, context, kind,
        [&](XmlNode* node) {
            const std::string name = context.GetRequiredAttribute("name", node, nullptr, {});
            ids.push_back(resolver(name));
            // An unknown "preset_param" is not thrown here but stored as kNoParamId, so that
            // Create can raise its own message. The string_view makes this a comparison of text,
            // not of pointers.
            if (ids.back() == kNoParamId && std::string_view(kind) != "preset_param")
                CORVANE_THROW("[CustomablePresetParam] Unknown param " + name);
        },
        0);
    return ids;
}

/** One value per member: the "values" list, else the "value" children. */
std::vector<float> ReadPreset(XmlNode& preset, std::size_t memberCount, SShared& context)
{
    std::vector<float> values;
    // A "values" list takes precedence: when it is present, the "value" children are not read.
    if (const auto list = ActionCommon::ExpandedAttribute(preset, "values", context))
    {
        for (const std::string& piece : stlutils::Split(*list, ",", false))
            values.push_back(static_cast<float>(ArithmeticExpression::Evaluate(piece, context.GetDoubleConstants())));
    }
    else
    {
        JuceCorvaneLib::DeclarativeUI::ExpandChildNodes(
            preset, context, "value",
            [&](XmlNode* node) {
                values.push_back(static_cast<float>(XMLUtils::GetComputedAttribute(
                    "value", node, nullptr, context.GetDoubleConstants(), {}, kLargestFloat)));
            },
            JuceCorvaneLib::DeclarativeUI::ExpandFlags::NumericLoopConstants);
    }
    // Values belong to members by position, so the counts have to match exactly. With three
    // members, a preset of two values throws.
    if (values.size() != memberCount)
        CORVANE_THROW("[CustomablePresetParam] not enough or too many values given in preset node according to the "
                      "number of affected parameter given");
    return values;
}
} // namespace

std::unique_ptr<CustomablePresetParam> CustomablePresetParam::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                                     BaseController& controller, SShared& context)
{
    const bool noRecall =
        XMLUtils::GetBoolAttributeOr("no-recall", &element, nullptr, false, context.GetDoubleConstants());

    const std::vector<std::uint32_t> selectors = ReadParamChildren(element, "preset_param", resolver, context);
    if (selectors.empty() || selectors.back() == kNoParamId)
        CORVANE_THROW("[CustomablePresetParam] should declare one preset_param node");
    // The members have to be read before the presets, because ReadPreset checks each preset
    // against their number.
    std::vector<std::uint32_t> members = ReadParamChildren(element, "param", resolver, context);
    const std::vector<std::uint32_t> locks = ReadParamChildren(element, "lock_param", resolver, context);
    std::vector<std::vector<float>> presets;
    JuceCorvaneLib::DeclarativeUI::ExpandChildNodes(
        element, context, "preset", [&](XmlNode* node) { presets.push_back(ReadPreset(*node, members.size(), context)); },
        0);

    // If the element holds several selector or lock children, the last one counts.
    const std::uint32_t selectorId = selectors.back();
    const std::uint32_t lockId = locks.empty() ? kNoParamId : locks.back();
    auto action = std::make_unique<CustomablePresetParam>(controller, selectorId, std::move(members), lockId,
                                                          std::move(presets), noRecall);
    // The ids were moved into the action above, so the loop reads them from there; the local
    // vector no longer holds them.
    for (const std::uint32_t member : action->mMembers)
        controller.RegisterController(member, action.get());
    const ParamInterface& selector = controller.RegisterController(selectorId, action.get());
    if (lockId != kNoParamId)
        controller.RegisterController(lockId, action.get());

    if (!selector.IsList())
        CORVANE_THROW("[CustomablePresetParam] preset param must be discrete");
    // At least 1, so that mValueCount - 1, the index of the custom position, cannot wrap around
    // below zero.
    action->mValueCount = std::max<std::size_t>(selector.GetItemCount(), 1);
    // The custom position needs no preset: a selector with 4 items needs presets for indices 0 to
    // 2, and index 3 is the custom one. Surplus presets are accepted.
    if (action->mPresets.size() < action->mValueCount - 1)
        CORVANE_THROW("[CustomablePresetParam] not enough preset nodes were given");
    action->mClearOnPresetLoading = XMLUtils::GetBoolAttributeOr("clear-recall-values-on-preset-loading", &element,
                                                                 nullptr, false, context.GetDoubleConstants());
    return action;
}

// mRemembered takes its size from mMembers, which works because mMembers is declared, and so
// initialised, before it. The remembered values start at 0.0.
CustomablePresetParam::CustomablePresetParam(BaseController& controller, std::uint32_t selectorId,
                                             std::vector<std::uint32_t> members, std::uint32_t lockId,
                                             std::vector<std::vector<float>> presets, bool noRecall)
    : mController(controller), mSelectorId(selectorId), mMembers(std::move(members)),
      mRemembered(mMembers.size(), 0.0f), mPresets(std::move(presets)), mNoRecall(noRecall), mLockId(lockId)
{
}

std::size_t CustomablePresetParam::SelectorIndex() const
{
    return ActionCommon::ValueIndex(mController.GetParamFloatValue(mSelectorId), mValueCount);
}

void CustomablePresetParam::RememberMembers()
{
    for (std::size_t i = 0; i < mMembers.size(); ++i)
        mRemembered[i] = mController.GetParamFloatValue(mMembers[i]);
}

// The values may be mRemembered itself, passed by reference. Each write can re-enter
// OnParamChanged, so RememberMembers must not run during the loop, or it would replace entries
// that are still to be written; mApplying prevents that.
void CustomablePresetParam::WriteMembers(const std::vector<float>& values, std::uint32_t origin)
{
    for (std::size_t i = 0; i < mMembers.size() && i < values.size(); ++i)
        mController.SetParamValue(origin, mMembers[i], ParamValue(values[i]));
}

void CustomablePresetParam::OnParamChanged(std::uint32_t id, const ParamValue&, std::uint32_t origin)
{
    if (id == mLockId)
    {
        // Doubling and truncating puts the threshold at 0.5: 0.49 gives 0.98 and then 0, 0.5 gives
        // 1, and 1.0 gives 2, which is clamped to 1. This runs before the early returns below, so
        // the lock is also tracked during preset loading and undo.
        const double doubled = std::trunc(2.0 * static_cast<double>(mController.GetParamFloatValue(mLockId)));
        mLocked = std::clamp(doubled, 0.0, 1.0) == 1.0;
    }
    // Values that arrive this way stand as they are: neither the group nor the selector is
    // written. Each such notification reads the whole group again, so the remembered values follow
    // the load up to its last notification, unless they are to be cleared.
    if (ActionCommon::IsApplyingPresetOrState(mController) || origin == ParamOrigin::kSilent ||
        origin == ParamOrigin::kRefresh)
    {
        if (mClearOnPresetLoading)
            std::fill(mRemembered.begin(), mRemembered.end(), 0.0f);
        else
            RememberMembers();
        return;
    }
    // During undo and redo, selector and member changes cause no writes and leave the remembered
    // values alone.
    if (ActionCommon::IsUndoingOrRedoing(mController))
        return;

    const std::size_t custom = mValueCount - 1;
    if (id == mSelectorId)
    {
        const std::size_t index = SelectorIndex();
        // Its own writes notify it again: they neither remember nor move the selector.
        struct ApplyingScope
        {
            bool& mFlag;
            ~ApplyingScope() { mFlag = false; }
        } applying{mApplying};
        // Set before the first write and cleared by the scope's destructor, so the flag also drops
        // when a write throws. Left set, it would make the action ignore later member edits.
        mApplying = true;
        // With the lock on, the selector still moves but the members keep their values.
        if (!mLocked)
        {
            if (index == custom)
            {
                if (!mNoRecall)
                    WriteMembers(mRemembered, origin);
            }
            else if (index < mPresets.size())
            {
                WriteMembers(mPresets[index], origin);
            }
        }
    }
    if (!mApplying && std::find(mMembers.begin(), mMembers.end(), id) != mMembers.end())
    {
        // Remembering has to come before the selector moves. Writing the selector re-enters this
        // method, which then writes mRemembered into the group. If members 0.2 and 0.8 become 0.3
        // and 0.8, those new values are stored first and written back unchanged; in the opposite
        // order the old 0.2 would overwrite the edit.
        if (!mNoRecall)
            RememberMembers();
        // 1.0 is the top of the selector's range and so its last, custom position. The test avoids
        // a needless write when the selector is already there.
        if (SelectorIndex() != custom)
            mController.SetParamValue(origin, mSelectorId, ParamValue(1.0f));
    }
}

} // namespace Corvane::WrapperLib
