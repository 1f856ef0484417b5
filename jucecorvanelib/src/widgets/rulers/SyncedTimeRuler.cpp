/*
 * Builds and paints a ruler whose unit is the grid step. Create reads the element's attributes and
 * picks one of three classes. Each step has a level from bar down to the finest subdivision, and
 * ComputeLevels decides from the width, font, max time and steps per bar which levels get ticks
 * and labels. Draw only reads those two cached sets, so they have to be recomputed whenever one of
 * their inputs changes.
 */
#include "jucecorvanelib/src/widgets/rulers/SyncedTimeRuler.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/WidgetNames.h"
#include "jucecorvanelib/src/widgets/rulers/SyncableTimeRuler.h"
#include "jucecorvanelib/src/widgets/rulers/SyncedTimeRulerControlled.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace SyncedTimeRulerNames = WidgetNames::SyncedTimeRuler;

namespace
{
// Indexed by tick level, so it needs one entry for each level of LevelSet.
constexpr std::array<std::uint8_t, 5> kLevelAlpha{128, 102, 76, 64, 51};

int Ceil(float v)
{
    return static_cast<int>(std::ceil(v));
}

// These grids have no level finer than 2, so the level computations can stop there.
bool HasSubLevel(int t)
{
    return t == 6 || t == 8;
}

/** The steps whose ticks level 3 needs: one per step at 12 and 16, every
    other one at 24 and 32. */
int SixteenthSteps(int steps, int t)
{
    if (t == 12 || t == 16)
        return steps;
    if (t == 24 || t == 32)
        return steps / 2;
    return 0;
}

// Whole bars count four beats and the rest is scaled and rounded down: 40 steps at 16 per bar give
// 4 * 2 + 2 = 10. The divisions and the modulo need t to be non-zero.
int Beats(int steps, int t)
{
    return static_cast<int>(std::floor((4.0f / static_cast<float>(t)) * static_cast<float>(steps % t))) +
           4 * (steps / t);
}
} // namespace

std::unique_ptr<TimeRuler> SyncedTimeRuler::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    if (XMLUtils::FindAttribute("ruler_height", &node, style) == nullptr)
        CORVANE_THROW("Time Ruler - undefined ruler height");
    const int rulerHeight = XMLUtils::GetAttribute<int>("ruler_height", &node, style, 0, constants, INT_MAX);
    if (XMLUtils::FindAttribute(SyncedTimeRulerNames::kLength, &node, style) == nullptr)
        CORVANE_THROW("Synced Time Ruler - undefined length");
    const int length = XMLUtils::GetAttribute<int>(SyncedTimeRulerNames::kLength, &node, style, 0, constants, INT_MAX);
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    // The style is left out here: only a "param" on the element itself makes the ruler controlled.
    // Otherwise a non-empty list of parameter indices makes it switchable.
    const bool controlled = XMLUtils::FindAttribute("param", &node, nullptr) != nullptr;
    const bool switchable = !controlled && !attributes.paramIndices.empty();
    const float defaultZoom = XMLUtils::GetAttribute<float>("default_zoom", &node, style, 1.0f, constants, FLT_MAX);
    // Only the plain form must declare a resolution: the controlled one takes its steps from the
    // parameter, and the switchable one can stay on plain time.
    if (!controlled && !switchable && XMLUtils::FindAttribute(SyncedTimeRulerNames::kResolution, &node, style) == nullptr)
        CORVANE_THROW("Synced Time Ruler - undefined resolution");
    const int resolution = XMLUtils::GetAttribute<int>(SyncedTimeRulerNames::kResolution, &node, style, 0, constants, INT_MAX);

    Options options;
    // The same limits that the constructors pass to SetMaxZoom: the length, or 32 for the
    // controlled form.
    options.maxZoom = controlled ? 32 : length;
    // The presence of zoom_reset, not its value, decides whether auto_zoom_reset is read at all.
    if (XMLUtils::FindAttribute("zoom_reset", &node, style) != nullptr)
    {
        options.zoomReset = XMLUtils::GetBoolAttributeOr("zoom_reset", &node, style, false, constants);
        options.autoZoomReset = XMLUtils::GetBoolAttributeOr("auto_zoom_reset", &node, style, false, constants);
    }
    // A zoom limit below 1 would invert the clamp.
    if (const XmlAttribute* maxZoom = XMLUtils::FindAttribute(SyncedTimeRulerNames::kMaxSyncedZoom, &node, style))
        options.maxZoom = std::max(1, XMLUtils::ReadAttributeInRange<int>(*maxZoom, constants, INT_MIN, INT_MAX));
    options.trackpadScroll = XMLUtils::GetBoolAttributeOr("trackpad-scroll", &node, style, false, constants);
    options.trackpadZoom = XMLUtils::GetBoolAttributeOr("trackpad-zoom", &node, style, false, constants);

    std::unique_ptr<SyncedTimeRuler> ruler;
    if (controlled)
        ruler = std::make_unique<SyncedTimeRulerControlled>(name, rulerHeight, defaultZoom, length, &builder,
                                                            attributes.paramIndex);
    else if (switchable)
        ruler = std::make_unique<SyncableTimeRuler>(name, rulerHeight, defaultZoom,
                                                    XMLUtils::FindAttribute(SyncedTimeRulerNames::kResolution, &node, style) != nullptr
                                                        ? std::optional<int>(resolution)
                                                        : std::nullopt,
                                                    length, &builder, attributes.paramIndices);
    else
        ruler = std::make_unique<SyncedTimeRuler>(name, rulerHeight, defaultZoom, resolution, length);
    ruler->SetOptions(options);
    return ruler;
}

