// FreeZerodRoll: the parameters it binds, its slots and its signal, the
// followers' pushes, the file import with its failures, and the timer.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRoll.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollFollower.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollMidiFile.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Ties the roll's model to its bound parameters, to the GUI's signals and slots, and to the
// follower widgets. Parameter changes enter through UpdateViewFromModel, while edits leave through
// the two sinks that the constructor installs in the model. Followers send live lists with
// PushNotes and end with CommitNotes, which writes, or DropNotes, which goes back to the main
// list. Setup runs in order: construction, attributes (which store the context), the first
// parameter read with the timer start, then the root component that ShowFailure searches.
template <std::size_t N>
FreeZerodRoll<N>::FreeZerodRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                DeclarativeUI::ParamListInfo info, int rows, int trackMaxLength, int minMidiNote)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, info),
      mTitles(info.titles),
      mModel(trackMaxLength),
      mRows(rows),
      mMinMidiNote(minMidiNote)
{
    CheckRequiredParam(kNotes);
    // The sink below hands over a whole stored block each time, so a parameter of another size is
    // refused before anything can be written.
    if (ControllerAt(kNotes).GetDataSize() != static_cast<int>(FreeNoteData::kSize))
        CORVANE_THROW("data param must be size of " + std::to_string(FreeNoteData::kSize) +
                      " because you have specified " + std::to_string(N) +
                      " notes, you can change it with the attribute 'nb-notes'.");
    mModel.SetRows(rows);
    mModel.SetLowestNote(minMidiNote);
    mModel.SetBlockSink([this](const FreeNoteData& data) {
        ControllerAt(kNotes).SetData(data.Data(), FreeNoteData::Size(), false);
    });
    mModel.SetTrackLengthSink([this](float normalised) { WriteTrackLength(normalised); });
}

template <std::size_t N>
FreeZerodRoll<N>::~FreeZerodRoll()
{
    stopTimer();
    // A follower's SafePointer clears only when the Component base is destroyed, after mModel has
    // gone. A child follower dying in between would still call RemoveFollower on the dead model.
    // ForgetRoll only nulls the pointer, so the listener list does not change during the loop.
    for (Listener* listener : mModel.Listeners())
        if (auto* follower = dynamic_cast<FreeZerodRollFollower<N>*>(listener))
            follower->ForgetRoll();
}

template <std::size_t N>
void FreeZerodRoll<N>::ReadFreeZerodRollAttributes(XmlNode& node, const XmlNode* style,
                                                   DeclarativeUI::SShared& context)
{
    mContext = &context;
    // An attribute that is not found leaves the field at its default.
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style))
            field = ZColour::GetColourFromAttribute(found, context);
    };
    colour("bg-dark", colours.bgDark);
    colour("bg-light", colours.bgLight);
    colour("col-inactive-color", colours.inactive);
    colour("lines-color", colours.lines);
    colour("notes-color", colours.notes);
    colour("edited-note-color", colours.editedNote);
    colour("track-length-color", colours.trackLength);
    colour("playback-line-color", colours.playbackLine);
    colour("cursor-color", colours.cursor);
    setWantsKeyboardFocus(true);
}

// A title counts as unbound when its id is -1 or when the list is too short to hold it: with three
// ids, kTrackLength (3) is unbound.
template <std::size_t N>
bool FreeZerodRoll<N>::IsBound(int title) const
{
    return title >= 0 && static_cast<std::size_t>(title) < ids.size() && ids[static_cast<std::size_t>(title)] != -1;
}

// Makes no check of its own. Callers test IsBound first, except for kNotes, which the constructor
// requires.
template <std::size_t N>
IParameterController& FreeZerodRoll<N>::ControllerAt(int title) const
{
    return GetParameterControllerAt(static_cast<std::size_t>(title));
}

template <std::size_t N>
float FreeZerodRoll<N>::ColumnWidth() const
{
    return static_cast<float>(getWidth()) / static_cast<float>(mModel.TrackMaxLength());
}

template <std::size_t N>
float FreeZerodRoll<N>::RowHeight() const
{
    return static_cast<float>(getHeight()) / static_cast<float>(mRows);
}

// Marks a full-height strip from 2 × scale left of the beat, wide enough for the lines drawn
// around it. At scale 1 with 40-pixel columns, beat 3 gives pixels 118 to 128, and two extra beats
// extend that to 208.
template <std::size_t N>
void FreeZerodRoll<N>::RepaintStrip(float beat, float extraBeats)
{
    const float scale = GetScale();
    const float cw = ColumnWidth();
    repaint(juce::Rectangle<float>(beat * cw - 2.f * scale, 0.f, 10.f * scale + extraBeats * cw,
                                   static_cast<float>(getHeight()))
                .getSmallestIntegerContainer());
}

