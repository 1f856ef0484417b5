#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** A path of up to N points on a pad ("joystick-path"), each point an X and
    a Y parameter (Y up) and optional rates: the path runs from point 0 to
    the last active one, clicks grow and shrink it, an edited-point selector
    mirrors one point into the "Edited" parameters, and the engine's
    playback position is shown as a marker. Clicks and slots only write
    parameters; the display follows their reports. GUI thread only. */
class JoystickPath : public DraggablePoint::Owner,
                     public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IViewControlled
{
public:
    /** Offsets past the 4N per-point entries of the parameter table. */
    enum Extra : int
    {
        kLastActive = 0,
        kFeedbackNext = 1,
        kFeedbackPosition = 2,
        kEditedPoint = 3,
        kEditedX = 4,
        kEditedY = 5,
        kEditedRateSynced = 6,
        kEditedRateUnsynced = 7
    };
    static constexpr int kBasePointSize = 80;
    static constexpr float kSnapDistance = 0.05f;
    static constexpr std::uint32_t kDefaultSegmentColour = 0xFF358ABEu;

    /** The 4N + 8 table from the declared titles; throws std::logic_error
        for missing X, Y or feedback parameters. */
    static std::vector<int> BuildParamTable(int nbPoints, const std::vector<std::string>& titles,
                                            const std::vector<int>& ids);

    JoystickPath(const std::string& name, int nbPoints, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& table);
    ~JoystickPath() override;
    /** Throws std::logic_error for "nb-points" below 2. */
    static std::unique_ptr<JoystickPath> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    virtual void ConstrainPosition(float& x, float& y) const;
    virtual int GetPointSize() const;

    void ResetPath();
    void GenerateRandomPath();
    /** Tests make random paths reproducible. */
    void SeedRandom(std::uint32_t seed) { mRandom.seed(seed); }

    void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void OnPointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;

    int GetNbPoints() const { return mNbPoints; }
    DraggablePoint& GetPoint(int i) const { return *mPoints[static_cast<std::size_t>(i)]; }
    int GetLastActivePoint() const { return mLastActivePoint; }
    int GetEditedPoint() const { return mEditedPoint; }
    /** Where the feedback marker is drawn; false when it is not. */
    bool GetFeedbackMarker(juce::Point<float>& centre) const;
    void SetMinPoints(int minPoints) { mMinPoints = minPoints; }
    void SetSegmentColour(juce::Colour colour) { mSegmentColour = colour; }
    /** Point k shows the image (ignored outside the points). */
    void ShowPointImage(int k, const std::string& image);

private:
    int Id(int position) const { return mTable[static_cast<std::size_t>(position)]; }
    int ExtraId(Extra extra) const { return Id(4 * mNbPoints + extra); }
    float ValueOfId(int id) const;
    float X(int i) const { return ValueOfId(Id(i)); }
    float Y(int i) const { return ValueOfId(Id(mNbPoints + i)); }
    void Write(int id, float value, bool refresh = true);
    float Normalised(int index) const;
    void PlacePoint(int i, float x, float y);
    void RemoveLastPoint();
    juce::Point<float> CentreOf(int i) const;
    juce::Point<float> ToNormalised(juce::Point<int> pixel) const;
    float Random01();

    int mNbPoints;
    std::vector<int> mTable;
    std::unordered_map<int, int> mPositions;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    int mMinPoints = 1;
    int mLastActivePoint = 0;
    int mEditedPoint = 0;
    int mFeedbackNextPoint = 0;
    float mFeedbackPosition = 0.0f;
    juce::Colour mSegmentColour{kDefaultSegmentColour};
    float mFeedbackMarkerSize = 25.0f;
    float mPointSizeFactor = 1.0f;
    std::mt19937 mRandom;
};

} // namespace Corvane::JuceCorvaneLib
