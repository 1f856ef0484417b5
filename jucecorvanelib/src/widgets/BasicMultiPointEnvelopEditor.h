#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParamBlockEditor.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/IMappingCurveEditor.h"
#include "jucecorvanelib/src/widgets/IMultiPointEnvelopeEditor.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}
class IUndoSystem;

/** The multi-segment envelope editor of the "multisegment" element: every
    point position, level, segment tension and random amount it shows is a
    parameter of one block, found by position; further parameters of the
    block take named roles (number of points, edited point with its X and
    Y, playback phase, bipolar, link, scale, snap, added and removed point,
    random amounts). Edits write the block; parameter changes move the
    drawing, with the end-point rules (link first and last, zero first and
    last, zero last level) held both ways. Point insertions and removals
    are one undo step each. Several editors may lie on top of each other;
    the status picks the editable one.

    Sources: BasicMultiPointEnvelopEditor.cpp (block, roles, attributes,
    statuses, slots and signals), BasicMultiPointEnvelopEditorGeometry.cpp
    (pixel mapping, grid snapping, grid and phase drawing),
    BasicMultiPointEnvelopEditorSync.cpp (parameter changes, end rules,
    edited point, undo grouping). Message thread only. */
class BasicMultiPointEnvelopEditor : public IMultiPointEnvelopeEditor,
                                     public DeclarativeUI::IViewControlled,
                                     public DeclarativeUI::IParamBlockEditor,
                                     public IMappingCurveEditor
{
public:
    /** Named roles of the block, by the position of their parameter. */
    enum Role : int
    {
        kLastActivePoint,
        kEditedPoint,
        kEditedX,
        kEditedY,
        kPhaseSegment,
        kPhasePosition,
        kBipolar,
        kAddedPoint,
        kRemovedPoint,
        kLink,
        kScale,
        kSnap,
        kRoleCount
    };

    /** A handle the user cannot bend: segments stay straight. */
    class NotBendableSegment : public IMultiPointEnvelopeEditor::BendableSegment
    {
    public:
        NotBendableSegment(const std::string& name, IMultiPointEnvelopeEditor* editor, int index);
        void mouseEnter(const juce::MouseEvent&) override {}
        void mouseExit(const juce::MouseEvent&) override {}
        void mouseDown(const juce::MouseEvent&) override {}
        void mouseDrag(const juce::MouseEvent&) override {}
        void mouseUp(const juce::MouseEvent&) override {}
        void mouseDoubleClick(const juce::MouseEvent&) override {}
        void Draw(juce::Graphics&) override {}
    };

    BasicMultiPointEnvelopEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const DeclarativeUI::ParamListInfo& info);
    ~BasicMultiPointEnvelopEditor() override;

    /** The "multisegment" element's editor. Throws CException, or
        std::logic_error for fewer than 2 points. */
    static std::unique_ptr<BasicMultiPointEnvelopEditor> Create(XmlNode& node, const std::string& name,
                                                                DeclarativeUI::UIBuilder& builder);

    // -- Block and roles (BasicMultiPointEnvelopEditor.cpp) -------------------------------
    int GetNbActivePointsFromParam() override;
    float GetPointXParamValue(int i) override;
    float GetPointYParamValue(int i) override;
    float GetSegmentTensionParamValue(int i) override;
    float GetRandomXParamValue(int i) override;
    float GetRandomYParamValue(int i) override;
    void WritePointParams(int i) override;
    void WriteLastActivePointParam() override;
    void WriteSegmentTensionParam(int i) override;
    void WriteRandomParams(int i) override;
    void WriteAddedPointParam(int i) override;
    void WriteRemovedPointParam(int i) override;
    bool CanRemoveLastPoint() override;
    void SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context) override;
    std::unique_ptr<IMultiPointEnvelopeEditor::BendableSegment> CreateSegment(const std::string& name,
                                                                               int i) override;
    void OnSegmentTensionChanged(int i) override;
    void UpdatePointPosition(int i) override;
    void EmitPointMoved(int i) override;
    float GetXParamValueById(int id);
    float GetYParamValueById(int id);
    void InitParamIndices();
    virtual void SetStatus(int status);
    void SendLastPointPosition();
    /** The columns the "SetGridSize" slot picks for its first argument. */
    void SetGridSize(double size, double);
    /** Reads the role of a parameter name into the tables. */
    void AssignRole(const std::string& name, int position);
    /** Binds the points to the curve's parameters (x0, y0, x1, y1, ..., then
        the parameter of the number of points in use) and shows that curve;
        the rebinding writes nothing. */
    void SetCurveParams(const std::vector<int>& paramIds) override;

    // -- Geometry and drawing (BasicMultiPointEnvelopEditorGeometry.cpp) -------------------
    float XPixelToValue(int x, int previousIndex) override;
    float YPixelToValue(int y) override;
    int XValueToPixel(int i) override;
    int YValueToPixel(int i) override;
    int ConstrainX(int i, int x, bool follow) override;
    int ConstrainY(int i, int y) override;
    void Draw(juce::Graphics& g) override;
    /** Vertical grid line i (1..C) with its alpha; the base alpha comes from
        the border colour. */
    juce::Colour GetGridLineColour(int i, int count) const;
    /** Empty when no marker is drawn. */
    juce::Rectangle<float> GetPhaseMarkerBounds() const;

    // -- Parameter synchronisation (BasicMultiPointEnvelopEditorSync.cpp) -------------------
    void UpdateViewFromModel(int paramId) override;
    void OnPointAdded(int i) override;
    void OnPointRemoved(int i) override;
    void MovePoint(int x, int y, int index, bool write, bool relative) override;
    void SetBipolar(bool on) override;
    void SetEditedPoint(int index, bool write) override;
    void OnPointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void WriteEditedPointParam();

    // -- State -------------------------------------------------------------------------
    int RolePosition(int role) const { return mRoles[static_cast<std::size_t>(role)]; }
    int RandomPosition(int entry) const
    {
        return static_cast<std::size_t>(entry) < mRandom.size() ? mRandom[static_cast<std::size_t>(entry)] : -1;
    }
    const std::string& GetParamNameAt(int position) const { return mNames[static_cast<std::size_t>(position)]; }
    int GetStatus() const { return mStatus; }
    int GetEditorNumber() const { return mEditorNumber; }
    int GetGridColumns() const { return mGridColumns; }
    int GetGridRows() const { return mGridRows; }
    float GetMagnetism() const { return mMagnetism; }
    bool IsSnapOn() const { return mSnapOn; }
    bool IsLinked() const { return mLinkFirstLast; }
    float GetDisplayScale() const { return mVerticalScale; }
    std::int64_t GetPhaseSegment() const { return mPhaseSegment; }
    const std::string& GetSustainImagePath() const { return mSustainImagePath; }
    bool HasTension() const { return mHasTension; }