// The anchor and the hovered note are indices into a list, so they must go whenever that list is
// replaced. The edit mode and mShowDrag are not touched here; callers that need them cleared do it
// themselves.
template <std::size_t N>
void FreeZerodRoll<N>::ResetGesture()
{
    mPressBeats = 0.f;
    mPressRows = 0.f;
    mPressY = 0.f;
    mAnchor = -1;
    mModel.SetAnchorNote(-1);
    mModel.SetHoveredNote(-1);
}

template <std::size_t N>
void FreeZerodRoll<N>::UpdateViewFromModel(int paramId)
{
    // The loop does not stop at the first match, so a parameter bound to two titles updates both.
    for (int title = kPlaying; title <= kSnapMode; ++title)
    {
        if (!IsBound(title) || ids[static_cast<std::size_t>(title)] != paramId)
            continue;
        IParameterController& controller = ControllerAt(title);
        switch (title)
        {
        case kPlaying:
        {
            const bool playing = controller.GetValue() >= 0.5f;
            if (playing != mPlaying)
            {
                mPlaying = playing;
                RepaintStrip(mPosition);
            }
            break;
        }
        case kPosition:
        {
            // The normalised value becomes beats: 0.5 on a 16-beat track is beat 8. The strip is
            // marked before and after the change, to erase the old line and paint the new one.
            const float position = controller.GetValue() * static_cast<float>(mModel.TrackMaxLength());
            if (position != mPosition)
            {
                RepaintStrip(mPosition);
                mPosition = position;
                RepaintStrip(mPosition);
            }
            break;
        }
        case kNotes:
        {
            const IParameterController::DataBytes block = controller.GetDataValue();
            // A false result leaves the notes on show and any gesture in progress alone. After a
            // true one, the press data and indices belong to the previous list, so the gesture
            // ends here.
            if (mModel.LoadBlock(block.data, block.size))
            {
                ResetGesture();
                mMode = EditMode::Idle;
                mShowDrag = false;
                Repaint();
            }
            break;
        }
        case kTrackLength:
        {
            // The index counts from 0 and the length from 1, so index 15 means 16 beats. Going
            // from 12 to 16 repaints the strip from beat 12 across the 4 beats that changed state.
            const int length = controller.GetDiscreteIndex() + 1;
            const int old = mModel.TrackLength();
            if (length != old)
            {
                mModel.SetTrackLength(length);
                RepaintStrip(static_cast<float>(std::min(old, length)), static_cast<float>(std::abs(length - old)));
            }
            break;
        }
        case kScale:
        case kSnapMode:
        {
            const int index = controller.GetDiscreteIndex();
            if (title == kScale)
                mModel.SetScaleIndex(index);
            else
                mModel.SetSnapMode(index);
            // Runs after the new index is stored, since the rescale has to work with the new
            // setting.
            mModel.RescaleAllNotesIfMoved();
            Repaint();
            break;
        }
        default:
            break;
        }
    }
}

// Without a bound track length the value is dropped, which lets the constructor install the sink
// unconditionally.
template <std::size_t N>
void FreeZerodRoll<N>::WriteTrackLength(float normalised)
{
    if (IsBound(kTrackLength))
        ControllerAt(kTrackLength).OnGuiValueChanged(normalised, false);
}

template <std::size_t N>
void FreeZerodRoll<N>::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The GUI opens over what the parameters hold; reading them is no edit.
    for (int title = kPlaying; title <= kSnapMode; ++title)
        if (IsBound(title))
            UpdateViewFromModel(ids[static_cast<std::size_t>(title)]);
    // Every 40 ms, about 25 times a second, and only once the bound parameters have been read.
    startTimer(40);
}

template <std::size_t N>
void FreeZerodRoll<N>::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // The context is null if no attributes were read. The root then stays null and ShowFailure
    // finds no popup.
    if (mContext != nullptr)
        mRoot = mContext->rootComponent;
}

template <std::size_t N>
const FreeRange& FreeZerodRoll<N>::ShownRange()
{
    return mShowDrag ? mModel.DragRange() : mModel.SelectionRange();
}

// Follows the range start by polling. Both strips are marked even if the beat has not moved,
// because Draw shows the cursor only for an empty range, and a range can open or close at the same
// start.
template <std::size_t N>
void FreeZerodRoll<N>::timerCallback()
{
    if (!isShowing())
        return;
    RepaintStrip(mCursorBeat);
    mCursorBeat = ShownRange().start;
    RepaintStrip(mCursorBeat);
}

template <std::size_t N>
void FreeZerodRoll<N>::EmitHoveredNote(int note)
{
    // Nothing is emitted until a connection asked for the signal.
    if (mHoveredNote)
        (*mHoveredNote)(note);
}

