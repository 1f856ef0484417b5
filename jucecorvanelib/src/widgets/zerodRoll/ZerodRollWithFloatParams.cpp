/*
 * Keeps a polyphonic step pattern in step with a flat list of parameters. VoiceTitleLayout turns
 * step and voice into positions in that list, and both directions rely on it: WriteParameters
 * packs the grid's notes into voices, RebuildStep reads one step's voices back into the grid.
 * Pitch is expressed by the row, while velocity lives in mParam2. The edited note is exchanged
 * with other widgets as a step and voice pair, through a signal and a slot.
 */
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRollWithFloatParams.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
} // namespace

// The blocks follow one another without gaps. With 2 steps and 3 voices, pitches start at 3,
// lengths at 9, velocities at 15 and states at 21; the track length is 23 and on/off 24. The bases
// use the members steps and voices, which must therefore stay declared before them.
VoiceTitleLayout::VoiceTitleLayout(std::uint32_t stepCount, std::uint32_t voiceCount)
    : steps(static_cast<int>(stepCount)),
      voices(static_cast<int>(voiceCount)),
      lengthBase(steps * voices + 3),
      velocityBase(2 * steps * voices + 3),
      stateBase(3 * steps * voices + 3),
      trackLength(steps * (3 * voices + 1) + 3),
      onOff(steps * (3 * voices + 1) + 4)
{
}

// The order here has to match the arithmetic of the constructor and accessors, since a title's
// index is its position.
std::vector<std::string> VoiceTitleLayout::Titles() const
{
    std::vector<std::string> titles{"IsRunning", "PositionPointerCurrentStep", "PositionPointerInStep"};
    titles.reserve(static_cast<std::size_t>(onOff + 1));
    for (const char* kind : {"Pitch", "Length", "Velocity"})
        for (int i = 0; i < steps; ++i)
            for (int j = 0; j < voices; ++j)
                titles.push_back(std::string(kind) + "_S" + std::to_string(i) + "_I" + std::to_string(j));
    for (int i = 0; i < steps; ++i)
        titles.push_back("StepState_S" + std::to_string(i));
    titles.emplace_back("TrackLength");
    titles.emplace_back("OnOff");
    return titles;
}

int VoiceTitleLayout::StepOf(int position) const
{
    // With 2 steps and 3 voices, position 19 gives (19 - 3) % 6 = 4 and 4 / 3 = 1, so step 1.
    // Testing voices first avoids a division by 0; with no steps the range is empty.
    if (voices > 0 && position >= pitchBase && position < stateBase)
        return ((position - pitchBase) % (steps * voices)) / voices;
    if (position >= stateBase && position < trackLength)
        return position - stateBase;
    return -1;
}

ZerodRollWithFloatParams::ZerodRollWithFloatParams(const std::string& name,
                                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                                   const DeclarativeUI::ParamListInfo& info, std::uint32_t rows,
                                                   std::uint32_t steps, std::uint32_t voices, bool edit)
    : ZerodRoll(VariantTag{}, name, generator, info.AddExpectedNames(VoiceTitleLayout(steps, voices).Titles()), rows,
                steps, edit),
      mVoices(voices),
      mLayout(steps, voices)
{
    // Titles up to kOnOff must be bound, or construction fails. Others may stay unbound with id
    // -1, which RebuildStep allows for.
    for (int title = 0; title <= kOnOff; ++title)
        if (!IsBound(title))
            CORVANE_THROW("Zerod Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
                          "PositionPointerInStep, Pitch_S_x_Ix, Length_S_x_Ix, and Velocity_S_x_Ix");
    mNotes.Resize(rows, steps, 0.0f);
    mParam1.Resize(rows, steps, 1.0f);
    mParam2.Resize(rows, steps, 0.8f);
    mTrackLengthTitle = mLayout.trackLength;
    mOnOffTitle = mLayout.onOff;
    InitTracksAndSignals();
    RegisterSignal("CurentNoteChanged", &mNoteChanged);
    RegisterSlot<void(int, int)>("SetEditedNote", [this](int step, int voice) { SetEditedNote(step, voice); });
    // A step can store only as many notes as it has voices, so editing gets the same limit.
    settings.maxStepsPerColumn = static_cast<int>(voices);
}

