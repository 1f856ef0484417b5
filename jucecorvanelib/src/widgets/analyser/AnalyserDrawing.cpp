// Spectrum: curves, grid and labels. The message thread builds every buffer
// into the snapshot; RenderOpenGL only draws the snapshot it copies.
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"

#include "jucecorvanelib/src/widgets/GLGeometry.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using namespace juce::gl;

// Bounds of the automatic range, applied to the grid as well; they keep extreme values from
// squeezing the rest of the picture.
constexpr float kAutoFloorDb = -280.0f;
constexpr float kAutoCeilingDb = 36.0f;
// Must equal the values SetSpectrumAttributes assigns for automatic scaling, because GetGridRange
// compares with them exactly.
constexpr float kTrackerMin = std::numeric_limits<float>::max();
constexpr float kTrackerMax = -std::numeric_limits<float>::max();

bool ShowsColour(Spectrum::DisplayMode mode)
{
    return mode != Spectrum::kPlainCurveOutlined;
}
} // namespace

// Text size that also sets label boxes, the label column's width and the gap kept at the top edge,
// so these grow together with the scale.
float Spectrum::GetLabelFontSize() const
{
    return 14.0f * GetScale();
}

void Spectrum::GetGridRange(float& bottom, float& top) const
{
    if (mMinDb != kTrackerMin && mMaxDb != kTrackerMax)
    {
        top = std::min(mMaxDb, kAutoCeilingDb);
        bottom = std::max(mMinDb, kAutoFloorDb);
    }
    else
    {
        // While the automatic range holds no measurement, a fixed 40 dB span stands in, so the
        // grid never divides by the huge start values.
        top = -180.0f;
        bottom = -220.0f;
    }
}

// Turns one channel's dB values into the buffers its display mode draws, one point per pixel
// column. With automatic scaling it also widens mMinDb and mMaxDb, which all channels share. An
// empty out.curve on return tells PublishDrawState that there is nothing to draw.
void Spectrum::BuildCurve(std::size_t c, ChannelDrawing& out)
{
    const std::vector<float>& db = mAnalysis.GetChannel(c).mDb;
    const std::size_t m = db.size();
    out.curve.resize(m);
    out.gradient.resize(m);
    for (std::size_t j = 0; j < m; ++j)
    {
        const float v = db[j];
        if (mDbAutoScale)
        {
            // The range only grows until a click resets it. Values of -300 alone leave a minimum
            // of -280 and a maximum of -300, an inverted range that the check below turns into no
            // curve.
            mMinDb = std::max(std::min(mMinDb, v), kAutoFloorDb);
            mMaxDb = std::min(std::max(mMaxDb, v), kAutoCeilingDb);
        }
        out.curve[j] = {static_cast<float>(j), v};
        out.gradient[j] = {static_cast<float>(j), v};
    }
    out.strip.clear();
    out.fill.clear();
    // An empty or inverted range has no picture (and would divide by zero).
    const float range = mMaxDb - mMinDb;
    // The negated comparison catches a NaN range as well.
    if (!(range > 0.0f) || m == 0)
    {
        out.curve.clear();
        out.gradient.clear();
        return;
    }
    const float height = static_cast<float>(getHeight());
    if (mDisplayMode != kGradient)
    {
        for (juce::Point<float>& point : out.curve)
        {
            float y = point.y;
            if (mClipCurveInBounds)
                y = std::clamp(y, mMinDb, mMaxDb);
            // Heights count up from the bottom: with a range of -160 to 0 and a height of 200, -80
            // dB lands at 100.
            point.y = (y - mMinDb) / range * height;
        }
        // The strip is built after the scaling so that the line thickness applies to pixel
        // positions, not dB.
        if (mDisplayMode == kCurve || mDisplayMode == kPlainCurveOutlined)
        {
            Polyline vertices;
            BuildThickPolyline(out.curve, vertices, GetScale() * mCurveThickness);
            CopyPointsToFloatArray(vertices, out.strip);
        }
        if (mDisplayMode != kCurve)
        {
            CopyPointsToFloatArray(out.curve, out.fill);
            const float points = static_cast<float>(m);
            // Closes the area along the bottom edge. Three points give (0, y0), (1, y1), (2, y2),
            // then (3, 0) and (0, 0).
            out.fill.insert(out.fill.end(), {points, 0.0f, 0.0f, 0.0f});
        }
    }
    if (mDisplayMode == kGradient || mDisplayMode == kCurveGradient)
        for (juce::Point<float>& point : out.gradient)
        {
            // Here y stops being a level and becomes an opacity from 0 to 1: -40 dB in a range of
            // -160 to 0 gives 0.75. The clamp does not depend on mClipCurveInBounds.
            float alpha = (std::clamp(point.y, mMinDb, mMaxDb) - mMinDb) / range;
            if (mExpAlphaMapping)
                alpha = mAlphaMapping.NormalizedToPlain(alpha);
            point.y = alpha;
        }
    else
        out.gradient.clear();
}

