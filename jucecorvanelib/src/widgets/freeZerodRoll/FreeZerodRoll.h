#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}
class IMessagePopup;

/** The free zerod roll ("freepianoroll"): beat columns by pitch rows on
    which notes of free start and length are drawn, moved, resized and
    selected with the mouse and the keyboard. The notes live in one data
    parameter, rewritten after every committed edit; the velocity lane and
    the range strip follow the roll as listeners of its model.

    Sources: FreeZerodRoll.cpp (parameters, slots, signal, listeners, the
    file import and the timer), FreeZerodRollMouse.cpp (hit test, mouse and
    keys), FreeZerodRollDrawing.cpp (painting and velocity colours).

    Only the capacity of FreeNoteList is built. Message thread only. */
template <std::size_t N>
class FreeZerodRoll : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public juce::Timer
{
public:
    static_assert(N == FreeNoteList::kCapacity, "the note list has one capacity");
    using Listener = FreeZerodRollListener<N>;

    enum Title : int
    {
        kPlaying,
        kPosition,
        kNotes,
        kTrackLength,
        kScale,
        kSnapMode
    };

    enum class EditMode : int
    {
        Idle = 0,
        ResizeStart = 1,
        ResizeEnd = 2,
        Move = 3,
        Lasso = 4,
        ToggleSelect = 5,
        Velocity = 6
    };

    struct Colours
    {
        juce::Colour bgDark{0xff4c4c4cu};
        juce::Colour bgLight{0xff545454u};
        juce::Colour inactive{0xff404040u};
        juce::Colour lines{0xff404040u};
        juce::Colour notes{0xff202020u};
        juce::Colour editedNote{0xffffffffu};
        juce::Colour trackLength{0xffffffffu};
        juce::Colour playbackLine{0xffff4040u};
        juce::Colour cursor{0xffffffffu};
    };

    /** Throws CException when the track has no width or the notes
        parameter is not one whole stored block. */
    FreeZerodRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  DeclarativeUI::ParamListInfo info, int rows, int trackMaxLength, int minMidiNote);
    ~FreeZerodRoll() override;

    /** The colours, read after construction; asks for keyboard focus. */
    void ReadFreeZerodRollAttributes(XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context);

    // -- Parameters, slots, signal and listeners (FreeZerodRoll.cpp) --------------------------
    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    void timerCallback() override;

    /** Replaces the notes with those of a Standard MIDI File; failures go
        to the GUI's message popup and change nothing. */
    void LoadMidiFile(const std::string& path);

    void AddFollower(Listener* listener) { mModel.AddListener(listener); }
    void RemoveFollower(Listener* listener) { mModel.RemoveListener(listener); }
    /** A follower's live edit: shown from the working copy, passed on to
        the other followers. */
    void PushNotes(const FreeNoteList& list, const Listener* from);
    void PushRange(const FreeRange& range, const Listener* from);
    /** A follower's finished edit: becomes the main list and is written. */
    void CommitNotes(const FreeNoteList& list, const Listener* from);
    /** A follower's abandoned edit: the main list is shown again, unwritten. */
    void DropNotes(const Listener* from);

    // -- Mouse and keys (FreeZerodRollMouse.cpp) ----------------------------------------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // -- Drawing (FreeZerodRollDrawing.cpp) ---------------------------------------------------
    void Draw(juce::Graphics& g) override;
    virtual juce::Colour GetVelocityColour(float v) const;

    // -- State --------------------------------------------------------------------------------
    FreeZerodRollModel& Model() { return mModel; }
    const FreeZerodRollModel& Model() const { return mModel; }
    EditMode GetEditMode() const { return mMode; }
    int GetAnchorNote() const { return mAnchor; }
    float GetCursorBeat() const { return mCursorBeat; }
    int GetRows() const { return mRows; }
    int GetMinMidiNote() const { return mMinMidiNote; }
    int GetTrackMaxLength() const { return mModel.TrackMaxLength(); }
    /** The roles of the parameter list, in binding order. */
    const std::vector<std::string>& GetTitles() const { return mTitles; }
    bool IsPlaying() const { return mPlaying; }
    float GetPlaybackPosition() const { return mPosition; }
    /** The edge zone of a note, in pixels: 30% of its width, at most 15 × scale. */
    float EdgeZone(float lengthBeats) const;

    Colours colours;

private:
    float ColumnWidth() const;
    float RowHeight() const;
    float BeatsAt(float x) const;
    float RowsAt(float y) const;
    void HitTest(const juce::MouseEvent& e);
    void EmitHoveredNote(int note);
    void RepaintStrip(float beat, float extraBeats = 0.f);
    void ResetGesture();
    void WriteTrackLength(float normalised);
    void ShowFailure(const std::string& text);
    const FreeNoteList& ShownList() const { return mModel.CurrentList(); }
    const FreeRange& ShownRange();
    bool IsBound(int title) const;
    IParameterController& ControllerAt(int title) const;

    std::vector<std::string> mTitles;
    FreeZerodRollModel mModel;
    int mRows;
    int mMinMidiNote;
    EditMode mMode = EditMode::Idle;
    int mAnchor = -1;
    float mPressBeats = 0.f;
    float mPressRows = 0.f;
    float mPressY = 0.f;
    bool mShowDrag = false;
    /** A drag step of this gesture edited the working copy. */
    bool mEdited = false;
    struct Lasso
    {
        float x = 0.f;
        float y = 0.f;
        float w = 0.f;
        float h = 0.f;
    } mLasso;
    bool mPlaying = false;
    float mPosition = 0.f;
    float mCursorBeat = 0.f;
    std::unique_ptr<boost::signals2::signal<void(int)>> mHoveredNote;
    DeclarativeUI::SShared* mContext = nullptr;
    DeclarativeUI::SmartComponent* mRoot = nullptr;
    IMessagePopup* mPopup = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
