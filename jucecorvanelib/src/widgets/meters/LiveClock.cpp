/*
 * Draws a dial whose needle follows one parameter and whose trail fades with age. Each model
 * update turns the value into an angle, puts it at the front of the history and asks for a
 * repaint; drawing only reads that history. For values within 0..1 no stored angle is smaller than
 * the ones behind it, which lets each trail slice run from an older angle forward to a newer one.
 */
#include "jucecorvanelib/src/widgets/meters/LiveClock.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kTurn = 6.2831855f;
constexpr float kMarkShade = 0.71428573f;
constexpr float kStroke = 0.11f;
constexpr float kMargin = 0.1f;

juce::Colour Shaded(juce::Colour c)
{
    auto channel = [](juce::uint8 v) { return static_cast<juce::uint8>(static_cast<float>(v) * kMarkShade); };
    return juce::Colour(channel(c.getRed()), channel(c.getGreen()), channel(c.getBlue()), c.getAlpha());
}

void StrokeLine(juce::Graphics& g, float x0, float y0, float x1, float y1, float thickness)
{
    juce::Path line;
    line.startNewSubPath(x0, y0);
    line.lineTo(x1, y1);
    g.strokePath(line, juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

LiveClock::LiveClock(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
}

std::unique_ptr<LiveClock> LiveClock::Create(XmlNode& node, const std::string& name,
                                             DeclarativeUI::UIBuilder& builder)
{
    const std::vector<int> ids = DeclaredParamIds(node, name, builder.GetContext());
    return std::make_unique<LiveClock>(name, &builder, ids);
}

void LiveClock::UpdateViewFromModel(int)
{
    const float angle = GetParameterControllerAt(0).GetValue() * kTurn;
    mHistory.push_front(angle);
    if (mHistory.size() > kHistory)
        mHistory.pop_back();
    // Example: 0.9 followed by 0.1 gives 5.65 and then 0.63. Taking a turn off the older entries
    // makes 5.65 into -0.63, so the slice crosses the top forwards instead of sweeping back. Equal
    // values are not a wrap.
    if (mHistory.size() >= 2 && mHistory[1] > angle)
        for (std::size_t i = 1; i < mHistory.size(); ++i)
            mHistory[i] -= kTurn;
    Repaint();
}

void LiveClock::Draw(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Colour face = GetBackground().GetInheritedColour();
    g.setColour(face);
    g.fillEllipse(0.0f, 0.0f, w, h);
    g.setColour(Shaded(face));
    StrokeLine(g, w / 2.0f, 1.0f, w / 2.0f, h / 2.0f, kStroke * w);
    if (mHistory.empty())
        return;
    const juce::Colour hand = GetForeground().GetInheritedColour();
    const std::size_t n = mHistory.size();
    const float m = kMargin * w;
    // Goes from the oldest pair to the newest, so stronger slices cover fainter ones. With 16
    // entries and an opaque hand, alpha rises from 16 at i = 1 to 239 at i = 15; a single entry
    // gives no slice.
    for (std::size_t i = 1; i < n; ++i)
    {
        juce::Path segment;
        segment.addPieSegment(m, m, w - 2.0f * m, h - 2.0f * m, mHistory[n - i], mHistory[n - i - 1], 0.0f);
        const float alpha = std::nearbyint(static_cast<float>(hand.getAlpha()) * static_cast<float>(i) /
                                           static_cast<float>(n));
        g.setColour(hand.withAlpha(static_cast<juce::uint8>(std::min(alpha, 255.0f))));
        g.fillPath(segment);
    }
    // Angle 0 points up and angles grow clockwise: a value of 0.25 points right.
    const float a = mHistory.front();
    g.setColour(hand);
    StrokeLine(g, w / 2.0f, h / 2.0f, w / 2.0f + std::sin(a) * (w / 2.0f - m), h / 2.0f - std::cos(a) * (h / 2.0f - m),
               kStroke * w);
}

} // namespace Corvane::JuceCorvaneLib
