/*
 * Finds the destinations of a source by scanning routing slots, each with a selector that names a
 * source and an amount. BuildRows first records every routed slot of all sources in mAssignments,
 * then turns those of the requested source into rows. The record outlives the call, so
 * GetSlotAssignments returns the state found by the latest BuildRows.
 */
#include "jucecorvanelib/src/widgets/modulation/DestinationEditorWithSlots.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kSlotsNoModulation = 0.5f;
}

DestinationEditorWithSlots::DestinationEditorWithSlots(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder,
                                                       const DeclarativeUI::ParamListInfo& info)
    : DestinationEditorBase(node, name, builder),
      ModulationSlotsParamController(&builder, this, info, nbDest, nbSrc, srcLimit)
{
}

DestinationEditorWithSlots::~DestinationEditorWithSlots() = default;

std::unique_ptr<DestinationEditorWithSlots> DestinationEditorWithSlots::Create(XmlNode& node, const std::string& name,
                                                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, builder.GetContext(), "param"));
    return std::make_unique<DestinationEditorWithSlots>(node, name, builder, info);
}

std::vector<DestinationRow> DestinationEditorWithSlots::BuildRows(std::uint32_t source)
{
    mAssignments.clear();
    for (std::uint32_t k = 0; k < mNbDest; ++k)
        for (std::uint32_t j = 0; j < mSrcLimit; ++j)
        {
            // Selector index 0 means no source, so real sources are shifted by one: index 3 is
            // stored as source 2.
            const int selected = GetParameterControllerAt(SourcePosition(k, j)).GetDiscreteIndex();
            if (selected != 0 && GetParameterControllerAt(AmountPosition(k, j)).GetValue() != kSlotsNoModulation)
                mAssignments.push_back({static_cast<std::uint32_t>(selected - 1), k, j});
        }

    std::vector<DestinationRow> rows;
    for (const SlotAssignment& a : mAssignments)
    {
        if (a.source != source)
            continue;
        DestinationRow row;
        row.amountId = static_cast<std::uint32_t>(AmountId(a.destination, a.slot));
        // The slot's activation id lies two positions after its amount in ids; -1 tells the row's
        // user that there is no switch.
        row.onOffId = HasActivation() ? ids[AmountPosition(a.destination, a.slot) + 2] : -1;
        row.destinationIndex = a.destination;
        row.name = a.destination < destNames.size() ? destNames[a.destination]
                                                    : "Dest " + std::to_string(a.destination);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int32_t DestinationEditorWithSlots::GetSourceOffOnId(std::uint32_t source)
{
    if (!HasActivation() || source >= mNbSrc)
        return -1;
    // With activation present, ids begins with one switch per source, so the source index is used
    // directly as the position.
    return ids[source];
}

} // namespace Corvane::JuceCorvaneLib
