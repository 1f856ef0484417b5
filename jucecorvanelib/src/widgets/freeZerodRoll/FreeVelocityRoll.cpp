// FreeVelocityRoll: its parameters and attributes, the link to its roll,
// handle hit tests, the gestures and the drawing of the lane.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeVelocityRoll.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Span and height add up to 1, so the handle of velocity 1, whose top is at 0.95, ends exactly at
// the lane's bottom edge.
constexpr float kHandleSpan = 0.95f;
constexpr float kHandleHeight = 0.05f;
/** Velocity steps per lane height: the handles' span covers 127 steps. */
constexpr float kStepsPerHeight = 133.68422f;

// Length shared by two intervals. Touching intervals give 0 and separate ones a negative gap, so
// callers test for more than 0.
float Overlap(float a0, float a1, float b0, float b1)
{
    return std::min(a1, b1) - std::max(a0, b0);
}
} // namespace

template <std::size_t N>
FreeVelocityRoll<N>::FreeVelocityRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                      DeclarativeUI::ParamListInfo info, std::string rollName, int trackMaxLength)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, info),
      mTitles(info.titles),
      mRollName(std::move(rollName)),
      mTrackMaxLength(trackMaxLength)
{
    // Every position on screen divides by the lane's width in beats.
    if (trackMaxLength <= 0)
        CORVANE_THROW("Track length should be strictly positive");
    // The signal carries the lowest and highest selected velocity; EmitSelectedRange fires it.
    RegisterSignal("SelectedVelocityRangeChanged", &mSelectedVelocityRange);
}

template <std::size_t N>
FreeVelocityRoll<N>::~FreeVelocityRoll()
{
    // Cuts the link made in InitAfterAllGUILoaded while this lane's members still exist.
    this->Unlink();
}

template <std::size_t N>
void FreeVelocityRoll<N>::ReadFreeVelocityRollAttributes(XmlNode& node, const XmlNode* style,
                                                         DeclarativeUI::SShared& context)
{
    // Kept as a plain pointer for InitAfterAllGUILoaded, which looks the roll up in it, so the
    // context must live at least until then.
    mContext = &context;
    const auto& constants = context.GetDoubleConstants();
    // An attribute that isn't found leaves the field at its default; the two helpers below keep to
    // the same rule.
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style))
            field = ZColour::GetColourFromAttribute(found, context);
    };
    const auto flag = [&](const char* attribute, bool& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style))
            field = xml_tools::ReadIntAttribute(found, XMLUtils::NameOf(node), constants) != 0;
    };
    const auto number = [&](const char* attribute, float& field) {
        field = XMLUtils::GetAttribute<float>(attribute, &node, style, field, constants,
                                              std::numeric_limits<float>::max());
    };
    Settings& s = settings;
    colour("bg-dark", s.bgDark);
    colour("bg-light", s.bgLight);
    colour("col-inactive-color", s.inactive);
    colour("lines-color", s.lines);
    colour("notes-color", s.notes);
    colour("hovered-note-color", s.hoveredNote);
    colour("edited-note-color", s.editedNote);
    colour("track-length-color", s.trackLength);
    colour("playback-line-color", s.playbackLine);
    flag("notes-draw-circle", s.drawCircle);
    flag("pretty-alpha", s.prettyAlpha);
    colour("pretty-alpha-color", s.prettyAlphaColour);
    colour("selected-note-pretty-alpha-color", s.selectedPrettyAlphaColour);
    number("pretty-alpha-amount", s.prettyAlphaAmount);
    // The amount is used directly as an alpha when the band under a note is drawn, so it is held
    // to 0..1.
    s.prettyAlphaAmount = std::clamp(s.prettyAlphaAmount, 0.f, 1.f);
    number("notes-height", s.notesHeight);
}

template <std::size_t N>
bool FreeVelocityRoll<N>::IsBound(int title) const
{
    // The order of the tests matters: the sign and size checks guard the index, and only then is
    // -1, the mark of an unbound title, looked for.
    return title >= 0 && static_cast<std::size_t>(title) < ids.size() && ids[static_cast<std::size_t>(title)] != -1;
}