protected:
    /** The parameter id at a position of the block; −1 outside. */
    int IdAt(int position) const;
    float ValueAt(int position) const;
    int DiscreteAt(int position) const;
    void Write(int position, float value);
    bool HasRole(int role) const { return RolePosition(role) >= 0; }
    /** The flags read on every parameter change: a load in progress, a
        preset being applied. */
    bool IsBusy() const;
    bool IsLoadingPreset() const;
    IUndoSystem* FindUndoSystem() const;
    /** Writes, places and announces point i. */
    void CommitPoint(int i);
    /** Whether the position is a Y entry of the point table. */
    bool IsYPosition(int tablePosition) const { return mHasLevel && (tablePosition % 2) == 1; }

    std::vector<std::int32_t> mIds;
    std::vector<std::string> mNames;
    float mMagnetism = 0.2f;
    std::vector<int> mPointTable;
    std::vector<int> mTensionTable;
    std::vector<int> mRandom;
    std::array<int, kRoleCount> mRoles{};
    std::vector<float> mTensionValues;
    bool mInvertLink = false;
    float mGridAlpha = 0.08f;
    float mSnapAlphaFactor = 2.5f;
    float mQuarterLineFactor = 2.8f;
    std::int64_t mPhaseSegment = 0;
    float mPhasePosition = 0.0f;
    bool mLinkFirstLast = false;
    bool mZeroFirstLast = false;
    bool mSnapOn = false;
    int mGridColumns = -1;
    int mGridRows = -1;
    bool mDisplayGrid = true;
    bool mZeroLastY = false;
    bool mUpdatingParamBlock = false;
    bool mDisplayFeedbackLine = false;
    std::string mSustainImagePath;
    int mEditorNumber = 1;
    int mStatus = 3;
    juce::Colour mStatus3Colour{0x00FFFFFFu};
    juce::Colour mDisplayColour{0x00FFFFFFu};
    juce::Colour mHighlightColour{0x00FFFFFFu};
    boost::signals2::signal<void(double)> mSendLastPtPosition;
    boost::signals2::signal<void(int)> mIsFirstPointSelected;
    boost::signals2::signal<void(int)> mIsLastPointSelected;
};

} // namespace Corvane::JuceCorvaneLib
