#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A small picture of a curve kept in a data parameter ("Curve": floats in
    −1..1), with optional overlays: a quantised reading ("Quantization"),
    fading trails of up to 32 moving positions ("Remanence") and a play
    position that lights the curve where it just passed ("Tracking", gated by
    "Active"). Everything is rebuilt on a parameter change; no timer, no mouse.
    Message thread only. */
class CurveSmallView : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum Role
    {
        kCurve,
        kRemanence,
        kQuantization,
        kTracking,
        kActive,
        kRoleCount
    };
    static constexpr int kTraceCount = 32;
    static constexpr int kMaxAge = 100;

    CurveSmallView(const std::string& name, const std::vector<int>& paramIds, const std::vector<std::string>& titles,
                   juce::Colour colour, DeclarativeUI::IParameterControllerGenerator* generator);

    /** Reads the parameters and "color" (element, then style; opaque white). */
    static std::unique_ptr<CurveSmallView> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    /** Each channel c becomes trunc(255 − (255 − c) × 0.71428573), alpha kept. */
    static juce::Colour TrailColourOf(juce::Colour colour);
    /** 0 from age 100 on, 255 at 0 and below, linear between. */
    static std::uint8_t AgeAlpha(int age);
    /** Alpha of trail path l: 255 × 0.8^l, rounded at each step. */
    static std::uint8_t TrailAlpha(int l);

    /** Throws CException without a Curve parameter. */
    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;

    bool IsCurveParamDataValid() const;

    int GetParamIdForRole(Role role) const { return mRoleIds[static_cast<std::size_t>(role)]; }
    int GetPointCount() const { return mPointCount; }
    int GetQuantisationSteps() const { return mSteps; }
    juce::Colour GetColour() const { return mColour; }
    juce::Colour GetTrailColour() const { return mTrailColour; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const std::vector<juce::Path>& GetTrailPaths() const { return mTrailPaths; }
    const std::vector<int>& GetAges() const { return mAges; }
    int GetPosition() const { return mPreviousPosition; }
    int GetDirection() const { return mDirection; }
    bool IsActive() const { return mActive; }
    const juce::ColourGradient& GetTrackingGradient() const { return mGradient; }
    /** The area under the points the play position lit in the last update
        (age 0), one closed sub-path per run, in pixels; empty without
        tracking or while inactive. */
    const juce::Path& GetTrackingPath() const { return mTrackingPath; }

private:
    bool Has(Role role) const { return GetParamIdForRole(role) >= 0; }
    IParameterController& Controller(Role role) const { return GetParameterController(GetParamIdForRole(role)); }
    /** Height of point k in pixels, read through the quantisation. */
    float PointHeight(const float* values, int k) const;
    void BuildCurvePath(const float* values);
    void UpdateRemanence(const float* values);
    void UpdateTracking();
    void BuildTrackingPath(const float* values);
    void ResetAges(int from, int to);
    void BuildGradient();

    std::array<int, kRoleCount> mRoleIds{-1, -1, -1, -1, -1};
    juce::Colour mColour;
    juce::Colour mTrailColour;
    int mPointCount = 0;
    float mHalfRange = 0.0f;
    int mTrailLength = 0;
    int mSteps = 0;
    juce::Path mCurvePath;
    std::vector<juce::Path> mTrailPaths;
    std::vector<int> mAges;
    int mPreviousPosition = 0;
    int mDirection = 0;
    bool mActive = true;
    juce::ColourGradient mGradient;
    juce::Path mTrackingPath;
};

} // namespace Corvane::JuceCorvaneLib
