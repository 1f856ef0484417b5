#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/sliders/ISliderAttribute.h"
#include "jucecorvanelib/src/widgets/sliders/ISliderTimers.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"
#include "jucecorvanelib/src/widgets/sliders/SliderRecords.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The base of every parameter-bound slider: turns drags, the wheel and
    double-clicks into edits of a normalised parameter value. Everything it
    draws and drags is the displayed value d (1 - p when reversed). A view
    (knob, bar ...) derives from it; a composition is a view that owns an
    ordered list of features and folds their answers into its own.

    Sources: ISlider.cpp (construction, value writes, composed hooks),
    ISliderMouse.cpp (press, drag, release, double-click),
    ISliderWheel.cpp (wheel, hover, reset glide), ISliderTexts.cpp (texts,
    tooltip records, signals and slots), ISliderSettings.cpp (reading the
    settings), ISliderAttributes.cpp (the attribute descriptor).
    GUI thread only. */
class ISlider : public SmartComponent, public IViewControlled, public ISliderAttribute
{
public:
    enum MouseEventKind : int
    {
        kPress = 0,
        kRelease = 1,
        kDrag = 2,
        kDoubleClick = 3,
        kWheelDrag = 4,
        kEnterExit = 5,
        kMove = 6
    };
    static constexpr float kNoOpinionSensitivity = 1000.0f;

    ISlider(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
            const std::vector<int>& paramIds);
    ~ISlider() override;

    /** Reads the common settings of a slider element into settings (which
        holds the defaults); the element wins over its predefined style. */
    static void GetSliderAttribute(XmlNode& node, SShared& context, ISliderAttribute& settings);
    /** The attribute descriptor of plain sliders, built once. */
    static const AttributesDescription& SliderAttributesDescription();

    // -- Composition ------------------------------------------------------------
    /** Takes a feature at the end of the list. */
    void AddFeature(std::unique_ptr<SliderFeature> feature);
    std::size_t GetFeatureCount() const { return mFeatures.size(); }
    SliderFeature& GetFeature(std::size_t index) const { return *mFeatures[index]; }
    /** The first feature that is a T; null when none is. */
    template <typename T>
    T* FindFeature() const
    {
        for (const auto& feature : mFeatures)
            if (auto* found = dynamic_cast<T*>(feature.get()))
                return found;
        return nullptr;
    }
    /** The type text of the composition's tag: a constant that outlives the slider. */
    void SetTypeName(std::string_view typeName) { mTypeName = typeName; }
    /** The descriptor the factory shares between sliders of one view and type. */
    void SetComposedDescription(const AttributesDescription* description) { mComposedDescription = description; }
    const AttributesDescription& GetAttributesDescription() const override;
    /** The view's own descriptor (without type and features). */
    virtual const AttributesDescription& GetViewAttributesDescription() const;

    // -- Toolkit and widget overrides --------------------------------------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest(int x, int y) override;
    void Draw(juce::Graphics& g) override;
    juce::Point<int> GetPopupPosition() const override;
    void UpdateAfterChildrenLoading() override;

    // -- Parameter binding -------------------------------------------------------
    /** The view's step, then every feature's, each with the same id. */
    void UpdateViewFromModel(int paramId) override;
    std::string GetParamValueText(int paramId) const override;
    /** Fills the list anew: the main record (unless "slider-tooltip" is
        off), each feature's records, then marks the first record of the
        active parameter as shown; a mark a feature set is kept. */
    void AppendParamInfo(std::vector<ParamInfo>& list) const override;
    /** The slider's own tooltip records (the list emptied first), without
        its features' additions. */
    void AppendOwnParamInfo(std::vector<ParamInfo>& list) const;
    /** Stores the ghost value, then tells each feature. */
    virtual void SetGhostValue(int paramId, float value);
    /** An entry was bound to another parameter. */
    void SetParamIdAt(int index, int paramId) override;
    virtual std::string GetValueText(int paramId) const;
    virtual void OnControllerChanged(int listIndex, int paramId);

