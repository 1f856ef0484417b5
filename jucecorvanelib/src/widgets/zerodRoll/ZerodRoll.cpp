// ZerodRoll: the model, the parameter binding, the writes back, the edited
// note's signals and the slots.
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{



// Holds the roll's model and keeps it in step with the bound parameters in both directions.
// Construction checks the parameters, which also sizes the grids, then fills the per-row vectors
// and registers signals and slots. A parameter change enters through UpdateViewFromModel, which
// turns the id into a list position and copies the value or block into the local grids and row
// vectors. Slot edits change the local copy first and then send it out through WriteGrid. The
// names below, the Title enum and the ids list share one order, so a single integer serves as
// title, index into ids and controller position.
const std::vector<std::string>& ZerodRoll::Titles()
{
    static const std::vector<std::string> titles{
        "IsRunning",           "PositionPointerCurrentStep", "PositionPointerInStep",
        "SequencerState",      "SequencerParam1State",       "SequencerParam2State",
        "TrackLength",         "SequencerPolyrhythm",        "OnOff"};
    return titles;
}

// The checks run before InitTracksAndSignals, so a bad parameter set throws before a signal or
// slot is registered. The delegated constructor has completed by then, so the destructor still
// runs on that throw.
ZerodRoll::ZerodRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const DeclarativeUI::ParamListInfo& info, std::uint32_t rows, std::uint32_t steps, bool edit)
    : ZerodRoll(VariantTag{}, name, generator, info.AddExpectedNames(Titles()), rows, steps, edit)
{
    CheckMandatoryParameters();
    InitTracksAndSignals();
}

ZerodRoll::ZerodRoll(VariantTag, const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamListInfo info, std::uint32_t rows, std::uint32_t steps, bool edit)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, std::move(info)),
      mRows(rows),
      mSteps(steps),
      mEdit(edit)
{
    // Settings cannot know the row count and defaults this to 0, so it has to be filled in here.
    settings.maxStepsPerColumn = static_cast<int>(rows);
}

ZerodRoll::~ZerodRoll() = default;

// Param1 and param2 may be unbound; the four titles tested first may not. Polyrhythm gives each
// row its own length and play position, so once it is bound those three parameters must be blocks
// of one float per row.
void ZerodRoll::CheckMandatoryParameters()
{
    if (!IsBound(kIsRunning) || !IsBound(kCurrentStep) || !IsBound(kInStep) || !IsBound(kState))
        CORVANE_THROW("Zerod Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
                      "PositionPointerInStep, SequencerState");
    CheckGridParameter(kState, mNotes);
    CheckGridParameter(kParam1State, mParam1);
    CheckGridParameter(kParam2State, mParam2);
    if (IsBound(kPolyrhythm))
    {
        if (!IsBound(kTrackLength))
            CORVANE_THROW("Zerod Roll Polyrhythm : Parameter TrackLength mandatory");
        CheckRowParameter(kTrackLength);
        CheckRowParameter(kCurrentStep);
        CheckRowParameter(kInStep);
    }
}

// An unbound title leaves its grid empty, which is why later code tests Empty() beside IsBound. A
// bound one must hold exactly rows x steps floats: 16 rows by 32 steps need 2048 bytes.
void ZerodRoll::CheckGridParameter(int title, NoteGrid& grid)
{
    if (!IsBound(title))
        return;
    const std::size_t expected = static_cast<std::size_t>(mRows) * mSteps * sizeof(float);
    // The max with 0 keeps a negative size from turning into a huge unsigned number in the cast.
    if (static_cast<std::size_t>(std::max(ControllerAt(title).GetDataSize(), 0)) != expected)
        CORVANE_THROW("Zerod Roll : Parameter " + Titles()[static_cast<std::size_t>(title)] + " expected size is " +
                      std::to_string(expected));
    grid.Resize(mRows, mSteps, 0.0f);
}

void ZerodRoll::CheckRowParameter(int title)
{
    const std::size_t expected = static_cast<std::size_t>(mRows) * sizeof(float);
    if (static_cast<std::size_t>(std::max(ControllerAt(title).GetDataSize(), 0)) != expected)
        CORVANE_THROW("Zerod Roll : Parameter " + Titles()[static_cast<std::size_t>(title)] + " expected size is " +
                      std::to_string(expected));
}

