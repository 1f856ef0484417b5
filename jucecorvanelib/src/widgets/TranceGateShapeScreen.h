#pragma once

#include "jucecorvanelib/src/widgets/EnvelopeShapeScreen.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** "trancegateshapescreen": the shape of one trance-gate step, five shapes. */
class TranceGateShapeScreen : public EnvelopeShapeScreen
{
public:
    static constexpr int kShapeCount = 5;

    TranceGateShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const DeclarativeUI::ParamListInfo& info, std::vector<int> shapeOrder);

    /** Throws CException. */
    static std::unique_ptr<TranceGateShapeScreen> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder);

    /** Shape value at c with amount b; the gate counts pixel i from the
        left edge against the curve width. */
    static float Value(int shape, float b, float c, int i, float curveWidth);
    float ShapeValue(int shape, float c, int i) const override;

protected:
    void LayOutVertically() override;

private:
    float mOffsetFactor = 0.1f;
};

} // namespace Corvane::JuceCorvaneLib
