#pragma once

#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"

#include <array>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A time ruler in bars, beats and subdivisions of a 4/4 bar: one grid step
    per tick, the max time counting steps. Which levels show ticks and labels
    follows the zoomed width. "syncedtimeruler" builds it, or its controlled
    or switchable forms, by the element's parameter declaration. Grids of
    fewer than four steps per bar draw only the band. Message thread only. */
class SyncedTimeRuler : public TimeRuler
{
public:
    /** Levels 0 bar, 1 beat, 2 eighth, 3 sixteenth, 4 thirty-second. */
    using LevelSet = std::array<bool, 5>;

    SyncedTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int ticksPerBar, int length);

    /** The "syncedtimeruler" element. Throws CException. */
    static std::unique_ptr<TimeRuler> Create(XmlNode& node, const std::string& name,
                                             DeclarativeUI::UIBuilder& builder);

    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;

    int GetTicksPerBar() const { return mTicksPerBar; }
    int GetLength() const { return mLength; }
    const LevelSet& GetTickLevels() const { return mTickShown; }
    const LevelSet& GetLabelLevels() const { return mLabelShown; }

    /** The level of grid step i at t steps per bar (t ≥ 4). */
    static int GetTickLevel(int i, int t);
    /** "bar.beat.sub" of step i, empty where the grid labels nothing. */
    static std::string GetLabelText(int i, int t);
    /** Levels whose ticks stay 30 px apart over 70 % of the width. */
    static LevelSet ComputeTickLevels(int steps, int t, int width);
    /** Levels whose labels fit, with wb and ws the widths of "XX.X" and "X.X.X". */
    static LevelSet ComputeLabelLevels(int steps, int t, int width, float maxTime, int wb, int ws);
    /** Calls onLabel(i, text) for every step whose label is drawn; every
        fourth bar stays labelled when bar labels are too dense. */
    template <typename OnLabel>
    static void ForEachLabel(float maxTime, int t, const LevelSet& labels, OnLabel&& onLabel)
    {
        if (t < kMinTicksPerBar)
            return;
        for (int i = 0; static_cast<float>(i) < maxTime; ++i)
        {
            const int level = GetTickLevel(i, t);
            if (!labels[static_cast<std::size_t>(level)] && !(level == 0 && i % (4 * t) == 0))
                continue;
            const std::string text = GetLabelText(i, t);
            if (!text.empty())
                onLabel(i, text);
        }
    }

    static constexpr int kMinTicksPerBar = 4;

protected:
    void SetTicksPerBar(int ticksPerBar) { mTicksPerBar = ticksPerBar; }
    void ComputeLevels();

private:
    int mTicksPerBar;
    int mLength;
    LevelSet mLabelShown{};
    LevelSet mTickShown{};
};

} // namespace Corvane::JuceCorvaneLib
