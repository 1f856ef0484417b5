// ADSREnvelope: the phase mapping and curve sampling both drawings share,
// and the software drawing (grid, curve, fill, glow, phase dot).
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Grid counts above this draw as this many lines: one line per few pixels
    is all a grid can show, and far larger counts would stall the frame. */
constexpr std::uint64_t kMaxGridLines = 254;

// Replaces the alpha outright. Clamping comes before the narrowing cast, which would otherwise
// wrap 256 round to 0.
juce::Colour WithAlpha(juce::Colour colour, int alpha)
{
    return colour.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0, 255)));
}

// Scales the alpha the colour already has, so 200 times 0.35 gives 70 and a fully transparent
// colour stays transparent.
juce::Colour WithAlphaTimes(juce::Colour colour, float factor)
{
    return WithAlpha(colour, std::min(255, juce::roundToInt(static_cast<float>(colour.getAlpha()) * factor)));
}
} // namespace

// The phase arrives as a float in the cache and is truncated. Nothing here limits it to 1 to 5, so
// callers check the range of the phase or of the points derived from it.
int ADSREnvelope::GetPhase() const
{
    return static_cast<int>(GetCache(kFeedbackCurrentPhase));
}

// The point at the end of a phase's segment. Phases 1, 2 and 3 give points 1, 2 and 3, sustain
// stays on point 3, and release gives point 4.
int ADSREnvelope::TargetPoint(int phase)
{
    return phase <= 3 ? phase : (phase == 4 ? 3 : phase - 1);
}

// The point a phase starts from: 0, 1 and 2 for the first three phases, then 3 for both sustain
// and release. Sustain therefore starts and ends on the same point.
int ADSREnvelope::StartPoint(int phase)
{
    return phase <= 3 ? phase - 1 : (phase == 4 ? 3 : phase - 2);
}

// Here j is the index of the point that ends the segment, so 2 is attack, 3 decay and 4 release.
// The delay segment falls to the default and is straight. A bound curve parameter takes precedence
// over the fake curves.
float ADSREnvelope::CurveValueOfSegment(int j) const
{
    switch (j)
    {
    case 2:
        return IsBound(kAttCurve) ? GetCache(kAttCurve) : 0.0f;
    case 3:
        return IsBound(kDecCurve) ? GetCache(kDecCurve) : fakeDecayReleaseCurve;
    case 4:
        if (IsBound(kRelCurve))
            return GetCache(kRelCurve);
        return fakeReleaseCurve != 0.0f ? fakeReleaseCurve : fakeDecayReleaseCurve;
    default:
        return 0.0f;
    }
}

void ADSREnvelope::SampleSegment(float x0, float y0, float x1, float y1, float v,
                                 const std::function<void(float, float)>& add, const float* z, float* crossing)
{
    const float length = x1 - x0;
    // A segment without width becomes one jump to its end point, which draws a vertical step. The
    // crossing is left as the caller set it.
    if (length <= 0.0f)
    {
        add(x1, y1);
        return;
    }
    // One sample per whole pixel. The start is not emitted because the caller's path already
    // stands there. When the length is a whole number, the last sample has u = 1 and lands on the
    // end point.
    const int n = static_cast<int>(length);
    // Clamping keeps the level within the segment's own y range. On a segment rising from y 100 to
    // y 0, a level of -5 becomes 0 and is met at the last sample.
    const float level = z == nullptr ? 0.0f : std::clamp(*z, std::min(y0, y1), std::max(y0, y1));
    bool previousAbove = z != nullptr && level - y0 >= 0.0f;
    // This is 0 when v is 0, which is why the straight line has its own branch below. For v = 2,
    // halfway along the x axis the curve has covered about 0.27 of the height.
    const float denominator = std::expm1(v);
    for (int k = 1; k <= n; ++k)
    {
        const float u = static_cast<float>(k) / length;
        const float y = v == 0.0f ? y0 + (y1 - y0) * u : y0 + (y1 - y0) * std::expm1(v * u) / denominator;
        add(x0 + static_cast<float>(k), y);
        if (z != nullptr)
        {
            const bool above = level - y >= 0.0f;
            // The crossing is the first sample on the other side of the level. A straight segment
            // from (0, 100) to (10, 0) with level 50 reaches y = 50 at k = 5, so the crossing is x
            // = 5.
            if (above != previousAbove && crossing != nullptr)
                *crossing = x0 + static_cast<float>(k);
            previousAbove = above;
        }
    }
}