// Pixels per beat, the factor between note times and x positions. A lane 800 pixels wide over 32
// beats gives 25. The constructor's check keeps the divisor above zero.
template <std::size_t N>
float FreeVelocityRoll<N>::ColumnWidth() const
{
    return static_cast<float>(getWidth()) / static_cast<float>(mTrackMaxLength);
}

// Top of a handle as a fraction of the lane's height, louder being higher: velocity 1 gives 0.95,
// 64 about 0.479 and 127 about 0.007. Hit tests and the lasso both rely on it, so they agree on
// where a handle is.
template <std::size_t N>
float FreeVelocityRoll<N>::HandleTop(int velocity)
{
    return kHandleSpan - static_cast<float>(velocity - 1) * kHandleSpan / 127.f;
}

// Repaints a full-height strip around a vertical line instead of the whole lane. It begins two
// scaled pixels before the beat and is ten wide, which leaves room for the line and rounding;
// extraBeats widens it to cover a stretch of beats.
template <std::size_t N>
void FreeVelocityRoll<N>::RepaintStrip(float beat, float extraBeats)
{
    const float scale = GetScale();
    const float cw = ColumnWidth();
    repaint(juce::Rectangle<float>(beat * cw - 2.f * scale, 0.f, 10.f * scale + extraBeats * cw,
                                   static_cast<float>(getHeight()))
                .getSmallestIntegerContainer());
}

// Brings the playing state, playback position or track length in line with its parameter. The loop
// doesn't stop at the first match, so one parameter bound to several titles updates them all.
// Unchanged values cause no repaint.
template <std::size_t N>
void FreeVelocityRoll<N>::UpdateViewFromModel(int paramId)
{
    for (int title = kPlaying; title <= kTrackLength; ++title)
    {
        if (!IsBound(title) || ids[static_cast<std::size_t>(title)] != paramId)
            continue;
        IParameterController& controller = GetParameterControllerAt(static_cast<std::size_t>(title));
        if (title == kPlaying)
        {
            const bool playing = controller.GetValue() >= 0.5f;
            if (playing != mPlaying)
            {
                mPlaying = playing;
                // The line appears or vanishes at the current position, so that strip is enough.
                RepaintStrip(mPosition);
            }
        }
        else if (title == kPosition)
        {
            const float position = controller.GetValue() * static_cast<float>(mTrackMaxLength);
            if (position != mPosition)
            {
                // Two repaints are needed, one to erase the line at the old position and one to
                // draw it at the new.
                RepaintStrip(mPosition);
                mPosition = position;
                RepaintStrip(mPosition);
            }
        }
        else
        {
            // The discrete index counts from 0 and the length from 1, so index 15 means 16 beats.
            const int length = controller.GetDiscreteIndex() + 1;
            if (length != mTrackLength)
            {
                const int old = mTrackLength;
                mTrackLength = length;
                // Only the beats between the old and new end change shade. Going from 16 to 12
                // repaints from beat 12 over 4 beats.
                RepaintStrip(static_cast<float>(std::min(old, length)), static_cast<float>(std::abs(length - old)));
            }
        }
    }
}

template <std::size_t N>
void FreeVelocityRoll<N>::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The GUI opens over what the parameters hold.
    for (int title = kPlaying; title <= kTrackLength; ++title)
        if (IsBound(title))
            UpdateViewFromModel(ids[static_cast<std::size_t>(title)]);
}

template <std::size_t N>
void FreeVelocityRoll<N>::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // Without a context there is nowhere to look the roll up, so the lane stays unlinked.
    if (mContext == nullptr)
        return;
    const auto found = mContext->components.find(mRollName);
    // A name that isn't found, or that belongs to another kind of component, links to null. That
    // is why later uses of GetRoll test the pointer.
    this->Link(found == mContext->components.end() ? nullptr : dynamic_cast<FreeZerodRoll<N>*>(found->second));
}

