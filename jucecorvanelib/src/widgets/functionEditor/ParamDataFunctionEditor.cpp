/*
 * Keeps the points of the editor and the bytes of its function-data parameter in step, in both
 * directions. An edit encodes the points into a block of the parameter's own size and stores it; a
 * change of the parameter clears the points and rebuilds them from the decoded records. The flag
 * mUpdatingFromModel is shared by both paths and stops a rebuild from storing its own intermediate
 * states.
 */
#include "jucecorvanelib/src/widgets/functionEditor/ParamDataFunctionEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/functionEditor/FunctionDataBlock.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
FunctionEditorAttributes WithinBlock(FunctionEditorAttributes attributes)
{
    // Points past the block's capacity could not be saved.
    attributes.pointsLimit = std::min(attributes.pointsLimit, FunctionDataBlock::kMaxRecords);
    return attributes;
}
} // namespace

std::unique_ptr<ParamDataFunctionEditor> ParamDataFunctionEditor::Create(XmlNode& node, const std::string& name,
                                                                         DeclarativeUI::UIBuilder& builder)
{
    // The same node is read three times, for the editor, the point style and the parameter list,
    // before the editor is constructed.
    DeclarativeUI::SShared& context = builder.GetContext();
    FunctionEditorAttributes attributes;
    attributes.ReadFunctionEditorAttributes(node, context);
    DraggablePointAttributes pointStyle;
    DraggablePoint::GetDraggablePointAttribute(pointStyle, node, context);
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    return std::make_unique<ParamDataFunctionEditor>(name, &builder, std::move(info), attributes, pointStyle,
                                                     &context);
}

ParamDataFunctionEditor::ParamDataFunctionEditor(const std::string& name,
                                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                                 DeclarativeUI::ParamListInfo info,
                                                 const FunctionEditorAttributes& attributes,
                                                 const DraggablePointAttributes& pointStyle,
                                                 DeclarativeUI::SShared* context)
    : FunctionEditor(name, generator, std::move(info), WithinBlock(attributes), pointStyle, context)
{
}

void ParamDataFunctionEditor::OnFunctionChanged()
{
    // While the view is rebuilt from the parameter, the points are incomplete, and storing them
    // would overwrite the data being read.
    if (mUpdatingFromModel)
        return;
    const int id = RoleId(kFunctionData);
    if (id < 0)
        return;
    const int size = GetParameterController(id).GetDataSize();
    // A negative size counts as zero, since the cast to size_t would otherwise turn it into a huge
    // length.
    const auto block = FunctionDataBlock::Encode(mPoints, static_cast<std::size_t>(std::max(size, 0)));
    SetParamData(id, std::vector<std::uint8_t>(block.begin(), block.end()), true);
}

void ParamDataFunctionEditor::UpdateViewFromModel(int paramId)
{
    const int id = RoleId(kFunctionData);
    // Other parameters, or an editor without a function-data role, are left to the base class.
    if (id < 0 || paramId != id)
    {
        FunctionEditor::UpdateViewFromModel(paramId);
        return;
    }
    // The earlier value is restored at the end, so a nested call does not lift the guard of the
    // outer one.
    const bool wasUpdating = mUpdatingFromModel;
    mUpdatingFromModel = true;
    Reset(false);
    ClearSelection();
    const auto bytes = GetParameterController(id).GetDataValue();
    const auto records = FunctionDataBlock::Decode(bytes.data, bytes.size, pointsLimit);
    if (records.empty())
    {
        Reset(true);
        // The default function is stored at once, so that the parameter holds what is shown.
        mUpdatingFromModel = false;
        // The guard has to be down for this call, which would otherwise return without storing
        // anything.
        OnFunctionChanged();
        mUpdatingFromModel = true;
    }
    else
    {
        // A record is three floats, so nine floats build three points.
        AdoptCreated(mPoints.BuildFromArray(static_cast<std::uint32_t>(records.size() / 3), records.data(), this, this));
        RefreshPointStyles();
    }
    mPoints.UpdateWrapSegmentVisibility();
    // The indices name points by position, so they are read again after the points have been
    // replaced.
    UpdateIndexFromParameter(kSustainPoint);
    UpdateIndexFromParameter(kLoopStartPoint);
    MarkCurveChanged();
    mUpdatingFromModel = wasUpdating;
}

} // namespace Corvane::JuceCorvaneLib
