/*
 * Turns the lowest and highest values of sample columns into a row of rounded bars, drawn as one
 * stencil fill. The attributes set bar width and gap, UpdateChildrenBounds derives a single bar
 * outline from them and the scale, and BuildShapes stretches a copy of it for each bar into
 * triangles. DrawShapes then hands the triangles to the draw list. The outline has to exist before
 * BuildShapes runs, otherwise no triangles result and nothing is drawn.
 */
#include "jucecorvanelib/src/widgets/samples/DiscreteSampleViewer.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/samples/SampleViewer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Memory and slot are resolved first because the constructor takes both. Width and gap keep their
// defaults of 6 and 4 until SetAttributes runs.
std::unique_ptr<DiscreteSampleViewer> DiscreteSampleViewer::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    MultiSampleMemory* memory = SampleViewer::FindMemory(node, builder);
    const std::int64_t slot = MultiSampleMemory::ReadListenSlot(node, builder.GetContext());
    return std::make_unique<DiscreteSampleViewer>(name, memory, slot);
}

void DiscreteSampleViewer::SetAttributes(const XmlNode* node, const XmlNode* styleNode,
                                         DeclarativeUI::SShared* context)
{
    ISampleViewer::SetAttributes(node, styleNode, context);
    if (context == nullptr)
        return;
    const auto& constants = context->GetDoubleConstants();
    // The present value is passed as the fallback. A new width does not touch mOutline here; that
    // follows in UpdateChildrenBounds.
    mBarWidth = static_cast<float>(
        XMLUtils::GetComputedAttributeOr("bar-width", node, styleNode, mBarWidth, constants, DBL_MAX));
    mBarPadding = static_cast<float>(
        XMLUtils::GetComputedAttributeOr("bar-padding", node, styleNode, mBarPadding, constants, DBL_MAX));
}

// Walks the four corners in turn, with x from 0 to the scaled width and y centred on 0. Width 6,
// scale 1 and corner 2 give g = 6, r = 3, m = 2 and k = 2: three points per corner, twelve in all,
// starting (2, 3), (0.59, 2.41), (0, 1).
std::vector<juce::Point<float>> DiscreteSampleViewer::BarOutline(float barWidth, float scale, float cornerSize)
{
    const float g = scale * barWidth;
    // BuildShapes tells the two ends of a bar apart by the sign of y. With m equal to r, the
    // second arc would start at y = 0 and be moved with the wrong end.
    const float r = g / 2.0f;
    // Strictly below half the width, which r - FLT_EPSILON is not once r >= 2.
    const float m = std::min(std::nextafter(r, 0.0f), cornerSize);
    // Larger corners get more segments; a corner of 0 gets one point per arc, a plain rectangle.
    const int k = m > 0.0f ? static_cast<int>(std::ceil(m / 2.0f)) + 1 : 0;
    std::vector<juce::Point<float>> outline;
    outline.reserve(static_cast<std::size_t>(4 * (k + 1)));
    const float step = k > 0 ? juce::MathConstants<float>::halfPi / static_cast<float>(k) : 0.0f;
    const float cs = std::cos(step), sn = std::sin(step);
    for (int arc = 0; arc < 4; ++arc)
    {
        // The unit vector (cos θ, sin θ), turned by the step each time.
        float c = 1.0f, s = 0.0f;
        for (int i = 0; i <= k; ++i)
        {
            switch (arc)
            {
            case 0: outline.emplace_back(m - m * s, r - m + m * c); break;
            case 1: outline.emplace_back(m - m * c, m - r - m * s); break;
            case 2: outline.emplace_back(g - m + m * s, m - r - m * c); break;
            default: outline.emplace_back(g - m + m * c, r - m + m * s); break;
            }
            // The sine below still needs the old cosine, so the new one waits in nc.
            const float nc = c * cs - s * sn;
            s = s * cs + c * sn;
            c = nc;
        }
    }
    return outline;
}