// Makes the curve and finds the marker in a single walk, so that both come from the same samples.
juce::Path ADSREnvelope::BuildCurvePath(float& markerX) const
{
    const int phase = GetPhase();
    const int target = TargetPoint(phase);
    // The target point's x is the starting value and survives when the walk finds no crossing. A
    // phase whose target is not one of the five points gives 0.
    markerX = target >= 0 && target <= 4 ? static_cast<float>(Cx(target)) : 0.0f;
    // The cached feedback value is measured upwards from the bottom edge, while y grows downwards.
    // With a height of 200, a value of 50 becomes y = 150.
    const float level = static_cast<float>(getHeight()) - GetCache(kFeedbackValue);
    juce::Path path;
    path.startNewSubPath(static_cast<float>(Cx(0)), static_cast<float>(Cy(0)));
    const std::function<void(float, float)> add = [&path](float x, float y) { path.lineTo(x, y); };
    for (int j = 1; j < kPointCount; ++j)
    {
        // The plateau has to be added before the release is sampled: the segment below starts from
        // the path's current position, so the release begins at the plateau's right end.
        if (j == 4 && sustainStyle == kSustainLine)
            path.lineTo(static_cast<float>(Cx(3)) + mPlateauWidth, static_cast<float>(Cy(3)));
        const juce::Point<float> from = path.getCurrentPosition();
        // Only the segment leading to the target receives the level, so the other segments cannot
        // move the marker.
        SampleSegment(from.x, from.y, static_cast<float>(Cx(j)), static_cast<float>(Cy(j)), CurveValueOfSegment(j),
                      add, j == target ? &level : nullptr, &markerX);
    }
    // Sustain shares point 3 with decay, so the walk searched the decay segment. Any crossing
    // found there is replaced by the sustain point's x.
    if (phase == 4)
        markerX = static_cast<float>(Cx(3));
    return path;
}

std::optional<juce::Point<float>> ADSREnvelope::PhaseDotAt(float markerX) const
{
    const int phase = GetPhase();
    const int start = StartPoint(phase);
    const int target = TargetPoint(phase);
    if (phase < 1 || phase > 5 || start < 0 || target > 4)
        return std::nullopt;
    const float xs = static_cast<float>(Cx(start));
    const float ys = static_cast<float>(Cy(start));
    const float xt = static_cast<float>(Cx(target));
    const float yt = static_cast<float>(Cy(target));
    // With a sustain line the release begins this far to the right of point 3. It is 0 for the
    // other segments.
    const float I = target == 4 && sustainStyle == kSustainLine ? mPlateauWidth : 0.0f;
    const float F = CurveValueOfSegment(target);
    float x = 0.0f;
    float y = 0.0f;
    // With a bound feedback value, y comes straight from it and x is found by inverting the line.
    // From y 200 to y 0, a dot at y 50 lies 0.75 of the way along. A curved segment uses the
    // marker from the walk instead of an inverse.
    if (IsBound(kFeedbackValue))
    {
        y = static_cast<float>(getHeight()) - GetCache(kFeedbackValue);
        // A flat segment reaches every level at once: the dot sits where
        // the curve walk put the marker.
        x = F == 0.0f && yt != ys ? (y - ys) / (yt - ys) * (xt - xs - I) + xs + I : markerX;
    }
    else
    {
        // The position runs along the segment: 0 gives its start, after any plateau, and 1 gives
        // the target point.
        const float L = GetCache(kFeedbackPhasePosition);
        x = (xt - xs - I) * L + xs + I;
        // The same formula as in SampleSegment, so the dot stays on the drawn curve. Change both
        // together.
        y = F == 0.0f ? ys + (yt - ys) * L : ys + std::expm1(L * F) * (yt - ys) / std::expm1(F);
    }
    // A cached value that is not finite, or an exponential that overflows, yields no dot.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return juce::Point<float>{x, y};
}

std::optional<juce::Point<float>> ADSREnvelope::GetPhaseDot() const
{
    float markerX = 0.0f;
    // The path is built just for the marker and then discarded. Draw calls PhaseDotAt directly
    // with the marker of the path it strokes.
    BuildCurvePath(markerX);
    return PhaseDotAt(markerX);
}

juce::Colour ADSREnvelope::GridLineColour(juce::Colour grid, std::uint64_t n, std::uint64_t i)
{
    const juce::Colour gridColour = grid;
    if (n < 12)
        return gridColour;
    if (n == 12)
        return i % 3 != 0 ? WithAlphaTimes(gridColour, 0.35f) : gridColour;
    if (n == 16)
        return i % 4 != 0 ? WithAlphaTimes(gridColour, 0.35f) : gridColour;
    if (n == 32)
    {
        if (i % 4 != 0)
            return WithAlphaTimes(gridColour, 0.35f);
        return i % 8 != 0 ? WithAlphaTimes(gridColour, 0.675f) : gridColour;
    }
    return i % 8 != 0 ? WithAlphaTimes(gridColour, 0.35f) : gridColour;
}

juce::Colour ADSREnvelope::BackgroundColour() const
{
    return GetBackground().GetInheritedColour();
}

juce::Colour ADSREnvelope::ForegroundColour() const
{
    return GetForeground().GetInheritedColour();
}

