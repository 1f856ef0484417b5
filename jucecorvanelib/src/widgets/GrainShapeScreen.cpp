/*
 * Computes the amplitude curve of a grain window from a shape index, a shape parameter and a
 * position, and feeds it to the envelope screen it derives from. Create reads the shape order from
 * the XML and builds the screen; the base class then gets curve values through ShapeValue, which
 * passes the current envelope parameter to the static Value. The formulas assume parameter and
 * position lie in 0 to 1.
 */
#include "jucecorvanelib/src/widgets/GrainShapeScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <cmath>
#include <numeric>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
} // namespace

GrainShapeScreen::GrainShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const DeclarativeUI::ParamListInfo& info, std::vector<int> shapeOrder)
    : EnvelopeShapeScreen(name, generator, info, std::move(shapeOrder), 76)
{
}

std::unique_ptr<GrainShapeScreen> GrainShapeScreen::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::ParametersAttributes declaration(node, name, builder.GetContext(), "param");
    std::vector<int> order = ReadShapeOrder(
        node, builder.GetContext(), kShapeCount, "[GrainShapeScreen] grainshapescreen should declare at most ",
        "Corvane::JuceCorvaneLib::GrainShapeScreen::Create");
    // With no order declared, the shapes appear in index order, from 0 to kShapeCount - 1.
    if (order.empty())
    {
        order.resize(kShapeCount);
        std::iota(order.begin(), order.end(), 0);
    }
    return std::make_unique<GrainShapeScreen>(name, &builder, DeclarativeUI::ParamListInfo(std::move(declaration)),
                                              std::move(order));
}

void GrainShapeScreen::LayOutVertically()
{
    const float H = static_cast<float>(getHeight());
    // The sinc's negative lobes need room below its zero line.
    if (GetShapeIndex() == 4)
        SetVerticalLayout(0.2f * H, H - 0.3f * H);
    else
        SetVerticalLayout(0.1f * H, H - 0.2f * H);
}

float GrainShapeScreen::ShapeValue(int shape, float c, int) const
{
    return Value(shape, GetEnvParam(), c);
}

float GrainShapeScreen::Value(int shape, float bf, float cf)
{
    const double b = bf;
    const double c = cf;
    const double u = 1.0 - c;
    const double h = c - 0.5;
    // Runs from 0.01 to 10; at 0 the exponential ramp E would divide zero by zero.
    const double g = 9.99 * b + 0.01;
    const auto E = [g](double x) { return (std::exp(x * g) - 1.0) / (std::exp(g) - 1.0); };
    // Rises from 0 at x = 0 to 1 at x = l / 2.
    const auto raisedCosine = [](double x, double l) { return (std::sin((2.0 * x / l - 1.0) * kPi + 2.5 * kPi) + 1.0) / 2.0; };
    double s = 0.0;
    switch (shape)
    {
    case 0:
    {
        // Keeping the peak within 0.001 to 0.999 makes both divisors non-zero.
        const double l = 0.998 * b + 0.001;
        s = c <= l ? c / l : (c - 1.0) / (l - 1.0);
        break;
    }
    case 1:
    {
        // At b = 0 the ramps vanish and the second test yields 1 throughout, before any division
        // by l.
        const double l = 0.5 * b;
        s = c < l ? c / l : u >= l ? 1.0 : u / l;
        break;
    }
    case 2:
    {
        const double l = b;
        s = c < l / 2.0 ? raisedCosine(c, l) : u >= l / 2.0 ? 1.0 : raisedCosine(u, l);
        break;
    }
    case 3:
    {
        // The offset keeps sigma above zero at b = 0.
        const double sigma = 0.24975 * b + 0.00025;
        s = std::exp(-h * h / (2.0 * sigma * sigma));
        break;
    }
    case 4:
    {
        // sin(k) / k tends to 1 at the centre, where the formula would divide by zero.
        if (h == 0.0)
        {
            s = 1.0;
            break;
        }
        const double k = (9.0 * kPi * b + kPi) * h;
        // The outer tenths fade between 0 and 1 to bring the ends to zero.
        double w = 1.0;
        if (c < 0.1)
            w = (std::sin(10.0 * kPi * c + 1.5 * kPi) + 1.0) / 2.0;
        else if (u < 0.1)
            w = (std::sin(10.0 * kPi * u + 1.5 * kPi) + 1.0) / 2.0;
        s = w * std::sin(k + 10.0 * kPi) / k;
        break;
    }
    case 5: s = E(c); break;
    case 6: s = E(u); break;
    // A linear rise to 1 at c = 0.25, then an exponential fall: c = 0.25 gives E(1) = 1. Case 8
    // mirrors it through u.
    case 7: s = c < 0.25 ? 4.0 * c : c >= 1.0 ? 0.0 : E(1.0 - (c - 0.25) * 4.0 / 3.0); break;
    case 8: s = u < 0.25 ? 4.0 * u : u >= 1.0 ? 0.0 : E(1.0 - (u - 0.25) * 4.0 / 3.0); break;
    default: break;
    }
    return static_cast<float>(s);
}

} // namespace Corvane::JuceCorvaneLib
