#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The look of an editor's points, one record per editor, read from the
    editor's "pt-*" attributes. */
struct DraggablePointAttributes
{
    int shape = 0;
    bool filled = false;
    juce::Colour pointColour{0xFFFFFFFFu};
    /** 0x00FFFFFF: the point colour fills. */
    juce::Colour fillColour{0x00FFFFFFu};
    /** 0x00FFFFFF: the ring takes the outline colour. */
    juce::Colour circleColour{0x00FFFFFFu};
    bool circled = false;
    std::string imagePath;
    bool showImage = false;
    bool showOnlyOnHover = false;
    bool shadow = false;
    juce::Colour shadowColour{0xFF000000u};
    float shadowSize = 0.0f;
    float shadowX = 0.0f;
    float shadowY = 0.0f;
    float borderThickness = 2.0f;
    juce::Colour dotColour{0x00000000u};
    float dotSize = 0.0f;
    bool flatDesign = false;
};

/** One handle of a graphical editor (a breakpoint, a band, a curve point):
    a round or square knob that grows while hovered and reports every mouse
    gesture to its owner with a position in the owner's coordinates. It
    never moves itself; the owner decides what a gesture means and places it
    with SetCenterPosition. Message thread only. */
class DraggablePoint : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    static constexpr int kReferenceSize = 26;
    static constexpr float kRestingDiameter = 10.4f;
    static constexpr float kHoverDiameter = 15.6f;
    static constexpr int kHoverTickMs = 20;
    /** The bounds of an editor's "widgets-scale", the size factor of its
        points and handles: below, they vanish; above, they fill it. */
    static constexpr double kMinWidgetsScale = 0.01;
    static constexpr double kMaxWidgetsScale = 100.0;

    /** The editor a point belongs to; also a component (positions are
        clamped to its size). Holds the style shared by its points. */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                                    const juce::MouseEvent& event) = 0;
        virtual void OnPointMouseUp(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnPointMouseDown(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnPointDoubleClicked(DraggablePoint&, int, const juce::MouseEvent&) {}
        virtual void OnPointMouseEnter(DraggablePoint&, int, const juce::MouseEvent&) {}
        virtual void OnPointMouseExit(DraggablePoint&, int, const juce::MouseEvent&) {}
        virtual void OnPointMouseWheel(DraggablePoint&, int, const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
        /** Never asked by the point; owners answer it for their own drawing. */
        virtual float GetReferenceRatio() const { return 0.0f; }

        DraggablePointAttributes pointAttributes;
    };

    DraggablePoint(const std::string& name, Owner* owner, int index, int x, int y);
    ~DraggablePoint() override;

    /** Fills the record from the element's "pt-*" attributes (or its
        style's). Throws CException on a malformed value. */
    static void GetDraggablePointAttribute(DraggablePointAttributes& attributes, const XmlNode& node,
                                           DeclarativeUI::SShared& context);

    void ApplyPointAttributes(const DraggablePointAttributes& attributes);
    /** Centres the point; both halves use the width (the point is square). */
    void SetCenterPosition(float x, float y);
    void SetCenterX(int x);
    void SetCenterY(int y);

    int GetIndex() const { return mIndex; }
    /** Models that keep their points in order renumber them after an insert. */
    void SetIndex(int index) { mIndex = index; }
    /** The centre x a drag measures from; a view scrolled under a dragged
        point shifts it so that the point stays under the pointer. */
    int GetDragOriginX() const { return mMouseDownCentre.x; }
    void SetDragOriginX(int x) { mMouseDownCentre.x = x; }
    /** A group drag measures every selected point from where it is now. */
    void RecordDragOrigin() { mMouseDownCentre = CurrentCentre(); }
    float GetDiameter() const { return mDiameter; }
    bool IsGrowing() const { return mGrowing; }
    bool IsShrinking() const { return mShrinking; }
    bool IsAnimating() const { return isTimerRunning(); }
    /** The pointer is over the point (as the point was told). */
    bool IsPointerOver() const { return mPointerOver || IsHovered(); }

    // -- Toolkit and widget overrides --------------------------------------------
    bool hitTest(int x, int y) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;
    void timerCallback() override;

    /** The point's look: the owner's record once applied. The owner reads
        and writes it directly (circled marks the edited point, filled
        highlights one), then repaints. */
    DraggablePointAttributes look{0, false, juce::Colour(0x00000000u), juce::Colour(0x00000000u),
                                  juce::Colour(0x00000000u), false, {}, false, false, false,
                                  juce::Colour(0xFF000000u), 1.5f};

private:
    /** The position clamped to the owner component's size. */
    juce::Point<int> ClampToOwner(juce::Point<int> position) const;
    juce::Point<int> CurrentCentre() const;
    void StartAnimation();
    void DrawBody(juce::Graphics& g, float o, float d, float b);

    Owner* mOwner;
    int mIndex;
    juce::Point<int> mMouseDownCentre;
    float mDiameter = 0.0f;
    bool mGrowing = false;
    bool mShrinking = false;
    bool mPointerOver = false;
};

} // namespace Corvane::JuceCorvaneLib