void DiscreteSampleViewer::UpdateChildrenBounds()
{
    ISampleViewer::UpdateChildrenBounds();
    // The corner is scaled here, whereas BarOutline scales the bar width itself.
    const float corner = GetCurrentDrawable().GetInheritedRoundedCornersSize() * GetScale();
    mOutline = BarOutline(mBarWidth, GetScale(), corner);
}

// Needs at least one channel, since the length of columns[0] sets the number of bars.
void DiscreteSampleViewer::BuildShapes(const Columns& columns, std::uint64_t)
{
    mTriangles.clear();
    const float s = GetScale();
    const float g = s * mBarWidth;
    // Leaves room for the rounded ends: with a draw height of 106 and g = 6, amp is 50, and a bar
    // from -1 to 1 reaches 50 + 3 = 53 either side of the middle.
    const float amp = (GetDrawHeight() - g) / 2.0f;
    const float pitch = s * mBarPadding + g;
    const auto t = static_cast<float>(columns[0].size());
    if (pitch <= 0.0f || mOutline.empty())
        return;
    // The last bar needs no gap after it, so one gap is added: 96 columns at width 6 and gap 4
    // give 100 / 10 = 10 bars, 95 give 9. The lower bound keeps a negative count out of the
    // unsigned conversion.
    const auto bars = static_cast<std::size_t>(std::max(0.0f, std::trunc((t + s * mBarPadding) / pitch)));
    const auto h = static_cast<float>(getHeight());
    mTriangles.reserve(bars * mOutline.size() * 3);
    float left = 0.0f;
    std::vector<juce::Point<float>> points(mOutline.size());
    for (std::size_t j = 0; j < bars; ++j, left += pitch)
    {
        // The range spans the gap as well as the bar, so peaks between bars still count.
        const auto from = static_cast<std::size_t>(static_cast<float>(j) * pitch);
        const auto to = std::min(columns[0].size(), static_cast<std::size_t>(static_cast<float>(j + 1) * pitch));
        // An empty range (a pitch below one pixel) is a silent bar.
        float lo = 0.0f, hi = 0.0f;
        bool any = false;
        for (const auto& channel : columns)
            for (std::size_t i = from; i < std::min(to, channel.size()); ++i)
            {
                // The first value replaces the zeros, so a range of 0.2 to 0.5 is not stretched
                // down to 0.
                lo = any ? std::min(lo, channel[i].min) : channel[i].min;
                hi = any ? std::max(hi, channel[i].max) : channel[i].max;
                any = true;
            }
        const float centreX = left + GetMarginX() + g / 2.0f;
        const float centreY = (h + (lo + hi) * amp) / 2.0f;
        const float half = (hi - lo) * amp / 2.0f;
        for (std::size_t i = 0; i < mOutline.size(); ++i)
        {
            const auto& p = mOutline[i];
            // Each end moves outwards as a whole, which lengthens the straight sides and leaves
            // the corners round.
            points[i] = {left + GetMarginX() + p.x, p.y + centreY + (p.y >= 0.0f ? half : -half)};
        }
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            mTriangles.emplace_back(centreX, centreY);
            // Adding the size before subtracting keeps the unsigned index from wrapping at i = 0,
            // where the last point closes the loop.
            mTriangles.push_back(points[(i + points.size() - 1) % points.size()]);
            mTriangles.push_back(points[i]);
        }
    }
}

void DiscreteSampleViewer::FillBarArea(GLPrimitive& fill) const
{
    // The cover spans the whole widget, as the stencil confines the colour to the bars.
    fill.cover = {0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight())};
    fill.coverColour = GetCurveColour();
}

void DiscreteSampleViewer::DrawShapes(GLDrawList& list) const
{
    if (mTriangles.empty())
        return;
    GLPrimitive fill = MakePrimitive(GLPrimitive::kStencilTriangles);
    // The list gets its own copy, so a later BuildShapes does not change what was queued.
    fill.shape = mTriangles;
    FillBarArea(fill);
    list.primitives.push_back(std::move(fill));
}

} // namespace Corvane::JuceCorvaneLib
