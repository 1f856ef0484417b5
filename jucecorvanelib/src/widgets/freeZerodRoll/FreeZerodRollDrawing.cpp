// FreeZerodRoll: painting the cells, grid, cursor, notes, track end,
// playback line and lasso, and the velocity colours of the notes.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRoll.h"

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollScales.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Paints the roll back to front in a single pass, from the model's current list, range and track
// length, so that each later step covers the earlier ones. Beats become x by multiplying with the
// column width, and rows count down from the highest pitch at the top. Note fills come from
// GetVelocityColour, which a subclass can override.
juce::Colour Darkened(juce::Colour c)
{
    // The cast cuts the fraction, so 100 becomes 83. Alpha passes through unscaled.
    const auto scale = [](juce::uint8 v) { return static_cast<juce::uint8>(static_cast<float>(v) * 0.8333333f); };
    return juce::Colour(scale(c.getRed()), scale(c.getGreen()), scale(c.getBlue()), c.getAlpha());
}
} // namespace

// Hue and alpha stay, while velocity scales saturation from 20% and brightness from 60% up to
// their full values. At v = 0.5 the factors are 0.6 and 0.8. A grey base has no saturation, so
// only its brightness changes.
template <std::size_t N>
juce::Colour FreeZerodRoll<N>::GetVelocityColour(float v) const
{
    const juce::Colour base = colours.notes;
    const juce::Colour saturated =
        juce::Colour::fromHSV(base.getHue(), std::min(base.getSaturation() * (0.2f + 0.8f * v), 1.f),
                              base.getBrightness(), base.getAlpha());
    return juce::Colour::fromHSV(saturated.getHue(), saturated.getSaturation(),
                                 std::min(saturated.getBrightness() * (0.6f + 0.4f * v), 1.f), saturated.getAlpha());
}

template <std::size_t N>
void FreeZerodRoll<N>::Draw(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const auto fw = static_cast<float>(width);
    const auto fh = static_cast<float>(height);
    const float scale = GetScale();
    const float cw = ColumnWidth();
    const float rh = RowHeight();
    const int trackMax = mModel.TrackMaxLength();
    const int lowest = mMinMidiNote;
    const int scaleIndex = mModel.ScaleIndex();

    // 1. Cells, bar by bar; a track shorter than a bar is one bar wide.
    const int bars = std::max(trackMax / 4, 1);
    // Four beats make a bar: 640 pixels and 16 beats give 4 bars of 160. The test avoids dividing
    // by zero on tracks under four beats.
    const int barWidth = trackMax / 4 > 0 ? width / (trackMax / 4) : width;
    for (int j = 0; j < mRows; ++j)
    {
        // With a lowest note of 36 and 24 rows, row 0 is pitch 59 and row 23 is pitch 36.
        const int pitch = lowest + mRows - 1 - j;
        const bool inScale = scaleIndex != 0 && FreeZerodRollScales::IsInScale(scaleIndex, pitch);
        const bool black = FreeZerodRollScales::IsBlackKey(pitch);
        for (int parity = 0; parity < 2; ++parity)
        {
            juce::Colour c = parity == 0 ? colours.bgDark : colours.bgLight;
            // The scale tint comes before the darkening, so a black key inside the scale gets
            // both.
            if (inScale)
                c = c.interpolatedWith(colours.notes, 0.25f);
            if (black)
                c = Darkened(c);
            g.setColour(c);
            for (int i = parity; i < bars; i += 2)
                g.fillRect(static_cast<float>(i * barWidth), static_cast<float>(j) * rh, static_cast<float>(barWidth),
                           rh);
        }
    }

    // 2. Grid.
    g.setColour(colours.lines);
    // Adding 0.5 before the cast rounds to the nearest pixel: 120.75 gives 121.
    for (int i = 0; i < trackMax; ++i)
        g.fillRect(static_cast<int>(static_cast<float>(i) * cw + 0.5f), 0, 1, height);
    for (int j = 0; j < mRows; ++j)
        g.fillRect(0, static_cast<int>(static_cast<float>(j) * rh + 0.5f), width, 1);

    // 3. Cursor.
    const FreeRange& range = ShownRange();
    if (range.start == range.end)
    {
        g.setColour(colours.cursor);
        g.fillRect(range.start * cw - 1.5f * scale, 0.f, 3.f * scale, fh);
    }

    // 4. Guide line of the note being dragged.
    const FreeNoteList& list = ShownList();
    // The anchor may be -1 or lie past the end of the list, so it is checked before it is used as
    // an index.
    if (mModel.WorkingCopyInUse() && mAnchor >= 0 && static_cast<std::uint32_t>(mAnchor) < list.count)
    {
        const FreeNote& anchor = list[static_cast<std::size_t>(mAnchor)];
        // The guide marks the edge being moved, which is the note's end only while the end is
        // resized.
        const float position = anchor.start + (mMode == EditMode::ResizeEnd ? anchor.length : 0.f);
        const float guide = (mModel.DragStarted() && !mModel.FreeMove() ? 4.f : 2.f) * scale;
        g.setColour(juce::Colours::black);
        g.fillRect(position * cw, 0.f, guide, fh);
    }

    // 5. Notes.
    for (const FreeNote& note : list)
    {
        juce::Colour fill = GetVelocityColour(static_cast<float>(note.velocity) / 127.f);
        if ((note.flags & FreeNote::kHighlighted) != 0)
            fill = fill.withRotatedHue(0.5f);
        // Very short notes are drawn at least 0.1 beat wide to stay visible; the stored length is
        // unchanged.
        const juce::Rectangle<float> box(note.start * cw, static_cast<float>(lowest + mRows - 1 - note.pitch) * rh,
                                         std::max(note.length, 0.1f) * cw, rh);
        g.setColour(fill);
        g.fillRect(box);
        g.setColour(note.IsSelected() ? colours.editedNote : juce::Colours::black);
        g.drawRect(box, 1.f);
    }

    // 6. Track end and the inactive area after it.
    float x = static_cast<float>(mModel.TrackLength()) * cw;
    // At full length the line would fall just outside the right edge, so it moves in: 640 becomes
    // 638 at scale 1.
    if (x == fw)
        x -= 2.f * scale;
    g.setColour(colours.trackLength);
    g.fillRect(static_cast<int>(x), 0, 1, height);
    g.setColour(colours.inactive);
    // Painted after the notes, so it covers those beyond the track end.
    g.fillRect(x + 1.f, 0.f, fw - x - 1.f, fh);

    // 7. Playback line.
    if (mPlaying)
    {
        g.setColour(colours.playbackLine);
        g.fillRect(static_cast<int>(cw * mPosition), 0, 1, height);
    }

    // 8. Lasso.
    if (mMode == EditMode::Lasso)
    {
        g.setColour(juce::Colours::white);
        // The lasso's y counts rows from the bottom. With 24 rows, y = 2 and h = 3, its top edge
        // is at row 19.
        g.drawRect(juce::Rectangle<float>(mLasso.x * cw, (static_cast<float>(mRows) - mLasso.y - mLasso.h) * rh,
                                          mLasso.w * cw, mLasso.h * rh),
                   2.f);
    }
}

// The class itself is instantiated in FreeZerodRoll.cpp; these are its
// members defined here.
using Roll = FreeZerodRoll<FreeNoteList::kCapacity>;
// These definitions are visible only in this file, so they must be instantiated here for the
// linker to find them.
template juce::Colour Roll::GetVelocityColour(float) const;
template void Roll::Draw(juce::Graphics&);

} // namespace Corvane::JuceCorvaneLib