void ZerodRoll::InitTracksAndSignals()
{
    // These sizes are the contract for CopyRowBlock, which accepts a block only when it matches
    // the vector's length. A current step of -1 lies before the first step, so no row starts with
    // a play position inside the grid.
    mTrackLengths.assign(mRows, static_cast<float>(mSteps));
    mCurrentSteps.assign(mRows, -1.0f);
    mInStep.assign(mRows, 0.0f);

    // Signals are registered by address, so they have to stay members of this object.
    RegisterSignal("CurrentEditedNoteOn", &mEditedNoteOn);
    RegisterSignal("CurrentEditedLength", &mEditedLength);
    RegisterSignal("CurrentEditedParam1", &mEditedParam1);
    RegisterSignal("CurrentEditedParam2", &mEditedParam2);
    RegisterSignal("CurrentEditedStepInfo", &mEditedStepInfo);
    RegisterSignal("CurrentStepChanged", &mCurrentStepChanged);

    RegisterSlot<void(int, float)>("CurrentEditedLengthChanged",
                                   [this](int, float value) { SetEditedNoteValue(NoteValue::Length, value); });
    RegisterSlot<void(int, float)>("CurrentEditedParam1Changed",
                                   [this](int, float value) { SetEditedNoteValue(NoteValue::Param1, value); });
    // Handled here because NoteValue has no entry for param2. The int argument is ignored: the
    // target is the edit-selected cell, or the hovered one if none is selected.
    RegisterSlot<void(int, float)>("CurrentEditedParam2Changed", [this](int, float value) {
        const Cell target = mEditSelected.IsSet() ? mEditSelected : mHovered;
        if (!target.IsSet() || target.row >= static_cast<int>(mRows) || target.step >= static_cast<int>(mSteps))
            return;
        if (IsBound(kParam2State) && !mParam2.Empty())
        {
            mParam2.At(static_cast<std::uint32_t>(target.row), static_cast<std::uint32_t>(target.step)) = value;
            WriteGrid(kParam2State);
        }
        Repaint();
    });
    // Arguments come as value, then row. The value goes into each step of that row, whether or not
    // a note starts there.
    RegisterSlot<void(double, int)>("Param1TrackChanged", [this](double value, int row) {
        // A row outside the grid is refused: the write would land in another row.
        if (!IsBound(kParam1State) || mParam1.Empty() || row < 0 || row >= static_cast<int>(mRows))
            return;
        for (std::uint32_t s = 0; s < mSteps; ++s)
            mParam1.At(static_cast<std::uint32_t>(row), s) = static_cast<float>(value);
        WriteGrid(kParam1State);
    });
}

IParameterController& ZerodRoll::ControllerAt(int position) const
{
    // The list keeps the titles' order: a position is its entry's index.
    return GetParameterControllerAt(static_cast<std::size_t>(position));
}

void ZerodRoll::WriteValueAt(int position, float value, bool onlyWhenChanged)
{
    if (ids[static_cast<std::size_t>(position)] == -1)
        return;
    IParameterController& controller = ControllerAt(position);
    // The comparison is exact, so the smallest rounding difference counts as a change and is
    // written.
    if (onlyWhenChanged && controller.GetValue() == value)
        return;
    controller.OnGuiValueChanged(value, false);
}

void ZerodRoll::WriteValue(int paramId, float value, bool onlyWhenChanged)
{
    if (paramId == -1)
        return;
    IParameterController& controller = GetParameterController(paramId);
    if (onlyWhenChanged && controller.GetValue() == value)
        return;
    controller.OnGuiValueChanged(value, false);
}

void ZerodRoll::WriteData(int paramId, const std::uint8_t* bytes, std::size_t size)
{
    if (paramId == -1)
        return;
    GetParameterController(paramId).SetData(bytes, size, false);
}

void ZerodRoll::WarnIgnoredBlock(int title, std::size_t size) const
{
    CLog::GetInstance().Log("gui", CLog::kWarning, "[ZerodRoll] ", getName().toStdString(), ": ignored block of ",
                            size, " bytes for ", Titles()[static_cast<std::size_t>(title)]);
}

// False means either refused or unchanged; callers treat both as nothing to redraw.
bool ZerodRoll::CopyRowBlock(int title, std::vector<float>& target)
{
    const IParameterController::DataBytes block = ControllerAt(title).GetDataValue();
    if (block.data == nullptr || block.size != target.size() * sizeof(float) || target.empty())
    {
        WarnIgnoredBlock(title, block.size);
        return false;
    }
    // Compares raw bytes against the cleaned copy. A block with a NaN that the caller replaced by
    // -1 therefore differs again next time, and is copied and cleaned anew.
    if (std::memcmp(block.data, target.data(), block.size) == 0)
        return false;
    std::memcpy(target.data(), block.data, block.size);
    return true;
}

