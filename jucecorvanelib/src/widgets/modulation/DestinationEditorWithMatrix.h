#pragma once

#include "jucecorvanelib/src/widgets/modulation/DestinationEditorBase.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationMatrixParamController.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** The destination editor over a routing matrix ("destination-editor-with-
    matrix"): one row per named destination whose amount cell for the source
    is not 0.5. With "allow-hiding-dests", the "HideDest" slot takes
    destinations out of the rows. Writes no parameter. GUI thread only. */
class DestinationEditorWithMatrix : public DestinationEditorBase, public ModulationMatrixParamController
{
public:
    DestinationEditorWithMatrix(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                                const DeclarativeUI::ParamListInfo& info);
    ~DestinationEditorWithMatrix() override;
    /** A bound "dest-names" parameter gives the names through its value texts. */
    static std::unique_ptr<DestinationEditorWithMatrix> Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder);

    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    std::vector<DestinationRow> BuildRows(std::uint32_t source) override;
    std::int32_t GetSourceOffOnId(std::uint32_t source) override;

    /** Shows at the next rebuild; ignored outside the destinations. */
    void HideDest(int destination, int hide);

private:
    float ReadCell(std::int32_t id);

    /** Empty unless hiding is allowed; then one flag per destination. */
    std::vector<std::uint8_t> mHidden;
};

} // namespace Corvane::JuceCorvaneLib
