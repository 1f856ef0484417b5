#include "wrapperlib/src/Params/VstParam.h"

#include "wrapperlib/src/Params/ParamDescriptor.h"

#include "basictools/mapping/ValueFormatting.h"
#include "basictools/stl/CLocaleNumbers.h"

#include <utf8.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::Vst::String128;
using Steinberg::Vst::TChar;
using SdkValue = Steinberg::Vst::ParamValue;

constexpr std::size_t kMaxTextLength = 127; // String128 less its terminator
constexpr std::string_view kBlanks = " \t\r\n\f\v";

// UTF-8 into a String128, cut to 127 units without splitting a surrogate pair.
void CopyToString128(const std::string& text, String128 destination)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    const std::u16string wide = utf8::utf8to16(valid);
    std::size_t length = std::min(wide.size(), kMaxTextLength);
    if (length < wide.size() && length > 0 && wide[length - 1] >= 0xD800 && wide[length - 1] <= 0xDBFF)
        --length;
    std::copy_n(wide.data(), length, destination);
    destination[length] = 0;
}

// A host text in UTF-8; false for broken UTF-16.
bool ToUtf8(const TChar* text, std::string& result)
{
    try
    {
        result = utf8::utf16to8(std::u16string(text));
        return true;
    }
    catch (const utf8::exception&)
    {
        return false;
    }
}

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string HostUnits(const std::string& unit)
{
    if (unit.rfind("s-ms", 0) == 0)
        return "s";
    if (unit.rfind("ms-s", 0) == 0)
        return "ms";
    return unit;
}

int HostPrecision(double plain)
{
    const double magnitude = std::fabs(plain);
    if (magnitude >= 100.0)
        return 0;
    if (magnitude >= 10.0)
        return 1;
    if (magnitude >= 1.0)
        return 2;
    return 3;
}

// The decimals follow the number's size, taken again from the rounded number
// when rounding carried it into the next size ("9.9996" shows "10.0", not
// "10.00"), and a zero shows no sign: typed back, the text shows itself.
std::string HostNumberText(double plain)
{
    const int decimals = HostPrecision(plain);
    const std::string text = FormatC("%.*f", decimals, plain);
    const std::optional<double> shown = ReadNumberText(text, -DBL_MAX, DBL_MAX);
    if (!shown)
        return text;
    if (*shown == 0.0)
        return FormatC("%.*f", HostPrecision(0.0), 0.0);
    if (HostPrecision(*shown) != decimals)
        return FormatC("%.*f", HostPrecision(*shown), *shown);
    return text;
}

// The position of the item whose text is the number typed; none when no item
// is that number.
std::optional<std::size_t> ItemOfNumber(const std::vector<std::string>& items, double number)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (ReadNumberText(items[i], -DBL_MAX, DBL_MAX) == number)
            return i;
    return std::nullopt;
}

// A list shows numbers when one of its items is one ("Voices", an oscillator's
// ratios, even beside a word such as "LFO").
bool ListsNumbers(const std::vector<std::string>& items)
{
    return std::any_of(items.begin(), items.end(),
                       [](const std::string& item) { return ReadNumberText(item, -DBL_MAX, DBL_MAX).has_value(); });
}
} // namespace

VstParam::VstParam(std::uint32_t id, bool isList, const std::string& name, const std::string& unit, float defaultNorm,
                   std::int32_t hostFlags, const std::vector<std::string>* items, Steinberg::Vst::UnitID unitId,
                   const ParamValueMapping& mapping, ParameterNotifier* notifier)
    : BaseParameter(id, name, isList, items, unit, defaultNorm, notifier),
      mOwnMapping(std::make_unique<ParamValueMapping>(mapping))
{
    info.stepCount = static_cast<Steinberg::int32>(std::max<std::size_t>(GetItemCount(), 1) - 1);
    info.unitId = unitId;
    info.flags = hostFlags;
    VstParam::setNormalized(defaultNorm);
    mValue.SetFloat(static_cast<float>(mNormalized));
}

VstParam::VstParam(std::uint32_t id, const ParamDescriptor& descriptor, ParameterNotifier* notifier)
    : BaseParameter(id, ParamText::Shared(descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName),
                    descriptor.mIsList, descriptor.mItemList != nullptr ? &descriptor.mItemList->mItems : nullptr,
                    ParamText::Shared(descriptor.mUnit), descriptor.mDefaultValue.GetFloat(), notifier),
      mMapping(&descriptor.mMapping)
{
    // A data default has no host value: GetFloat logs it and gives 0.
    info.stepCount = static_cast<Steinberg::int32>(std::max<std::size_t>(GetItemCount(), 1) - 1);
    info.flags = static_cast<Steinberg::int32>(descriptor.mVstFlags);
    VstParam::setNormalized(GetDefaultNorm());
    mValue.SetFloat(static_cast<float>(mNormalized));
}

VstParam::VstParam(const VstParam& other)
    : BaseParameter(other),
      info(other.info),
      mNormalized(other.mNormalized),
      mMapping(other.mMapping),
      mOwnMapping(other.mOwnMapping != nullptr ? std::make_unique<ParamValueMapping>(*other.mOwnMapping) : nullptr)
{
}

