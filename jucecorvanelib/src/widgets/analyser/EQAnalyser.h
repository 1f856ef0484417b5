#pragma once

#include "jucecorvanelib/src/widgets/analyser/ColourFade.h"
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The "eq_spectrum" element: filter response curves over the spectrum,
    either sent by the engine (one dB value per pixel column) or computed
    from equaliser or filter parameters, whose control points the user drags.

    Message thread only, except TakeFrame and RenderOpenGL (the drawing
    thread), which read the published snapshot and advance the fades under
    the widget's EQ lock. */
class EQSpectrum : public Spectrum
{
public:
    enum CurveType : int
    {
        kFeedback,
        kForceEQ,
        kForceFilter,
        kSimpleHpLp
    };
    enum PointStyle : int
    {
        kDoubleCircle,
        kSimpleCircle
    };

    static constexpr std::size_t kEQParamCount = 9;
    static constexpr std::size_t kFilterParamCount = 4;
    static constexpr std::size_t kHpLpParamCount = 2;

    /** One control point as drawn: position (y up) and state. */
    struct ControlPoint
    {
        juce::Point<float> position;
        bool near = false;
        bool edited = false;
    };

    /** One drawing of the overlay, colours taken from the fades. */
    struct Frame
    {
        struct Strip
        {
            std::vector<float> vertices; // triangle strip, two floats a vertex
            juce::Colour colour;
        };
        struct Fill
        {
            std::vector<juce::Point<float>> quads; // four points a quad
            juce::Colour colour;
        };
        std::vector<Strip> curves;
        std::vector<Fill> fills;
        Strip hpLp;
        std::vector<ControlPoint> points;
        PointStyle style = kDoubleCircle;
        juce::Colour pointColour;
        juce::Colour selectedFillColour;
        juce::Colour selectedBorderColour;
        float scale = 1.0f;
    };

    /** type kFeedback: the feedback ids and the point-count id (-1 none);
        the other types: their fixed ids in list order. */
    EQSpectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<int>& streamIds, CurveType type, const std::vector<int>& curveIds,
               int pointCountId,
               WrapperLib::FeedbackStreamRegistry& registry = WrapperLib::FeedbackStreamRegistry::GetInstance());
    ~EQSpectrum() override;

    /** The "eq_spectrum" element's widget; null for an unknown curve type.
        Throws CException. */
    static std::unique_ptr<EQSpectrum> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder);

    void SetSpectrumAttributes(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                               std::size_t count) override;
    void UpdateViewFromModel(int paramId) override;
    void UpdateChildrenBounds() override;
    void timerCallback() override;
    void Draw(juce::Graphics& g) override;
    void RenderOpenGL() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    void AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const override;
    void AppendHoverParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const;

    /** Binds the "Edited_Band" parameter; the edited band starts at 0. */
    void BindEditedBand(int paramId);

    /** Computes the force-eq or force-filter curve from its parameters. */
    void RecomputeCurves();
    bool IsRecomputePending() const { return mRecompute; }

    /** The overlay to draw now; advances the fades of what it holds. */
    Frame TakeFrame();

    /** Control point i in drawing coordinates (y up). */
    juce::Point<float> GetControlPointPosition(int index) const;
    bool IsMouseOverControlPoint(juce::Point<float> position) const;
    /** The filter-scale labels Draw writes, top first. */
    std::vector<DbLabel> GetFilterDbLabels() const;

    CurveType GetCurveType() const { return mType; }
    std::size_t GetCurveCount() const { return mCurves.size(); }
    const std::vector<float>& GetCurveValues(std::size_t k) const { return mCurves[k].values; }
    bool HasCurve(std::size_t k) const { return mCurves[k].hasCurve; }
    bool IsCurveDisplayed(std::size_t k) const { return mCurves[k].displayed; }
    juce::Colour GetCurveColour(std::size_t k) const { return mCurves[k].colour; }
    float GetCurveThickness(std::size_t k) const { return mCurves[k].thickness; }
    int GetFillingAlpha(std::size_t k) const { return mCurves[k].fillingAlpha; }
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& GetFillPairs() const { return mFillPairs; }
    int GetFadeStepCount() const { return mFadeSteps; }
    float GetFilterMinDb() const { return mFilterMinDb; }
    float GetFilterMaxDb() const { return mFilterMaxDb; }
    int GetEditedBand() const { return mEditedBand; }
    int GetDraggedPoint() const { return mDragged; }
    juce::Point<int> GetLastMousePosition() const { return {mMouseX, mMouseY}; }
    PointStyle GetPointStyle() const { return mPointStyle; }
    int GetControlPointCount() const;

