// EQSpectrum: the overlay's geometry, published on the message thread, and
// its drawing, which takes the colours from the fades.
#include "jucecorvanelib/src/widgets/analyser/EQAnalyser.h"

#include "jucecorvanelib/src/widgets/GLGeometry.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using namespace juce::gl;

void ThickStrip(const std::vector<juce::Point<float>>& line, float thickness, std::vector<float>& strip)
{
    std::vector<juce::Point<float>> vertices;
    BuildThickPolyline(line, vertices, thickness);
    CopyPointsToFloatArray(vertices, strip);
}

void DrawStrip(const std::vector<float>& vertices, juce::Colour colour)
{
    if (vertices.empty())
        return;
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

/** Where the lines a-b and c-d cross; a when they are parallel. */
juce::Point<float> Intersection(juce::Point<float> a, juce::Point<float> b, juce::Point<float> c,
                                juce::Point<float> d)
{
    const juce::Point<float> r = b - a;
    const juce::Point<float> s = d - c;
    const float denominator = r.x * s.y - r.y * s.x;
    if (denominator == 0.0f)
        return a;
    const float t = ((c.x - a.x) * s.y - (c.y - a.y) * s.x) / denominator;
    return a + r * t;
}
} // namespace

int EQSpectrum::GetControlPointCount() const
{
    switch (mType)
    {
    case kForceEQ:
        return 3;
    case kForceFilter:
    case kSimpleHpLp:
        return 2;
    case kFeedback:
        break;
    }
    return 0;
}

int EQSpectrum::FrequencyParam(int point) const
{
    switch (mType)
    {
    case kForceEQ:
        return mFixedIds[static_cast<std::size_t>(3 * point)];
    case kForceFilter:
        return mFixedIds[static_cast<std::size_t>(2 * point)];
    case kSimpleHpLp:
        return mFixedIds[static_cast<std::size_t>(point)];
    case kFeedback:
        break;
    }
    return -1;
}

juce::Point<float> EQSpectrum::GetControlPointPosition(int index) const
{
    const float height = GetHeightF();
    switch (mType)
    {
    case kForceEQ:
        return {FrequencyToX(PlainValue(FrequencyParam(index))),
                height * NormValue(mFixedIds[static_cast<std::size_t>(3 * index + 1)])};
    case kForceFilter:
        return {FrequencyToX(PlainValue(FrequencyParam(index))),
                (NormValue(mFixedIds[static_cast<std::size_t>(2 * index + 1)]) + 1.0f) * 0.5f * height};
    case kSimpleHpLp:
        return {FrequencyToX(PlainValue(FrequencyParam(index))) + GetWidthF() * GetPaddingRatio(), 0.8f * height};
    case kFeedback:
        break;
    }
    return {0.0f, 0.0f};
}

bool EQSpectrum::IsMouseOverControlPoint(juce::Point<float> position) const
{
    const float dx = static_cast<float>(mMouseX) - position.x;
    const float dy = static_cast<float>(mMouseY) - std::abs(position.y - GetHeightF());
    const float radius = 20.0f * GetScale();
    return dx * dx + dy * dy < radius * radius;
}

void EQSpectrum::BuildHpLpShape(std::vector<float>& strip) const
{
    strip.clear();
    if (mType != kSimpleHpLp || mCurves.empty())
        return;
    const float c = PlainValue(mFixedIds[0]);
    const float d = PlainValue(mFixedIds[1]);
    const juce::Point<float> p0 = GetControlPointPosition(0);
    const juce::Point<float> p1 = GetControlPointPosition(1);
    const float pad = GetWidthF() * GetPaddingRatio();
    const juce::Point<float> s(p0.x - pad, 0.0f);
    const juce::Point<float> t(p1.x + pad, 0.0f);
    std::vector<juce::Point<float>> line;
    if (c > d)
        line = {s, Intersection(s, p0, t, p1), t};
    else if (c == d)
        line = {s, p0, t};
    else
        line = {s, p0, p1, t};
    ThickStrip(line, GetScale() * mCurves.front().thickness, strip);
}

void EQSpectrum::PublishEQDrawState()
{
    const std::size_t width = static_cast<std::size_t>(std::max(0, getWidth()));
    const float height = GetHeightF();
    const float range = mFilterMaxDb - mFilterMinDb;
    Published next;
    next.strips.resize(mCurves.size());
    next.points.resize(mCurves.size());
    for (std::size_t k = 0; k < mCurves.size(); ++k)
    {
        Curve& curve = mCurves[k];
        // An empty or inverted scale has no picture (and would divide by zero).
        const bool drawable = curve.hasCurve && curve.values.size() == width && width > 0 && range > 0.0f;
        if (drawable)
        {
            curve.points.resize(width);
            for (std::size_t i = 0; i < width; ++i)
                curve.points[i] = {static_cast<float>(i), (curve.values[i] - mFilterMinDb) / range * height};
            ThickStrip(curve.points, GetScale() * curve.thickness, curve.strip);
        }
        else
            curve.strip.clear();
        next.strips[k] = curve.strip;
        next.points[k] = drawable ? curve.points : std::vector<juce::Point<float>>{};
        next.drawable.push_back(drawable);
        next.hasCurve.push_back(curve.hasCurve);
        next.displayed.push_back(curve.displayed);
        next.colours.push_back(curve.colour);
    }
    next.fillPairs = mFillPairs;
    BuildHpLpShape(next.hpLp);
    if (!mCurves.empty())
        next.hpLpColour = mCurves.front().colour;
    for (int i = 0; i < GetControlPointCount(); ++i)
    {
        ControlPoint point;
        point.position = GetControlPointPosition(i);
        point.near = IsMouseOverControlPoint(point.position);
        point.edited = i == mEditedBand;
        next.controlPoints.push_back(point);
    }
    next.style = mPointStyle;
    next.pointColour = mPointColour;
    next.selectedFillColour = mSelectedFillColour;
    next.selectedBorderColour = mSelectedBorderColour;
    next.scale = GetScale();
    const std::lock_guard<std::mutex> lock(mEQLock);
    mPublished = std::move(next);
}

