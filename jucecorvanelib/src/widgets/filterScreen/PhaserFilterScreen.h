#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

/** The phaser: 2 i + 2 all-pass stages for order index i, their notches
    across the axis; vertical drags move the order. */
class PhaserFilterScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        kOrder = kFirstOwn
    };

    PhaserFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const DeclarativeUI::ParamListInfo& info);

    /** "filterscreen_phaser"; throws CException. */
    static std::unique_ptr<PhaserFilterScreen> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder)
    {
        return CreateScreen<PhaserFilterScreen>(node, name, builder);
    }

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;
    int GetVerticalDragParam() const override { return ids[kOrder]; }

    int GetStageCount() const { return mStageCount; }

private:
    int mStageCount = 0;
};

} // namespace Corvane::JuceCorvaneLib
