/*
 * Turns a ring of band values into a closed curve and paints it twice over, through JUCE's
 * software painter and through OpenGL. A parameter change or a resize ends in UpdateViewFromModel,
 * which marks the geometry dirty, rebuilds outline, strip and level, then copies them into
 * mPublished under mRenderLock. RenderOpenGL takes its own copy under the same lock and draws from
 * that, so it does not read mOutline or mStrip while they are being rebuilt. Draw uses those
 * members directly.
 */
#include "jucecorvanelib/src/widgets/CircularBandsViewer.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/WidgetCallbacks.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "basictools/exception/CException.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// The position in this list is the band number, and BuildGeometry relies on it when it pairs
// ids[j] with mBandAngles[j].
std::vector<std::string> BandTitles(std::size_t count)
{
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < count; ++i)
        titles.push_back("Band" + std::to_string(i));
    return titles;
}
} // namespace

// Each band gets the middle of its own equal sector, hence the half step added to every angle.
// With 4 bands the angles are π/4, 3π/4, 5π/4 and 7π/4. The count divides here, so it must not be
// zero; Create enforces the minimum before it calls this.
CircularBandsViewer::CircularBandsViewer(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const DeclarativeUI::ParamListInfo& info, std::size_t bandCount,
                                         juce::Colour curveColour)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, info.AddExpectedNames(BandTitles(bandCount))),
      mCurveColour(curveColour)
{
    SetOpenGLRendered(true);
    const float step = juce::MathConstants<float>::twoPi / static_cast<float>(bandCount);
    for (std::size_t j = 0; j < bandCount; ++j)
        mBandAngles.push_back(step * static_cast<float>(j) + juce::MathConstants<float>::pi / static_cast<float>(bandCount));
}

std::unique_ptr<CircularBandsViewer> CircularBandsViewer::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    // Truncation comes before the range check, so 4.9 gives 4 bands while 3.9 becomes 3 and is
    // refused. A missing attribute reads as 0 and is refused as well. The negated comparison also
    // catches NaN, which would slip through a plain "bands < kMinBands".
    const double bands = std::trunc(XMLUtils::GetComputedAttributeOr(
        "nb-bands", &node, context.GetStyledNode(&node), 0.0, context.GetDoubleConstants(), DBL_MAX));
    // A negative or absurd count fails like any count below the minimum.
    if (!(bands >= kMinBands) || bands > 65536.0)
        CORVANE_THROW(name + ": You must have at least 4 bands");
    // Opaque red unless the element names a colour.
    juce::Colour colour(0xFFFF0000u);
    if (const XmlAttribute* given = XMLUtils::FindAttribute("curve-color", &node, nullptr))
        colour = ZColour::GetColourFromAttribute(given, context);
    return std::make_unique<CircularBandsViewer>(name, &builder, info, static_cast<std::size_t>(bands), colour);
}

void CircularBandsViewer::UpdateViewFromModel(int)
{
    // The flag must be set first, because BuildGeometry returns at once when it is clear. Publish
    // has to follow the build, or the OpenGL side would get the previous shape.
    mGeometryDirty = true;
    BuildGeometry();
    Publish();
    Repaint();
    TriggerOpenGLRepaint();
}

void CircularBandsViewer::UpdateChildrenBounds()
{
    // A new size moves every point, so this takes the same path as a value change. The id is
    // ignored there and -1 only fills the argument.
    UpdateViewFromModel(-1);
}

float CircularBandsViewer::EaseInOut(float level)
{
    return level < 0.5f ? 4.0f * level * level * level
                        : (level - 1.0f) * (2.0f * level - 2.0f) * (2.0f * level - 2.0f) + 1.0f;
}

