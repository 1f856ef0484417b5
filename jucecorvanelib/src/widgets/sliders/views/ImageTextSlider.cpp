// The image-digit view: the text of the value, its frames and their layout.
#include "jucecorvanelib/src/widgets/sliders/views/ImageTextSlider.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Turns a slider's value into a row of strip frame numbers and paints it. ComputeDigitRow does the
// arithmetic without touching the component, GetCurrentDigitRow feeds it the painted parameter's
// value or item text, and DrawView places the frames it returns. The row is computed again on each
// paint, so a value change only needs a repaint. SetViewAttributes has to load the strip before
// UpdateAfterChildrenLoading measures a frame of it for the digit scale.
std::string Fixed(double value)
{
    // The longest double in "%f" form has a sign, 309 digits, the point and six decimals, 317
    // characters, so the text is not cut.
    char buffer[512];
    SnprintfC(buffer, sizeof buffer, "%f", value);
    return buffer;
}

/** Digits before the point of a "%f" text ("-" not counted); 1 without a point. */
int DigitsBeforePoint(const std::string& text, double value)
{
    // "-12.500000" has its point at index 3, and leaving out the sign gives 2. Texts such as "inf"
    // have no point and count as 1.
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return 1;
    return static_cast<int>(point) - (value < 0.0 ? 1 : 0);
}
} // namespace