ZerodRollWithFloatParams::~ZerodRollWithFloatParams() = default;

std::unique_ptr<ZerodRollWithFloatParams> ZerodRollWithFloatParams::Create(XmlNode& node, const std::string& name,
                                                                           DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    // The sizes are needed by the constructor, so they are read first; the remaining attributes
    // are set on the finished roll.
    const VoiceRollElement element = ReadVoiceRollElement(node, name, context);
    auto roll = std::make_unique<ZerodRollWithFloatParams>(name, &builder, element.info, element.rows, element.steps,
                                                           element.voices, element.edit);
    const XmlNode* style = element.style;
    const auto& constants = context.GetDoubleConstants();
    roll->ReadZerodRollAttributes(node, style, context);
    roll->pitchReset = XMLUtils::GetBoolAttributeOr("PitchReset", &node, style, true, constants);
    return roll;
}

VoiceRollElement ReadVoiceRollElement(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto count = [&](const char* attribute, int fallback) {
        // Negative counts become 0 before the conversion to an unsigned size.
        return GridIndex(std::max(XMLUtils::GetAttribute<int>(attribute, &node, style, fallback, constants, INT_MAX), 0));
    };
    VoiceRollElement element{style, count("rows-count", 128), count("steps-count", 64),
                             count("max-steps-per-column", 6),
                             XMLUtils::GetBoolAttributeOr("edit", &node, style, false, constants),
                             DeclarativeUI::ParamListInfo(DeclarativeUI::ParametersAttributes(node, name, context, "param"))};
    return element;
}

// The first parameter holds the pitch here, which WriteParameters derives from the row, so a drag
// changes the velocity instead.
bool ZerodRollWithFloatParams::AdjustNoteParam(int row, int step, float delta)
{
    return AdjustNoteParam2(row, step, delta);
}

juce::Colour ZerodRollWithFloatParams::VelocityColour(juce::Colour steps, float value)
{
    float hue = 0.0f;
    float saturation = 0.0f;
    float brightness = 0.0f;
    steps.getHSB(hue, saturation, brightness);
    // A colour with saturation 0.8 gets 0.32 at velocity 0, 0.56 at 0.5 and the full 0.8 at 1, so
    // quiet notes keep some colour.
    saturation = std::min(1.0f, (value * 0.6f + 0.4f) * saturation);
    return juce::Colour::fromHSV(hue, saturation, brightness, steps.getFloatAlpha());
}

juce::Colour ZerodRollWithFloatParams::GetNoteColour(float value) const
{
    return VelocityColour(settings.steps, value);
}

// The title is ignored: adding or removing one note can renumber the other voices of its step,
// which touches pitch, length and velocity alike.
void ZerodRollWithFloatParams::WriteGrid(int)
{
    WriteParameters();
}

