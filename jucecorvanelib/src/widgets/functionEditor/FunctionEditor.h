#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/BendableSegment.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditorAttributes.h"
#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoints.h"
#include "jucecorvanelib/src/widgets/functionEditor/LooperPin.h"
#include "jucecorvanelib/src/widgets/functionEditor/ScreenProperty.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class CopyBlockComponent;
class IShaderUniforms;
class MiniFileBrowser;

/** The breakpoint function editor: a background click adds a point, points
    and tension handles drag alone or as a selection, context menus reset,
    duplicate, flip and delete, draw modes stamp steps and ramps into grid
    columns. Plain function, envelope with a sustain point, or loopable
    envelope with two pins. Grid, snapping, tension formula, bipolar display,
    draw mode and the play position come from parameters; sustain and loop
    indices are written back. Where the points are stored is the derived
    class's business (OnFunctionChanged). Message thread, except RenderOpenGL
    which reads only the frame handed over under the lock. */
class FunctionEditor : public DeclarativeUI::SmartComponent,
                       public FunctionEditorAttributes,
                       public DeclarativeUI::IViewControlledWithParamList,
                       public DraggablePoint::Owner,
                       public BendableSegment::Owner,
                       public LooperPin::Owner,
                       public ScreenProperty
{
public:
    enum Role
    {
        kHorizontalGrid = 0,
        kVerticalGrid,
        kSnapToGrid,
        kSustainPoint,
        kLoopStartPoint,
        kTensionMode,
        kFeedbackPhase,
        kFeedbackNextSegmentIndex,
        kFeedbackPhaseAdditional,
        kFeedbackNextSegmentIndexAdditional,
        kBipolar,
        kDrawMode,
        kCurrentPresetPath,
        kFunctionData,
        kRoleCount
    };

    /** Menu item ids. */
    enum MenuId
    {
        kMenuReset = 1,
        kMenuDuplicate = 2,
        kMenuHorizontalFlip = 3,
        kMenuVerticalFlip = 4,
        kMenuDeleteSelection = 5,
        kMenuCopyFirst = 6,
        /** Past any copy target. */
        kMenuSaveAs = 1000
    };
    /** Point menu ids. */
    enum PointMenuId
    {
        kPointDelete = 1,
        kPointDeleteSelection = 2,
        kPointLoopStart = 3,
        kPointSustain = 4
    };

    /** What one OpenGL frame draws, built on the message thread. */
    struct Frame
    {
        float width = 0.0f;
        float height = 0.0f;
        int vertexCount = 0;
        float thickness = 1.0f;
        float glowSize = 0.0f;
        float feedbackWidth = 1.0f;
        float feedbackX0 = 0.0f;
        float feedbackX1 = 0.0f;
        float marginBottom = 0.0f;
        bool curveFeedback = false;
        bool looped = true;
        bool bipolar = false;
        bool stereo = false;
        int feedbackType = 0;
        juce::Colour curve;
        juce::Colour feedback;
        juce::Rectangle<int> selection;
        /** Filled dots of the point feedback, y up. */
        std::vector<juce::Point<float>> dots;
        float dotRadius = 0.0f;
    };

    FunctionEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   DeclarativeUI::ParamListInfo info, const FunctionEditorAttributes& attributes,
                   const DraggablePointAttributes& pointStyle, DeclarativeUI::SShared* context);
    ~FunctionEditor() override;

    /** Called after every edit that changes the points. */
    virtual void OnFunctionChanged() = 0;

    // -- Editing -------------------------------------------------------------------------
    void Reset(bool withDefaultPoints);
    DraggablePoint* AddPointAtScreen(float x, float y, bool noSnap);
    void RemovePointAt(std::uint32_t index);
    void DeleteSelectedPoints();
    void ClearSelection();
    /** Throws CException, before changing anything, when the mode's parameters are missing. */
    void SetFunctionMode(int mode);
    void RefreshPointStyles();
    void SetSustainIndex(std::uint32_t index);
    void SetLoopStartIndex(std::uint32_t index);
    void DoubleCurve();
    void ShiftFunction(bool left);
    void MirrorVertical();
    void MirrorHorizontalAndNotify();
    /** The slot's work: false when the path was refused (logged). */
    bool SetCurrentPresetRelativeToPresetRootFolder(const std::string& text);

    // -- State -----------------------------------------------------------------------------
    FunctionPoints& GetPoints() { return mPoints; }
    const FunctionPoints& GetPoints() const { return mPoints; }
    int GetFunctionMode() const { return mFunctionMode; }
    std::uint32_t GetSustainIndex() const { return mSustainIndex; }
    std::uint32_t GetLoopStartIndex() const { return mLoopStartIndex; }
    juce::Colour GetSustainColour() const { return mSustainColour; }
    juce::Colour GetLoopColour() const { return mLoopColour; }
    std::uint32_t GetGridX() const { return mGridX; }
    std::uint32_t GetGridY() const { return mGridY; }
    bool IsBipolar() const { return mBipolar; }
    int GetDrawMode() const { return mDrawMode; }
    const std::vector<DraggablePoint*>& GetSelectedPoints() const { return mSelectedPoints; }
    const std::vector<BendableSegment*>& GetSelectedSegments() const { return mSelectedSegments; }
    bool IsMenuOpen() const { return mMenuOpen; }
    LooperPin& GetPin(int index) { return *mPins[static_cast<std::size_t>(index & 1)]; }
    OpenGLRenderedSmartComponent& GetPointsContainer() { return *mPointsContainer; }
    int RoleId(int role) const;
    bool HasRole(int role) const { return RoleId(role) >= 0; }

    // -- Rendering ---------------------------------------------------------------------
    /** Rebuilds the vertices when the curve changed and hands the frame to the renderer. */
    void PublishFrame();
    /** The frame last handed over, and its vertices (pairs then 128 zeros). */
    Frame GetPublishedFrame() const;
    std::vector<float> GetPublishedVertices() const;
    int GetVertexBuildCount() const { return mVertexBuilds; }
    /** The tracer's uniforms for the frame being rendered. */
    void SetTracerUniforms(IShaderUniforms& uniforms, const Frame& frame, float time) const;
    /** The centre of a feedback position (y down), or nothing. */
    std::optional<juce::Point<float>> FeedbackPosition(float phase, int index) const;
    /** Seconds of shader time after a frame at the clock reading; the first frame gives 0. */
    float AdvanceTime(std::int64_t nowNs);
    void SetClock(std::function<std::int64_t()> clock) { mClock = std::move(clock); }

    // -- Toolkit and widget overrides --------------------------------------------------
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void NotifyVisibilityChanged(bool showing) override;
    void Draw(juce::Graphics& g) override;
    void DrawBorder(juce::Graphics& g) override;
    void RenderOpenGL() override;
    bool TryRegisterSlot(const std::string& name) override;
    bool TryRegisterSignal(const std::string& name) override;
    void UpdateViewFromModel(int paramId) override;
    void SetScreenProperty(float width, float height, float margin) override;

    // -- Owner callbacks ---------------------------------------------------------------
    void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseUp(DraggablePoint& point, int index, juce::Point<int>, const juce::MouseEvent&) override;
    void OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int>, const juce::MouseEvent& e) override;
    void OnPointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& e) override;
    void OnPointMouseEnter(DraggablePoint& point, int, const juce::MouseEvent&) override;
    void OnPointMouseExit(DraggablePoint& point, int, const juce::MouseEvent&) override;

    int GetPointY(int index) override;
    void WriteTension(int) override {}
    void OnTensionChanged(int index) override;
    void UpdateSegment(int index) override;
    void OnTensionReset(int, bool) override {}
    float GetMaxTension() const override { return maxTension; }
    void OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int>, const juce::MouseEvent& e) override;
    void OnSegmentMouseDown(BendableSegment& segment, int index, juce::Point<int>, const juce::MouseEvent& e) override;

    void PinPressed(int index) override;
    int PinReleased(int index) override;
    void PinDragged(int index, juce::Point<int> position) override;

