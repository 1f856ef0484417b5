/*
 * Translates in both directions between the item index of a discrete source parameter and the
 * target parameters of its cases. Create parses the cases and then registers the splitter for the
 * source and for the merge targets. A source change goes from OnParamChanged to ComputeCaseValue,
 * which picks one case and evaluates its formula; a change of a merge target goes through
 * MergedSourceValue back into the source. Two guards keep these writes from feeding each other:
 * the origin code in mOrigin and the flag mBusy, which is raised during a write-back.
 */
#include "wrapperlib/src/actions/ParamSplitter.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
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

constexpr std::size_t kMaxPatternLength = 32;

// A mask of the lowest width bits: 3 gives 7 and 0 gives 0. Shifting a 64-bit value by 64 is
// undefined, hence the separate branch.
std::uint64_t LowBits(std::uint64_t width)
{
    return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
}
} // namespace

// Walks from the highest bit down. "01aa" gives mFixedMask 12 (bits 3 and 2), mFixedValue 4 and
// the range [0, 2) for "a". An empty pattern fixes no bit and therefore matches each index.
ParamSplitter::BitPattern ParamSplitter::ParseBitPattern(const std::string& pattern)
{
    if (pattern.size() > kMaxPatternLength)
        CORVANE_THROW("[param_splitter] bit_pattern is too long: " + pattern);
    BitPattern parsed;
    std::uint64_t bit = pattern.size();
    for (const char c : pattern)
    {
        // The counter starts at the pattern's length, so it is lowered before use: the first of
        // four characters is bit 3, the last is bit 0.
        --bit;
        const auto mask = static_cast<std::uint32_t>(std::uint64_t{1} << bit);
        if (c == '0' || c == '1')
        {
            parsed.mFixedMask |= mask;
            if (c == '1')
                parsed.mFixedValue |= mask;
            continue;
        }
        if (c == '?')
            continue;
        // Any character other than "0", "1" and "?" names a variable. Its first occurrence opens a
        // range one bit wide; later ones find the existing entry and lower its start. In "a?a" the
        // second "a" is bit 0 while the range starts at bit 2, so the pattern is refused.
        const auto [variable, added] = parsed.mVariables.try_emplace(c, bit, bit + 1);
        if (added)
            continue;
        // A variable grows downwards: the new bit must be the one just below it.
        if (bit + 1 != variable->second.first)
            CORVANE_THROW(std::string("[param_splitter] pattern for variable ") + c + " is not continguous: " + pattern);
        variable->second.first = bit;
    }
    return parsed;
}

// Shifts each variable's range down to bit 0 and masks off what lies above it. With "01aa" and
// index 6 (binary 0110), "_a_" becomes 2.
ParamSplitter::Variables ParamSplitter::FillPatternVariables(std::uint32_t sourceIndex, const BitPattern& pattern)
{
    Variables variables;
    for (const auto& [letter, range] : pattern.mVariables)
        variables[std::string("_") + letter + "_"] =
            static_cast<double>((std::uint64_t{sourceIndex} >> range.first) & LowBits(range.second - range.first));
    return variables;
}

std::unique_ptr<ParamSplitter> ParamSplitter::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                     BaseController& controller, SShared& context)
{
    const std::uint32_t sourceId = resolver(context.GetRequiredAttribute("param", &element, nullptr, {}));
    if (sourceId == kNoParamId)
        CORVANE_THROW("[param_splitter] source param not found");
    // The source must be a list because the patterns are matched against an item index, which a
    // continuous parameter does not have.
    const ParamDescriptor& source = controller.GetParameterDescriptor(sourceId);
    if (!source.mIsList)
        CORVANE_THROW("[param_splitter] source param must be discrete: " + source.mName);

    std::vector<SplitCase> cases;
    JuceCorvaneLib::DeclarativeUI::ForEachChildNode(
        element, context,
        [&](XmlNode* node) {
            const std::string kind = ActionCommon::NameOf(*node);
            if (kind != "case")
                CORVANE_THROW("[param_splitter] unknown node '" + kind + "'");
            SplitCase splitCase;
            const std::string pattern = context.GetRequiredAttribute("bit_pattern", node, nullptr, {});
            const std::string target = context.GetRequiredAttribute("param", node, nullptr, {});
            splitCase.mTargetId = resolver(target);
            splitCase.mExpression = context.GetRequiredAttribute("value", node, nullptr, {});
            splitCase.mMerge = JuceCorvaneLib::XMLUtils::GetBoolAttributeOr("merge", node, nullptr, false,
                                                                            context.GetDoubleConstants());
            splitCase.mPattern = ParseBitPattern(pattern);
            cases.push_back(std::move(splitCase));
            const SplitCase& added = cases.back();
            // The checks below concern writing back, which a case without "merge" does not do.
            if (!added.mMerge)
                return;
            // A write-back has one item index to store, so there must be exactly one variable to
            // take it.
            if (added.mPattern.mVariables.size() != 1)
                CORVANE_THROW("Only 1 variable is allowed when using the `merge` attribute ");
            const ParamDescriptor& descriptor = controller.GetParameterDescriptor(added.mTargetId);
            if (!descriptor.mIsList)
                CORVANE_THROW("Parameter declared with attribute `merge` are required to be discrete: `" +
                              descriptor.mName + "`");
            const auto& range = added.mPattern.mVariables.begin()->second;
            // A range of w bits holds 2^w indices: "aa" takes a target of up to 4 items, and a
            // fifth is refused. Without this test MergedSourceValue would mask off the high bits
            // and store the wrong item.
            if (descriptor.GetItemCount() > LowBits(range.second - range.first) + 1)
                CORVANE_THROW("The value does not fit in the bit pattern");
        },
        0);

    // Registration waits until all cases have been read, because the controller receives a plain
    // pointer and an exception thrown after registering would leave it pointing to a destroyed
    // splitter.
    auto splitter = std::make_unique<ParamSplitter>(controller, sourceId, std::move(cases));
    splitter->mOrigin = controller.RegisterListener(kNoParamId, splitter.get());
    controller.RegisterController(sourceId, splitter.get());
    for (const SplitCase& splitCase : splitter->mCases)
        if (splitCase.mMerge)
            controller.RegisterController(splitCase.mTargetId, splitter.get());
    return splitter;
}