// Goes through each step from the bottom row up, so voice 0 is the lowest note. ReportVoice counts
// in the same direction and has to stay in line with it.
void ZerodRollWithFloatParams::WriteParameters()
{
    const int n = static_cast<int>(mVoices);
    for (int i = 0; i < static_cast<int>(mSteps); ++i)
    {
        int k = 0;
        for (int r = static_cast<int>(mRows) - 1; r >= 0; --r)
        {
            const float length = mNotes.At(GridIndex(r), GridIndex(i));
            if (!(length > 0.0f))
                continue;
            const int j = static_cast<int>(mRows) - 1 - r;
            // With 128 rows, the bottom row gives 0 and row 0 gives 127/128. No row reaches 1,
            // which leaves that value free to mark an unused voice.
            const float pitch = mRows == 0 ? 0.0f : static_cast<float>(j) / static_cast<float>(mRows);
            mParam1.At(GridIndex(r), GridIndex(i)) = pitch;
            // A step has n voices: notes past them have nowhere to go.
            if (k >= n)
                continue;
            // Lengths are stored in half steps: 2.5 becomes 4, written as 4/127, and RebuildStep
            // turns index 4 back into (4 + 1) / 2 = 2.5. Finer fractions are cut off, so 2.3 is
            // stored as 2.
            WriteValueAt(mLayout.Length(i, k),
                       static_cast<float>(static_cast<int>(2.0f * length - 1.0f)) / 127.0f, true);
            WriteValueAt(mLayout.Pitch(i, k), pitch, true);
            WriteValueAt(mLayout.Velocity(i, k), mParam2.At(GridIndex(r), GridIndex(i)), true);
            ++k;
        }
        const bool hasNote = k > 0;
        // Voices left over after the notes get pitch 1, so that no old pitch remains in them.
        if (pitchReset)
            for (int v = k; v < n; ++v)
                WriteValueAt(mLayout.Pitch(i, v), 1.0f, true);
        WriteValueAt(mLayout.StepState(i), hasNote ? 1.0f : 0.0f, true);
    }
    WriteTrackLength(mLayout.trackLength, true);
}

// Clears the step's column and fills it again from the parameters. A step outside the grid is
// ignored, which also covers the -1 that StepOf gives for titles without a step.
void ZerodRollWithFloatParams::RebuildStep(int step)
{
    if (step < 0 || step >= static_cast<int>(mSteps))
        return;
    const auto valueAt = [this](int position) {
        return ids[GridIndex(position)] == -1 ? 0.0f : ControllerAt(position).GetValue();
    };
    const float firstVelocity = valueAt(mLayout.Velocity(step, 0));
    for (std::uint32_t r = 0; r < mRows; ++r)
    {
        mNotes.At(r, GridIndex(step)) = 0.0f;
        if (pitchReset)
            mParam1.At(r, GridIndex(step)) = 1.0f;
        // With resetParam2 off, AddNote leaves this grid alone, so the whole column takes voice
        // 0's velocity and a new note in another row starts with it.
        mParam2.At(r, GridIndex(step)) = settings.resetParam2 ? 0.0f : firstVelocity;
    }
    if (!(valueAt(mLayout.StepState(step)) > 0.5f))
        return;
    for (int k = 0; k < static_cast<int>(mVoices); ++k)
    {
        const int pitch = mLayout.Pitch(step, k);
        // An unbound voice plays nothing.
        if (ids[GridIndex(pitch)] == -1)
            continue;
        const int h = ControllerAt(pitch).GetDiscreteIndex();
        // An index beyond the rows has no place in the grid, so the voice is not shown.
        if (h < 0 || h > static_cast<int>(mRows) - 1)
            continue;
        const int length = mLayout.Length(step, k);
        const int m = ids[GridIndex(length)] == -1 ? 0 : ControllerAt(length).GetDiscreteIndex();
        // Pitch counts from the bottom and rows from the top: with 128 rows, index 60 lands in row
        // 67. If two voices share a pitch, the later one overwrites the earlier.
        const std::uint32_t row = mRows - 1 - GridIndex(h);
        mNotes.At(row, GridIndex(step)) = static_cast<float>(m + 1) / 2.0f;
        mParam1.At(row, GridIndex(step)) = static_cast<float>(h) / static_cast<float>(mRows);
        mParam2.At(row, GridIndex(step)) = valueAt(mLayout.Velocity(step, k));
    }
}

