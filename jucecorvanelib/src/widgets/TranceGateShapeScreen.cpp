/*
 * Computes the five curves of a gate step from one amount and a position along the step. Create
 * reads the shape order from the node and builds the screen, while ShapeValue feeds the current
 * envelope parameter and curve width into the static Value.
 */
#include "jucecorvanelib/src/widgets/TranceGateShapeScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <cmath>
#include <numeric>

namespace Corvane::JuceCorvaneLib
{

TranceGateShapeScreen::TranceGateShapeScreen(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const DeclarativeUI::ParamListInfo& info, std::vector<int> shapeOrder)
    : EnvelopeShapeScreen(name, generator, info, std::move(shapeOrder), 50)
{
}

std::unique_ptr<TranceGateShapeScreen> TranceGateShapeScreen::Create(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::ParametersAttributes declaration(node, name, builder.GetContext(), "param");
    std::vector<int> order = ReadShapeOrder(
        node, builder.GetContext(), kShapeCount,
        "[TranceGateShapeScreen] TranceGateShapeScreen should declare at most ",
        "Corvane::JuceCorvaneLib::TranceGateShapeScreen::Create");
    // Without a declared order all five shapes are offered, as 0 to 4.
    if (order.empty())
    {
        order.resize(kShapeCount);
        std::iota(order.begin(), order.end(), 0);
    }
    return std::make_unique<TranceGateShapeScreen>(name, &builder,
                                                   DeclarativeUI::ParamListInfo(std::move(declaration)),
                                                   std::move(order));
}

void TranceGateShapeScreen::LayOutVertically()
{
    const float H = static_cast<float>(getHeight());
    SetVerticalLayout(H * mOffsetFactor, H - 2.0f * H * mOffsetFactor);
}

float TranceGateShapeScreen::ShapeValue(int shape, float c, int i) const
{
    return Value(shape, GetEnvParam(), c, i, GetCurveWidth());
}

float TranceGateShapeScreen::Value(int shape, float bf, float cf, int i, float curveWidth)
{
    const double b = bf;
    const double c = cf;
    // For b from 0 to 1 this stays within 0.001 to 0.991, so neither a nor a - 1 is zero in the
    // divisions of shape 0.
    const double a = 0.99 * b + 0.001;
    // Bends the curve: positive k (small b) makes F start slowly, negative k makes it start fast.
    // F(0) = 0 and F(1) = 1 either way.
    const double k = 7.0 - 14.0 * a;
    // expm1 keeps the curve a straight line, not 0 / 0, as k nears 0.
    const auto F = [k](double x) { return k == 0.0 ? x : std::expm1(k * x) / std::expm1(k); };
    double s = 0.0;
    switch (shape)
    {
    // A triangle peaking at c = a; b = 0.5 puts the peak at 0.496.
    case 0: s = c < a ? c / a : (c - 1.0) / (a - 1.0); break;
    case 1: s = F(1.0 - c); break;
    case 2: s = F(c); break;
    case 3:
    {
        // Ramp length at both ends, 0.5 at b = 0 down to 0.1 at b = 1. With b = 0.5 it is 0.3, so
        // c = 0.15 and c = 0.85 both give 0.5.
        const double l = (1.0 - b) * 0.4 + 0.1;
        s = c < l ? c / l : 1.0 - c >= l ? 1.0 : (1.0 - c) / l;
        break;
    }
    // Ignores c and compares whole pixels. At b = 0.5 and width 200 the edge is near 95: pixel 94
    // gives 1, pixel 96 gives 0.
    case 4: s = static_cast<double>(i) < (0.75 * b + 0.1) * static_cast<double>(curveWidth) ? 1.0 : 0.0; break;
    default: break;
    }
    return static_cast<float>(s);
}

} // namespace Corvane::JuceCorvaneLib