void VstParam::GetInfo(Steinberg::Vst::ParameterInfo& result) const
{
    Steinberg::Vst::ParameterInfo record{};
    const CSpinLock::ScopedLock lock(mValueLock);
    record.id = mId;
    CopyToString128(GetName(), record.title);
    CopyToString128(GetName(), record.shortTitle);
    CopyToString128(HostUnits(GetUnit()), record.units);
    record.stepCount = info.stepCount;
    record.defaultNormalizedValue = GetDefaultNorm();
    record.unitId = info.unitId;
    record.flags = info.flags;
    result = record;
}

bool VstParam::setNormalized(SdkValue value)
{
    value = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (value == mNormalized)
        return false;
    mNormalized = value;
    return true;
}

void VstParam::ApplyValue(const ParamValue& value, std::uint32_t mode)
{
    const float normalized = value.GetFloat();
    if (mode > 1)
        setNormalized(normalized);
    else
        mNormalized = normalized;
}

SdkValue VstParam::toPlain(SdkValue valueNormalized) const
{
    if (!mIsList)
    {
        const CSpinLock::ScopedLock lock(mValueLock);
        return GetMapping().NormalizedToPlain(static_cast<float>(valueNormalized));
    }
    const std::size_t count = GetItemCount();
    if (count == 0)
        return 0.0;
    return static_cast<SdkValue>(ItemIndexFromNormalized(valueNormalized, count));
}

SdkValue VstParam::toNormalized(SdkValue plainValue) const
{
    if (!mIsList)
    {
        const CSpinLock::ScopedLock lock(mValueLock);
        return GetMapping().PlainToNormalized(static_cast<float>(plainValue));
    }
    const std::size_t count = GetItemCount();
    if (count <= 1)
        return 0.0;
    return std::trunc(plainValue) / static_cast<SdkValue>(count - 1);
}

void VstParam::toString(SdkValue valueNormalized, String128 string) const
{
    std::fill_n(string, 128, TChar{0});
    const SdkValue plain = toPlain(valueNormalized);
    if (mIsList)
    {
        const auto& items = GetItems();
        if (!items.empty())
            CopyToString128(items[static_cast<std::size_t>(plain)], string);
        return;
    }
    CopyToString128(HostNumberText(plain), string);
}

bool VstParam::fromString(const TChar* string, SdkValue& valueNormalized) const
{
    std::string text;
    if (string == nullptr || !ToUtf8(string, text))
        return false;
    if (!mIsList)
    {
        // One number as the C locale writes it, and at most the unit the
        // host shows beside it: "12abc", "nan" or "0,5" set nothing.
        const std::string units = HostUnitsText();
        const std::optional<float> plain = ReadTypedFloat(text, {units});
        if (!plain)
            return false;
        valueNormalized = toNormalized(static_cast<SdkValue>(*plain));
        return true;
    }
    if (text.empty())
        return false;
    const auto& items = GetItems();
    const auto item = std::find(items.begin(), items.end(), text);
    if (item != items.end())
    {
        valueNormalized = toNormalized(static_cast<SdkValue>(item - items.begin()));
        return true;
    }
    if (ListsNumbers(items))
    {
        // A number typed on a list of numbers is the item of that number,
        // never a step: "7", " 7", "07" and "7 voices" are the item "7".
        const std::optional<double> typed = ReadTypedNumber(Trim(text), {HostUnitsText()});
        const std::optional<std::size_t> position = typed ? ItemOfNumber(items, *typed) : std::nullopt;
        if (!position)
            return false;
        valueNormalized = toNormalized(static_cast<SdkValue>(*position));
        return true;
    }
    // A list of words takes a whole number of a step, blanks around it allowed.
    const std::optional<long long> number = ReadIntegerText(Trim(text), 0, info.stepCount);
    if (!number)
        return false;
    valueNormalized = toNormalized(static_cast<SdkValue>(*number));
    return true;
}

std::string VstParam::HostUnitsText() const
{
    const CSpinLock::ScopedLock lock(mValueLock);
    return HostUnits(GetUnit());
}

void VstParam::SetName(const std::string& name)
{
    const CSpinLock::ScopedLock lock(mValueLock);
    BaseParameter::SetName(name.empty() ? std::string("Undefined") : name);
}

void VstParam::SetUnit(const std::string& unit)
{
    const CSpinLock::ScopedLock lock(mValueLock);
    BaseParameter::SetUnit(unit);
}

void VstParam::SetDefaultNorm(float defaultNorm)
{
    const CSpinLock::ScopedLock lock(mValueLock);
    BaseParameter::SetDefaultNorm(defaultNorm);
}

void VstParam::SetMapping(const ParamValueMapping& mapping)
{
    // Made before and freed after the lock: host threads convert meanwhile.
    std::unique_ptr<ParamValueMapping> replaced =
        mMapping == &mapping ? nullptr : std::make_unique<ParamValueMapping>(mapping);
    {
        const CSpinLock::ScopedLock lock(mValueLock);
        std::swap(mOwnMapping, replaced);
    }
}

void VstParam::SetUnitId(Steinberg::Vst::UnitID unitId)
{
    const CSpinLock::ScopedLock lock(mValueLock);
    info.unitId = unitId;
}

} // namespace Corvane::WrapperLib