template <std::size_t N>
void FreeVelocityRoll<N>::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // Note positions and handle heights are derived from the lane's size at draw time, so new
    // bounds need a full redraw and no other update.
    Repaint();
}

// Takes a list from outside as the new truth. The working copy is put out of use first, so a
// gesture's unfinished values no longer count, and the selected range is sent again because the
// selection may differ.
template <std::size_t N>
void FreeVelocityRoll<N>::NotesChanged(const FreeNoteList& list)
{
    mWorkingInUse = false;
    mMain = list;
    EmitSelectedRange(mMain);
    Repaint();
}

// Stores the range without pushing it back to the roll, which would otherwise send the two round
// in a circle.
template <std::size_t N>
void FreeVelocityRoll<N>::RangeChanged(float start, float end)
{
    mRange = {start, end};
    Repaint();
}

template <std::size_t N>
void FreeVelocityRoll<N>::EmitSelectedRange(const FreeNoteList& list)
{
    // With no note selected these starting values go out unchanged, so listeners get 128 and -1: a
    // low above the high means an empty selection. Selected velocities 40 and 90 give 40 and 90.
    int low = 128;
    int high = -1;
    for (const FreeNote& note : list)
        if (note.IsSelected())
        {
            low = std::min<int>(low, note.velocity);
            high = std::max<int>(high, note.velocity);
        }
    mSelectedVelocityRange(low, high);
}

// Returns the index in mMain of the handle under the point, or -1. A handle spans the note's whole
// length, its end excluded. Among overlapping handles a selected note wins over an unselected one,
// and within each kind the one whose start is nearest to the left of the point; on a tie the
// earlier note stays.
template <std::size_t N>
int FreeVelocityRoll<N>::HitTestVelocity(float x, float y) const
{
    const float cw = ColumnWidth();
    const auto height = static_cast<float>(getHeight());
    int best[2] = {-1, -1}; // unselected, selected
    float distance[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    for (std::size_t i = 0; i < mMain.count; ++i)
    {
        const FreeNote& note = mMain[i];
        const float top = HandleTop(note.velocity) * height;
        if (y < top || y > top + kHandleHeight * height || x < note.start * cw || x >= note.End() * cw)
            continue;
        const int kind = note.IsSelected() ? 1 : 0;
        const float d = x - note.start * cw;
        if (d < distance[kind])
        {
            distance[kind] = d;
            best[kind] = static_cast<int>(i);
        }
    }
    // A selected note 10 pixels to the left therefore beats an unselected one only 2 pixels away,
    // which makes a stacked selection easier to grab again.
    return best[1] >= 0 ? best[1] : best[0];
}

template <std::size_t N>
void FreeVelocityRoll<N>::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    // Clears the marks of the previous move first, so at most one note is left highlighted.
    for (FreeNote& note : mMain)
        note.flags = static_cast<std::uint8_t>(note.flags & ~(FreeNote::kHighlighted | FreeNote::kHovered));
    const int hit = HitTestVelocity(e.position.x, e.position.y);
    if (hit < 0)
        setMouseCursor(juce::MouseCursor::NormalCursor);
    else
    {
        mMain[static_cast<std::size_t>(hit)].flags |= FreeNote::kHighlighted | FreeNote::kHovered;
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    }
    // Hover marks reach the roll as a preview only; nothing is committed here, and mouseExit takes
    // the preview back.
    mWorking = mMain;
    this->PushNotesToRoll(mWorking);
    mWorkingInUse = true;
    Repaint();
}

template <std::size_t N>
void FreeVelocityRoll<N>::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    // Passing over the lane is no edit: what it showed is dropped unwritten.
    if (mPressed)
        return;
    for (FreeNote& note : mMain)
        note.flags = static_cast<std::uint8_t>(note.flags & ~(FreeNote::kHighlighted | FreeNote::kHovered));
    mWorkingInUse = false;
    mLassoActive = false;
    // Tells the roll to let go of the preview that mouseMove pushed.
    if (FreeZerodRoll<N>* roll = this->GetRoll())
        roll->DropNotes(this);
    Repaint();
}

