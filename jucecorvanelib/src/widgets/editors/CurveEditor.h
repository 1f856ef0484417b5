#pragma once

#include "jucecorvanelib/src/widgets/CurveSmallView.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The curve editor ("curve-editor"): draws into the curve data parameter
    of a small curve view with freehand, line, exponential, sine, noise,
    square and zero tools; shape tools show a preview that the release
    commits. Every committed or outside change is an undo step; both
    histories are bounded. Message thread only.

    Sources: CurveEditor.cpp (reading, history, paths, drawing),
    CurveEditorTools.cpp (the mouse and the tools). */
class CurveEditor : public CurveSmallView
{
public:
    enum Tool : int
    {
        kFreehand = 0,
        kLine = 1,
        kExponential = 2,
        kSine = 3,
        kNoise = 4,
        kSquare = 5,
        kZero = 6,
        kAfterExponential = 7
    };
    static constexpr std::size_t kMaxHistory = 64;

    struct Attributes
    {
        juce::Colour colour{0xFFFFFFFF};
        float glowSize = 1.0f;
        float alphaValue = 1.0f;
    };
    using Snapshot = std::vector<float>;

    CurveEditor(const std::string& name, const std::vector<int>& paramIds, const std::vector<std::string>& titles,
                const Attributes& attributes, DeclarativeUI::IParameterControllerGenerator* generator);

    /** The "curve-editor" element. Throws CException. */
    static std::unique_ptr<CurveEditor> Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder);

    /** Throws CException without a curve parameter. */
    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;
    bool TryRegisterSlot(const std::string& name) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    void SetActive(int tool) { mTool = tool; }
    void Undo();
    void Redo();
    /** Builds the curve, area and preview paths at the current size. */
    void BuildPaths();
    void SetEditingEnabled(bool on) { mEditing = on; }

    int GetTool() const { return mTool; }
    const std::vector<float>& GetCurve() const { return mCurve; }
    const std::vector<float>& GetPreview() const { return mPreview; }
    const std::deque<Snapshot>& GetUndoHistory() const { return mUndo; }
    const std::deque<Snapshot>& GetRedoHistory() const { return mRedo; }
    const juce::Path& GetEditorCurvePath() const { return mPath; }
    const juce::Path& GetAreaPath() const { return mAreaPath; }
    const juce::Path& GetPreviewPath() const { return mPreviewPath; }
    std::int32_t GetNoiseSeed() const { return mSeed; }
    const Attributes& GetAttributes() const { return mAttributes; }

private:
    int CurveId() const { return GetParamIdForRole(kCurve); }
    bool CanEdit() const;
    juce::Point<float> ToCurve(juce::Point<float> pixel) const;
    int IndexOf(float x) const;
    void ReadCurve();
    void SendCurve(bool notify);
    void PushUndoState();
    void ApplyTool(juce::Point<float> point);
    void FillSegment(juce::Point<float> from, juce::Point<float> to, bool zero);
    float Scale() const;

    Attributes mAttributes;
    bool mEditing = true;
    bool mLoaded = false;
    juce::Path mPath;
    juce::Path mAreaPath;
    juce::Path mPreviewPath;
    int mTool = kFreehand;
    float mCurvature = 1.0f;
    juce::Colour mPreviewColour{0xFFFF00FF};
    bool mPreviewShown = false;
    bool mWrittenDuringDrag = false;
    bool mUndoRedoRunning = false;
    juce::Point<float> mPrevious;
    juce::Point<float> mDragStart;
    std::vector<float> mCurve;
    std::vector<float> mPreview;
    std::deque<Snapshot> mUndo;
    std::deque<Snapshot> mRedo;
    float mX0 = 0.0f;
    float mY0 = 0.0f;
    float mX1 = 0.0f;
    float mY1 = 0.0f;
    int mFirst = 0; ///< preview range, indexes
    int mLast = 0;
    std::int32_t mSeed = 0;
    float mReferenceHeight = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
