#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorBase.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** The source editor over a source × destination matrix of routing
    parameters ("source-editor-with-matrix"): the parameter of kind k for
    source s and destination d is id(k) + s + nb-src × d. A movable entry
    reads and writes any cell. GUI thread only. */
class SourceEditorWithMatrix : public SourceEditorBase, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Title : std::size_t
    {
        kFirstAmount = 0,
        kFirstActivated = 1,
        kFirstSidechain = 2,
        kFirstSidechainAmount = 3,
        kFirstSidechainActivated = 4,
        kCurrentModSrc = 5,
        kCurrentModDest = 6,
        kGetter = 7
    };

    SourceEditorWithMatrix(const XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                           const DeclarativeUI::ParamListInfo& info);
    static std::unique_ptr<SourceEditorWithMatrix> Create(XmlNode& node, const std::string& name,
                                                          DeclarativeUI::UIBuilder& builder);

    /** −1 for an unbound title, and (logged) for indices outside the matrix. */
    std::int32_t CellId(Title kind, std::uint32_t source, std::uint32_t destination) const;

    std::vector<SourceRouting> BuildRoutings(std::uint32_t destination) override;
    bool IsRoutingActivated(std::uint8_t source, std::uint32_t destination) override;
    bool IsSidechainActivated(std::uint8_t source, std::uint32_t destination) override;
    RoutingResult AssignSource(std::uint8_t source, std::uint32_t destination) override;
    RoutingResult AssignSidechain(std::uint8_t rowSource, std::uint32_t destination,
                                  std::uint8_t sidechainSource) override;
    void RemoveRouting(std::int32_t amountId) override;
    void RemoveSidechain(std::int32_t sidechainId) override;
    void CleanupSidechain(std::uint8_t source, std::uint32_t destination) override;
    void UpdateViewFromModel(int paramId) override;

private:
    bool IsBound(Title title) const { return ids[title] != -1; }
    /** 0.5 (no routing) for id −1. */
    float Read(std::int32_t id);
    int ReadDiscreteIndex(std::int32_t id);
    /** Nothing for id −1: the getter would fall back to another parameter. */
    void Write(std::int32_t id, float value);
    void BindGetter(std::int32_t id);
};

} // namespace Corvane::JuceCorvaneLib
