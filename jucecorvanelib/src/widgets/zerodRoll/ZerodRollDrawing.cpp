// ZerodRoll: painting of the bands, grid lines, notes, outlines, track
// ends, playback line and the off shade.
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"
#include "jucecorvanelib/src/widgets/zerodRoll/NoteGrid.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Pitch classes count semitones up from C, so 1, 3, 6, 8 and 10 are the sharps: C#, D#, F#, G# and
// A#.
bool IsBlackKeyClass(int pitchClass)
{
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// Scales each colour channel to five sixths and drops the fraction, so 255 becomes 212. Alpha is
// passed through, which keeps a translucent band as translucent as before.
juce::Colour Darker(juce::Colour c)
{
    const auto scale = [](std::uint8_t v) { return static_cast<std::uint8_t>(static_cast<float>(v) * 0.8333333f); };
    return juce::Colour(scale(c.getRed()), scale(c.getGreen()), scale(c.getBlue()), c.getAlpha());
}

} // namespace

// Octaves start at -2, so note 0 is in octave -2, note 60 in octave 3 and note 127 in octave 8.
// Outside 0 to 127 the result is empty, which DrawNote takes as no text to draw.
std::string ZerodRoll::NoteName(int note)
{
    if (note < 0 || note > 127)
        return {};
    return std::string(kPitchClasses[static_cast<std::size_t>(note % 12)]) + std::to_string(note / 12 - 2);
}

// Expects the steps colour to be set already and leaves it set on every way out, so Draw can call
// it note after note without setting the colour again.
void ZerodRoll::DrawNote(juce::Graphics& g, int row, int step, float length, float stepWidth, float rowHeight)
{
    const float x = stepWidth * static_cast<float>(step);
    const float y = rowHeight * static_cast<float>(row);
    std::string text;
    juce::Justification justification = juce::Justification::centred;
    // Both the label and the velocity colour depend on this: when it is false, param 1 and param 2
    // are not read at all.
    const bool withText = settings.showParamInStep && IsBound(kParam1State) && !mParam1.Empty();
    if (withText)
    {
        const float p1 = mParam1.At(GridIndex(row), GridIndex(step));
        if (settings.showParam1AsNote)
        {
            // The stored value is a fraction of the highest note. With a maximum of 127, 0.5 gives
            // 63.5, which rounds to note 64 in octave 3. The finite test comes first because
            // converting NaN or infinity to int is undefined.
            const float scaled = static_cast<float>(GetMaxNoteValue()) * p1;
            if (std::isfinite(scaled))
                text = NoteName(static_cast<int>(std::round(scaled)));
            justification = juce::Justification::topLeft;
        }
        else
        {
            const float plain = ControllerAt(kParam1State).GetMapping().NormalizedToPlain(p1);
            const double rounded = std::isfinite(plain) ? std::round(static_cast<double>(plain)) : 0.0;
            // A value that rounds to 0, such as 0.4, or one that isn't finite hides the whole
            // note, block included. No colour has been changed yet, so leaving here is fine for
            // the next note.
            if (rounded == 0.0)
                return;
            // Negative values are raised to 0 before the unsigned conversion, so -3 is labelled
            // "0".
            text = std::to_string(static_cast<unsigned long long>(std::max(rounded, 0.0)));
        }
    }
    if (settings.showParam2AsVelocity)
        g.setColour(GetNoteColour(withText && IsBound(kParam2State) && !mParam2.Empty() ? mParam2.At(GridIndex(row), GridIndex(step))
                                                                                       : 1.0f));
    // The block stops 0.05 of a step short, which keeps neighbouring notes visibly apart: length 2
    // at 20 pixels per step is 39 pixels wide.
    g.fillRect(juce::Rectangle<float>(x, y + rowHeight * 0.025f, (length - 0.05f) * stepWidth, rowHeight * 0.95f));
    if (!text.empty())
    {
        g.setColour(GetTextDrawable().GetInheritedTextColour());
        g.setFont(GetTextDrawable().GetFont());
        g.drawText(text,
                   juce::Rectangle<int>(static_cast<int>(x + stepWidth * 0.1f), static_cast<int>(y + rowHeight * 0.025f),
                                        static_cast<int>((length - 0.05f) * stepWidth * 0.8f),
                                        static_cast<int>(rowHeight * 0.95f)),
                   justification, true);
    }
    // Velocity and text colours may have replaced it, and the next note relies on it.
    g.setColour(settings.steps);
}

