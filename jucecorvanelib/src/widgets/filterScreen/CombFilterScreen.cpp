/*
 * Connects a CombFilterModel to the filter screen base class. The constructor resolves the
 * parameter names into ids and gives the model those ids and the mappings. After that, parameter
 * changes and curve requests are passed on to the model, and its answers become the base's changed
 * flag and range adaptation.
 */
#include "jucecorvanelib/src/widgets/filterScreen/CombFilterScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/xml/XmlAttributes.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Skips the first four titles, which belong to every filter screen, and leaves the comb's own
// five. The model reads ids by its full list of positions, so the own names must follow those four
// in this order.
std::vector<std::string> OwnTitles()
{
    const auto& titles = CombFilterModel::Titles();
    return {titles.begin() + CombFilterModel::kFreq, titles.end()};
}
} // namespace

// The base class is constructed before mModel, so ids is already filled when the model copies it.
CombFilterScreen::CombFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const DeclarativeUI::ParamListInfo& info, bool withQ)
    : IFilterScreen(name, generator, info.AddExpectedNames(OwnTitles())), mModel(ids, withQ)
{
    // When a drag parameter is declared its mapping is used, and the model then converts the
    // values of "Freq" itself with it. Without either parameter the model keeps its default
    // mapping.
    if (const int id = mModel.GetFrequencyMappingParamId(); id != -1)
        mModel.SetFrequencyMapping(GetParameterController(id).GetMapping());
    if (const int id = mModel.GetGainMappingParamId(); id != -1)
        mModel.SetGainMapping(GetParameterController(id).GetMapping());
}

std::unique_ptr<CombFilterScreen> CombFilterScreen::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    // Read from the element itself: a style never turns it on.
    const XmlAttribute* found = XMLUtils::FindAttribute("with-q", &node, nullptr);
    // A missing attribute means false, and the null test keeps the reader from being called
    // without one.
    const bool withQ = found != nullptr && xml_tools::ReadBoolAttribute(found, XMLUtils::NameOf(node),
                                                                        builder.GetContext().GetDoubleConstants());
    return CreateScreen<CombFilterScreen>(node, name, builder, withQ);
}

void CombFilterScreen::OnParameterChanged(int paramId, bool& changed)
{
    // Only tuning, gain and type shape the curve. The two drag parameters are left out, so a
    // change to them alone redraws nothing here.
    const bool isType = paramId == ids[CombFilterModel::kFeedFwd];
    if (paramId != ids[CombFilterModel::kFreq] && paramId != ids[CombFilterModel::kGain] && !isType)
        return;
    // The discrete index is read for the type alone. The model ignores it for the other two, so 0
    // stands in.
    const auto update =
        mModel.OnParameter(paramId, ValueOf(paramId), isType ? DiscreteIndexOf(paramId) : 0, IsAdaptiveYAxis());
    if (update.rangeRequested)
        SetAdaptationPending();
    // Never set to false, so that a change the caller has already noted survives.
    if (update.changed)
        changed = true;
}

void CombFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    mModel.ComputeResponse(frequencies, values);
}

} // namespace Corvane::JuceCorvaneLib
