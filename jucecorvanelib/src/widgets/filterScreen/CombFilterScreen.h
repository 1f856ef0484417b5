#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/CombFilterModel.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

/** The comb filter: feed-forward or feedback response tuned by "Freq",
    scaled by "Gain"; horizontal drags move "Freq_Cont", vertical drags
    "Gain_Cont". */
class CombFilterScreen : public IFilterScreen
{
public:
    CombFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const DeclarativeUI::ParamListInfo& info, bool withQ);

    /** "filterscreen_comb"; throws CException. */
    static std::unique_ptr<CombFilterScreen> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;
    int GetHorizontalDragParam() const override { return mModel.GetHorizontalDragParamId(); }
    int GetVerticalDragParam() const override { return mModel.GetVerticalDragParamId(); }

    const CombFilterModel& GetModel() const { return mModel; }

private:
    CombFilterModel mModel;
};

} // namespace Corvane::JuceCorvaneLib