ParamSplitter::ParamSplitter(BaseController& controller, std::uint32_t sourceId, std::vector<SplitCase> cases)
    : mSourceId(sourceId), mCases(std::move(cases)), mController(controller)
{
}

std::size_t ParamSplitter::ItemCount(std::uint32_t id) const
{
    return mController.GetParameterDescriptor(id).GetItemCount();
}

// Cases are tried in document order, so a specific pattern has to stand before a more general one
// that also matches.
std::optional<std::pair<std::uint32_t, float>> ParamSplitter::ComputeCaseValue(float sourceValue) const
{
    const auto index = static_cast<std::uint32_t>(ActionCommon::ValueIndex(sourceValue, ItemCount(mSourceId)));
    for (const SplitCase& splitCase : mCases)
    {
        // Only the fixed bits take part: with "01aa", index 6 gives 6 & 12 = 4 and matches, while
        // index 10 gives 8 and does not.
        if ((index & splitCase.mPattern.mFixedMask) != splitCase.mPattern.mFixedValue)
            continue;
        // "INV" is not passed to the evaluator: it mirrors the target's current value, so 0.25
        // becomes 0.75 and a switch toggles. The pattern's variables play no part in it.
        if (splitCase.mExpression == "INV")
            return std::make_pair(splitCase.mTargetId, 1.0f - mController.GetParamFloatValue(splitCase.mTargetId));
        auto value = static_cast<float>(
            ArithmeticExpression::Evaluate(splitCase.mExpression, FillPatternVariables(index, splitCase.mPattern)));
        const ParamDescriptor& target = mController.GetParameterDescriptor(splitCase.mTargetId);
        if (target.mIsList)
        {
            // For a list the formula yields an item index, which is cut to a whole number and
            // normalised: 2.7 with 5 items gives 2 / 4 = 0.5. With one item the division would be
            // by zero, so the value is 0.
            const std::size_t count = target.GetItemCount();
            value = count <= 1 ? 0.0f : std::trunc(value) / static_cast<float>(count - 1);
        }
        // std::clamp would let a NaN through, so it is replaced first; infinities end at 0 or 1.
        value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
        return std::make_pair(splitCase.mTargetId, value);
    }
    return std::nullopt;
}

// Builds the whole source index from the case alone, without reading the current source value. For
// "01aa" and target item 3 the index is 4 | 3 = 7.
float ParamSplitter::MergedSourceValue(const SplitCase& splitCase, float targetValue) const
{
    const std::size_t itemIndex = ActionCommon::ValueIndex(targetValue, ItemCount(splitCase.mTargetId));
    // Bits marked "?" and bits of no variable become 0.
    std::uint64_t index = splitCase.mPattern.mFixedValue;
    for (const auto& [letter, range] : splitCase.mPattern.mVariables)
        index |= (std::uint64_t{itemIndex} & LowBits(range.second - range.first)) << range.first;
    return ActionCommon::IndexValue(static_cast<std::size_t>(index), ItemCount(mSourceId));
}

void ParamSplitter::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    // The first test drops the echoes of the splitter's own writes. The busy test also drops
    // whatever other notifications arrive while the source is being written back, whichever origin
    // they carry.
    if (origin == mOrigin || origin == ParamOrigin::kTakeoverPosition || mBusy)
        return;
    const float v = value.IsFloat() ? value.GetFloat() : 0.0f;
    if (id == mSourceId)
    {
        // Notifications never raise: a formula that fails is reported here.
        try
        {
            if (const auto result = ComputeCaseValue(v))
                mController.SetParamValue(mOrigin, result->first, ParamValue(result->second));
        }
        catch (const CException& e)
        {
            CLOG("description", CLog::kError, "[param_splitter] ", e.Message());
        }
        return;
    }
    // These two origins are ignored for targets but not for the source, which was handled above: a
    // refresh of the source still computes its case, while a refresh of a target does not move the
    // source.
    if (origin == ParamOrigin::kRefresh || origin == ParamOrigin::kMidiController)
        return;
    const auto found = std::find_if(mCases.begin(), mCases.end(),
                                    [id](const SplitCase& splitCase) { return splitCase.mTargetId == id; });
    if (found == mCases.end())
        return;
    const float merged = MergedSourceValue(*found, v);
    // The destructor lowers the flag on every way out, including an exception from SetParamValue.
    // Were it left raised, the splitter would ignore all later changes.
    struct BusyScope
    {
        bool& mFlag;
        ~BusyScope() { mFlag = false; }
    } busy{mBusy};
    mBusy = true;
    mController.SetParamValue(mOrigin, mSourceId, ParamValue(merged));
}

} // namespace Corvane::WrapperLib
