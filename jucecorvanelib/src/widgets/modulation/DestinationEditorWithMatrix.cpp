/*
 * Turns one source's cells of a routing matrix into the rows of the destination pop-up. BuildRows
 * walks the destinations, works out the amount parameter id for each one and reads its value
 * through ReadCell, which points a single getter controller at one cell after another. Destination
 * names are taken once at construction. SetAttributes decides whether destinations can be hidden
 * at all, and the flags HideDest sets afterwards filter the next BuildRows.
 */
#include "jucecorvanelib/src/widgets/modulation/DestinationEditorWithMatrix.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Compared exactly, so a cell at 0.5 gives no row while one at 0.51 does.
constexpr float kMatrixNoModulation = 0.5f;
}

DestinationEditorWithMatrix::DestinationEditorWithMatrix(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder,
                                                         const DeclarativeUI::ParamListInfo& info)
    : DestinationEditorBase(node, name, builder), ModulationMatrixParamController(&builder, this, info)
{
    mNbDest = nbDest;
    mNbSrc = nbSrc;
    // The names also limit the rows, because BuildRows skips a destination that has no entry in
    // destNames.
    if (IsBoundAt(kDestNames))
        destNames = GetParameterControllerAt(kDestNames).GetItems();
}

DestinationEditorWithMatrix::~DestinationEditorWithMatrix() = default;

std::unique_ptr<DestinationEditorWithMatrix> DestinationEditorWithMatrix::Create(XmlNode& node,
                                                                                 const std::string& name,
                                                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, builder.GetContext(), "param"));
    return std::make_unique<DestinationEditorWithMatrix>(node, name, builder, info);
}

void DestinationEditorWithMatrix::SetAttributes(const XmlNode* node, const XmlNode* styleNode,
                                                DeclarativeUI::SShared* context)
{
    DestinationEditorBase::SetAttributes(node, styleNode, context);
    if (context == nullptr ||
        !XMLUtils::GetBoolAttributeOr("allow-hiding-dests", node, styleNode, false, context->GetDoubleConstants()))
        return;
    // All destinations start visible. While this vector stays empty, BuildRows skips the hidden
    // test and HideDest rejects every index.
    mHidden.assign(nbDest, 0);
    RegisterSlot<void(int, int)>("HideDest", [this](int destination, int hide) { HideDest(destination, hide); });
}

void DestinationEditorWithMatrix::HideDest(int destination, int hide)
{
    if (destination < 0 || static_cast<std::size_t>(destination) >= mHidden.size())
        return;
    mHidden[static_cast<std::size_t>(destination)] = static_cast<std::uint8_t>(hide & 0xFF);
}

float DestinationEditorWithMatrix::ReadCell(std::int32_t id)
{
    // The getter is rebound only when it points at another cell, but the view update below runs
    // either way, before the value is read.
    if (GetParamIdFromIdx(static_cast<int>(kGetter)) != id)
        SetParamIdForIndex(static_cast<int>(kGetter), id);
    UpdateViewFromModel(id);
    return GetParameterControllerAt(kGetter).GetValue();
}

std::vector<DestinationRow> DestinationEditorWithMatrix::BuildRows(std::uint32_t source)
{
    std::vector<DestinationRow> rows;
    for (std::uint32_t i = 0; i < nbDest; ++i)
    {
        if (!mHidden.empty() && mHidden[i] != 0)
            continue;
        const std::int32_t amount = GetCellParamId(ids[kFirstAmount], source, i);
        // An unbound amount or a source outside the matrix: no cell to show.
        if (amount == -1)
            return {};
        const std::int32_t onOff = IsBoundAt(kFirstActivated) ? GetCellParamId(ids[kFirstActivated], source, i) : -1;
        // With 5 destinations and 3 names, destinations 3 and 4 never get a row, whatever their
        // amounts are.
        if (ReadCell(amount) == kMatrixNoModulation || i >= destNames.size())
            continue;
        DestinationRow row;
        row.amountId = static_cast<std::uint32_t>(amount);
        row.onOffId = onOff;
        row.destinationIndex = i;
        row.name = destNames[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int32_t DestinationEditorWithMatrix::GetSourceOffOnId(std::uint32_t source)
{
    if (!IsBoundAt(kFirstSourceActivated))
        return -1;
    // The switches of the sources have consecutive ids, so a first id of 40 gives 43 for source 3.
    return ids[kFirstSourceActivated] + static_cast<std::int32_t>(source);
}

} // namespace Corvane::JuceCorvaneLib