// Layers are painted back to front, so the order of the blocks decides what covers what. The off
// shade lies over bands, notes and playback line, while the rubber band and the selection outlines
// come after it and stay bright.
void ZerodRoll::Draw(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Both counts are divisors just below.
    if (mRows == 0 || mSteps == 0)
        return;
    const float stepWidth = w / static_cast<float>(mSteps);
    const float rowHeight = h / static_cast<float>(mRows);

    // Each band stands for four steps, so 32 steps give 8 bands. Under four steps the band count
    // would be 0 and the width division would fail.
    if (mSteps >= 4)
    {
        const std::uint32_t bands = mSteps / 4;
        const float bandWidth = w / static_cast<float>(bands);
        for (std::uint32_t f = 0; f < bands; ++f)
        {
            const juce::Colour band = f % 2 == 0 ? settings.bgDark : settings.bgLight;
            for (std::uint32_t i = 0; i < mRows; ++i)
            {
                bool black = false;
                if (settings.colourKeyRows)
                {
                    // The remainder of a negative number is negative in C++, hence the added 12
                    // and second remainder: row 0 with offset -1 gives -1, then 11. Subtracting
                    // from 11 makes pitch fall down the screen, so with offset 0 the top row is
                    // class 11 and the row below it is 10, a black key.
                    const int pitch = ((static_cast<int>(i) + settings.colourKeyRowsOffset) % 12 + 12) % 12;
                    black = IsBlackKeyClass(11 - pitch);
                }
                g.setColour(black ? Darker(band) : band);
                g.fillRect(juce::Rectangle<float>(static_cast<float>(f) * bandWidth, static_cast<float>(i) * rowHeight,
                                                  bandWidth, rowHeight));
            }
        }
    }

    g.setColour(settings.lines);
    if (getHeight() > 0)
        for (std::uint32_t i = 0; i < mSteps; ++i)
            g.fillRect(static_cast<int>(static_cast<float>(i) * stepWidth + 0.5f), 0, 1, getHeight());
    if (getWidth() > 0)
        for (std::uint32_t i = 0; i < mRows; ++i)
            g.fillRect(0, static_cast<int>(static_cast<float>(i) * rowHeight + 0.5f), getWidth(), 1);

    g.setColour(settings.steps);
    if (!mNotes.Empty())
        for (std::uint32_t i = 0; i < mRows; ++i)
            for (std::uint32_t j = 0; j < mSteps; ++j)
            {
                const float length = mNotes.At(i, j);
                // A note is drawn once, from the cell that holds its positive length; cells at 0
                // draw nothing.
                if (length > 0.0f)
                    DrawNote(g, static_cast<int>(i), static_cast<int>(j), length, stepWidth, rowHeight);
            }

    const bool selection = settings.multiSelect && !mSelection.empty();
    // Preview of the edit in hand. The grid still holds the old notes, and a current length of 0
    // means there is nothing to preview.
    if (settings.enableStepEdit && mCurrentLength > 0.0f)
    {
        g.setColour(settings.editedNote);
        if (selection)
        {
            // Every selected note takes the primary note's change in length on top of its own. If
            // the primary grows from 2 to 3, a selected note of length 4 is outlined at 5, less
            // the usual gap.
            for (const Cell& note : mSelection)
                g.drawRect(juce::Rectangle<float>(static_cast<float>(note.step + mStepDelta) * stepWidth,
                                                  static_cast<float>(note.row + mRowDelta) * rowHeight + rowHeight * 0.025f,
                                                  (mCurrentLength - mLengthAtPress + mNotes.At(GridIndex(note.row), GridIndex(note.step)) - 0.05f) *
                                                      stepWidth,
                                                  rowHeight * 0.95f),
                           1.0f);
        }
        else
        {
            // A single note's row delta isn't limited while dragging, so the outline is held
            // inside the grid here.
            const int r = std::min(std::max(mPrimary.row + mRowDelta, 0), static_cast<int>(mRows) - 1);
            const int c = std::min(std::max(mPrimary.step + mStepDelta, 0), static_cast<int>(mSteps) - 1);
            g.drawRect(juce::Rectangle<float>(static_cast<float>(c) * stepWidth,
                                              static_cast<float>(r) * rowHeight + rowHeight * 0.025f,
                                              (mCurrentLength - 0.05f) * stepWidth, rowHeight * 0.95f),
                       1.0f);
        }
    }

    const int rowPixels = static_cast<int>(rowHeight);
    for (std::uint32_t i = 0; i < mRows; ++i)
    {
        const int top = static_cast<int>(static_cast<float>(i) * rowHeight);
        int e = static_cast<int>(std::trunc(stepWidth * mTrackLengths[i]));
        // A track of full length ends exactly at the right edge, one pixel outside the view: 320
        // becomes 319 in a 320-pixel roll. The line then stays visible and the inactive area after
        // it has zero width.
        if (e == getWidth())
            --e;
        g.setColour(settings.trackLength);
        g.fillRect(e, top, 1, rowPixels);
        g.setColour(settings.inactive);
        g.fillRect(e + 1, top, getWidth() - e - 1, rowPixels);
        if (mRunning)
        {
            g.setColour(settings.playbackLine);
            // The step's edge is rounded just as the grid lines are, and the offset within the
            // step is added separately. At 12.5 pixels per step, step 3 starts at 38, the same
            // pixel as its grid line, and half a step more puts the line at 44.
            const int x = static_cast<int>(std::trunc(stepWidth * mCurrentSteps[i] + 0.5f)) +
                          static_cast<int>(std::trunc(stepWidth * mInStep[i]));
            g.fillRect(x, top, 1, rowPixels);
        }
    }

    if (!mOn)
    {
        g.setColour(settings.inactive);
        g.fillRect(getLocalBounds());
    }

    if (mMode == EditMode::RubberBand)
    {
        g.setColour(juce::Colour(0xFFFFFFFFu));
        g.drawRect(juce::Rectangle<float>(stepWidth * static_cast<float>(mRubberBand.step),
                                          rowHeight * static_cast<float>(mRubberBand.row),
                                          static_cast<float>(mRubberBand.width) * stepWidth,
                                          static_cast<float>(mRubberBand.height) * rowHeight),
                   2.0f);
    }

    // These outlines sit at the stored positions, without the drag deltas, so during a move both
    // the origin and the preview are visible.
    if (settings.multiSelect)
    {
        g.setColour(settings.editedNote);
        for (const Cell& note : mSelection)
            g.drawRect(juce::Rectangle<float>(stepWidth * static_cast<float>(note.step),
                                              rowHeight * static_cast<float>(note.row) + rowHeight * 0.025f,
                                              (mNotes.At(GridIndex(note.row), GridIndex(note.step)) - 0.05f) * stepWidth,
                                              rowHeight * 0.95f),
                       1.0f);
    }
}

} // namespace Corvane::JuceCorvaneLib
