#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/BendableSegment.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/IMouseBoundsScrollComp.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}
class IShaderUniforms;

/** The editor of one envelope: delay, attack, decay, sustain and release
    with their optional levels and curvatures, bound by title to up to 16
    parameters. Five points mark the breakpoints, up to three handles bend
    the curves; every gesture writes parameters and the points follow the
    parameters back. Several envelopes may lie on top of each other; the
    status picks the editable one. Drawn in software, or with a feedback
    type through OpenGL and the "common/FunctionTracer" program.

    Sources: ADSREnvelope.cpp (model, layout, status, signals and slots),
    ADSREnvelopeCreate.cpp (the element's attributes),
    ADSREnvelopeEditing.cpp (points and handles),
    ADSREnvelopeDrawing.cpp (software drawing),
    ADSREnvelopeOpenGL.cpp (curve samples, uniforms and the OpenGL frame).

    Message thread only, except RenderOpenGL and the frame functions it
    calls (the view's OpenGL thread): they read a snapshot the message
    thread publishes under the envelope's render lock. */
class ADSREnvelope : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IViewControlledWithParamList,
                     public DraggablePoint::Owner,
                     public BendableSegment::Owner,
                     public IMouseBoundsScrollComp,
                     private juce::AsyncUpdater
{
public:
    /** Positions of the titles in the parameter list. */
    enum Title : int
    {
        kAttack,
        kDecay,
        kSustain,
        kRelease,
        kDelay,
        kAttCurve,
        kDecCurve,
        kRelCurve,
        kPeak,
        kInitialPeak,
        kReleaseLevel,
        kFeedbackCurrentPhase,
        kFeedbackPhasePosition,
        kEditedPoint,
        kAmplitudeStart,
        kFeedbackValue,
        kTitleCount
    };

    enum FeedbackType : int
    {
        kSmoothScanner,
        kHardScanner,
        kVerticalBar,
        kNoFeedback
    };

    enum SustainStyle : int
    {
        kSustainNone,
        kSustainImage,
        kSustainLine
    };

    static constexpr int kPointCount = 5;
    static constexpr int kHandleCount = 3;
    static constexpr float kUnset = std::numeric_limits<float>::max();
    /** Floats appended to the curve samples so that a chunk of 64 pairs can
        always be read. */
    static constexpr int kSamplePadding = 128;

    /** Monotonic nanoseconds. */
    using Clock = std::function<std::int64_t()>;

    static const std::vector<std::string>& Titles();

    ADSREnvelope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const DeclarativeUI::ParamListInfo& info, bool shiftDrag);
    ~ADSREnvelope() override;

    /** The "adsrenvelope" element's envelope. Throws CException. */
    static std::unique_ptr<ADSREnvelope> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    // -- Model and layout (ADSREnvelope.cpp) ------------------------------------
    /** Recomputes cache[i] from its parameter; whether it changed. */
    bool ComputeParamPosition(int i);
    /** Moves the points that depend on cache[i]; single stops the cascade. */
    void ApplyParamToPoints(int i, bool single);
    void SetStatus(int status);
    void SendLastPointPosition();
    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    bool TryRegisterSlot(const std::string& name) override;
    const AttributesDescription& GetAttributesDescription() const override;
    float GetReferenceRatio() const override;

    // -- Editing (ADSREnvelopeEditing.cpp) ----------------------------------------
    struct DragTarget
    {
        int x = 0;
        int mainTitle = -1;
        int partnerTitle = -1;
    };
    DragTarget ClampDragX(int index, int x, bool shift) const;
    bool hitTest(int x, int y) override;
    void OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseUp(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void EndPointEdits();
    juce::Component* GetDraggedComponent(int index) override;
    int GetPointY(int pointIndex) override;
    void WriteTension(int index) override;
    void OnTensionChanged(int index) override { WriteTension(index); }
    void UpdateSegment(int index) override;
    void OnTensionReset(int, bool) override {}
    float GetMaxTension() const override;
    void OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void OnSegmentMouseDown(BendableSegment& segment, int index, juce::Point<int> position,
                            const juce::MouseEvent& event) override;

    // -- Software drawing (ADSREnvelopeDrawing.cpp) -------------------------------
    void Draw(juce::Graphics& g) override;
    /** The colour of vertical grid line i of the software grid. */
    juce::Colour GetGridLineColour(std::uint64_t i) const { return GridLineColour(gridColour, mHorizontalGrid, i); }
    /** Line i of a grid of n divisions: faint between the main lines. */
    static juce::Colour GridLineColour(juce::Colour grid, std::uint64_t n, std::uint64_t i);

    // -- OpenGL (ADSREnvelopeOpenGL.cpp) --------------------------------------------
    /** Samples the curve for the OpenGL path (message thread). */
    void RebuildCurveSamples();
    /** Copies what a frame draws into the render snapshot (message thread). */
    void PublishRenderSnapshot();
    /** The start of a frame: takes the snapshot and advances the animation
        clock; false when there is nothing to draw yet. */
    bool BeginFrame();
    void SetShaderUniforms(IShaderUniforms& uniforms) const;
    void RenderOpenGL() override;
    void SetClock(Clock clock) { mClock = std::move(clock); }

    // -- State for the editor's own parts and for tests ---------------------------
    DraggablePoint& GetPoint(int index) const { return *mPoints[static_cast<std::size_t>(index)]; }
    BendableSegment* GetHandle(int index) const { return mHandles[static_cast<std::size_t>(index)]; }
    float GetCache(int i) const { return mCache[static_cast<std::size_t>(i)]; }
    int GetStatus() const { return mStatus; }
    int GetIndex() const { return mIndex; }
    int GetFeedbackType() const { return mFeedbackType; }
    std::uint64_t GetHorizontalGrid() const { return mHorizontalGrid; }
    std::uint64_t GetVerticalGrid() const { return mVerticalGrid; }
    float GetPlateauWidth() const { return mPlateauWidth; }
    bool HasDelayPoint() const { return mHasDelayPoint; }
    bool HasStartPoint() const { return mHasStartPoint; }
    bool NeedsRebuild() const { return mNeedsRebuild; }
    int GetRebuildCount() const { return mRebuildCount; }
    const std::vector<float>& GetCurveSamples() const { return mCurveSamples; }
    int GetSampleCount() const { return mSampleCount; }
    float GetMarkerX() const { return mMarkerX; }
    /** The phase dot of the software drawing; empty when none is drawn. */
    std::optional<juce::Point<float>> GetPhaseDot() const;
    float GetAnimationTime() const { return mAnimationTime; }
    int BoundId(int title) const { return ids[static_cast<std::size_t>(title)]; }
    bool IsBound(int title) const { return BoundId(title) != -1; }
    boost::signals2::signal<void(double)>& GetLastPointSignal() { return mSendLastPtPosition; }

    // Settings read from the element (ADSREnvelopeCreate.cpp).
    juce::Colour defaultColour{0x4C6551D0u};
    juce::Colour highlightColour{0x0000A8FFu};
    bool drawGlow = true;
    bool fillBelow = true;
    bool prettyAlpha = true;
    float prettyAlphaAmount = 0.3f;
    float fakeDecayReleaseCurve = 0.0f;
    float fakeReleaseCurve = 0.0f;
    float lineThickness = 4.0f;
    float widgetsScale = 1.0f;
    juce::Colour handleColour{0x00FFFFFFu};
    bool usingRates = false;
    bool linearTime = true;
    int sustainStyle = kSustainNone;
    float sustainSize = 0.0f;
    bool allowCurveEdition = false;
    juce::Colour gridColour{0x00FFFFFFu};
    float feedbackWidth = -1.0f;
    float feedbackPointSize = 10.0f;
    float pointSize = 20.0f;
    juce::Colour feedbackColour{0xFFFFFFFFu};
    bool shiftDrag = false;
    bool bipolar = false;

    void SetIndex(int index) { mIndex = index; }
    void SetFeedbackType(int type) { mFeedbackType = type; }
    /** 0 is refused: the count stays. */
    void SetGrid(std::uint64_t horizontal, std::uint64_t vertical);

private:
    /** What one OpenGL frame reads, copied from the message thread. */
    struct FrameValues
    {
        bool valid = false;
        float width = 0.0f;
        float height = 0.0f;
        juce::Colour background;
        juce::Colour curve;
        juce::Colour grid;
        juce::Colour feedback;
        std::uint64_t horizontalGrid = 1;
        std::uint64_t verticalGrid = 1;
        float thickness = 0.0f;
        float glow = 0.0f;
        float feedbackWidth = 0.0f;
        float markerX = 0.0f;
        int feedbackType = kNoFeedback;
        int sampleCount = 0;
    };
    struct RenderSnapshot : FrameValues
    {
        /** The samples with the padding, as pairs. */
        std::vector<juce::Point<float>> points;
    };

    /** Phase numbers: 1 delay, 2 attack, 3 decay, 4 sustain, 5 release. */
    int GetPhase() const;
    static int TargetPoint(int phase);
    static int StartPoint(int phase);
    float CurveValueOfSegment(int j) const;
    int Cx(int k) const;
    int Cy(int k) const;
    float Plain(int title, float normalised) const;
    const WrapperLib::ParamValueMapping& MappingOf(int title) const;
    void UpdatePointsVisibility();
    /** Repaints, and in OpenGL mode schedules a new snapshot. */
    void Refresh();
    void handleAsyncUpdate() override;
    void WriteValue(int title, float value, bool notify);
    float CurveColourAlphaFor(int status) const;
    juce::Colour CurveColour() const;
    juce::Colour BackgroundColour() const;
    juce::Colour ForegroundColour() const;
    /** Appends the samples of the segment to (x1, y1) after (x0, y0); sets
        crossing to the x where the curve passes level z, when asked. */
    static void SampleSegment(float x0, float y0, float x1, float y1, float v,
                              const std::function<void(float, float)>& add, const float* z, float* crossing);
    juce::Path BuildCurvePath(float& markerX) const;
    /** The dot's x and y given the marker x of the path walk. */
    std::optional<juce::Point<float>> PhaseDotAt(float markerX) const;
    void DrawGrid(juce::Graphics& g) const;
    void DrawGLGrid(const RenderSnapshot& frame) const;

    int mStatus = 3;
    int mIndex = 0;
    int mReferenceHeight = 1;
    float mDragOriginX = 0.0f;
    /** The titles whose edit a point's press began, ended at its release. */
    std::vector<int> mEditedTitles;
    std::array<float, kTitleCount> mCache{};
    std::array<std::unique_ptr<DraggablePoint>, kPointCount> mPoints;
    /** Owned by the envelope's named children. */
    std::array<BendableSegment*, kHandleCount> mHandles{};
    bool mHasDelayPoint = false;
    bool mHasStartPoint = false;
    float mPlateauWidth = 0.0f;
    std::uint64_t mHorizontalGrid = 1;
    std::uint64_t mVerticalGrid = 1;
    std::vector<float> mCurveSamples;
    int mSampleCount = 0;
    bool mNeedsRebuild = true;
    int mRebuildCount = 0;
    float mMarkerX = 0.0f;
    int mFeedbackType = kNoFeedback;
    boost::signals2::signal<void(double)> mSendLastPtPosition;

    // OpenGL thread.
    Clock mClock;
    std::int64_t mLastFrameTime = 0;
    bool mClockStarted = false;
    float mAnimationTime = 0.0f;
    RenderSnapshot mFrame;

    std::mutex mRenderLock;
    RenderSnapshot mPublished;
};

} // namespace Corvane::JuceCorvaneLib