    // -- View hooks ----------------------------------------------------------------
    virtual void SetParamIdxToPaint(std::int64_t index);
    virtual bool IsBipolar() const { return false; }
    virtual juce::Rectangle<float> GetValueMarkerBounds(float value, float size) const;
    /** The band of that thickness across the slider at the value's position:
        from the bottom up when vertical, from the left when horizontal. */
    juce::Rectangle<float> GetValueRectangle(float value, float thickness) const;
    virtual void DrawValueSpan(juce::Graphics&, float /*start*/, float /*length*/, juce::Colour, juce::Colour,
                               bool /*twoSided*/)
    {
    }
    virtual void DrawHighlightedRegion(juce::Graphics&, float /*from*/, float /*to*/, juce::Colour, juce::Colour,
                                       const HighlightRegionOptions&)
    {
    }
    virtual void DrawValueMarker(juce::Graphics&, float /*value*/, juce::Colour, juce::Colour, int /*paramId*/) {}
    virtual void RepaintValueMarkers(float /*a*/, float /*b*/) { Repaint(); }
    virtual void RepaintValueSpan(const SliderValueRange& /*a*/, const SliderValueRange& /*b*/) { Repaint(); }
    virtual void DrawValueRange(juce::Graphics& g, const SliderValueRange& range, juce::Colour colour,
                                juce::Colour overlay, int paramId)
    {
        DrawValueMarker(g, range.value, colour, overlay, paramId);
    }
    virtual void SetViewAttributes(XmlNode& /*node*/, SShared& /*context*/) {}
    virtual bool HandleMouseEvent(int /*kind*/, const juce::MouseEvent& /*event*/, int& /*paramId*/)
    {
        return false;
    }
    virtual bool HandleMouseWheel(const juce::MouseEvent&, const juce::MouseWheelDetails&, int& /*paramId*/)
    {
        return false;
    }
    virtual bool FeaturesHandleMouse() const { return true; }
    virtual float GetDragSensitivity(const juce::MouseEvent& /*event*/, int /*paramId*/)
    {
        return kNoOpinionSensitivity;
    }
    virtual DraggedValue ComputeDraggedValue(float base, float delta, int /*paramId*/)
    {
        return {base + delta, false};
    }
    /** The only path by which the slider writes a parameter; returns the
        displayed value written. */
    virtual float SetValueFromGui(float displayed, int paramId, const WrapperLib::ParamValueMapping& mapping,
                                  bool fine);
    virtual bool IsFeatureHovered() const { return isMouseOver(false); }
    virtual std::string GetViewName() const { return "slider"; }
    virtual std::string GetTypeName() const { return std::string(mTypeName); }
    /** The view's own drawing; a composition draws its features after it.
        The plain slider draws nothing; a view that wants the common
        component painting calls SmartComponent::Draw itself. */
    virtual void DrawView(juce::Graphics& /*g*/) {}
    /** The view's own hit test; the composition ANDs the features' with it. */
    virtual bool ViewHitTest(int x, int y) { return juce::Component::hitTest(x, y); }
    /** The view's own part of a model update (the painted parameter); the
        composition runs it before the features' steps. Views that refresh
        more (an image frame, a text) override this, not
        UpdateViewFromModel, so that their step comes first. */
    virtual void UpdateViewStep(int paramId);