// Places the dB texts for Draw, measuring downwards from the top as juce::Graphics does, whereas
// PublishDrawState places the matching lines upwards from the bottom. Both must use the same
// range, interval and top margin for texts and lines to agree.
std::vector<Spectrum::DbLabel> Spectrum::GetDbLabels() const
{
    std::vector<DbLabel> labels;
    if (mDisplayMode == kGradient || !mAmplitudeLabels || mDbLinesInterval < 1)
        return labels;
    float bottom = 0.0f;
    float top = 0.0f;
    GetGridRange(bottom, top);
    const float font = GetLabelFontSize();
    const float height = static_cast<float>(getHeight());
    const int intTop = static_cast<int>(top);
    const int intBottom = static_cast<int>(bottom);
    // Starts at the multiple of the interval next to the top, rounded towards zero. A top of 30
    // with interval 12 starts at 24; a top of -5 starts at 0, above the range, where d is negative
    // and the margin test skips it.
    for (int v = intTop - intTop % mDbLinesInterval; v > intBottom; v -= mDbLinesInterval)
    {
        if (v == intTop || v == intBottom)
            continue;
        // With a range of -160 to 0, a height of 400 and a font of 14, -12 dB gives d = 30. That
        // passes the 15.4 margin, and the box starts at 23, or at 363 when flipped.
        const float d = (top - static_cast<float>(v)) / (top - bottom) * height;
        if (!(d > 1.1f * font))
            continue;
        const int y = mFlipCurve ? static_cast<int>(height - (d - 0.5f * font) - font)
                                 : static_cast<int>(d - 0.5f * font);
        labels.push_back({v, {0, y, static_cast<int>(3.0f * font), static_cast<int>(font)}});
    }
    return labels;
}

