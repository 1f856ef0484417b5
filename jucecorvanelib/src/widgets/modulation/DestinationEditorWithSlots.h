#pragma once

#include "jucecorvanelib/src/widgets/modulation/DestinationEditorBase.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationSlotsParamController.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** The destination editor over routings stored in slots ("destination-
    editor-with-slots"): one row per slot whose selector names the source
    and whose amount is not 0.5, in destination order, then slot order.
    Writes no parameter. GUI thread only. */
class DestinationEditorWithSlots : public DestinationEditorBase, public ModulationSlotsParamController
{
public:
    /** One routed slot. */
    struct SlotAssignment
    {
        std::uint32_t source = 0;
        std::uint32_t destination = 0;
        std::uint32_t slot = 0;
    };

    DestinationEditorWithSlots(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                               const DeclarativeUI::ParamListInfo& info);
    ~DestinationEditorWithSlots() override;
    static std::unique_ptr<DestinationEditorWithSlots> Create(XmlNode& node, const std::string& name,
                                                              DeclarativeUI::UIBuilder& builder);

    std::vector<DestinationRow> BuildRows(std::uint32_t source) override;
    std::int32_t GetSourceOffOnId(std::uint32_t source) override;

    const std::vector<SlotAssignment>& GetSlotAssignments() const { return mAssignments; }

private:
    std::vector<SlotAssignment> mAssignments;
};

} // namespace Corvane::JuceCorvaneLib
