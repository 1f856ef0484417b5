#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
class SShared;
} // namespace DeclarativeUI

class Button;
class ZoomableHeader;

/** A container ("zoomablecomponent") whose named child, the attached
    component, becomes the content of a viewport: scrolled by wheel, bars,
    keys and drag, zoomed by drag or the "h_zoom_in" and "h_zoom_out"
    buttons, scrolled by other components through slots, auto-scrolled while
    an item is dragged near its edges. It keeps the proportional scroll
    position across resizes, may follow the content's size, and emits
    "IsScrolling" while the visible area moves. Headers ("zoomableheader")
    stay fixed against one edge of the viewport.

    Owns the viewport and, once the children are loaded, the content.
    Message thread only, except RenderOpenGLHierarchy, which draws from a
    snapshot the message thread keeps. */
class ZoomableComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public juce::MultiTimer,
                          public CorvaneViewport::IListener
{
public:
    enum Timer : int
    {
        kScrollEndTimer = 0,
        kAutoScrollTimer = 1
    };
    enum Axis : int
    {
        kVertical = 0,
        kHorizontal = 1
    };

    ZoomableComponent(const std::string& name, const std::string& attachedName, bool zooming, bool stretchWidth,
                      bool buttonCombos, bool useKeyboard);
    ~ZoomableComponent() override;

    /** Reads the element. Throws CException. */
    static std::unique_ptr<ZoomableComponent> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;

    virtual void ScrollBy(int axis, int delta);
    /** Scales the content along the axis by factor around the anchor, never
        below this component's size. */
    virtual void ZoomContent(int axis, float factor, juce::Point<int> anchor) { ZoomAround(axis, factor, anchor); }
    /** x and y in the content's coordinates. */
    virtual void AutoScroll(int x, int y, int border, int maximumSpeed);
    /** A copy under the name, for containers that clone their columns;
        none in the base. */
    virtual std::unique_ptr<ZoomableComponent> Clone(const std::string& name) const;
    /** Mode 0: y in the content's coordinates; mode 1: in this component's. */
    void UpdateDragAutoScroll(int y);
    void ScrollToProportion(double x, double y);
    void AdaptSizeToChildren();

    void SetScrollbarWidth(int width);
    int GetScrollbarWidth() const;
    bool GetAdaptToChildrenHeight() const { return mAdaptHeight; }
    void SetAdaptToChildrenHeight(bool on) { mAdaptHeight = on; }
    bool GetAdaptToChildrenWidth() const { return mAdaptWidth; }
    void SetAdaptToChildrenWidth(bool on) { mAdaptWidth = on; }
    /** Headers register themselves once the GUI is loaded. */
    void AddHeader(ZoomableHeader* header);
    void RemoveHeader(ZoomableHeader* header);

    CorvaneViewport& GetViewport() { return *mViewport; }
    const CorvaneViewport& GetViewport() const { return *mViewport; }
    DeclarativeUI::SmartComponent* GetAttachedComponent() const { return mAttached.get(); }
    Button* GetZoomInButton() const { return mZoomIn; }
    Button* GetZoomOutButton() const { return mZoomOut; }
    juce::Point<float> GetSavedScrollProportion() const { return mSavedProportion; }
    bool IsScrolling() const { return mScrolling; }
    int GetDragAutoScrollStep() const { return mDragStep; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void setVisible(bool shouldBeVisible) override;
    void RenderOpenGLHierarchy(juce::Point<int> origin) override;
    /** Moves the attached child into the viewport; later calls (a
        container that added children to its content) lay it out again. */
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void OpenGLContextCreated() override;
    void OpenGLContextClosing() override;
    void UpdateChildrenBounds() override;
    void NotifyVisibilityChanged(bool showing) override;
    const AttributesDescription& GetAttributesDescription() const override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* widget) override;
    void timerCallback(int timerID) override;
    void OnVisibleAreaChanged(const juce::Rectangle<int>& area) override;

    /** 0 follows the pointer, 1 scrolls from the edge bands. */
    int dragAutoScrollMode = 1;

private:
    class ContentMouseForwarder;

    void HandleMouseDown(const juce::MouseEvent& e);
    void HandleMouseDrag(const juce::MouseEvent& e);
    void HandleMouseUp(const juce::MouseEvent& e);
    void HandleMouseDoubleClick(const juce::MouseEvent& e);
    void ZoomAround(int axis, float factor, juce::Point<int> anchor);
    void SaveScrollProportion();
    void ScrollToEnd();
    void StretchContent();
    void PlaceHeaders();
    void UpdateRenderSnapshot();
    void SetScrollbarColour(int colourId, juce::Colour colour);

    std::unique_ptr<CorvaneViewport> mViewport;
    std::unique_ptr<ContentMouseForwarder> mForwarder;
    std::unique_ptr<DeclarativeUI::SmartComponent> mAttached;
    std::string mAttachedName;
    bool mZooming;
    bool mDragZoom = false;
    bool mStretchWidth;
    juce::Point<int> mMouseDownScreen;
    juce::Point<int> mLastDrag{-1, -1};
    juce::Point<int> mDefaultScroll;
    juce::Point<float> mSavedProportion;
    bool mResizeOnlyOnScaleChange = false;
    float mLastScale = 0.0f;
    int mDragStep = 0;
    Button* mZoomIn = nullptr;
    Button* mZoomOut = nullptr;
    bool mButtonCombos;
    bool mScrollXOnDrag = true;
    bool mUseKeyboard;
    bool mForceScrollToEnd = false;
    double mAspectRatio = -1.0;
    double mLastAspectRatio = -1.0;
    double mScrollbarWidth = 5.0;
    bool mScrolling = false;
    bool mAdaptHeight = false;
    int mMaxHeight = 0;
    bool mAdaptWidth = false;
    int mMaxWidth = 0;
    boost::signals2::signal<void(int)> mIsScrolling;
    std::vector<ZoomableHeader*> mHeaders;

    // What the OpenGL walk draws with, written on the message thread.
    std::atomic<int> mGLContentX{0};
    std::atomic<int> mGLContentY{0};
    std::atomic<int> mGLContentWidth{0};
    std::atomic<int> mGLContentHeight{0};
    std::atomic<bool> mGLContentVisible{false};
    std::atomic<int> mGLWidth{0};
    std::atomic<int> mGLHeight{0};
};

} // namespace Corvane::JuceCorvaneLib
