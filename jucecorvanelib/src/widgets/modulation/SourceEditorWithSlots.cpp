/*
 * Edits modulation routings kept in a fixed number of slots per destination, each slot pairing a
 * source selector with an amount. A slot is free when its selector is 0 or its amount is 0.5, and
 * BuildRoutings and AssignSource must agree on that test. Values are reached by position in the
 * parameter list, while callers receive and hand back the parameter id of the amount.
 */
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithSlots.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kSourceNoModulation = 0.5f;
constexpr float kSourceNewRouting = 0.625f;
} // namespace

// The editor base must be constructed first, because the slot controller takes nbDest, nbSrc and
// srcLimit from it.
SourceEditorWithSlots::SourceEditorWithSlots(const XmlNode& node, const std::string& name,
                                             DeclarativeUI::UIBuilder& builder,
                                             const DeclarativeUI::ParamListInfo& info)
    : SourceEditorBase(node, name, builder),
      ModulationSlotsParamController(&builder, this, info, nbDest, nbSrc, srcLimit)
{
}

std::unique_ptr<SourceEditorWithSlots> SourceEditorWithSlots::Create(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, builder.GetContext(), "param"));
    return std::make_unique<SourceEditorWithSlots>(node, name, builder, info);
}

float SourceEditorWithSlots::ValueAt(std::size_t position) const
{
    return GetParameterControllerAt(position).GetValue();
}

void SourceEditorWithSlots::WriteAt(std::size_t position, float value)
{
    // A routing edit is a user edit: it reaches the host.
    GetParameterControllerAt(position).OnGuiValueChanged(value, true);
}

std::vector<SourceRouting> SourceEditorWithSlots::BuildRoutings(std::uint32_t destination)
{
    std::vector<SourceRouting> routings;
    if (destination >= mNbDest)
        return routings;
    for (std::uint32_t k = 0; k < mSrcLimit; ++k)
    {
        const int index = GetParameterControllerAt(SourcePosition(destination, k)).GetDiscreteIndex();
        // The comparison is exact, and RemoveRouting writes this same constant.
        if (index == 0 || ValueAt(AmountPosition(destination, k)) == kSourceNoModulation)
            continue;
        SourceRouting routing;
        // Selector index 0 means no source, so index 3 stands for source 2.
        routing.source = static_cast<std::uint8_t>(index - 1);
        routing.amountId = static_cast<std::uint32_t>(AmountId(destination, k));
        routings.push_back(routing);
    }
    return routings;
}

// Takes the first free slot and returns its amount id, or an empty result if the destination is
// out of range or its slots are all routed.
RoutingResult SourceEditorWithSlots::AssignSource(std::uint8_t source, std::uint32_t destination)
{
    if (destination >= mNbDest)
        return {};
    for (std::uint32_t k = 0; k < mSrcLimit; ++k)
    {
        const int index = GetParameterControllerAt(SourcePosition(destination, k)).GetDiscreteIndex();
        if (index != 0 && ValueAt(AmountPosition(destination, k)) != kSourceNoModulation)
            continue;
        // Shifted by one to keep 0 for no source: with 4 sources, source 0 is written as 0.25 and
        // source 3 as 1.
        WriteAt(SourcePosition(destination, k),
                mNbSrc == 0 ? 0.0f : static_cast<float>(source + 1) / static_cast<float>(mNbSrc));
        WriteAt(AmountPosition(destination, k), kSourceNewRouting);
        return {AmountId(destination, k), true};
    }
    return {};
}

// Searches for the slot because the caller knows only the amount id. Both halves are reset, so the
// slot is free by either test; an id that belongs to no slot changes nothing.
void SourceEditorWithSlots::RemoveRouting(std::int32_t amountId)
{
    for (std::uint32_t k = 0; k < mSrcLimit; ++k)
        for (std::uint32_t d = 0; d < mNbDest; ++d)
            if (AmountId(d, k) == amountId)
            {
                WriteAt(AmountPosition(d, k), kSourceNoModulation);
                WriteAt(SourcePosition(d, k), 0.0f);
                return;
            }
}

} // namespace Corvane::JuceCorvaneLib