private:
    struct Curve
    {
        std::vector<float> values;
        std::vector<juce::Point<float>> points;
        std::vector<float> strip;
        bool displayed = true;
        bool hasCurve = true;
        juce::Colour colour{0x00000000u};
        float thickness = 0.0f;
        int fillingAlpha = 0;
        ColourFade fade;
    };

    void RegisterEQSpectrumSlots();
    void ResizeCurveData(std::size_t count);
    void UpdateFillBetweenFilters(const std::string& text, int on);
    void ComputeForceEQCurve();
    void ComputeForceFilterCurve();
    /** Rebuilds every curve's points and strip and the control points, and
        publishes them. */
    void PublishEQDrawState();
    void BuildHpLpShape(std::vector<float>& strip) const;
    /** The first control point near the last mouse position, in picking
        order; -1 when none. */
    int FindControlPoint() const;
    /** Frequency and gain (or resonance) parameters of point i. */
    int FrequencyParam(int point) const;
    float ColumnFrequency(std::size_t column) const;
    float PlainValue(int paramId) const;
    float NormValue(int paramId) const;
    float PlainToNorm(int paramId, float plain) const;
    void ResetToDefault(int paramId);
    void AppendInfo(std::vector<DeclarativeUI::ParamInfo>& list, bool hover) const;
    float GetHeightF() const { return static_cast<float>(getHeight()); }
    float GetWidthF() const { return static_cast<float>(getWidth()); }

    CurveType mType;
    std::vector<int> mFeedbackIds;
    int mPointCountId = -1;
    int mEditedBandId = -1;
    std::vector<int> mFixedIds;

    std::vector<Curve> mCurves;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> mFillPairs;
    juce::Colour mFillColour{0xFFFFE4C4u};
    ColourFade mFillFade;
    float mFilterMinDb = -30.0f;
    float mFilterMaxDb = 20.0f;
    juce::Colour mLegendColour{0xFFFFE4C4u};
    juce::Colour mPointColour{0xFFFFFFFFu};
    juce::Colour mSelectedFillColour{0xFF555555u};
    juce::Colour mSelectedBorderColour{0xFF555555u};
    bool mRecompute = false;
    int mFadeSteps = 1;
    bool mRightClickControl = false;
    bool mResetFrequency = true;
    PointStyle mPointStyle = kDoubleCircle;

    int mMouseX = -100;
    int mMouseY = -100;
    int mDragX = 0;
    int mDragY = 0;
    int mDragged = -1;
    int mEditedBand = -1;

    /** What the drawing thread reads: geometry published by the message
        thread, and the fades, which both sides touch. */
    struct Published
    {
        std::vector<std::vector<float>> strips;
        std::vector<std::vector<juce::Point<float>>> points;
        std::vector<bool> drawable; // W values, has-curve and a range
        std::vector<bool> hasCurve;
        std::vector<bool> displayed;
        std::vector<juce::Colour> colours;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> fillPairs;
        std::vector<float> hpLp;
        juce::Colour hpLpColour;
        std::vector<ControlPoint> controlPoints;
        PointStyle style = kDoubleCircle;
        juce::Colour pointColour;
        juce::Colour selectedFillColour;
        juce::Colour selectedBorderColour;
        float scale = 1.0f;
    };
    mutable std::mutex mEQLock;
    Published mPublished;
};

} // namespace Corvane::JuceCorvaneLib