// Forgets the pressed note and its drag offsets, but leaves the mode, the selection and the
// edit-selected and hovered cells alone.
void ZerodRoll::ClearGestureState()
{
    mPrimary = {};
    mStepDelta = 0;
    mRowDelta = 0;
    mEndDelta = 0.0f;
    mLengthAtPress = 0.0f;
    mCurrentLength = 0.0f;
}

// The result says whether the title was one of the three handled here, not whether something
// changed; an unchanged or refused value also returns true.
bool ZerodRoll::UpdatePositionFromModel(int title)
{
    if (title == kIsRunning)
    {
        mRunning = ControllerAt(title).GetValue() >= 0.5f;
        Repaint();
        return true;
    }
    if (title == kCurrentStep)
    {
        IParameterController& controller = ControllerAt(title);
        if (controller.IsData())
        {
            if (!CopyRowBlock(title, mCurrentSteps))
                return true;
            // Must come before the signal below, since casting NaN or infinity to int is
            // undefined.
            for (float& step : mCurrentSteps)
                if (!std::isfinite(step))
                    step = -1.0f;
        }
        else
        {
            // A plain parameter is a fraction of the last step index: 0.5 with 16 steps gives 7.5,
            // kept fractional for all rows. The test on mSteps avoids the unsigned wrap of 0 - 1.
            const float f = controller.GetValue() * static_cast<float>(mSteps > 0 ? mSteps - 1 : 0);
            if (std::all_of(mCurrentSteps.begin(), mCurrentSteps.end(), [f](float v) { return v == f; }))
                return true;
            std::fill(mCurrentSteps.begin(), mCurrentSteps.end(), f);
        }
        // Only row 0 is reported, cut to a whole step: 7.5 is sent as 7. In polyrhythm the other
        // rows may stand elsewhere.
        if (!mCurrentSteps.empty())
            mCurrentStepChanged(static_cast<int>(mCurrentSteps[0]));
        Repaint();
        return true;
    }
    if (title == kInStep)
    {
        IParameterController& controller = ControllerAt(title);
        if (controller.IsData())
        {
            if (!CopyRowBlock(title, mInStep))
                return true;
            for (float& position : mInStep)
                if (!std::isfinite(position))
                    position = 0.0f;
        }
        else
        {
            const float v = controller.GetValue();
            if (std::all_of(mInStep.begin(), mInStep.end(), [v](float x) { return x == v; }))
                return true;
            std::fill(mInStep.begin(), mInStep.end(), v);
        }
        Repaint();
        return true;
    }
    return false;
}

// Index 0 means a length of one step, so index 15 gives 16.
bool ZerodRoll::UpdatePlainTrackLength(int paramId)
{
    const float n = static_cast<float>(GetParameterController(paramId).GetDiscreteIndex() + 1);
    if (std::all_of(mTrackLengths.begin(), mTrackLengths.end(), [n](float v) { return v == n; }))
        return false;
    std::fill(mTrackLengths.begin(), mTrackLengths.end(), n);
    return true;
}

// Compares with mTrackLengthTitle and mOnOffTitle instead of the enum, because a variant's list
// may place them elsewhere; only the first three positions are fixed. Position titles have
// repainted by the time this returns, on/off and track length have not.
int ZerodRoll::UpdateSharedVoiceTitle(int paramId)
{
    if (paramId == -1)
        return -1;
    const auto found = std::find(ids.begin(), ids.end(), paramId);
    if (found == ids.end())
        return -1;
    const int p = static_cast<int>(found - ids.begin());
    if (p <= kInStep)
    {
        UpdatePositionFromModel(p);
        return -1;
    }
    if (p == mOnOffTitle)
        mOn = ControllerAt(p).GetValue() >= 0.5f;
    else if (p == mTrackLengthTitle)
        UpdatePlainTrackLength(paramId);
    else
        return p;
    return kSharedTitleDone;
}

