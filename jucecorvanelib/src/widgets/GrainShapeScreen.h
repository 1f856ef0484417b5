#pragma once

#include "jucecorvanelib/src/widgets/EnvelopeShapeScreen.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** "grainshapescreen": the amplitude window of a grain, nine shapes. */
class GrainShapeScreen : public EnvelopeShapeScreen
{
public:
    static constexpr int kShapeCount = 9;

    GrainShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const DeclarativeUI::ParamListInfo& info, std::vector<int> shapeOrder);

    /** Throws CException. */
    static std::unique_ptr<GrainShapeScreen> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    /** Shape value at c of the window with amount b. */
    static float Value(int shape, float b, float c);
    float ShapeValue(int shape, float c, int i) const override;

protected:
    void LayOutVertically() override;
};

} // namespace Corvane::JuceCorvaneLib
