#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

/** The Sallen-Key filter of three types: 0 and 1 drawn with their feedback,
    any other type draws nothing visible. */
class SallenKeyFilterScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        kType = kFirstOwn
    };

    SallenKeyFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const DeclarativeUI::ParamListInfo& info);

    /** "filterscreen_sallenkey"; throws CException. */
    static std::unique_ptr<SallenKeyFilterScreen> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
    {
        return CreateScreen<SallenKeyFilterScreen>(node, name, builder);
    }

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;

    int GetType() const { return mType; }

private:
    int mType = 1;
    WrapperLib::ParamValueMapping mFeedbackMapping;
};

} // namespace Corvane::JuceCorvaneLib