void ZerodRoll::UpdateViewFromModel(int paramId)
{
    // Unbound titles are stored as -1 in ids, so searching for -1 would match the first of them
    // and go on to use a parameter that is not there.
    if (paramId == -1)
        return;
    const auto found = std::find(ids.begin(), ids.end(), paramId);
    if (found == ids.end())
        return;
    const int title = static_cast<int>(found - ids.begin());
    if (UpdatePositionFromModel(title))
        return;
    switch (title)
    {
    case kState:
    {
        const IParameterController::DataBytes block = ControllerAt(title).GetDataValue();
        if (!mNotes.CopyFrom(block.data, block.size))
        {
            WarnIgnoredBlock(title, block.size);
            return;
        }
        // A length that is no number would poison every later test on it.
        for (float& length : mNotes.cells)
            if (!std::isfinite(length))
                length = 0.0f;
        // The pressed cell, offsets and length describe the pattern just replaced. A refused block
        // returns earlier and leaves a running gesture as it was.
        ClearGestureState();
        Repaint();
        return;
    }
    case kParam1State:
    case kParam2State:
    {
        NoteGrid& grid = title == kParam1State ? mParam1 : mParam2;
        const IParameterController::DataBytes block = ControllerAt(title).GetDataValue();
        if (!grid.CopyFrom(block.data, block.size))
            WarnIgnoredBlock(title, block.size);
        Repaint();
        return;
    }
    case kTrackLength:
        if (ControllerAt(title).IsData())
        {
            if (CopyRowBlock(title, mTrackLengths))
            {
                // The negated range test also catches NaN, for which both comparisons are false.
                // With 16 steps, 20 and NaN become 16, while 0 stays 0.
                for (float& length : mTrackLengths)
                    if (!(length >= 0.0f && length <= static_cast<float>(mSteps)))
                        length = static_cast<float>(mSteps);
                Repaint();
            }
        }
        else if (UpdatePlainTrackLength(paramId))
            Repaint();
        return;
    case kPolyrhythm:
        mPolyrhythm = ControllerAt(title).GetValue() >= 0.5f;
        // Without polyrhythm all rows share one length, and the longest wins: 16, 12 and 8 all
        // become 16. The result is then written back, as is the whole pattern.
        if (!mPolyrhythm && !mTrackLengths.empty())
        {
            const float longest = *std::max_element(mTrackLengths.begin(), mTrackLengths.end());
            std::fill(mTrackLengths.begin(), mTrackLengths.end(), longest);
        }
        WriteParameters();
        Repaint();
        return;
    case kOnOff:
        mOn = ControllerAt(title).GetValue() >= 0.5f;
        Repaint();
        return;
    default:
        return;
    }
}

// A data parameter receives the full row vector each time; onlyWhenChanged matters just for a
// plain one.
void ZerodRoll::WriteTrackLength(int title, bool onlyWhenChanged)
{
    if (!IsBound(title))
        return;
    IParameterController& controller = ControllerAt(title);
    if (controller.IsData())
    {
        WriteData(ids[static_cast<std::size_t>(title)], reinterpret_cast<const std::uint8_t*>(mTrackLengths.data()),
                  mTrackLengths.size() * sizeof(float));
        return;
    }
    // Row 0 stands for all rows. This reverses UpdatePlainTrackLength: length 4 of 16 steps gives
    // 3 / 15 = 0.2. A single step would divide by zero, hence the 0.
    const float value = mSteps <= 1 || mTrackLengths.empty()
                            ? 0.0f
                            : (mTrackLengths[0] - 1.0f) / static_cast<float>(mSteps - 1);
    WriteValueAt(title, value, onlyWhenChanged);
}

void ZerodRoll::WriteParameters()
{
    if (static_cast<std::size_t>(mRows) * mSteps == 0)
        return;
    WriteData(ids[kState], mNotes.Bytes(), mNotes.ByteSize());
    if (IsBound(kParam1State))
        WriteData(ids[kParam1State], mParam1.Bytes(), mParam1.ByteSize());
    if (IsBound(kParam2State))
        WriteData(ids[kParam2State], mParam2.Bytes(), mParam2.ByteSize());
    WriteTrackLength(kTrackLength, false);
}

// Any title other than kState and kParam1State selects the param2 grid, so pass one of the three
// grid titles.
void ZerodRoll::WriteGrid(int title)
{
    const NoteGrid& grid = title == kState ? mNotes : (title == kParam1State ? mParam1 : mParam2);
    WriteData(ids[static_cast<std::size_t>(title)], grid.Bytes(), grid.ByteSize());
}