juce::uint8 CircularBandsViewer::AlphaOf(float factor)
{
    // Written as a negation so that NaN also ends as 0 instead of reaching the integer conversion.
    if (!(factor > 0.0f))
        return 0;
    if (factor >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(juce::roundToInt(factor * 255.0f));
}

void CircularBandsViewer::BuildGeometry()
{
    if (!mGeometryDirty)
        return;
    mGeometryDirty = false;
    const std::size_t n = mBandAngles.size();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const juce::Point<float> c(w / 2.0f, h / 2.0f);
    const float size = std::min(w, h);
    const float rMax = 0.46f * size;
    const float rMin = 0.035f * size;
    // Handle length, relative to the radius, with which a cubic Bézier approximates an arc of 1/n
    // of a circle. For 4 bands it is about 0.552. Equal band values therefore give a nearly
    // perfect circle.
    const auto k = static_cast<float>(4.0 / 3.0 * std::tan(juce::MathConstants<double>::pi / (2.0 * static_cast<double>(n))));

    std::vector<float> radii(n);
    std::vector<juce::Point<float>> points(n);
    std::vector<juce::Point<float>> tangents(n);
    float sum = 0.0f;
    for (std::size_t j = 0; j < n; ++j)
    {
        const int id = ids[j];
        // A band without a parameter counts as 0 but stays in the average. Clamping keeps the
        // radius between rMin and rMax.
        const float m = id == -1 ? 0.0f : std::clamp(GetParameterController(id).GetValue(), 0.0f, 1.0f);
        sum += m;
        const float a = mBandAngles[j];
        // In a 100 by 200 component rMin is 3.5 and rMax 46, so a value of 0.5 gives 24.75. Even a
        // silent band keeps rMin, so the outline does not collapse into the centre.
        radii[j] = m * (rMax - rMin) + rMin;
        // Angle 0 points to the bottom once Draw has flipped the heights, and growing angles run
        // counter-clockwise on screen.
        points[j] = {c.x + radii[j] * std::sin(a), c.y - radii[j] * std::cos(a)};
        tangents[j] = {std::cos(a), std::sin(a)};
    }
    std::vector<BezierSegment> segments(n);
    for (std::size_t j = 0; j < n; ++j)
    {
        // The last band joins the first, which closes the curve. The incoming handle is subtracted
        // because it lies before the point along the direction of travel.
        const std::size_t next = (j + 1) % n;
        segments[j] = {points[j], points[j] + tangents[j] * (k * radii[j]),
                       points[next] - tangents[next] * (k * radii[next]), points[next]};
    }
    FlattenCubicBeziers(segments, mOutline);
    // The view scale widens the line here, and Draw applies the same factor to its stroke so that
    // both renderings match.
    BuildThickPolyline(mOutline, mStrip, 2.0f * (GetRenderState() != nullptr ? GetRenderState()->GetViewScale() : 1.0f));
    const float average = sum / static_cast<float>(n);
    // Ease-out curve that makes low averages visible early: 0 stays 0, 0.5 becomes 0.875 and 1
    // stays 1.
    mLevel = (average - 1.0f) * (average - 1.0f) * (average - 1.0f) + 1.0f;
}

void CircularBandsViewer::Publish()
{
    const std::lock_guard<std::mutex> lock(mRenderLock);
    mPublished.valid = true;
    mPublished.width = static_cast<float>(getWidth());
    mPublished.height = static_cast<float>(getHeight());
    mPublished.level = mLevel;
    mPublished.colour = mCurveColour;
    mPublished.outline = mOutline;
    mPublished.strip = mStrip;
}

void CircularBandsViewer::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    BuildGeometry();
    // Until the first update there is no outline, and the geometry is not dirty either, so nothing
    // is painted.
    if (mOutline.empty())
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The outline's heights count up from the bottom, as OpenGL's rows do.
    juce::Path outline;
    for (std::size_t i = 0; i < mOutline.size(); ++i)
    {
        const juce::Point<float> at(mOutline[i].x, h - mOutline[i].y);
        if (i == 0)
            outline.startNewSubPath(at);
        else
            outline.lineTo(at);
    }
    outline.closeSubPath();
    const float eased = EaseInOut(mLevel);
    const juce::Point<float> centre(w / 2.0f, h / 2.0f);
    // The gradient ends at half the shorter side, slightly beyond rMax. At an average of 0.5 the
    // level 0.875 eases to about 0.992, which gives an alpha of 202 at the rim.
    g.setGradientFill(juce::ColourGradient(mCurveColour.withAlpha(AlphaOf(eased * 0.1f)), centre,
                                           mCurveColour.withAlpha(AlphaOf(eased * 0.8f)),
                                           centre.translated(std::min(w, h) / 2.0f, 0.0f), true));
    g.fillPath(outline);
    g.setColour(mCurveColour.withAlpha(AlphaOf(mLevel)));
    const IOpenGLRenderState* state = GetRenderState();
    g.strokePath(outline, juce::PathStrokeType(2.0f * (state != nullptr ? state->GetViewScale() : 1.0f)));
}

CircularBandsViewer::Frame CircularBandsViewer::GetPublishedFrame() const
{
    // Returns a whole copy made under the lock, so the caller cannot see a half-written frame.
    const std::lock_guard<std::mutex> lock(mRenderLock);
    return mPublished;
}

void CircularBandsViewer::RenderOpenGL()
{
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr)
        return;
    static const std::string kDefaultProgram = "common/Default";
    // The fixed-function drawing below needs no program of an earlier widget bound.
    state->GetShaderProgram(kDefaultProgram);
    {
        // The lock covers the copy only, so drawing does not hold up Publish. Assigning into the
        // kept vectors lets them reuse their storage from one frame to the next.
        const std::lock_guard<std::mutex> lock(mRenderLock);
        mRenderFrame.valid = mPublished.valid;
        mRenderFrame.width = mPublished.width;
        mRenderFrame.height = mPublished.height;
        mRenderFrame.level = mPublished.level;
        mRenderFrame.colour = mPublished.colour;
        mRenderFrame.outline.assign(mPublished.outline.begin(), mPublished.outline.end());
        mRenderFrame.strip.assign(mPublished.strip.begin(), mPublished.strip.end());
    }
    const Frame& f = mRenderFrame;
    if (!f.valid || f.outline.empty())
        return;
    using namespace juce::gl;
    GLSetOrthoProjection(f.width, f.height, 1.0f);
    // The stencil limits the disc to the inside of the outline. The strip is drawn afterwards so
    // that the line lies on top of the fill.
    GLFillPointListWithStencil(f.outline, [&] { FillBandDisc(f.colour, f.width, f.height, EaseInOut(f.level)); });
    const juce::Colour line = f.colour.withAlpha(AlphaOf(f.level));
    glColor4f(line.getFloatRed(), line.getFloatGreen(), line.getFloatBlue(), line.getFloatAlpha());
    GLDrawTriangleStrip(f.strip);
}

} // namespace Corvane::JuceCorvaneLib