juce::Colour ADSREnvelope::CurveColour() const
{
    // A disable colour with alpha 0 counts as not set, and the status colour is used even while
    // disabled.
    if (IsDisabled() && GetDisableColour().getAlpha() != 0)
        return GetDisableColour();
    switch (mStatus)
    {
    case 1:
        return WithAlpha(ForegroundColour(), 76);
    case 2:
        // The alpha is replaced, not scaled, because the default highlight colour has alpha 0 and
        // would stay invisible under a factor.
        return WithAlpha(highlightColour, 153);
    case 3:
        return ForegroundColour();
    default:
        return defaultColour;
    }
}

void ADSREnvelope::DrawGrid(juce::Graphics& g) const
{
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const std::uint64_t n = std::min(mHorizontalGrid, kMaxGridLines);
    // Both ends are included, so n divisions draw n + 1 vertical lines. With a width of 102 and n
    // = 4 they start at x = 1, 26, 51, 76 and 101.
    for (std::uint64_t i = 0; i <= n; ++i)
    {
        g.setColour(GetGridLineColour(i));
        g.drawRect(juce::Rectangle<float>(1.0f + static_cast<float>(i) * (W - 2.0f) / static_cast<float>(n), 1.0f,
                                          2.0f, H - 2.0f),
                   1.0f);
    }
    const std::uint64_t m = std::min(mVerticalGrid, kMaxGridLines);
    g.setColour(WithAlphaTimes(gridColour, 0.35f));
    // The horizontal lines leave out the top and bottom edges, so a count of 1 draws none.
    for (std::uint64_t j = 1; j < m; ++j)
        g.drawRect(juce::Rectangle<float>(1.0f, 1.0f + static_cast<float>(j) * (H - 2.0f) / static_cast<float>(m),
                                          W - 2.0f, 2.0f),
                   1.0f);
}

void ADSREnvelope::Draw(juce::Graphics& g)
{
    // With a feedback type set, the curve is drawn by the OpenGL path, so nothing is painted here.
    if (mFeedbackType != kNoFeedback)
        return;
    const float H = static_cast<float>(getHeight());
    // Stroke, glow and dot sizes grow with the height relative to the reference height. At twice
    // the reference, a thickness of 4 is drawn as 8. The lower bound of 1 prevents a division by
    // zero.
    const float z = H / static_cast<float>(std::max(mReferenceHeight, 1));
    const juce::Colour background = BackgroundColour();
    if (background.getAlpha() != 0)
    {
        g.setColour(background);
        g.fillRect(getLocalBounds());
    }
    DrawGrid(g);

    const juce::Colour curve = CurveColour();
    float markerX = 0.0f;
    const juce::Path path = BuildCurvePath(markerX);

    if (fillBelow && mStatus >= 1 && mStatus <= 3)
    {
        // The copy is closed along the bottom edge, while the original stays open so that the
        // stroke follows the curve alone.
        juce::Path fill(path);
        fill.lineTo(static_cast<float>(Cx(4)), H);
        fill.lineTo(0.0f, H);
        fill.closeSubPath();
        const float amount = prettyAlpha ? prettyAlphaAmount : (mStatus == 3 ? 0.1f : 0.2f);
        const juce::Colour base = mStatus == 2 ? highlightColour : ForegroundColour();
        const int alpha = amount <= 0.0f ? 0 : (amount >= 1.0f ? 255 : juce::roundToInt(amount * 255.0f));
        // The gradient starts with the chosen alpha at the top and is fully transparent at 90
        // percent of the height.
        if (prettyAlpha)
            g.setGradientFill(juce::ColourGradient(WithAlpha(base, alpha), 0.0f, 0.0f, WithAlpha(base, 0), 0.0f,
                                                   0.9f * H, false));
        else
            g.setColour(WithAlpha(base, alpha));
        g.fillPath(fill);
    }

    // The cast gives null for a look and feel of another kind, and the curve then gets the plain
    // stroke.
    auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    if (mStatus == 3 && drawGlow && lookAndFeel != nullptr)
        lookAndFeel->DrawGlowingStroke(g, path, z * lineThickness, z * 32.0f, curve);
    else
    {
        g.setColour(curve);
        g.strokePath(path, juce::PathStrokeType(z * lineThickness, juce::PathStrokeType::mitered,
                                                juce::PathStrokeType::butt));
    }

    // Drawn last so that the dot lies over the curve and the fill.
    if (const std::optional<juce::Point<float>> dot = PhaseDotAt(markerX))
    {
        juce::Colour colour = ForegroundColour();
        if (mStatus == 2)
            colour = WithAlphaTimes(highlightColour, 0.4f);
        else if (mStatus != 3)
            colour = WithAlphaTimes(colour, 0.4f);
        const float D = z * feedbackPointSize;
        g.setColour(colour);
        g.fillEllipse(dot->x - D / 2.0f, dot->y - D / 2.0f, D, D);
    }
}

} // namespace Corvane::JuceCorvaneLib