template <std::size_t N>
bool FreeZerodRoll<N>::TryRegisterSignal(const std::string& name)
{
    if (name == "HoveredNote")
    {
        // A second request keeps the existing signal object, since replacing it would leave the
        // registered raw pointer dangling.
        if (!mHoveredNote)
        {
            mHoveredNote = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, mHoveredNote.get());
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

template <std::size_t N>
bool FreeZerodRoll<N>::TryRegisterSlot(const std::string& name)
{
    if (name == "duplicate" || name == "legato")
    {
        const bool legato = name == "legato";
        RegisterSlot<void()>(name, [this, legato] {
            // The working copy is settled first, so that the operation starts from the notes the
            // user sees.
            mModel.CommitWorkingCopy();
            legato ? mModel.Legato() : mModel.Duplicate();
            mModel.ResetNudgeState();
            Repaint();
        });
        return true;
    }
    if (name == "applyscale" || name == "clear")
    {
        const bool clear = name == "clear";
        RegisterSlot<void()>(name, [this, clear] {
            clear ? mModel.ClearNotes() : mModel.ApplyScale();
            Repaint();
        });
        return true;
    }
    if (name == "loadfile")
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& path) { LoadMidiFile(path); });
        return true;
    }
    if (name == "transpose")
    {
        // Transpose writes the notes itself when they move; a refused one
        // leaves the parameter (and the host's undo history) alone.
        RegisterSlot<void(int)>(name, [this](int n) {
            mModel.Transpose(n);
            Repaint();
        });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

// The file is read into a local list, so a failure reported by the reader leaves the roll's notes
// as they were. Such a failure is logged and shown; an exception is logged and stops here instead
// of reaching the slot's caller.
template <std::size_t N>
void FreeZerodRoll<N>::LoadMidiFile(const std::string& path)
{
    try
    {
        FreeNoteList imported;
        const std::string failure = FreeZerodRollMidiFile::Read(path, mModel.TrackMaxLength(), imported);
        if (!failure.empty())
        {
            CLOG("gui", CLog::kWarning, "[FreeZerodRoll] ", getName().toStdString(), ": ", failure);
            ShowFailure(failure);
            return;
        }
        // The drag range and the note indices describe the old list, so they are cleared before
        // the import replaces it.
        mShowDrag = false;
        ResetGesture();
        mModel.ReplaceWithImported(imported);
        Repaint();
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "[FreeZerodRoll] ", getName().toStdString(), ": import failed: ", e.what());
    }
}

template <std::size_t N>
void FreeZerodRoll<N>::ShowFailure(const std::string& text)
{
    // The popup is looked up at the first failure and then kept. If the component found is not an
    // IMessagePopup, the cast gives null and the next failure searches again.
    if (mPopup == nullptr && mRoot != nullptr)
        if (DeclarativeUI::SmartComponent* found = mRoot->FindChildRecursive("MessagePopup", true))
            mPopup = dynamic_cast<IMessagePopup*>(found);
    if (mPopup == nullptr)
        return;
    mPopup->SetKind(IMessagePopup::kError);
    mPopup->ShowMessage(text);
    mPopup->GetComponent().Show();
}

// Listeners receive the model's own working copy, not the caller's list. Passing on the sender
// identifies which follower already has the edit. CommitNotes or DropNotes has to follow to end
// the live edit.
template <std::size_t N>
void FreeZerodRoll<N>::PushNotes(const FreeNoteList& list, const Listener* from)
{
    mModel.UseWorkingCopy(list);
    ResetGesture();
    mModel.NotifyNotes(mModel.WorkingCopy(), from);
    Repaint();
}

template <std::size_t N>
void FreeZerodRoll<N>::PushRange(const FreeRange& range, const Listener* from)
{
    mModel.SelectionRange() = range;
    mModel.NotifyRange(range, from);
    Repaint();
}

template <std::size_t N>
void FreeZerodRoll<N>::CommitNotes(const FreeNoteList& list, const Listener* from)
{
    // Copied before the working copy is dropped, so a caller may pass a reference to the working
    // copy itself.
    mModel.MainList() = list;
    mModel.DropWorkingCopyQuietly();
    mModel.WriteNotes(mModel.MainList());
    mModel.ResetNudgeState();
    ResetGesture();
    mModel.NotifyNotes(mModel.MainList(), from);
    Repaint();
}

template <std::size_t N>
void FreeZerodRoll<N>::DropNotes(const Listener* from)
{
    mModel.DropWorkingCopyQuietly();
    ResetGesture();
    // Only the highlight and hover bits are cleared; the other flags, such as selection, survive.
    // The cast is needed because the bit operations promote to int.
    for (FreeNote& note : mModel.MainList())
        note.flags = static_cast<std::uint8_t>(note.flags & ~(FreeNote::kHighlighted | FreeNote::kHovered));
    // Every follower, the caller too, drops what it showed of the gesture.
    static_cast<void>(from);
    mModel.NotifyNotes(mModel.MainList());
    Repaint();
}

// Emits the members defined in this file for the one capacity that the class's static_assert
// allows.
template class FreeZerodRoll<FreeNoteList::kCapacity>;

} // namespace Corvane::JuceCorvaneLib