EQSpectrum::Frame EQSpectrum::TakeFrame()
{
    const std::lock_guard<std::mutex> lock(mEQLock);
    const Published& p = mPublished;
    Frame frame;
    for (std::size_t k = 0; k < p.strips.size() && k < mCurves.size(); ++k)
    {
        ColourFade& fade = mCurves[k].fade;
        if (p.drawable[k] && (p.displayed[k] || fade.IsRunning()))
            frame.curves.push_back({p.strips[k], fade.Next()});
    }
    for (const auto& [a, b] : p.fillPairs)
    {
        if (a >= p.points.size() || b >= p.points.size())
            continue;
        if (!p.hasCurve[a] || !p.hasCurve[b] || !((p.displayed[a] && p.displayed[b]) || mFillFade.IsRunning()))
            continue;
        Frame::Fill fill;
        fill.colour = mFillFade.Next();
        const auto& top = p.points[a];
        const auto& bottom = p.points[b];
        for (std::size_t j = 0; j + 1 < top.size() && j + 1 < bottom.size(); ++j)
            fill.quads.insert(fill.quads.end(), {top[j], top[j + 1], bottom[j + 1], bottom[j]});
        frame.fills.push_back(std::move(fill));
    }
    frame.hpLp = {p.hpLp, p.hpLpColour};
    frame.points = p.controlPoints;
    frame.style = p.style;
    frame.pointColour = p.pointColour;
    frame.selectedFillColour = p.selectedFillColour;
    frame.selectedBorderColour = p.selectedBorderColour;
    frame.scale = p.scale;
    return frame;
}

void EQSpectrum::RenderOpenGL()
{
    Spectrum::RenderOpenGL();
    if (GetRenderState() == nullptr)
        return;
    const Frame frame = TakeFrame();
    // The spectrum may have left a flipped projection.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, static_cast<double>(getWidth()), 0.0, static_cast<double>(getHeight()), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    for (const Frame::Strip& curve : frame.curves)
        DrawStrip(curve.vertices, curve.colour);
    for (const Frame::Fill& fill : frame.fills)
    {
        if (fill.quads.empty())
            continue;
        glColor4f(fill.colour.getFloatRed(), fill.colour.getFloatGreen(), fill.colour.getFloatBlue(),
                  fill.colour.getFloatAlpha());
        glBegin(GL_QUADS);
        for (const juce::Point<float>& point : fill.quads)
            glVertex2f(point.x, point.y);
        glEnd();
    }
    DrawStrip(frame.hpLp.vertices, frame.hpLp.colour);

    const float s = frame.scale;
    for (const ControlPoint& point : frame.points)
    {
        const juce::Point<float> centre = point.position;
        if (frame.style == kDoubleCircle)
        {
            if (point.near || point.edited)
            {
                GLStrokeEllipse(centre, 20.0f * s, 20.0f * s, frame.pointColour, 2.0f * s);
                GLFillEllipse(centre, 8.0f * s, 8.0f * s, frame.pointColour);
            }
            else
            {
                GLStrokeEllipse(centre, 14.0f * s, 14.0f * s, frame.pointColour, 2.0f * s);
                GLStrokeEllipse(centre, 8.0f * s, 8.0f * s, frame.pointColour, 2.0f * s);
            }
        }
        else if (point.edited)
        {
            juce::Colour fill = frame.selectedFillColour;
            if (!point.near)
                fill = fill.withBrightness(std::min(1.0f, fill.getBrightness() * 0.5f));
            GLFillEllipse(centre, 16.0f * s, 16.0f * s, fill);
            GLStrokeEllipse(centre, 16.0f * s, 16.0f * s, frame.selectedBorderColour, 2.0f * s);
        }
        else
        {
            const float radius = (point.near ? 16.0f : 9.0f) * s;
            GLFillEllipse(centre, radius, radius, frame.pointColour);
        }
    }
}

std::vector<Spectrum::DbLabel> EQSpectrum::GetFilterDbLabels() const
{
    std::vector<DbLabel> labels;
    const float range = mFilterMaxDb - mFilterMinDb;
    if (!(range > 0.0f))
        return labels;
    const float fs = GetLabelFontSize();
    const float l = 3.0f * fs;
    const float width = GetWidthF();
    const float height = GetHeightF();
    const int top = static_cast<int>(mFilterMaxDb);
    const int bottom = static_cast<int>(mFilterMinDb);
    const int interval = std::max(1, GetDbLinesInterval());
    for (int v = top - top % interval; v > bottom; v -= interval)
    {
        if (v == top || v == bottom)
            continue;
        const float y = (mFilterMaxDb - static_cast<float>(v)) / range * height;
        if (y > 1.1f * fs)
            labels.push_back({v, juce::Rectangle<float>(width - l, y - 0.5f * fs, l, fs).toNearestInt()});
    }
    return labels;
}

void EQSpectrum::Draw(juce::Graphics& g)
{
    Spectrum::Draw(g);
    g.setFont(GetLabelFontSize());
    g.setColour(mLegendColour);
    for (const DbLabel& label : GetFilterDbLabels())
        g.drawText(std::to_string(label.value) + "dB", label.box, juce::Justification::centredRight, false);
}

} // namespace Corvane::JuceCorvaneLib