// Reports the cell the pressed note is being dragged to, clamped to the grid: step 14 moved by 4
// in 16 steps reports 15. The indices turn out negative only when the roll has no rows or no
// steps.
void ZerodRoll::EmitEditedNoteInfo()
{
    int r = std::min(std::max(mPrimary.row + mRowDelta, 0), static_cast<int>(mRows) - 1);
    int s = std::min(std::max(mPrimary.step + mStepDelta, 0), static_cast<int>(mSteps) - 1);
    if (r < 0 || s < 0)
    {
        mEditedNoteOn(0);
        return;
    }
    mEditedStepInfo("[" + std::to_string(r) + "," + std::to_string(s) + "]");
    const auto row = static_cast<std::uint32_t>(r);
    const auto step = static_cast<std::uint32_t>(s);
    // The cell itself must hold a length. A step merely covered by a note that starts further left
    // reads as no note.
    const float value = mNotes.Empty() ? 0.0f : mNotes.At(row, step);
    if (value > 0.0f)
    {
        mEditedNoteOn(1);
        // Sent as a fraction of the row: 4 steps of 16 give 0.25. SetEditedNoteValue takes a
        // length in the same unit.
        mEditedLength(static_cast<double>(value) / mSteps);
        if (IsBound(kParam1State) && !mParam1.Empty())
            mEditedParam1(mParam1.At(row, step));
        if (IsBound(kParam2State) && !mParam2.Empty())
            mEditedParam2(mParam2.At(row, step));
    }
    else
        mEditedNoteOn(0);
}

// For Length, value is a fraction of the row: 0.5 of 16 steps asks for 8, but from step 12 only 4
// remain, so 4 is stored.
void ZerodRoll::SetEditedNoteValue(NoteValue kind, float value)
{
    const Cell target = mEditSelected.IsSet() ? mEditSelected : mHovered;
    if (!target.IsSet() || target.row >= static_cast<int>(mRows) || target.step >= static_cast<int>(mSteps))
        return;
    const auto row = static_cast<std::uint32_t>(target.row);
    const auto step = static_cast<std::uint32_t>(target.step);
    if (kind == NoteValue::Length)
    {
        // The note stays inside its row.
        const float length = std::min(static_cast<float>(mSteps) * value, static_cast<float>(mSteps - step));
        // The gesture's lengths follow the grid, so they do not keep the value from before the
        // slot's edit.
        mLengthAtPress = length;
        mCurrentLength = length;
        mNotes.At(row, step) = length;
        WriteGrid(kState);
    }
    else if (IsBound(kParam1State) && !mParam1.Empty())
    {
        mParam1.At(row, step) = value;
        WriteGrid(kParam1State);
    }
    Repaint();
}

// Walks left to the nearest start whose length reaches the step. A note at 4 with length 3 covers
// step 6 (3 > 2) but not step 7 (3 > 3 fails). The strict test also makes an empty cell, with
// length 0, fail on its own step.
int ZerodRoll::FindNoteStart(int row, int step) const
{
    if (row < 0 || step < 0 || row >= static_cast<int>(mRows) || step >= static_cast<int>(mSteps) || mNotes.Empty())
        return -1;
    for (int c = step; c >= 0; --c)
        if (mNotes.At(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(c)) > static_cast<float>(step - c))
            return c;
    return -1;
}

// Resolves fractions of a step: a note at 4 with length 2.5 is hit at 6.4 but not at 6.6, although
// FindNoteStart counts all of step 6. The negated comparisons turn NaN away before the casts.
int ZerodRoll::FindNoteStartAt(float row, float position) const
{
    if (!(row >= 0.0f) || !(position >= 0.0f) || row >= static_cast<float>(mRows) ||
        position >= static_cast<float>(mSteps) || mNotes.Empty())
        return -1;
    const auto r = static_cast<std::uint32_t>(row);
    for (int c = static_cast<int>(position); c >= 0; --c)
        if (mNotes.At(r, static_cast<std::uint32_t>(c)) > position - static_cast<float>(c))
            return c;
    return -1;
}

void ZerodRoll::Show()
{
    setVisible(true);
    EmitEditedNoteInfo();
}

// The value becomes the opacity of the step colour: 0.5 gives 128. Handling both ends separately
// keeps larger values from wrapping in eight bits, where 1.2 would come out as 306 - 256 = 50.
juce::Colour ZerodRoll::GetNoteColour(float value) const
{
    const std::uint8_t alpha = value <= 0.0f   ? 0
                               : value >= 1.0f ? 255
                                               : static_cast<std::uint8_t>(std::lround(value * 255.0f));
    return settings.steps.withAlpha(alpha);
}

} // namespace Corvane::JuceCorvaneLib
