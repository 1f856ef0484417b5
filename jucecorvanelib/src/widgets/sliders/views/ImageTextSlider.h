#pragma once

#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Shows the value as a row of digit images from one strip: frames 1-10
    the digits 0-9, 11 a minus sign, 12 a blank and 13 a decimal point,
    scaled to the component height and spread across its width.
    GUI thread only. */
class ImageTextSlider : public ImageSlider
{
public:
    static constexpr int kMinusFrame = 11;
    static constexpr int kBlankFrame = 12;
    static constexpr int kPointFrame = 13;

    ImageTextSlider(const std::string& name, const ISliderAttribute& settings,
                    IParameterControllerGenerator* generator, const std::vector<int>& paramIds);

    std::string GetViewName() const override { return "imagetextslider"; }

    /** The strip frames of one value, left to right, and where the point
        stands (a boundary between positions; none: -1). */
    struct DigitRow
    {
        std::vector<int> frames;
        int point = -1;
    };
    /** The row for a plain value, or for an item text when one is given. */
    static DigitRow ComputeDigitRow(double value, const std::optional<std::string>& itemText,
                                    std::uint64_t positions, bool signedDigits, bool zeroAsMinus, int precision);
    /** The row of the painted parameter's current value. */
    DigitRow GetCurrentDigitRow() const;

    void enablementChanged() override;
    void UpdateAfterChildrenLoading() override;
    void DrawView(juce::Graphics& g) override;
    bool ViewHitTest(int x, int y) override;
    void SetViewAttributes(XmlNode& node, SShared& context) override;
    /** The base's step, not the image slider's (no frame is chosen), and a
        repaint for every update of the painted parameter. */
    void UpdateViewStep(int paramId) override;

    float mDigitScale = 1.0f;
    float mHorizontalSpacing = 0.85f;
    bool mSignedDigits = true;
    bool mZeroAsMinus = true;
    std::int32_t mFloatPrecision = 0;
    std::uint64_t mDigitPositions = 3;

private:
    void UpdateCursor();
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