// Builds everything into locals first and takes the lock only to store it, so the renderer is not
// held up by curve building. With buildCurves false, the previous curves and drawn flags stay in
// the snapshot while grid, colours and range are renewed.
void Spectrum::PublishDrawState(bool buildCurves)
{
    const std::size_t count = mAnalysis.GetChannelCount();
    std::vector<ChannelDrawing> curves(count);
    std::vector<bool> drawn(count, false);
    // Channels this loop skips keep their drawn flag false and their buffers empty.
    for (std::size_t c = 0; buildCurves && c < count && c < mColours.size(); ++c)
    {
        const SpectrumAnalysis::Channel& channel = mAnalysis.GetChannel(c);
        // A transparent colour hides the channel, except the outlined mode's outline.
        if (!channel.mDisplay || !channel.mHasData || (ShowsColour(mDisplayMode) && mColours[c].getAlpha() == 0))
            continue;
        BuildCurve(c, curves[c]);
        drawn[c] = !curves[c].curve.empty();
    }

    const float scale = GetScale();
    const float font = GetLabelFontSize();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float points = static_cast<float>(mAnalysis.GetPointCount());
    std::vector<juce::Rectangle<float>> dbLines;
    std::vector<juce::Rectangle<float>> freqLines;
    std::vector<juce::Rectangle<float>> boldLines;
    float bottom = 0.0f;
    float top = 0.0f;
    // Must follow the curve loop, since BuildCurve may have just widened the automatic range.
    GetGridRange(bottom, top);
    if (mDisplayMode != kGradient && mDbLinesInterval >= 1 && top > bottom)
    {
        const float labelWidth = mAmplitudeLabels ? 3.2f * font : 0.0f;
        const int intTop = static_cast<int>(top);
        for (int v = intTop - intTop % mDbLinesInterval; v > static_cast<int>(bottom); v -= mDbLinesInterval)
        {
            // With the label example's numbers, -12 dB gives y = 370, and height - y is again 30,
            // so a line is dropped exactly where its label would be too close to the top.
            const float y = (static_cast<float>(v) - bottom) / (top - bottom) * height;
            if (!(height - y > 1.1f * font))
                continue;
            // The grid is drawn with an unflipped projection, so mirroring happens here;
            // subtracting scale accounts for the line's own thickness.
            const float y0 = mFlipCurve ? height - y - scale : y;
            dbLines.emplace_back(labelWidth, y0, points - labelWidth, scale);
        }
    }
    if (mVerticalLines)
    {
        const float labelBand = mFrequencyLabels ? font : 0.0f;
        const std::vector<float>& xs = mAnalysis.GetLineXs();
        const std::vector<float>& gaps = mAnalysis.GetLineLabelGaps();
        for (std::size_t i = 0; i < xs.size(); ++i)
        {
            // The gap is a multiple of the label band's height, left open at the edge where the
            // frequency labels stand. As y counts upwards here, shortening a line from 0 frees the
            // top, and starting it at gap frees the bottom.
            const float gap = gaps[i] * labelBand;
            freqLines.push_back(mFrequencyLabelsOnTop ? juce::Rectangle<float>(xs[i], 0.0f, scale, height - gap)
                                                      : juce::Rectangle<float>(xs[i], gap, scale, height - gap));
        }
        for (const float x : mAnalysis.GetLabelXs())
            boldLines.push_back(mFrequencyLabelsOnTop
                                    ? juce::Rectangle<float>(x, 0.0f, 2.0f * scale, height - labelBand)
                                    : juce::Rectangle<float>(x, labelBand, 2.0f * scale, height - labelBand));
    }

    const std::lock_guard<std::mutex> lock(mDrawLock);
    // The dB values are refreshed even when the curves are kept.
    mDrawState.db.resize(count);
    for (std::size_t c = 0; c < count; ++c)
        mDrawState.db[c] = mAnalysis.GetChannel(c).mDb;
    if (buildCurves)
    {
        // Moved as a pair, because RenderOpenGL indexes drawn by the size of curves.
        mDrawState.drawn = std::move(drawn);
        mDrawState.curves = std::move(curves);
    }
    mDrawState.colours = mColours;
    mDrawState.outlineColours = mOutlineColours;
    mDrawState.dbLines = std::move(dbLines);
    mDrawState.freqLines = std::move(freqLines);
    mDrawState.boldLines = std::move(boldLines);
    mDrawState.gridColour = mGridColour;
    mDrawState.boldLinesColour = mBoldLinesColour;
    mDrawState.width = width;
    mDrawState.height = height;
    mDrawState.mode = mDisplayMode;
    mDrawState.flip = mFlipCurve;
    mDrawState.prettyAlpha = mFillPrettyAlpha;
    mDrawState.minDb = mMinDb;
    mDrawState.maxDb = mMaxDb;
    ++mDrawState.generation;
}

void Spectrum::mouseDown(const juce::MouseEvent&)
{
    // A click restarts the automatic range; the event goes no further.
    if (!mDbAutoScale)
        return;
    mMinDb = kTrackerMin;
    mMaxDb = kTrackerMax;
    // The grid shows the reset range until the next frame builds curves.
    PublishDrawState(false);
    RepaintAfterFrame();
}

void Spectrum::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const float font = GetLabelFontSize();
    const int fontHeight = static_cast<int>(font);
    g.setFont(font);
    if (mFrequencyLabels)
    {
        g.setColour(mGridHighlightColour);
        const std::vector<float>& xs = mAnalysis.GetLabelXs();
        const std::vector<std::string>& texts = mAnalysis.GetLabelTexts();
        const int height = getHeight();
        // Stops at the shorter list, so a position without a text is never drawn.
        for (std::size_t j = 0; j < xs.size() && j < texts.size(); ++j)
        {
            // Half of the 100-pixel box lies on each side of the line: a label at 200 spans 150 to
            // 250.
            const int x = static_cast<int>(xs[j] - 50.0f);
            if (mFrequencyLabelsOnTop)
                g.drawText(texts[j], x, 0, 100, fontHeight, juce::Justification::centred);
            else
                g.drawText(texts[j], x, static_cast<int>(static_cast<float>(height) - 0.8f * font), 100, fontHeight,
                           juce::Justification::centredBottom);
        }
    }
    g.setColour(mAmplitudeLabelsColour);
    for (const DbLabel& label : GetDbLabels())
        g.drawText(std::to_string(label.value) + "dB", label.box, juce::Justification::centredRight);
}

