#include "wrapperlib/src/actions/PresetParametersLock.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/actions/ActionCommon.h"

#include <algorithm>
#include <cstring>

namespace Corvane::WrapperLib
{

namespace
{
/** Copies a value's bytes over the whole recall vector (what a shorter value
    lacks becomes 0). */
void CopyOver(const void* bytes, std::size_t length, std::vector<std::uint8_t>& recall)
{
    const std::size_t copied = bytes == nullptr ? 0 : std::min(length, recall.size());
    if (copied > 0)
        std::memcpy(recall.data(), bytes, copied);
    std::fill(recall.begin() + static_cast<std::ptrdiff_t>(copied), recall.end(), std::uint8_t{0});
}

void CopyCurrentData(BaseController& controller, std::uint32_t id, std::vector<std::uint8_t>& recall)
{
    const auto current = controller.GetParamData(id);
    CopyOver(current ? current->first : nullptr, current ? current->second : 0, recall);
}
} // namespace

std::unique_ptr<PresetParametersLock> PresetParametersLock::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                                   BaseController& controller,
                                                                   JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const std::uint32_t lockId = resolver(context.GetRequiredAttribute("lock", &element, nullptr, {}));
    if (lockId == kNoParamId)
        CORVANE_THROW("[PresetParametersLock] Lock parameter not found");

    FloatRecall floats;
    DataRecall data;
    JuceCorvaneLib::DeclarativeUI::ExpandChildNodes(
        element, context, "param",
        [&](XmlNode* node) {
            const std::string name = context.GetRequiredAttribute("name", node, nullptr, {});
            const std::uint32_t id = resolver(name);
            if (id == kNoParamId)
                CORVANE_THROW("[PresetParametersLock] Lockable parameter not found: " + name);
            const ParamValue& defaultValue = controller.GetParameterDescriptor(id).mDefaultValue;
            if (defaultValue.IsFloat())
            {
                floats.emplace(id, controller.GetParamFloatValue(id));
            }
            else if (data.count(id) == 0)
            {
                // The current data, not zeros: a load with the switch on must
                // not wipe a parameter that was never edited.
                std::vector<std::uint8_t> recall(defaultValue.GetSize(), 0);
                CopyCurrentData(controller, id, recall);
                data.emplace(id, std::move(recall));
            }
        },
        0);

    auto lock = std::make_unique<PresetParametersLock>(controller, lockId, std::move(floats), std::move(data));
    for (const auto& entry : lock->mFloatRecall)
        controller.RegisterController(entry.first, lock.get());
    for (const auto& entry : lock->mDataRecall)
        controller.RegisterController(entry.first, lock.get());
    controller.RegisterController(lockId, lock.get());
    return lock;
}

PresetParametersLock::PresetParametersLock(BaseController& controller, std::uint32_t lockParamId, FloatRecall floats,
                                           DataRecall data)
    : mLockParamId(lockParamId), mFloatRecall(std::move(floats)), mDataRecall(std::move(data)),
      mController(controller)
{
}

void PresetParametersLock::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    if (ActionCommon::IsApplyingPresetOrState(mController) || origin == ParamOrigin::kSilent ||
        origin == ParamOrigin::kRefresh)
        return;
    if (id == mLockParamId)
    {
        TakeSnapshot();
        return;
    }
    if (const auto found = mFloatRecall.find(id); found != mFloatRecall.end())
    {
        if (value.IsFloat())
            found->second = value.GetFloat();
        return;
    }
    if (const auto found = mDataRecall.find(id); found != mDataRecall.end() && value.IsData())
    {
        const void* bytes = nullptr;
        std::size_t length = 0;
        value.GetData(bytes, length);
        CopyOver(bytes, length, found->second);
    }
}

void PresetParametersLock::TakeSnapshot()
{
    for (auto& [id, recall] : mFloatRecall)
        recall = mController.GetParamFloatValue(id);
    for (auto& [id, recall] : mDataRecall)
        CopyCurrentData(mController, id, recall);
}

bool PresetParametersLock::RecallLockedValues()
{
    // On only strictly above the middle.
    if (!(mController.GetParamFloatValue(mLockParamId) > 0.5f))
        return false;
    bool written = false;
    for (const auto& [id, recall] : mFloatRecall)
    {
        if (ActionCommon::EqualOrUnordered(mController.GetParamFloatValue(id), recall))
            continue;
        mController.SetParamValue(ParamOrigin::kRefresh, id, ParamValue(recall));
        TellModified(id);
        written = true;
    }
    for (const auto& [id, recall] : mDataRecall)
    {
        const auto current = mController.GetParamData(id);
        if (!current)
            continue;
        const auto* bytes = static_cast<const std::uint8_t*>(current->first);
        if (current->second >= recall.size() && std::equal(recall.begin(), recall.end(), bytes))
            continue;
        ParamValue value;
        value.SetData(recall.data(), recall.size());
        mController.SetParamValue(ParamOrigin::kRefresh, id, value);
        TellModified(id);
        written = true;
    }
    return written;
}

void PresetParametersLock::TellModified(std::uint32_t id)
{
    JuceCorvaneLib::IPresetManager* presets = mController.GetPresetManager();
    if (presets == nullptr)
        return;
    const std::uint32_t slot = GetSlotFromParamId(id);
    // Descriptors carry no block index: the block is not named.
    presets->NotifyParameterModified(id, slot < kSlotCount ? slot : 0, -1);
}

} // namespace Corvane::WrapperLib