void ZerodRollWithFloatParams::UpdateViewFromModel(int paramId)
{
    // A result of -1 ends the update. A shared title that is already dealt with needs no
    // rebuilding, but still goes on to the selection checks and the repaint.
    const int p = UpdateSharedVoiceTitle(paramId);
    if (p == -1)
        return;
    if (p != kSharedTitleDone)
        RebuildStep(mLayout.StepOf(p));

    // The model may have removed or moved the note being edited. Its cell is then exactly 0, as
    // RebuildStep clears the column, and the gesture must not continue on it.
    if (mPrimary.IsSet() && mPrimary.row < static_cast<int>(mRows) && mPrimary.step < static_cast<int>(mSteps) &&
        mNotes.At(GridIndex(mPrimary.row), GridIndex(mPrimary.step)) == 0.0f)
    {
        mSelection.clear();
        mLastReported = {};
        mEditSelected = {};
        ClearGestureState();
    }
    // One vanished note drops the whole selection, so no entry points at an empty cell.
    if (std::any_of(mSelection.begin(), mSelection.end(),
                    [this](const Cell& note) { return mNotes.At(GridIndex(note.row), GridIndex(note.step)) == 0.0f; }))
        mSelection.clear();
    Repaint();
}

// Follows the note chosen elsewhere; -1 for both clears the choice. It does not emit
// CurentNoteChanged itself. An invalid or unbound voice leaves the current choice as it is.
void ZerodRollWithFloatParams::SetEditedNote(int step, int voice)
{
    if (step == -1 && voice == -1)
    {
        mStepDelta = 0;
        mRowDelta = 0;
        mLengthAtPress = 0.0f;
        mCurrentLength = 0.0f;
        mSelection.clear();
        mLastReported = {};
        mEditSelected = {};
        mPrimary = {};
        Repaint();
        return;
    }
    if (step < 0 || voice < 0 || step >= static_cast<int>(mSteps) || voice >= static_cast<int>(mVoices))
        return;
    const int pitch = mLayout.Pitch(step, voice);
    if (ids[GridIndex(pitch)] == -1)
        return;
    const int h = ControllerAt(pitch).GetDiscreteIndex();
    if (h < 0 || h > static_cast<int>(mRows) - 1)
        return;
    mPrimary = {static_cast<int>(mRows) - 1 - h, step};
    mEditSelected = mPrimary;
    mLengthAtPress = mNotes.At(GridIndex(mPrimary.row), GridIndex(step));
    mCurrentLength = mLengthAtPress;
    // Holds step and voice, not a grid cell; it is compared only with an empty Cell.
    mLastReported = {step, voice};
    Repaint();
}

// Turns a cell into a step and voice pair. A negative row or step reports "no note", but only if
// something was recorded before.
void ZerodRollWithFloatParams::ReportVoice(int row, int step)
{
    if (row < 0 || step < 0)
    {
        if (mLastReported != Cell{})
        {
            mLastReported = {};
            mNoteChanged(-1, -1);
        }
        return;
    }
    if (row >= static_cast<int>(mRows) || step >= static_cast<int>(mSteps))
        return;
    // The voice number is the count of notes starting in lower rows: with notes in rows 60, 64 and
    // 67, row 60 is voice 2 and row 67 voice 0.
    int below = 0;
    for (int r = static_cast<int>(mRows) - 1; r > row; --r)
        if (mNotes.At(GridIndex(r), GridIndex(step)) > 0.0f)
            ++below;
    if (mNotes.At(GridIndex(row), GridIndex(step)) > 0.0f)
        mNoteChanged(step, below);
}

// Sends -1, -1 first so that listeners drop the old choice, then one signal per selected note. The
// primary note is reported only when nothing is selected.
void ZerodRollWithFloatParams::EmitEditedNoteInfo()
{
    ZerodRoll::EmitEditedNoteInfo();
    mNoteChanged(-1, -1);
    if (!mSelection.empty())
    {
        mNoteChanged(-1, -1);
        for (const Cell& note : mSelection)
            ReportVoice(note.row, note.step);
    }
    else if (mPrimary.IsSet())
        ReportVoice(mPrimary.row, mPrimary.step);
}

} // namespace Corvane::JuceCorvaneLib