// Draws a full-height bar one pixel wide per point, with the colour's own alpha scaled by the
// point's opacity: 128 at 0.5 gives 64. The result is held within 0 to 255 because converting a
// float outside the byte's range is undefined.
void Spectrum::DrawGradientBars(const ChannelDrawing& curve, juce::Colour colour, float height) const
{
    for (const juce::Point<float>& point : curve.gradient)
    {
        const float alpha = std::min(255.0f, std::round(static_cast<float>(colour.getAlpha()) * point.y));
        GLFillRect({point.x, 0.0f, 1.0f, height}, colour.withAlpha(static_cast<juce::uint8>(std::max(0.0f, alpha))));
    }
}

// The colour fades from its full alpha at y = height to transparent at y = 0. The quad spans the
// whole area; the caller's stencil limits it to the curve.
void Spectrum::DrawPrettyAlphaFill(juce::Colour colour, float width, float height) const
{
    glBegin(GL_QUADS);
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
    glVertex2f(0.0f, height);
    glVertex2f(width, height);
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), 0.0f);
    glVertex2f(width, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glEnd();
}

void Spectrum::RenderOpenGL()
{
    if (GetRenderState() == nullptr)
        return;
    // One copy serves the whole frame, so a publish during drawing cannot mix old and new buffers.
    const DrawState state = GetDrawState();
    const float width = state.width;
    const float height = state.height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The origin is at the bottom left with y upwards, matching the heights computed in
    // PublishDrawState and BuildCurve.
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    for (const juce::Rectangle<float>& line : state.dbLines)
        GLFillRect(line, state.gridColour);
    for (const juce::Rectangle<float>& line : state.freqLines)
        GLFillRect(line, state.gridColour);
    for (const juce::Rectangle<float>& line : state.boldLines)
        GLFillRect(line, state.boldLinesColour);

    // Swapping bottom and top mirrors the curves and fills. It has to come after the grid, whose
    // dB lines were already mirrored when they were built.
    if (state.flip)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    const auto strip = [](const std::vector<float>& vertices, juce::Colour colour) {
        if (vertices.empty())
            return;
        glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices.data());
        // The buffer holds x, y pairs, hence half its size as vertex count. OpenGL reads it
        // through the pointer during this call, so the vector has to stay alive until then.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size() / 2));
        glDisableClientState(GL_VERTEX_ARRAY);
    };
    for (std::size_t c = 0; c < state.curves.size(); ++c)
    {
        if (!state.drawn[c])
            continue;
        const ChannelDrawing& curve = state.curves[c];
        const juce::Colour colour = state.colours[c];
        const auto fillCount = static_cast<int>(curve.fill.size() / 2);
        switch (state.mode)
        {
        case kCurve:
            strip(curve.strip, colour);
            break;
        case kGradient:
            DrawGradientBars(curve, colour, height);
            break;
        case kCurveGradient:
            // The area under a curve is rarely convex, so a plain triangle fan would also cover
            // pixels outside it. The fan therefore serves as the stencil shape, and the bars
            // supply the colour.
            GLDrawStencilled(
                curve.fill.data(), fillCount, 8, [&] { DrawGradientBars(curve, colour, height); }, GL_TRIANGLE_FAN);
            break;
        case kPlainCurve:
        case kPlainCurveOutlined:
            GLDrawStencilled(
                curve.fill.data(), fillCount, 8,
                [&] {
                    if (state.prettyAlpha)
                        DrawPrettyAlphaFill(colour, width, height);
                    else
                        GLFillRect({0.0f, 0.0f, width, height}, colour);
                },
                GL_TRIANGLE_FAN);
            // Drawn after the fill so that the outline lies on top of it; BuildCurve makes a strip
            // for this mode but not for kPlainCurve.
            if (state.mode == kPlainCurveOutlined)
                strip(curve.strip, state.outlineColours[c]);
            break;
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
