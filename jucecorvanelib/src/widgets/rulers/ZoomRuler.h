#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "zoomruler": a fixed-size ruler of the window [start, end] (fractions
    of the whole range) of a zoomed view. A vertical drag zooms the window
    around the pressed point, a horizontal one moves it; the window is
    announced as "ZoomChanged"(end − start, start) and taken back through
    "NewZoom" without an announcement. Message thread only. */
class ZoomRuler : public DeclarativeUI::SmartComponent
{
public:
    explicit ZoomRuler(const std::string& name);
    ~ZoomRuler() override;

    /** The "zoomruler" element. Throws CException. */
    static std::unique_ptr<ZoomRuler> Create(XmlNode& node, const std::string& name,
                                             DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;

    void SetMaxValue(float value);
    /** 1 / factor when the factor is positive; no zoom at all otherwise. */
    void SetMaxZoomFactor(double factor);
    void SetDisplayMouse(bool display) { mDisplayMouse = display; }

    double GetStart() const { return mStart; }
    double GetEnd() const { return mEnd; }
    float GetMaxValue() const { return mMaxValue; }
    double GetMinVisible() const { return mMinVisible; }

private:
    void NewZoom(double visible, double start);
    void ResetZoom();
    void Emit();

    double mStart = 0.0;
    double mEnd = 1.0;
    double mAnchorRatio = 0.0;
    int mLastX = 0;
    int mLastY = 0;
    float mMaxValue = 10.0f;
    double mMinVisible = 1.0 / 512.0;
    bool mDisplayMouse = false;
    boost::signals2::signal<void(double, double)> mZoomChanged;
};

} // namespace Corvane::JuceCorvaneLib