// Starts one of two gestures. A press on empty space clears the selection and opens a lasso; a
// press on a handle prepares a velocity drag. The press point is kept in beats and lane fraction
// for the lasso, and in pixels for the drag.
template <std::size_t N>
void FreeVelocityRoll<N>::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    mPressed = true;
    const int hit = HitTestVelocity(e.position.x, e.position.y);
    mWorkingInUse = true;
    // A lane not yet laid out can have zero size; the minimum of 1 avoids dividing by it.
    const int width = std::max(getWidth(), 1);
    const int height = std::max(getHeight(), 1);
    mPressBeats = e.position.x / static_cast<float>(width) * static_cast<float>(mTrackMaxLength);
    mPressFraction = e.position.y / static_cast<float>(height);
    mPressY = e.position.y;
    if (hit < 0)
    {
        for (FreeNote& note : mMain)
            note.flags = 0;
        // The range collapses to a cursor on the nearest beat: a press at 6.6 puts it on 7.
        const float b = std::round(mPressBeats);
        mRange = {b, b};
        this->PushRangeToRoll(mRange);
        mLassoActive = true;
        mLasso = {mPressBeats, mPressFraction, 0.f, 0.f};
    }
    else if (FreeNote& note = mMain[static_cast<std::size_t>(hit)]; !note.IsSelected())
    {
        // Pressing an unselected note makes it the whole selection, so the drag that follows moves
        // this note alone.
        for (FreeNote& other : mMain)
            other.flags = 0;
        note.SetSelected(true);
        // Widened to whole beats: a note from 1.25 to 2.75 gives the range 1 to 3.
        mRange = {std::floor(note.start), std::ceil(note.End())};
        this->PushRangeToRoll(mRange);
    }
    else
        for (FreeNote& other : mMain)
            other.flags = static_cast<std::uint8_t>(other.flags & ~(FreeNote::kHighlighted | FreeNote::kHovered));
    // Copied after the flags have settled, so the lasso and the roll both start from the new
    // selection.
    mWorking = mMain;
    this->PushNotesToRoll(mWorking);
    Repaint();
    EmitSelectedRange(mWorking);
}

template <std::size_t N>
void FreeVelocityRoll<N>::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    const int width = std::max(getWidth(), 1);
    const int height = std::max(getHeight(), 1);
    if (mLassoActive)
    {
        const float beats = e.position.x / static_cast<float>(width) * static_cast<float>(mTrackMaxLength);
        const float fraction = e.position.y / static_cast<float>(height);
        // Taking the smaller corner and absolute sizes keeps the rectangle valid whichever way the
        // mouse is dragged.
        mLasso = {std::min(mPressBeats, beats), std::min(mPressFraction, fraction), std::fabs(beats - mPressBeats),
                  std::fabs(fraction - mPressFraction)};
        LassoSelectVelocity(mLasso.x, mLasso.y, mLasso.w, mLasso.h);
    }
    else
    {
        // Each move starts again from the notes as they were at the press. Steps therefore don't
        // add up from event to event, and notes held at a limit regain their distance to the
        // others when the mouse returns.
        mWorking = mMain;
        mWorkingInUse = true;
        // Upward motion is negative in y, hence the minus sign. Dragging up 10 pixels in a lane
        // 100 high gives 13 steps, so velocity 60 becomes 73 and 120 stops at 127.
        const auto steps = static_cast<int>(-std::round(e.position.y - mPressY) * kStepsPerHeight /
                                            static_cast<float>(height));
        for (FreeNote& note : mWorking)
            if (note.IsSelected())
                note.velocity = static_cast<std::uint8_t>(std::clamp(note.velocity + steps, 1, 127));
        EmitSelectedRange(mWorking);
    }
    this->PushNotesToRoll(mWorking);
    Repaint();
}

