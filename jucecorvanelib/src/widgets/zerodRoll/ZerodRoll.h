#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/zerodRoll/NoteGrid.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
class SShared;
} // namespace DeclarativeUI

/** The step sequencer's pattern editor ("pianoroll"): rows (tracks, row 0
    the highest key) by steps. A note starts in one cell, lasts a number of
    steps and carries param1 and param2 in 0..1. The pattern lives in three
    data parameters (note lengths, param1, param2); the roll edits a local
    copy and writes it back, notify off, after each gesture. Play position,
    track lengths, polyrhythm and on/off come from further parameters.

    Sources: ZerodRoll.cpp (model, parameters, signals and slots),
    ZerodRollCreate.cpp (the element's attributes), ZerodRollNotes.cpp
    (note operations), ZerodRollGestures.cpp (mouse and keys),
    ZerodRollDrawing.cpp (painting).

    Message thread only. */
class ZerodRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Title : int
    {
        kIsRunning,
        kCurrentStep,
        kInStep,
        kState,
        kParam1State,
        kParam2State,
        kTrackLength,
        kPolyrhythm,
        kOnOff,
        kTitleCount
    };

    enum class EditMode : int
    {
        None = 0,
        ResizeStart = 1,
        ResizeEnd = 2,
        Move = 3,
        TrackLength = 4,
        Param1Drag = 5,
        Param2Drag = 6,
        RubberBand = 7,
        FreeDraw = 8
    };

    struct Cell
    {
        int row = -1;
        int step = -1;
        bool operator==(const Cell& o) const { return row == o.row && step == o.step; }
        bool operator!=(const Cell& o) const { return !(*this == o); }
        bool IsSet() const { return row >= 0 && step >= 0; }
    };

    /** The element's settings, shared by every roll variant. */
    struct Settings
    {
        juce::Colour bgDark{0xFF4C4C4Cu};
        juce::Colour bgLight{0xFF545454u};
        juce::Colour inactive{0xFF404040u};
        juce::Colour lines{0xFF404040u};
        juce::Colour steps{0xFF202020u};
        juce::Colour editedNote{0xFFFFFFFFu};
        juce::Colour trackLength{0xFFFFFFFFu};
        juce::Colour playbackLine{0xFFFF4040u};
        bool enableStepEdit = true;
        bool showParamInStep = false;
        bool showSelectedStep = true;
        bool showParam1AsNote = false;
        bool showParam2AsVelocity = false;
        bool resetParam2 = true;
        float param1Default = 0.0f;
        float param2Default = 0.0f;
        float param1Sensitivity = 0.004f;
        float param2Sensitivity = 0.004f;
        bool colourKeyRows = false;
        int colourKeyRowsOffset = 0;
        bool multiSelect = false;
        bool freeDraw = false;
        bool dragTopStep = true;
        bool halfSteps = false;
        int maxStepsPerColumn = 0;
        bool delKey = false;
        bool selectAll = false;
        bool notesResizing = true;
    };

    static const std::vector<std::string>& Titles();

    /** The data-parameter roll: checks its parameters and throws CException. */
    ZerodRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              const DeclarativeUI::ParamListInfo& info, std::uint32_t rows, std::uint32_t steps, bool edit);
    ~ZerodRoll() override;

    /** The "pianoroll" element: this roll, or the float-parameter roll with
        "param-type" "float". Throws CException. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);
    /** Reads the settings every variant shares; throws CException. */
    void ReadZerodRollAttributes(XmlNode& node, const XmlNode* styleNode, DeclarativeUI::SShared& context);

    // -- Model (ZerodRoll.cpp) ----------------------------------------------------------------
    virtual void WriteParameters();
    virtual void EmitEditedNoteInfo();
    virtual int GetMaxNoteValue() const { return 127; }
    virtual bool AdjustNoteParam(int row, int step, float delta);
    virtual juce::Colour GetNoteColour(float value) const;
    /** Writes one grid after a slot changed it: its data parameter here,
        the voice parameters in the float-parameter roll. */
    virtual void WriteGrid(int title);

    void UpdateViewFromModel(int paramId) override;
    void Show() override;

    enum class NoteValue
    {
        Length,
        Param1
    };
    void SetEditedNoteValue(NoteValue kind, float value);
    int FindNoteStart(int row, int step) const;
    int FindNoteStartAt(float row, float position) const;

    // -- Note operations (ZerodRollNotes.cpp) ------------------------------------------------
    bool AddNote(int row, int step);
    bool RemoveNote(int row, int step, bool updateSelection);
    bool MoveNoteStart(int row, int step, int newStep);
    bool SetNoteEnd(int row, int start, int end);
    bool SetNoteEndFraction(int row, int start, float endPosition);
    bool MoveNote(int row, int step, int newRow, int newStep, bool copy, float length);
    bool SetTrackLength(int row, float length);
    bool AdjustNoteParam2(int row, int step, float delta);
    void SelectNotesInRect(int step, int row, int width, int height);

    // -- Gestures (ZerodRollGestures.cpp) ------------------------------------------------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    Cell CellAt(float x, float y) const;
    std::pair<float, float> PositionAt(float x, float y) const;
    void UpdateHoverMode(float x, float y);

    // -- Drawing (ZerodRollDrawing.cpp) ----------------------------------------------------------
    void Draw(juce::Graphics& g) override;
    /** "C-2" for 0 up to "G8" for 127; empty outside. */
    static std::string NoteName(int note);

    // -- State ----------------------------------------------------------------------------------
    std::uint32_t GetRows() const { return mRows; }
    std::uint32_t GetSteps() const { return mSteps; }
    const NoteGrid& GetNotes() const { return mNotes; }
    const NoteGrid& GetParam1() const { return mParam1; }
    const NoteGrid& GetParam2() const { return mParam2; }
    NoteGrid& Notes() { return mNotes; }
    NoteGrid& Param1() { return mParam1; }
    NoteGrid& Param2() { return mParam2; }
    const std::vector<float>& GetTrackLengths() const { return mTrackLengths; }
    const std::vector<float>& GetCurrentSteps() const { return mCurrentSteps; }
    const std::vector<float>& GetInStep() const { return mInStep; }
    bool IsRunning() const { return mRunning; }
    bool IsOn() const { return mOn; }
    bool IsPolyrhythm() const { return mPolyrhythm; }
    EditMode GetMode() const { return mMode; }
    void SetMode(EditMode mode) { mMode = mode; }
    Cell GetPrimary() const { return mPrimary; }
    void SetPrimary(Cell cell) { mPrimary = cell; }
    Cell GetEditSelected() const { return mEditSelected; }
    void SetEditSelected(Cell cell) { mEditSelected = cell; }
    Cell GetHovered() const { return mHovered; }
    void SetHovered(Cell cell) { mHovered = cell; }
    const std::vector<Cell>& GetSelection() const { return mSelection; }
    float GetCurrentLength() const { return mCurrentLength; }
    float GetLengthAtPress() const { return mLengthAtPress; }
    bool IsBound(int position) const { return position >= 0 && position < static_cast<int>(ids.size()) && ids[static_cast<std::size_t>(position)] != -1; }
    bool HasEdit() const { return mEdit; }

    Settings settings;

