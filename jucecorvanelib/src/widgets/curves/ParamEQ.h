#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "basictools/xml/XmlDocument.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

struct ParamEQAttributes
{
    juce::Colour colour{0x00000000u};
    int pointSize = 10;
    int dbLines = 2;
    int freqLines = 1;
    bool drawGrid = true;
    bool drawGlow = false;
    std::string pinImage;
    bool invertedQ = false;
};

/** The response of a five-filter equaliser ("param-eq": low shelf, three
    peaking bands, high shelf) computed from its parameters, with one
    draggable point per filter: left drags set frequency and gain, right
    drags a band's Q, a double-click resets the gain to 0 dB. GUI thread
    only. */
class ParamEQ : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::IViewControlled,
                public DraggablePoint::Owner
{
public:
    static constexpr int kNbPoints = 5;
    static constexpr int kSelectionPosition = 18;
    static constexpr double kQScale = 0.9500717;

    /** Throws std::runtime_error for "freq-lines" below 1. */
    ParamEQ(const std::string& name, const ParamEQAttributes& attributes,
            DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    ~ParamEQ() override;
    static ParamEQAttributes GetParamEQAttribute(const XmlNode& node, DeclarativeUI::SShared& context);
    static std::unique_ptr<ParamEQ> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    virtual void SelectPoint(int index);

    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    void OnPointDragged(DraggablePoint& point, int index, juce::Point<int> position,
                        const juce::MouseEvent& event) override;
    void OnPointMouseDown(DraggablePoint& point, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void OnPointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;

    // -- The display's mappings ----------------------------------------------------------
    static double TableFrequency(double v);
    static double GainDb(double g);
    double BandQ(double q) const;
    double PlainFrequency(int point, double v) const;
    /** The frequency value of pointer column x for the point. */
    double NormalisedForPixel(int point, double x) const;
    double FrequencyToPixel(double f) const;
    double PixelToFrequency(double x) const;
    /** The equaliser's response in dB at f: the sum of the filters that are on. */
    double ResponseDb(double f) const;
    /** The dB values of the drawn dB grid lines. */
    std::vector<double> DbGridValues() const;

    DraggablePoint& GetPoint(int p) const { return *mPoints[static_cast<std::size_t>(p)]; }
    int GetSelectedPoint() const { return mSelected; }
    const juce::Path& GetCurvePath() const { return mCurve; }
    const juce::Path& GetAreaPath() const { return mArea; }
    bool IsFlat() const { return mFlat; }

private:
    struct Filter
    {
        std::array<double, 3> b{1.0, 0.0, 0.0};
        std::array<double, 3> a{1.0, 0.0, 0.0};
    };

    int IdAt(int position) const;
    double ValueAt(int position, double fallback) const;
    void Write(int position, double value);
    void ReadValues();
    void UpdatePoints();
    void DesignFilters();
    void RebuildPaths();
    double YOfDb(double d) const;
    void DrawGrids(juce::Graphics& g, float ratio) const;
    float HeightRatio() const;

    ParamEQAttributes mAttributes;
    std::vector<int> mIds;
    int mSelectionId = -1;
    std::array<double, kNbPoints> mFrequency{};
    std::array<double, kNbPoints> mGain{};
    std::array<double, kNbPoints> mQ{};
    std::array<bool, kNbPoints> mOn{};
    std::array<std::optional<std::pair<double, double>>, kNbPoints> mRanges;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    int mSelected = -1;
    juce::Colour mGridColour;
    int mDesignHeight = 0;
    double mPressedQ = 0.5;
    std::array<Filter, kNbPoints> mFilters;
    bool mFlat = true;
    juce::Path mCurve;
    juce::Path mArea;
    std::vector<float> mColumns;
};

} // namespace Corvane::JuceCorvaneLib
