/*
 * Turns a numeric range element into item texts paired with processor values, and builds the
 * list-backed program-change parameter. A range request passes through ReadRange, which checks the
 * attributes, and CacheKey, which names the range for a lookup in the context's list map. On a
 * miss Generate fills either the caller's list or a new one held by the descriptor set. Hit or
 * miss, AdvancePastLastValue then moves the caller's counter past the last value of the result.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/GeneratedItemLists.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace Corvane::WrapperLib
{

namespace
{
constexpr double kMaxItemCount = 100000.0;

// mWithTo tells which group of fields holds data; the other group keeps its defaults.
struct Range
{
    bool mWithTo = false;
    // "from"-"to" ranges.
    std::int32_t mFrom = 0;
    std::int32_t mTo = 0;
    // "from"-"nb"-"step" ranges.
    float mStart = 0.0f;
    double mStep = 1.0;
    std::uint64_t mCount = 0;
    // Set when both start and step are whole, so 1 and 2 qualify but 0 and 0.5 don't; it picks the
    // text form of the key and the items.
    bool mIntegral = true;
};

// Drops a fraction toward zero, so 2.7 reads as 2. The negated range test also refuses NaN, for
// which the cast would be undefined.
std::int32_t ReadRangeEnd(const XmlNode& node, const char* name, const std::string& contextName,
                          const ContentParseContext& context)
{
    const double value = std::trunc(EvaluateExpression(AttributeOr(node, name, ""), context));
    // Item values are 32-bit; a bound beyond them has no meaning.
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
        CORVANE_THROW(contextName + ": '" + name + "' must be a whole number within the 32-bit range.");
    return static_cast<std::int32_t>(value);
}

Range ReadRange(const XmlNode& node, const std::string& contextName, const ContentParseContext& context)
{
    const XmlAttribute* to = FindAttribute(node, "to");
    const XmlAttribute* nb = FindAttribute(node, "nb");
    const XmlAttribute* step = FindAttribute(node, "step");
    Range range;
    if (to != nullptr)
    {
        if (nb != nullptr)
            CORVANE_THROW(contextName + ": 'to' and 'nb' are mutually exclusive.");
        if (step != nullptr)
            CORVANE_THROW(contextName + ": 'to' and 'step' can't be used together. Use 'step' and 'nb' instead.");
        range.mWithTo = true;
        range.mFrom = ReadRangeEnd(node, "from", contextName, context);
        range.mTo = ReadRangeEnd(node, "to", contextName, context);
        return range;
    }
    if (nb == nullptr)
        CORVANE_THROW(contextName + ": 'from' requires 'to' or 'nb'.");
    range.mStart = static_cast<float>(EvaluateExpression(AttributeOr(node, "from", ""), context));
    if (step != nullptr)
        range.mStep = EvaluateExpression(ValueOf(*step), context);
    const double count = EvaluateExpression(ValueOf(*nb), context);
    if (!(count >= 0.0 && count <= kMaxItemCount))
        CORVANE_THROW(contextName + ": 'nb' must be a whole count from 0 to 100000.");
    range.mCount = static_cast<std::uint64_t>(count);
    range.mIntegral = range.mStep == std::trunc(range.mStep) && range.mStart == std::trunc(range.mStart);
    return range;
}

std::string FixedSixDecimals(double value)
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(6);
    text << value;
    return text.str();
}

// Builds the key from the range and its text, such as "__From1_To8_Ch" for 1 to 8 with text "Ch".
// Generated keys share a map with the lists that item_list elements name; the leading "__From"
// tells them apart.
std::string CacheKey(const Range& range, const std::string& text)
{
    std::string key;
    if (range.mWithTo)
        key = "__From" + std::to_string(range.mFrom) + "_To" + std::to_string(range.mTo);
    else if (range.mIntegral)
        key = "__From" + WholeNumberText(range.mStart) + "_Step" + WholeNumberText(range.mStep) + "_Nb" +
              std::to_string(range.mCount);
    else
        key = "__From" + FixedSixDecimals(range.mStart) + "_Step" + FixedSixDecimals(range.mStep) + "_Nb" +
              std::to_string(range.mCount);
    if (!text.empty())
        key += "_" + text;
    return key;
}

// Appends one text and one value per number. Values rise by one from firstValue whatever the
// range's step or direction: 10 down to 8 with firstValue 0 gives "10", "9", "8" with 0, 1, 2.
void Generate(const Range& range, const std::string& text, std::int32_t firstValue, ItemList& list)
{
    std::int32_t value = firstValue;
    const auto append = [&list, &value, &text](const std::string& number) {
        list.mItems.push_back(text + number);
        list.mProcessorValues.push_back(value++);
    };
    if (range.mWithTo)
    {
        const std::int64_t direction = range.mFrom <= range.mTo ? 1 : -1;
        // The end is tested after the append, so "to" is included and equal ends give one item.
        for (std::int64_t i = range.mFrom;; i += direction)
        {
            append(std::to_string(i));
            if (i == range.mTo)
                break;
        }
        return;
    }
    // The sum runs in double and is narrowed per item: three steps of 0.1 from 0 add up to
    // slightly over 0.3, yet print as "0.3".
    double current = range.mStart;
    for (std::uint64_t i = 0; i < range.mCount; ++i, current += range.mStep)
    {
        const float item = static_cast<float>(current);
        if (range.mIntegral)
            append(WholeNumberText(std::trunc(item)));
        else
        {
            std::ostringstream number;
            number << item;
            append(number.str());
        }
    }
}

void AdvancePastLastValue(const ItemList& list, std::int32_t& nextValue)
{
    if (!list.mProcessorValues.empty())
        nextValue = list.mProcessorValues.back() + 1;
}
} // namespace

ItemList& GetPrecomputedFromToList(ItemList* list, const XmlNode& node, const std::string& contextName,
                                   ContentParseContext& context, std::int32_t& nextValue)
{
    // Both item readers test for "from" before calling, so its absence here is a caller's mistake.
    if (FindAttribute(node, "from") == nullptr)
        CORVANE_THROW("Internal error in GetPrecomputedFromToList.");
    const Range range = ReadRange(node, contextName, context);
    const std::string text = AttributeOr(node, "text", "");
    const std::string key = CacheKey(range, text);

    const auto cached = context.mItemLists.find(key);
    if (cached != context.mItemLists.end())
    {
        ItemList& result = list == nullptr ? *cached->second : *list;
        if (list != nullptr)
            list->Append(*cached->second);
        AdvancePastLastValue(result, nextValue);
        return result;
    }

    // Only a list created here is registered. A caller's list may hold other items, so it can't
    // stand for the range.
    ItemList* target = list;
    if (target == nullptr)
    {
        if (context.mDescriptors == nullptr)
            CORVANE_THROW(contextName + ": no descriptor set to hold the item list.");
        // The map keeps a pointer to this entry, so adding further entries must not move it.
        target = &context.mDescriptors->AppendEntry();
        context.mItemLists.emplace(key, target);
    }
    const XmlAttribute* first = FindAttribute(node, "first-processor-value");
    const std::string what = contextName + ": attribute first-processor-value";
    // A given first-processor-value replaces the running counter: 1 to 3 with 10 yields 10, 11, 12
    // and leaves nextValue at 13.
    const std::int32_t firstValue =
        first != nullptr ? static_cast<std::int32_t>(RequireIntegerText(ValueOf(*first), what, INT32_MIN, INT32_MAX))
                         : nextValue;
    Generate(range, text, firstValue, *target);
    AdvancePastLastValue(*target, nextValue);
    return *target;
}

// Resets the descriptor first, so nothing of its earlier content survives. parsingState must
// already hold a descriptor set, because the item list is appended to it and the descriptor keeps
// just a pointer.
ParamDescriptor& MakeProgramChangeDescriptor(ParamDescriptor& descriptor,
                                             ContentLoader::ParametersParsingHelper& parsingState, int channel)
{
    descriptor = ParamDescriptor();
    descriptor.mDefaultValue = ParamValue(0.0f);
    descriptor.mVstFlags = VstFlags::kProgramChange;
    descriptor.mTransmission = Transmission::kNotTransmitted;
    descriptor.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable);
    descriptor.mFlags |= ParamFlags::kIgnoreOnLoad;
    ItemList& items = parsingState.mDescriptors->AppendEntry();
    for (int i = 0; i < 128; ++i)
    {
        items.mItems.push_back(std::to_string(i));
        items.mProcessorValues.push_back(i);
    }
    descriptor.mIsList = true;
    descriptor.mItemList = &items;
    descriptor.mName = "VST_ProgramChange_" + std::to_string(channel);
    descriptor.mDisplayName = descriptor.mName;
    return descriptor;
}

} // namespace Corvane::WrapperLib