// The base starts with a max time of 0; as time counts steps here, the length then serves as both
// max time and zoom limit.
SyncedTimeRuler::SyncedTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int ticksPerBar,
                                 int length)
    : TimeRuler(name, 0.0f, rulerHeight, defaultZoom), mTicksPerBar(ticksPerBar), mLength(length)
{
    SetMaxZoom(length);
    SetMaxTime(static_cast<float>(length));
}

int SyncedTimeRuler::GetTickLevel(int i, int t)
{
    if (i % t == 0)
        return 0;
    // t / 4 is the number of steps in a beat. It is 0 for t below 4, which would make this a
    // modulo by zero, so callers check kMinTicksPerBar first.
    const int r = (i % t) % (t / 4);
    if (r == 0)
        return 1;
    if (HasSubLevel(t))
        return 2;
    // A beat splits into three parts when t is divisible by 3, else into four. At t = 32, s is 8 /
    // 4 = 2, so r = 3 is level 4 and r = 2 level 3; at t = 10 it is 2 / 4 = 0, which must not
    // reach the modulo.
    const int s = (t / 4) / (t % 3 == 0 ? 3 : 4);
    if (s <= 0)
        return 3;
    return r % s != 0 ? 4 : 3;
}

std::string SyncedTimeRuler::GetLabelText(int i, int t)
{
    if (t <= 0)
        return {};
    const int k = i % t;
    // Bars count from 1: step 22 at 16 per bar lies in bar 2.
    const std::string bar =
        std::to_string(static_cast<int>(std::floor(static_cast<float>(i) * (1.0f / static_cast<float>(t)))) + 1);
    // Bar starts are labelled only for the listed resolutions; others get no text, as in the
    // default case below.
    if (k == 0)
        return t == 4 || t == 8 || t == 6 || t == 16 || t == 12 || t == 32 || t == 24 ? bar : std::string();
    const auto dot = [](int value) { return "." + std::to_string(value); };
    switch (t)
    {
    case 4:
        return bar + dot(k + 1);
    case 8:
        return k % 2 != 0 ? std::string() : bar + dot(k / 2 + 1);
    case 16:
        // Step 22 gives k = 6, hence beat 2 and third sixteenth: "2.2.3". On the beat itself the
        // last part is dropped.
        return bar + dot(k / 4 + 1) + (k % 4 != 0 ? dot(k % 4 + 1) : std::string());
    case 12:
        return bar + dot(k / 3 + 1) + (k % 3 != 0 ? dot(k % 3 + 1) : std::string());
    case 32:
    case 24:
    {
        const int group = t / 4;
        const int r = k % group;
        if (r == 0)
            return bar + dot(k / group + 1);
        // Only every other step within a beat has a text: at 32 per bar k = 12 gives r = 4 and
        // ".2.3", while k = 13 gives nothing.
        if (r % 2 != 0)
            return {};
        return bar + dot(k / group + 1) + dot(r / 2 + 1);
    }
    default:
        return {};
    }
}

// Works from coarse to fine, and the first level that does not fit leaves all finer ones off. With
// 64 steps at 16 per bar and 1000 px, room is 700: 16 beats need 480 and fit, 64 sixteenths need
// 1920 and do not.
SyncedTimeRuler::LevelSet SyncedTimeRuler::ComputeTickLevels(int steps, int t, int width)
{
    LevelSet shown{};
    if (t < kMinTicksPerBar)
        return shown;
    shown[0] = true;
    const float room = 0.7f * static_cast<float>(width);
    if (static_cast<float>(Beats(steps, t) * 30) > room)
        return shown;
    shown[1] = true;
    if (HasSubLevel(t) && static_cast<float>(steps * 30) <= room)
    {
        shown[2] = true;
        return shown;
    }
    // Grids of 4, 6 and 8 count 0 steps here and pass, which draws nothing extra because
    // GetTickLevel gives them no step of level 3.
    if (static_cast<float>(SixteenthSteps(steps, t) * 30) > room)
        return shown;
    shown[3] = true;
    if ((t == 24 || t == 32) && static_cast<float>(steps * 30) <= room)
        shown[4] = true;
    return shown;
}