// Builds the text first, then maps its characters to frames and pads on the left. With 4 signed
// positions, 9.96 becomes "996", the frames blank, 10, 10, 7 and the point at boundary 2, which
// reads 9.96.
ImageTextSlider::DigitRow ImageTextSlider::ComputeDigitRow(double d, const std::optional<std::string>& itemText,
                                                           std::uint64_t positions, bool signedDigits,
                                                           bool zeroAsMinus, int precision)
{
    DigitRow row;
    const int n = static_cast<int>(positions);
    if (n <= 0)
        return row;
    // Signed rows keep one position for the minus sign, even while the value is positive.
    const int available = signedDigits ? n - 1 : n;

    std::string text;
    bool zero = false;
    // An item text is used as it stands: the number d is ignored, nothing is rounded and row.point
    // stays -1.
    if (itemText)
    {
        text = *itemText;
        zero = text == "0";
    }
    else
    {
        // Without a sign position only the magnitude is shown, so -5 reads as 5.
        if (!signedDigits)
            d = std::abs(d);
        // Tested before rounding: a small value such as 0.001 that rounds to zero is shown as
        // zeros, not as the lone minus sign.
        zero = d == 0.0;
        const std::string printed = Fixed(d);
        const std::size_t p = printed.find('.');
        int before = DigitsBeforePoint(printed, d);
        bool point = p != std::string::npos && static_cast<int>(p) < n;
        // Without a positive precision the decimals fill the positions left over: 3.14159 with 3
        // available and 1 digit before the point gets 2.
        int decimals = precision > 0 ? precision : available - before;
        double rounded = std::round(d * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
        // Rounding may add a digit in front of the point (9.96 → 10.0): measure again.
        const int roundedBefore = DigitsBeforePoint(Fixed(rounded), rounded);
        // With 3 signed positions, 9.96 starts with 1 decimal and rounds to 10.0. It now needs
        // both available positions, so decimals drops to 0, the text becomes "10" and no point is
        // drawn. A fixed precision keeps its decimals.
        if (roundedBefore > before)
        {
            before = roundedBefore;
            const std::size_t roundedPoint = Fixed(rounded).find('.');
            point = roundedPoint != std::string::npos && static_cast<int>(roundedPoint) < n;
            if (precision <= 0)
            {
                decimals = available - before;
                rounded = std::round(d * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
            }
        }
        text = Fixed(rounded);
        if (point)
            text.erase(text.find('.'), 1);
        // The sign is a character of the text too, so a negative value keeps one more.
        const int keep = before + decimals + (rounded < 0.0 ? 1 : 0);
        text = text.substr(0, static_cast<std::size_t>(std::max(keep, 0)));
        // A small negative value can round to -0.0, which prints with a minus sign. Plain zeros
        // remove it before the sign test below.
        if (rounded == 0.0)
            text = std::string(static_cast<std::size_t>(std::max(before + decimals, 0)), '0');
        // The digits are right-aligned, so the boundary is counted from the right end. When the
        // digits before the point take up the available positions, no point is set.
        if (point && before < available)
            row.point = n - decimals;
    }
    // Reached by an empty item text, or by a single signed position, which leaves no room for a
    // digit. The row has no frames and DrawView paints nothing; text[0] below relies on this
    // return.
    if (text.empty())
    {
        row.point = -1;
        return row;
    }

    // Zero becomes one minus sign in the middle: with 3 positions blank, minus, blank.
    if (zero && zeroAsMinus)
    {
        row.frames.assign(static_cast<std::size_t>(n), kBlankFrame);
        row.frames[static_cast<std::size_t>(n / 2)] = kMinusFrame;
        row.point = -1;
        return row;
    }
    std::size_t start = 0;
    const bool negative = signedDigits && text[0] == '-';
    if (negative)
        start = 1;
    // '0' has code 48 and frame 1, hence the 47. Characters past the available positions are
    // dropped.
    for (std::size_t i = start; i < text.size() && static_cast<int>(row.frames.size()) < available; ++i)
        row.frames.push_back(static_cast<unsigned char>(text[i]) - 47);
    // The sign goes in before the padding, so it stays next to the digits: item text "-5" in 4
    // positions gives blank, blank, minus, 6.
    if (negative)
        row.frames.insert(row.frames.begin(), kMinusFrame);
    while (static_cast<int>(row.frames.size()) < n)
        row.frames.insert(row.frames.begin(), kBlankFrame);
    if (row.point >= n)
        row.point = -1;
    return row;
}

ImageTextSlider::DigitRow ImageTextSlider::GetCurrentDigitRow() const
{
    const int painted = GetPaintedParamId();
    if (painted == -1)
        return {};
    const IParameterController& controller = GetParameterController(painted);
    std::optional<std::string> itemText;
    const std::vector<std::string>& items = controller.GetItems();
    if (!items.empty())
    {
        const auto count = static_cast<int>(items.size());
        // The clamp is needed at the top of the range: with 4 items 0.5 picks index 2, but 1.0
        // gives 4 and has to fall back to 3.
        const int index = std::clamp(static_cast<int>(static_cast<float>(count) * controller.GetValue()), 0, count - 1);
        itemText = items[static_cast<std::size_t>(index)];
    }
    const double plain = GetMappingFor(painted, true).NormalizedToPlain(controller.GetValue());
    return ComputeDigitRow(plain, itemText, mDigitPositions, mSignedDigits, mZeroAsMinus, mFloatPrecision);
}

void ImageTextSlider::SetViewAttributes(XmlNode& element, SShared& context)
{
    const XmlNode* node = &element;
    const XmlNode* style = context.GetStyledNode(node);
    const auto& numbers = context.GetDoubleConstants();
    const std::string name = getName().toStdString();
    const std::string image = context.ExpandConstants(XMLUtils::GetRequiredAttribute("image", node, style, name));
    if (!LoadStrip("image", image))
        CORVANE_THROW("Can't find image strip " + image + " for slider " + name);
    mHorizontalSpacing =
        XMLUtils::GetAttribute<float>("image-horizontal-spacing", node, style, 0.85f, numbers, FLT_MAX);
    mDigitPositions = XMLUtils::GetAttribute<unsigned>("nb-digits", node, style, 3u, numbers, UINT_MAX);
    mSignedDigits = XMLUtils::GetXmlBoolAttributeOr("signed-digits", node, style, true);
    mZeroAsMinus = XMLUtils::GetXmlBoolAttributeOr("display-zero-with-minus-sign", node, style, true);
    // Zero, the default, selects the automatic number of decimals in ComputeDigitRow.
    mFloatPrecision = XMLUtils::TruncateToInt(
        XMLUtils::GetAttribute<double>("float-precision", node, style, 0.0, numbers, INT_MAX));
}

void ImageTextSlider::UpdateCursor()
{
    setMouseCursor(IsDisabledForMouse() ? juce::MouseCursor::NormalCursor : juce::MouseCursor::UpDownResizeCursor);
}

void ImageTextSlider::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    UpdateCursor();
    int width = 0;
    int height = 0;
    // Stores the frame height relative to the component, so digits grow with it. A 20-pixel frame
    // in a 40-pixel component gives 0.5, and at height 80 the digits are 40 high. Without a height
    // the scale keeps its value.
    if (getHeight() > 0 && GetImageStripInfo("image", kMinusFrame, width, height))
        mDigitScale = static_cast<float>(height) / static_cast<float>(getHeight());
}

void ImageTextSlider::enablementChanged()
{
    UpdateCursor();
    ISlider::enablementChanged();
}

ImageTextSlider::ImageTextSlider(const std::string& name, const ISliderAttribute& settings,
                                 IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : ImageSlider(name, settings, generator, paramIds)
{
}

void ImageTextSlider::UpdateViewStep(int paramId)
{
    ISlider::UpdateViewStep(paramId);
    // Every digit may change with the value, and the text with its format.
    if (paramId == GetPaintedParamId())
        Repaint();
}

bool ImageTextSlider::ViewHitTest(int x, int y)
{
    // The digit view shows no single frame: until one is chosen the bounds decide.
    if (mCurrentFrame < 1)
        return ISlider::ViewHitTest(x, y);
    return ImageSlider::ViewHitTest(x, y);
}

void ImageTextSlider::DrawView(juce::Graphics& g)
{
    const DigitRow row = GetCurrentDigitRow();
    const int n = static_cast<int>(row.frames.size());
    if (n == 0)
        return;
    const int W = getWidth();
    const int H = getHeight();
    // A width of 100 and a spacing of 0.85 give a row 85 wide that starts at x 7.
    const int rowWidth = static_cast<int>(mHorizontalSpacing * static_cast<float>(W));
    const int left = static_cast<int>((1.0f - mHorizontalSpacing) * static_cast<float>(W) * 0.5f);
    // The height follows the scale and the width keeps the frame's aspect ratio.
    const auto place = [&](const juce::Image& frame, int& w, int& h) {
        h = static_cast<int>(static_cast<float>(H) * mDigitScale);
        w = static_cast<int>(static_cast<float>(h) *
                             (static_cast<float>(frame.getWidth()) / static_cast<float>(frame.getHeight())));
    };
    for (int i = 0; i < n; ++i)
    {
        const juce::Image frame = GetStripImage("image", static_cast<std::uint32_t>(row.frames[static_cast<std::size_t>(i)]));
        // A frame the strip can't supply leaves a gap; the others keep their places, since x
        // depends on the index alone.
        if (!frame.isValid())
            continue;
        int w = 0;
        int h = 0;
        place(frame, w, h);
        // One position is centred; the row otherwise runs from edge to edge.
        const int x = n == 1 ? left + (rowWidth - w) / 2 : left + (rowWidth - w) * i / (n - 1);
        g.drawImage(frame, juce::Rectangle<int>{x, (H - h) / 2, w, h}.toFloat(),
                    juce::RectanglePlacement::stretchToFit, false);
    }
    // Painted after the digits and centred on the boundary, so the point takes no position of its
    // own and may overlap its neighbours.
    if (row.point >= 0 && row.point < n)
    {
        const juce::Image frame = GetStripImage("image", kPointFrame);
        if (frame.isValid())
        {
            int w = 0;
            int h = 0;
            place(frame, w, h);
            const int x = left + row.point * rowWidth / n - w / 2;
            g.drawImage(frame, juce::Rectangle<int>{x, (H - h) / 2, w, h}.toFloat(),
                        juce::RectanglePlacement::stretchToFit, false);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
