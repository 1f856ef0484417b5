/*
 * Builds and draws a knob that swaps between two image strips as the pointer enters and leaves.
 * The key of the current strip is the shared state: the mouse handlers set it, and Draw uses it to
 * choose the frame and the area it fills. Create has to load both strips before it sizes the
 * component, since their widths are compared.
 */
#include "jucecorvanelib/src/widgets/generalSliders/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/SliderReading.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kImage = "image";
constexpr const char* kHoverImage = "hover-image";
} // namespace

std::unique_ptr<HoverableSlider> HoverableSlider::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const SSliderAttribute settings = ReadAttributes(node, name, context);
    auto slider = std::make_unique<HoverableSlider>(name, settings, &builder, params.paramIndex);
    if (!slider->LoadStrip(kImage, settings.imagePath))
        CORVANE_THROW("Can't find image strip " + settings.imagePath + " for slider " + name);
    slider->BindParameters(node, builder, params);
    const NodeReader r = NodeReader::For(node, context);
    if (!r.Has(kHoverImage))
        CORVANE_THROW(XMLUtils::RequiredAttributeMessage(kHoverImage, name));
    // A hover strip that does not load only leaves the normal look.
    slider->LoadStrip(kHoverImage, r.Text(kHoverImage));
    // A missing, zero or negative radius keeps the default of 1.
    if (r.Has("hit-radius"))
        if (const float radius = SliderReading::ReadFloatAttribute(r, "hit-radius"); radius > 0.0f)
            slider->mHitRadius = radius;
    // A strip without information counts as width 0, so the normal strip decides the size when the
    // hover one did not load. With 60 against 80 the hover strip decides; it also does on equal
    // widths.
    slider->SizeToImage(slider->FrameWidth(kImage) > slider->FrameWidth(kHoverImage) ? kImage : kHoverImage);
    slider->UpdateViewFromModel(-1);
    return slider;
}

int HoverableSlider::FrameWidth(const std::string& key) const
{
    int width = 0;
    int height = 0;
    return GetImageStripInfo(key, 1, width, height) ? width : 0;
}

void HoverableSlider::SizeToImage(const std::string& key)
{
    int width = 0;
    int height = 0;
    if (!GetImageStripInfo(key, static_cast<std::uint32_t>(mCurrentFrame), width, height))
        return;
    // Fills in only a dimension that is not yet positive, so a size set earlier is kept.
    setBounds(getX(), getY(), getWidth() <= 0 ? width : getWidth(), getHeight() <= 0 ? height : getHeight());
}

void HoverableSlider::mouseEnter(const juce::MouseEvent&)
{
    mCurrentKey = kHoverImage;
}

void HoverableSlider::mouseExit(const juce::MouseEvent&)
{
    mCurrentKey = kImage;
}

void HoverableSlider::Draw(juce::Graphics& g)
{
    const auto index = static_cast<std::uint32_t>(mCurrentFrame);
    const juce::Image frame = GetStripImage(mCurrentKey, index);
    if (!frame.isValid())
        return;
    const int w = getWidth();
    const int h = getHeight();
    juce::Rectangle<int> area = getLocalBounds();
    if (mCurrentKey != kHoverImage)
    {
        int hoverWidth = 0;
        int hoverHeight = 0;
        // The ratio comes from the widths alone and scales both directions. With a normal frame 60
        // wide, a hover frame 80 wide and an 80 by 80 component, it is 0.75 and the area is 60 by
        // 60 at (10, 10). Without hover information it is 1 and the frame fills the component.
        const float u = GetImageStripInfo(kHoverImage, index, hoverWidth, hoverHeight) && hoverWidth > 0
                            ? static_cast<float>(frame.getWidth()) / static_cast<float>(hoverWidth)
                            : 1.0f;
        area = {static_cast<int>((1.0f - u) * static_cast<float>(w) * 0.5f),
                static_cast<int>(static_cast<float>(h) * (1.0f - u) * 0.5f), static_cast<int>(static_cast<float>(w) * u),
                static_cast<int>(static_cast<float>(h) * u)};
    }
    g.drawImage(frame, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, frame.getWidth(),
                frame.getHeight());
    // Both passes take the same area as the frame, so they stay aligned with the smaller, centred
    // picture.
    OverlayImage(g, frame, area);
    FillThroughAlpha(g, frame, area, ForegroundColour());
}

bool HoverableSlider::hitTest(int x, int y)
{
    const float dx = static_cast<float>(x) - 0.5f * static_cast<float>(getWidth());
    const float dy = static_cast<float>(y) - 0.5f * static_cast<float>(getHeight());
    const float w = static_cast<float>(getWidth());
    // Compares squared distances, so the setting scales the square of half the width: at width 80,
    // a value of 1 reaches 40 pixels and 0.25 reaches 20. The height only moves the centre. Points
    // inside the disc must still pass the base test.
    if (dx * dx + dy * dy >= mHitRadius * 0.25f * w * w)
        return false;
    return Slider::hitTest(x, y);
}

} // namespace Corvane::JuceCorvaneLib
