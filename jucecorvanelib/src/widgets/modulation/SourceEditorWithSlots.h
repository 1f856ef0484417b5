#pragma once

#include "jucecorvanelib/src/widgets/modulation/ModulationSlotsParamController.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorBase.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** The source editor over routings stored in slots ("source-editor-with-
    slots"): a slot is routed when its selector names a source and its
    amount is not 0.5. No sidechains. GUI thread only. */
class SourceEditorWithSlots : public SourceEditorBase, public ModulationSlotsParamController
{
public:
    SourceEditorWithSlots(const XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                          const DeclarativeUI::ParamListInfo& info);
    static std::unique_ptr<SourceEditorWithSlots> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder);

    std::vector<SourceRouting> BuildRoutings(std::uint32_t destination) override;
    RoutingResult AssignSource(std::uint8_t source, std::uint32_t destination) override;
    RoutingResult AssignSidechain(std::uint8_t, std::uint32_t, std::uint8_t) override { return {}; }
    void RemoveRouting(std::int32_t amountId) override;
    void RemoveSidechain(std::int32_t) override {}
    void CleanupSidechain(std::uint8_t, std::uint32_t) override {}

private:
    float ValueAt(std::size_t position) const;
    void WriteAt(std::size_t position, float value);
};

} // namespace Corvane::JuceCorvaneLib