SyncedTimeRuler::LevelSet SyncedTimeRuler::ComputeLabelLevels(int steps, int t, int width, float maxTime, int wb,
                                                              int ws)
{
    LevelSet shown{};
    if (t < kMinTicksPerBar)
        return shown;
    const float w = static_cast<float>(width);
    // Only whole bars are counted. Bar labels may fill 85 % of the width, finer ones 30 %: with 64
    // steps at 16 per bar, 1000 px and wb 30, bars need 120 of 850 and show, beats need 480 of 300
    // and do not.
    if (static_cast<float>((steps / t) * wb) > 0.85f * w)
        return shown;
    shown[0] = true;
    const float room = 0.3f * w;
    if (static_cast<float>(Beats(steps, t) * wb) > room)
        return shown;
    shown[1] = true;
    if (HasSubLevel(t) && static_cast<float>(wb) * maxTime <= room)
    {
        shown[2] = true;
        return shown;
    }
    if (static_cast<float>(SixteenthSteps(steps, t) * ws) > room)
        return shown;
    shown[3] = true;
    if ((t == 24 || t == 32) && static_cast<float>(ws) * maxTime <= room)
        shown[4] = true;
    return shown;
}

// Call this after a change of max time or steps per bar, since Draw does not refresh the sets.
void SyncedTimeRuler::ComputeLevels()
{
    const juce::Font font = GetRulerFont();
    const int steps = static_cast<int>(GetMaxTime());
    mTickShown = ComputeTickLevels(steps, mTicksPerBar, getWidth());
    mLabelShown = ComputeLabelLevels(steps, mTicksPerBar, getWidth(), GetMaxTime(),
                                     Ceil(font.getStringWidthFloat("XX.X")), Ceil(font.getStringWidthFloat("X.X.X")));
}

void SyncedTimeRuler::UpdateChildrenBounds()
{
    TimeRuler::UpdateChildrenBounds();
    // A new width changes which levels fit, so each layout renews them.
    ComputeLevels();
}

void SyncedTimeRuler::Draw(juce::Graphics& g)
{
    const int band = GetBandHeight();
    DrawBand(g, band);
    const float maxTime = GetMaxTime();
    // The band is already painted, so a grid that is too coarse or has no length shows the band
    // alone; the check also keeps the division below from a zero max time.
    if (mTicksPerBar < kMinTicksPerBar || !(maxTime > 0.0f))
        return;
    const int t = mTicksPerBar;
    const float p = static_cast<float>(getWidth()) / maxTime;
    const int height = getHeight();
    const juce::Font font = GetRulerFont();
    g.setFont(font);
    const int labelWidth = std::max(Ceil(font.getStringWidthFloat("XX.X")), Ceil(font.getStringWidthFloat("X.X.X")));
    const juce::Colour line = GetMarkerLineColour();
    const juce::Rectangle<int> clip = g.getClipBounds();

    for (int i = 0; static_cast<float>(i) < maxTime; ++i)
    {
        const int x = static_cast<int>(static_cast<float>(i) * p);
        // Steps outside the clip are skipped, with a pixel to spare on the left for the width of
        // the line.
        if (x < clip.getX() - 1 || x > clip.getRight())
            continue;
        const int level = GetTickLevel(i, t);
        if (!mTickShown[static_cast<std::size_t>(level)])
            continue;
        if (height > 0)
        {
            g.setColour(line);
            g.fillRect(static_cast<float>(x), 0.0f, 1.0f, static_cast<float>(height));
        }
        if (band < height)
        {
            g.setColour(line.withAlpha(kLevelAlpha[static_cast<std::size_t>(level)]));
            g.fillRect(static_cast<float>(x), static_cast<float>(band), 1.0f, static_cast<float>(height - band));
        }
    }

    const float offset = GetScale() * 10.0f;
    g.setColour(GetMarkerTextColour());
    ForEachLabel(maxTime, t, mLabelShown, [&](int i, const std::string& text) {
        const int x = static_cast<int>(offset + static_cast<float>(i) * p);
        // A label reaches to the right of its start, so one that begins left of the clip is still
        // drawn if its width extends into it.
        if (x + labelWidth < clip.getX() || x > clip.getRight())
            return;
        g.drawFittedText(text, juce::Rectangle<int>(x, 0, labelWidth, band / 2), juce::Justification::centredLeft, 1);
    });
}

} // namespace Corvane::JuceCorvaneLib
