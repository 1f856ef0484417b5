#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <deque>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The older GUI files' piece-wise linear curve editor: an ordered row of
    point components joined by straight glowing segments over a gradient
    fill. A background click adds a point, a right click on a point removes
    it (never the end points), points drag between their neighbours. The
    base of the legacy velocity editor; it has no tag of its own. Message
    thread only. */
class DeprecatedBasicCurveEditor : public DeclarativeUI::SmartComponent
{
public:
    class DeprecatedBasicPoint : public DeclarativeUI::SmartComponent
    {
    public:
        DeprecatedBasicPoint(const std::string& name, DeprecatedBasicCurveEditor& owner, int index);

        int GetIndex() const { return mIndex; }
        void SetIndex(int index) { mIndex = index; }
        bool IsPressed() const { return mPressed; }

        void mouseDown(const juce::MouseEvent& e) override;
        void mouseDrag(const juce::MouseEvent& e) override;
        void mouseUp(const juce::MouseEvent& e) override;
        void Draw(juce::Graphics& g) override;

    private:
        DeprecatedBasicCurveEditor& mOwner;
        int mIndex;
        juce::Point<int> mPressedAt;
        bool mPressed = false;
    };

    DeprecatedBasicCurveEditor(const std::string& name, bool firstXFixed, bool lastXFixed, int gapSize);
    ~DeprecatedBasicCurveEditor() override;

    virtual void MovePoint(int index, juce::Point<int> position);
    virtual void OnPointPressed(int index, const juce::MouseEvent& e);
    /** x, y: normalised, y growing downwards. */
    virtual void AddPoint(float x, float y);
    virtual void RemovePoint(int index);
    virtual void UpdatePath();
    /** Back to the two end points: the rising diagonal. */
    virtual void ResetPoints();
    /** Destroys every point; the caller adds the new ones. */
    void RemoveAllPoints();
    void ConstrainAllPoints();

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;

    int GetPointCount() const { return static_cast<int>(mPoints.size()); }
    DeprecatedBasicPoint& GetPoint(int index) const { return *mPoints[static_cast<std::size_t>(index)]; }
    int GetMaxPoints() const { return mMaxPoints; }
    void SetMaxPoints(int maxPoints) { mMaxPoints = maxPoints; }
    bool IsModifiedSinceLoad() const { return mModifiedSinceLoad; }
    void SetModifiedSinceLoad(bool modified) { mModifiedSinceLoad = modified; }
    int ScaledPointSize() const;
    const juce::Path& GetLinePath() const { return mLinePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }

protected:
    void ConstrainPoint(int index, int x, int y);
    void Renumber();
    float Scale() const;

    bool mFirstXFixed;
    bool mLastXFixed;
    juce::Path mLinePath;
    juce::Path mFillPath;
    int mLoadHeight = 0;
    int mLoadPointSize = 0;
    juce::Rectangle<int> mLastBounds;
    int mGapSize;
    bool mModifiedSinceLoad = true;
    std::deque<DeprecatedBasicPoint*> mPoints;
    int mMaxPoints = 32;
};

} // namespace Corvane::JuceCorvaneLib