    // -- Composed hooks: the view and the features folded ---------------------------
    bool ComposedHandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    bool ComposedHandleMouseWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel, int& paramId);
    float ComposedGetDragSensitivity(const juce::MouseEvent& event, int paramId);
    DraggedValue ComposedComputeDraggedValue(float base, float delta, int paramId);

    // -- Edits used by views and features ----------------------------------------------
    float SetValueFor(float displayed, int paramId, bool useOwnMapping, bool fine);
    float SetMainValue(float displayed);
    /** -1 = the main parameter. */
    float SetValueByDelta(float displayed, int paramId);
    void StartDrag(const juce::MouseEvent& event, int paramId, float displayed);
    float MouseDrag(const juce::MouseEvent& event, int paramId, float displayed, float sensitivity, bool apply,
                    bool restart);
    float ComputeSliderSensitivity(const juce::MouseEvent& event, int paramId);
    float GetMouseOffset(const juce::MouseEvent& event) const;
    /** Where the pointer reappears after an unbounded drag; none keeps it. */
    std::optional<juce::Point<int>> GetReleaseScreenPosition(const juce::MouseEvent& event) const;

    // -- Values and texts ------------------------------------------------------------------
    int GetMainParamId() const;
    int GetPaintedParamId() const;
    /** The parameter's normalised value as displayed. */
    float GetDisplayedValue(int paramId) const;
    float GetDisplayValue(int paramId) const;
    std::string GetValueTextFor(int paramId, bool useParamText, bool appendUnit, int precision) const;
    /** The mapping a parameter's values go through: own or the parameter's. */
    const WrapperLib::ParamValueMapping& GetMappingFor(int paramId, bool useOwnMapping) const;
    /** Height over the height once loaded; 1 while that is unknown. */
    float GetZoom() const;
    /** Disabled without "react-to-mouse-when-disabled". */
    bool IsDisabledForMouse() const;
    /** A MIDI assignment of the parameter is in progress. */
    bool IsBeingAssigned(int paramId);

    // -- Timer callbacks ------------------------------------------------------------------
    void StartResetGlide() { mResetTimer.Start(); }
    void FadeHover(bool entering) { mHoverTimer.Fade(entering); }
    ISliderTimerReset& GetResetTimer() { return mResetTimer; }
    ISliderTimerHover& GetHoverTimer() { return mHoverTimer; }

    boost::signals2::signal<void(double, double)>& GetValueScaledChangedSignal() { return mValueScaledChanged; }
    boost::signals2::signal<void(int)>& GetMouseWheelMoveSignal() { return mMouseWheelMove; }

    float mGuiOldValueNormalized = 0.0f;
    std::int32_t mDraggedParamId = -1;
    float mDragSensitivity = 0.0f;
    float mDragScreenAnchor = 0.0f;
    float mDragLocalAnchor = 0.0f;
    bool mIncrementalDrag = false;
    float mWheelPosition = 0.0f;
    bool mOutOfRange = false;
    float mWheelAccumulator = 0.0f;
    std::int32_t mDragEventKind = kDrag;
    float mGhostValue = -1.0f;
    float mFineResidual = 0.0f;
    float mHoverAmount = 0.0f;
    bool mDragLocked = false;
    /** A container drags for the slider: a drag only tells the listeners. */
    bool mDragDisabled = false;
    bool mMouseDragged = false;
    std::int32_t mInitialHeight = 0;
    std::int64_t mParamIdxToPaint = 0;
    float mPaintedValue = -1.0f;
    std::int32_t mDisplayMode = 0;
    std::int32_t mLastMouseParamId = -1;
    std::int32_t mReleaseClickTolerance = 4;
    std::int64_t mLastWheelEventTime = 0;

protected:
    /** Views whose picture changes in steps repaint on their own. */
    bool mRepaintOnValueChange = true;
    /** Destroys the features, the last first. A composition calls it before
        its view's own destructor runs; the base's destructor calls it again
        for views made without one. */
    void ReleaseFeatures();

private:
    friend class ISliderTimerReset;
    friend class ISliderTimerHover;

    void RegisterSliderSignalsAndSlots();
    /** Toolkit callbacks end here: a failure is logged, never thrown on. */
    template <typename Body>
    void Guarded(const char* handler, Body&& body)
    {
        try
        {
            body();
        }
        catch (const std::exception& e)
        {
            LogHandlerFailure(handler, e);
        }
    }
    void LogHandlerFailure(const char* handler, const std::exception& e) const;
    float AxisCoordinate(juce::Point<float> point) const;
    bool IsVertical() const { return mHorizontal != 1; }
    bool MayQuantise(int paramId) const;
    float RemainderOf(int paramId, float displayed) const;
    void MoveInParent();

    ISliderTimerReset mResetTimer;
    ISliderTimerHover mHoverTimer;
    boost::signals2::signal<void(double, double)> mValueScaledChanged;
    boost::signals2::signal<void(int)> mMouseWheelMove;
    std::vector<std::unique_ptr<SliderFeature>> mFeatures;
    std::string_view mTypeName;
    const AttributesDescription* mComposedDescription = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
