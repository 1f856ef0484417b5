#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

/** The surgical filter: steep low-pass and high-pass at the cutoff, notch and
    band-pass between two corners set by the width, which vertical drags move
    in those modes. */
class SurgeonFilterScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        kMode = kFirstOwn,
        kWidth,
        kWidthCont
    };

    SurgeonFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const DeclarativeUI::ParamListInfo& info);

    /** "filterscreen_surgeon"; throws CException. */
    static std::unique_ptr<SurgeonFilterScreen> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
    {
        return CreateScreen<SurgeonFilterScreen>(node, name, builder);
    }

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;
    int GetVerticalDragParam() const override;

    int GetMode() const { return mMode; }
    float GetWidth() const { return mWidth; }

private:
    int mMode = 0;
    WrapperLib::ParamValueMapping mNotchWidthMapping;
    WrapperLib::ParamValueMapping mBandWidthMapping;
    float mWidth = 0.5f;
};

} // namespace Corvane::JuceCorvaneLib