// Selects exactly the notes whose handles the rectangle overlaps, in the working copy. The flag is
// rewritten for every note, so those the lasso leaves again are deselected. x and w are in beats,
// y and h in fractions of the height.
template <std::size_t N>
void FreeVelocityRoll<N>::LassoSelectVelocity(float x, float y, float w, float h)
{
    for (FreeNote& note : mWorking)
    {
        const float top = HandleTop(note.velocity);
        // Only the first 0.05 beat of a note counts, not its length: a note starting at beat 4
        // isn't caught by a lasso from 4.5 to 6. The overlap must be above zero, so a lasso
        // without width or height selects nothing.
        note.SetSelected(Overlap(note.start, note.start + kHandleHeight, x, x + w) > 0.f &&
                         Overlap(top, top + kHandleHeight, y, y + h) > 0.f);
    }
    // Both edges go to the nearest beat, so 1.4 to 3.6 becomes 1 to 4.
    mRange = {std::round(x), std::round(x + w)};
    this->PushRangeToRoll(mRange);
    EmitSelectedRange(mWorking);
    Repaint();
}

// Ends the gesture and commits its result, be it a click, a lasso or a velocity drag. A release
// without a press recorded by mouseDown is ignored.
template <std::size_t N>
void FreeVelocityRoll<N>::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    if (!mPressed)
        return;
    mPressed = false;
    // If NotesChanged put the working copy out of use meanwhile, the list it delivered is kept.
    if (mWorkingInUse)
        mMain = mWorking;
    mLasso = {};
    mLassoActive = false;
    // The roll writes once and sends the notes back to this lane too.
    if (FreeZerodRoll<N>* roll = this->GetRoll())
        roll->CommitNotes(mMain, this);
    mWorkingInUse = false;
    Repaint();
}

// Fades the note colour with the level v, from 0 to 1: saturation is scaled from 0.3 up to 1 and
// brightness from 0.6 up to 1, while hue and alpha stay. At v = 0.5 the factors are 0.65 and 0.8.
template <std::size_t N>
juce::Colour FreeVelocityRoll<N>::GetVelocityColour(float v) const
{
    const juce::Colour base = settings.notes;
    const juce::Colour saturated =
        juce::Colour::fromHSV(base.getHue(), std::min(base.getSaturation() * (0.3f + 0.7f * v), 1.f),
                              base.getBrightness(), base.getAlpha());
    return juce::Colour::fromHSV(saturated.getHue(), saturated.getSaturation(),
                                 std::min(saturated.getBrightness() * (0.6f + 0.4f * v), 1.f), saturated.getAlpha());
}

// Draws a note as a horizontal line at its velocity, with an optional fading band below and a
// circle at its start. d is both the circle's diameter and the height reserved for a handle.
template <std::size_t N>
void FreeVelocityRoll<N>::DrawVelocityNote(juce::Graphics& g, const FreeNote& note, bool selected, bool hovered)
{
    const float cw = ColumnWidth();
    const auto height = static_cast<float>(getHeight());
    const float level = static_cast<float>(note.velocity - 1) / 127.f;
    const float w = note.length * cw;
    const float d = GetScale() * settings.notesHeight;
    const float thickness = selected ? 2.f : 1.f;
    const juce::Colour line = hovered ? settings.hoveredNote : settings.editedNote;
    const float x0 = note.start * cw;
    // A note no wider than the handle has no room for a line, so it shows only the circle, if
    // circles are on.
    if (d < w)
    {
        // This is the circle's centre, cut to a whole pixel. With height 100, d 10 and velocity 64
        // it comes to 50.
        const auto y = static_cast<float>(static_cast<int>((height - d) * (1.f - level) + d / 2.f));
        g.setColour(line);
        g.drawLine(x0 + (settings.drawCircle ? d : 0.f), y, x0 + w, y, thickness);
        if (settings.prettyAlpha)
        {
            const juce::Colour band = selected ? settings.selectedPrettyAlphaColour : settings.prettyAlphaColour;
            // The gradient is anchored to the lane, not to the note: it is strongest at the top
            // and gone at 90 % of the height, so louder notes show a stronger band.
            g.setGradientFill(juce::ColourGradient(band.withAlpha(settings.prettyAlphaAmount), 0.f, 0.f,
                                                   band.withAlpha(0.f), 0.f, 0.9f * height, false));
            g.fillRect(x0, y, w, height);
        }
    }
    if (settings.drawCircle)
    {
        juce::Colour c = GetVelocityColour(level);
        // Half a turn of the hue gives the opposite colour, which sets the hovered note apart at
        // any velocity.
        if (hovered)
            c = c.withRotatedHue(0.5f);
        const juce::Rectangle<float> circle(x0, (height - d) * (1.f - level), d, d);
        g.setColour(c);
        if (selected)
            g.fillEllipse(circle);
        g.drawEllipse(circle, thickness);
    }
    g.setColour(settings.notes);
}