protected:
    /** For the variants: no data-parameter checks; the caller sizes the grids. */
    struct VariantTag
    {
    };
    ZerodRoll(VariantTag, const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              DeclarativeUI::ParamListInfo info, std::uint32_t rows, std::uint32_t steps, bool edit);

    void InitTracksAndSignals();
    /** Titles 0 to 2, shared by the variants: whether the id was one of them. */
    bool UpdatePositionFromModel(int title);
    /** The voice rolls' shared titles: the play position, on/off and the
        track length. Returns the list position of any other bound title,
        kSharedTitleDone after on/off or the track length, −1 when nothing
        is left to do. */
    static constexpr int kSharedTitleDone = -2;
    int UpdateSharedVoiceTitle(int paramId);
    /** Every row's track length := the parameter's discrete value + 1;
        whether a row changed. */
    bool UpdatePlainTrackLength(int paramId);
    /** Writes the track length of the parameter at list position title. */
    void WriteTrackLength(int title, bool onlyWhenChanged);
    /** Value writes, notify off; id −1 (an unbound title) is never written. */
    void WriteValue(int paramId, float value, bool onlyWhenChanged);
    /** The same by list position. */
    void WriteValueAt(int position, float value, bool onlyWhenChanged);
    void WriteData(int paramId, const std::uint8_t* bytes, std::size_t size);
    IParameterController& ControllerAt(int position) const;
    void ClearGestureState();
    /** Copies a per-row block of exactly rows × 4 bytes; warns and keeps
        the vector otherwise. */
    bool CopyRowBlock(int title, std::vector<float>& target);
    void WarnIgnoredBlock(int title, std::size_t size) const;
    /** Notes starting in the step, over all rows. */
    int CountNotesInStep(int step) const;
    void UpdateHoveredAfterMove(int row, int newStep);

    std::uint32_t mRows;
    std::uint32_t mSteps;
    bool mEdit;
    NoteGrid mNotes;
    NoteGrid mParam1;
    NoteGrid mParam2;
    std::vector<float> mTrackLengths;
    std::vector<float> mCurrentSteps;
    std::vector<float> mInStep;
    bool mRunning = false;
    bool mOn = true;
    bool mPolyrhythm = false;
    /** List positions of the track length and on/off titles. */
    int mTrackLengthTitle = kTrackLength;
    int mOnOffTitle = kOnOff;

    Cell mPrimary;
    int mStepDelta = 0;
    int mRowDelta = 0;
    float mEndDelta = 0.0f;
    float mLengthAtPress = 0.0f;
    float mCurrentLength = 0.0f;
    Cell mEditSelected;
    Cell mHovered;
    std::vector<Cell> mSelection;
    struct Band
    {
        int step = 0;
        int row = 0;
        unsigned width = 0;
        unsigned height = 0;
    } mRubberBand;
    EditMode mMode = EditMode::None;
    float mParam1DragBase = -1.0f;
    float mParam2DragBase = -1.0f;
    juce::Point<int> mScreenAtPress;

    boost::signals2::signal<void(int)> mEditedNoteOn;
    boost::signals2::signal<void(double)> mEditedLength;
    boost::signals2::signal<void(double)> mEditedParam1;
    boost::signals2::signal<void(double)> mEditedParam2;
    boost::signals2::signal<void(const std::string&)> mEditedStepInfo;
    boost::signals2::signal<void(int)> mCurrentStepChanged;

private:
    void CheckMandatoryParameters();
    void CheckGridParameter(int title, NoteGrid& grid);
    void CheckRowParameter(int title);
    void DrawNote(juce::Graphics& g, int row, int step, float length, float stepWidth, float rowHeight);
    bool OnSelectedNote(int row, int step) const;
};

} // namespace Corvane::JuceCorvaneLib
