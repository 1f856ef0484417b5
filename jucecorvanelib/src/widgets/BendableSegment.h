#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The handle on a curved segment between two points of an editor: a
    vertical drag bends the segment on an exponential scale, a double click
    straightens it. It holds the tension and reports gestures; the owner
    places it, draws the curve and stores the tension. Message thread only. */
class BendableSegment : public DeclarativeUI::SmartComponent
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        /** The y pixel of one of the owner's points. */
        virtual int GetPointY(int pointIndex) = 0;
        /** Owners skip WriteTension after a drag step while this answers true. */
        virtual bool IsTensionWriteSuppressed() const { return false; }
        virtual void WriteTension(int index) = 0;
        virtual void OnTensionChanged(int index) = 0;
        virtual void UpdateSegment(int index) = 0;
        virtual void OnTensionReset(int index, bool flag) = 0;
        virtual float GetMaxTension() const { return 0.95f; }
        virtual void OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int> position,
                                      const juce::MouseEvent& event) = 0;
        virtual void OnSegmentMouseUp(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnSegmentMouseDown(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) {}
    };

    BendableSegment(const std::string& name, Owner* owner, int index);

    /** Clamped to ± the owner's maximum tension. */
    void SetTension(float value);
    float GetTension() const { return mTension; }
    /** One drag step: distance is the vertical drag distance in pixels
        since the press, fine slows the change tenfold. */
    void DragTension(int distance, bool fine);
    void SetLastDragDistance(float distance) { mLastDragDistance = distance; }
    float GetLastDragDistance() const { return mLastDragDistance; }
    int GetIndex() const { return mIndex; }
    void SetIndex(int index) { mIndex = index; }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;

    juce::Colour colour{0x00000000u};
    bool showOnlyOnHover = false;

private:
    Owner* mOwner;
    int mIndex;
    float mTension = 0.0f;
    float mLastDragDistance = 0.0f;
    bool mPointerOver = false;
};

} // namespace Corvane::JuceCorvaneLib