protected:
    /** Adds created points and handles to the container with their colours. */
    void AdoptCreated(const FunctionPoints::PairList& created);
    void MarkCurveChanged();
    void UpdateIndexFromParameter(int role);
    void PlacePins();

    FunctionPoints mPoints;
    bool mUpdatingFromModel = false;
    bool mBatch = false;

private:
    void ShowEditorMenu();
    void ShowPointMenu(DraggablePoint& point, std::uint32_t index);
    void ApplyEditorMenuResult(int result);
    void DrawInColumn(const juce::MouseEvent& e);
    void BuildDrawCursor();
    juce::Colour IndexColour(std::uint32_t index) const;
    bool IsSelected(const DraggablePoint* point) const;
    bool IsSelected(const BendableSegment* segment) const;
    void Deselect(const DraggablePoint* point);
    void Deselect(const BendableSegment* segment);
    void ReadGridChoices(int role, std::vector<std::uint8_t>& choices);
    float Value(int role) const;
    int Discrete(int role) const;
    void WriteIndex(int role, std::uint32_t index);
    std::uint32_t Count() const { return static_cast<std::uint32_t>(mPoints.size()); }

    DeclarativeUI::SShared* mContext;
    int mFunctionMode = 0;
    std::uint32_t mSustainIndex = 0;
    std::uint32_t mLoopStartIndex = 0;
    juce::Colour mSustainColour;
    juce::Colour mLoopColour;
    std::uint32_t mGridX = 16;
    std::uint32_t mGridY = 1;
    std::vector<std::uint8_t> mGridXChoices;
    std::vector<std::uint8_t> mGridYChoices;
    bool mBipolar = false;
    int mDrawMode = 0;
    int mLastDrawnColumn = 0;
    bool mLastDrawnColumnValid = false;
    float mFeedbackPhase = 0.0f;
    float mFeedbackPhase2 = 0.0f;
    int mFeedbackIndex = 0;
    int mFeedbackIndex2 = 0;
    std::vector<DraggablePoint*> mSelectedPoints;
    std::vector<BendableSegment*> mSelectedSegments;
    juce::Rectangle<int> mSelectionRectangle;
    DraggablePoint* mCurrentPoint = nullptr;
    std::array<std::unique_ptr<LooperPin>, 2> mPins;
    int mPinDragged = -1;
    std::unique_ptr<OpenGLRenderedSmartComponent> mPointsContainer;
    juce::MouseCursor mDrawCursor;
    CopyBlockComponent* mCopyBlock = nullptr;
    MiniFileBrowser* mFileBrowser = nullptr;
    std::unique_ptr<boost::signals2::signal<void()>> mFunctionReset;
    bool mCurveChanged = true;
    bool mMenuOpen = false;
    bool mPropagating = false;
    bool mBackgroundPressPending = false;

    // Rendering: built here, copied under the lock by the renderer.
    std::vector<float> mVertices;
    int mVertexCount = 0;
    int mVertexBuilds = 0;
    mutable std::mutex mFrameLock;
    Frame mPublished;
    std::vector<float> mPublishedVertices;
    Frame mRenderFrame;
    std::vector<float> mRenderVertices;
    std::vector<juce::Point<float>> mRenderPoints;
    std::function<std::int64_t()> mClock;
    std::int64_t mLastFrameNs = 0;
    bool mClockStarted = false;
    float mTime = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
