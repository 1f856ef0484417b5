/*
 * Carries one parameter edit through undo, redo and merging, and words it for display. Apply sends
 * a stored value through the controller as a complete edit, while BuildName composes the label
 * from the parameter's title and ValueText's rendering of both values. The label is stored, so
 * whatever changes a value has to rebuild it.
 */
#include "wrapperlib/src/VST3/ParameterUndoableChange.h"

#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <utf8.h>

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kUndoSource = 2;
} // namespace

ParameterUndoableChange::ParameterUndoableChange(std::uint32_t id, ParamValue oldValue, ParamValue newValue,
                                                 BaseController& controller)
    : mId(id), mOldValue(std::move(oldValue)), mNewValue(std::move(newValue)), mController(&controller)
{
    // Runs last because the label reads the id, both values and the controller.
    BuildName();
}

UndoableChange::Outcome ParameterUndoableChange::Apply(const ParamValue& value)
{
    // Begin and end bracket the set under the same source and id, so each undo or redo is one
    // complete edit.
    mController->BeginParamEdit(kUndoSource, mId);
    mController->SetParamValue(kUndoSource, mId, value);
    mController->EndParamEdit(kUndoSource, mId);
    MarkPresetModified(mController->GetPresetManager());
    return Outcome::kDone;
}

bool ParameterUndoableChange::MergeWith(const UndoableChange& other)
{
    const auto* change = dynamic_cast<const ParameterUndoableChange*>(&other);
    if (change == nullptr || change->mId != mId)
        return false;
    // The old value stays, so merging 0.2 > 0.5 with 0.5 > 0.7 gives 0.2 > 0.7 and one undo
    // returns to 0.2.
    mNewValue = change->mNewValue;
    BuildName();
    return true;
}

void ParameterUndoableChange::BuildName()
{
    const ParamDescriptor& descriptor = mController->GetLiveDescriptor(mId);
    const BaseParameter* param = mController->GetParam(mId);
    const std::string title = param != nullptr ? param->GetName() : descriptor.mDisplayName;
    // Data on either side has no float to print, so this check precedes the ValueText calls.
    if (mOldValue.IsData() || mNewValue.IsData())
    {
        mName = title + " modified";
        return;
    }
    mName = title + " : " + ValueText(mOldValue.GetFloat()) + " > " + ValueText(mNewValue.GetFloat());
}

std::string ParameterUndoableChange::ValueText(float value) const
{
    const ParamDescriptor& descriptor = mController->GetLiveDescriptor(mId);
    if (descriptor.mIsList)
    {
        const std::vector<std::string>& items = descriptor.GetItemList().mItems;
        if (items.empty())
            throw std::out_of_range("no item for the value of " + descriptor.mName);
        const auto count = static_cast<std::int64_t>(items.size());
        // Truncation gives each item an equal share of 0 to 1: with 4 items, 0.5 picks index 2. A
        // value of 1.0 gives 4, which the clamp brings back to 3.
        const auto index = std::clamp(static_cast<std::int64_t>(static_cast<float>(count) * value),
                                      std::int64_t{0}, count - 1);
        return items[static_cast<std::size_t>(index)];
    }
    if (InternalParamIds::IsInternalParam(mId))
    {
        // Six decimals as "%f" gives them, the last three dropped.
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << std::fixed << std::setprecision(6) << value;
        const std::string full = text.str();
        // Cuts rather than rounds: 0.9996 prints as 0.999600 and becomes 0.999.
        return full.substr(0, full.size() - 3);
    }
    const auto* param = dynamic_cast<const VstParam*>(mController->GetParam(mId));
    if (param == nullptr)
        return {};
    Steinberg::Vst::String128 buffer{};
    param->toString(value, buffer);
    std::u16string wide;
    for (const Steinberg::Vst::TChar* c = buffer; *c != 0 && wide.size() < 128; ++c)
        wide.push_back(static_cast<char16_t>(*c));
    std::string text = utf8::utf16to8(wide);
    if (!param->GetUnit().empty())
        text += " " + param->GetUnit();
    return text;
}

} // namespace Corvane::WrapperLib
