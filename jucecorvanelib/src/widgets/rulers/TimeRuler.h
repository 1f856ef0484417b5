#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/rulers/RulerScale.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "timeruler": ticks and numeric labels of 0..max time, zoomed by a
    vertical drag and scrolled by a horizontal one. It zooms by its own
    geometry: at zoom z it is z times as wide as the visible area and moves
    left inside its parent, which shows the visible part. Zoom and scroll
    made here are announced as "ZoomChanged"(visible fraction, start
    fraction); "NewZoom" takes such a pair back without announcing it, so two
    widgets may be connected both ways. Painting walks only the clip.
    Message thread only. */
class TimeRuler : public DeclarativeUI::SmartComponent
{
public:
    /** What the GUI file sets besides the constructor's arguments. */
    struct Options
    {
        bool zoomReset = false;
        bool autoZoomReset = false;
        int maxZoom = 256;
        float minTimeInterval = -1.0f;
        bool displayMouse = true;
        bool trackpadScroll = false;
        bool trackpadZoom = false;
        std::optional<std::vector<float>> tickIntervals;
    };

    TimeRuler(const std::string& name, float maxTime, int rulerHeight, float defaultZoom);
    ~TimeRuler() override;

    /** The "timeruler" element. Throws CException, and the standard
        conversion errors for a "max_time" that is not a number. */
    static std::unique_ptr<TimeRuler> Create(XmlNode& node, const std::string& name,
                                             DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify(const juce::MouseEvent& e, float scaleFactor) override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;

    void SetOptions(const Options& options);

    /** Moves the ruler by dx inside [visible width − width, 0]. */
    void ScrollBy(int dx);
    int GetVisibleWidth() const { return mVisibleWidth; }
    /** "ZoomChanged"(1 / zoom, −x / width), unless already announcing. */
    void NotifyZoomChanged();
    /** Multiplies the zoom (kept in 1..max zoom) around the anchor. */
    void ZoomBy(float factor);
    /** Zoom z from zoom 1 at x = 0 (the default zoom when z ≤ 0), announced. */
    void ResetZoomTo(float z);
    void SetMaxValue(float value);

    juce::Font GetRulerFont() const;
    float GetZoom() const { return mZoom; }
    int GetMaxZoom() const { return mMaxZoom; }
    float GetMaxTime() const { return mMaxTime; }
    float GetDefaultZoom() const { return mDefaultZoom; }
    const std::vector<float>& GetTickIntervals() const { return mTickIntervals; }
    /** The height of the tick band in pixels. */
    int GetBandHeight() const;
    /** The width every label gets in the font. */
    int GetLabelWidth(const juce::Font& font) const;
    /** The ticks a paint of the clip [clipX, clipX + clipW) walks. */
    std::vector<RulerScale::Tick> TicksForClip(int clipX, int clipW, int labelWidth) const;

protected:
    void DrawBand(juce::Graphics& g, int band);
    juce::Colour GetMarkerTextColour() const;
    juce::Colour GetMarkerLineColour() const;
    void SetMaxTime(float maxTime) { mMaxTime = maxTime; }
    void SetMaxZoom(int maxZoom) { mMaxZoom = maxZoom; }

private:
    void NewZoom(double visible, double start);
    void AutoZoom(double fraction);
    /** The pointer x and y a drag step compares, as the press mode wants;
        empty when the press lies on no display. */
    std::optional<juce::Point<int>> PointerForDrag(const juce::MouseEvent& e) const;

    boost::signals2::signal<void(double, double)> mZoomChanged;
    float mMaxTime;
    float mRulerFraction = 1.0f;
    int mRulerHeight;
    int mVisibleWidth = 0;
    float mZoom = 1.0f;
    float mAnchorRatio = 0.0f;
    int mAnchorPosition = 0;
    int mLastPointerX = 0;
    int mLastPointerY = 0;
    bool mZoomDragStarted = false;
    int mLastHeight = 0;
    int mLastWidth = 0;
    bool mDragging = false;
    bool mZoomReset = false;
    bool mAutoZoomReset = false;
    float mDefaultZoom;
    int mMaxZoom = 256;
    float mMinTimeInterval = -1.0f;
    bool mDisplayMouse = true;
    bool mTrackpadScroll = false;
    bool mTrackpadZoom = false;
    /** Unset: the foreground drawable's inherited colour. */
    std::optional<juce::Colour> mMarkerTextColour;
    std::optional<juce::Colour> mMarkerLineColour;
    std::vector<float> mTickIntervals;
    bool mInZoomResize = false;
    bool mNotifying = false;
    boost::signals2::signal<void()> mAutoZoomResetSignal;
};

} // namespace Corvane::JuceCorvaneLib