// Paints from back to front: background, beat lines, notes, track end with its shaded rest,
// playback line and lasso. The order matters because later layers cover earlier ones.
template <std::size_t N>
void FreeVelocityRoll<N>::Draw(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const auto fw = static_cast<float>(width);
    const auto fh = static_cast<float>(height);
    const float cw = ColumnWidth();
    const float scale = GetScale();

    // A bar is 4 beats. A track of fewer than 4 beats would give no bars, so it gets one as wide
    // as the lane.
    const int bars = std::max(mTrackMaxLength / 4, 1);
    const int barWidth = mTrackMaxLength / 4 > 0 ? width / (mTrackMaxLength / 4) : width;
    g.setColour(settings.bgDark);
    for (int i = 0; i < bars; ++i)
        g.fillRect(i * barWidth, 0, barWidth, height);
    g.setColour(settings.lines);
    for (int i = 0; i < mTrackMaxLength; ++i)
        g.fillRect(static_cast<int>(static_cast<float>(i) * cw + 0.5f), 0, 1, height);

    const FreeNoteList& list = GetNotes();
    g.setColour(settings.notes);
    // Three passes stack the notes: plain ones first, selected ones above them, hovered ones on
    // top. The conditions exclude each other, so a note is drawn in one pass only.
    for (int pass = 0; pass < 3; ++pass)
        for (const FreeNote& note : list)
        {
            const bool hovered = (note.flags & FreeNote::kHovered) != 0;
            const bool selected = note.IsSelected();
            if ((pass == 0 && !selected && !hovered) || (pass == 1 && selected && !hovered) || (pass == 2 && hovered))
                DrawVelocityNote(g, note, selected, hovered);
        }

    float x = static_cast<float>(mTrackLength) * cw;
    // A line exactly at the right edge would fall outside the lane, so it is pulled inwards.
    if (x == fw)
        x -= 2.f * scale;
    g.setColour(settings.trackLength);
    g.fillRect(static_cast<int>(x), 0, 1, height);
    g.setColour(settings.inactive);
    g.fillRect(x + 1.f, 0.f, fw - x - 1.f, fh);

    if (mPlaying)
    {
        g.setColour(settings.playbackLine);
        g.fillRect(static_cast<int>(cw * mPosition), 0, 1, height);
    }
    if (mLassoActive)
    {
        g.setColour(juce::Colours::white);
        // The lasso is kept in beats and height fractions, hence the two different factors back to
        // pixels.
        g.drawRect(juce::Rectangle<float>(mLasso.x * cw, mLasso.y * fh, mLasso.w * cw, mLasso.h * fh), 2.f);
    }
}

// The member bodies live in this source file, so other sources can link only against the capacity
// instantiated here; a roll of another size needs its own line.
template class FreeVelocityRoll<FreeNoteList::kCapacity>;

} // namespace Corvane::JuceCorvaneLib
