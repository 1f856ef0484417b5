/*
 * Shows a level and its peak with images. The base class moves the values, OnLevelChanged and
 * OnPeakChanged turn them into frame numbers, and Draw uses the numbers stored last. Frame numbers
 * are updated from two images upwards; below that they stay as they are and repaints follow the
 * raw value.
 */
#include "jucecorvanelib/src/widgets/meters/ImageVuMeter.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace VuMeterNames = WidgetNames::VuMeter;

ImageVuMeter::ImageVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds)
    : IVuMeter(name, generator, paramIds)
{
}

std::unique_ptr<ImageVuMeter> ImageVuMeter::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    const std::vector<int> ids = DeclaredParamIds(node, name, builder.GetContext());
    auto meter = std::make_unique<ImageVuMeter>(name, &builder, ids);
    meter->SetVuMeterAttributes(node, builder);
    return meter;
}

void ImageVuMeter::SetVuMeterAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    // The base goes first, since IsVertical and GetPeakHoldTicks below return what it has read.
    IVuMeter::SetVuMeterAttributes(node, builder);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    auto integer = [&](std::string_view attribute) {
        return XMLUtils::TruncateToInt(XMLUtils::GetComputedAttributeOr(
            attribute, &node, style, 0.0, context.GetDoubleConstants(), std::numeric_limits<double>::max()));
    };
    auto text = [&](std::string_view attribute) {
        return context.ExpandConstants(XMLUtils::GetAttributeOr(attribute, &node, style, ""));
    };
    const int count = integer(VuMeterNames::kImageNb);
    mImages.Load(*this, text(VuMeterNames::kFgImage), count, text(VuMeterNames::kPeakImage), integer(VuMeterNames::kPeakImageOverlap),
                 IsVertical(), false);
    // Replaces the base rule: here a hold time is enough, with no cursor size needed.
    SetShowPeak(GetPeakHoldTicks() > 0);
}

int ImageVuMeter::FrameOf(float level) const
{
    const int n = mImages.GetCount();
    // Frames count from 1: with 10 images, 0.55 gives step 5 and frame 6. The cap at n - 1 keeps
    // 1.0 and higher levels on frame 10, and zero or negative levels give frame 1.
    const int b = std::min(static_cast<int>(static_cast<float>(n) * level), n - 1);
    return b <= 0 ? 1 : b + 1;
}

int ImageVuMeter::PeakFrameOf(float peak) const
{
    const int n = mImages.GetCount();
    // One less than the capped step, or -1 while the peak is under the first full step: with 10
    // images, 0.55 gives 4, 1.0 gives 8 and 0.05 gives -1.
    const int b = std::min(static_cast<int>(static_cast<float>(n) * peak), n - 1);
    return b < 1 ? -1 : b - 1;
}

void ImageVuMeter::OnLevelChanged()
{
    if (mImages.GetCount() >= 2)
        mFrame = FrameOf(GetLevel());
}

void ImageVuMeter::OnPeakChanged()
{
    if (mImages.GetCount() >= 2)
        mPeakFrame = PeakFrameOf(GetPeak());
}

bool ImageVuMeter::NeedsRepaint(float oldValue, float newValue, bool isPeak) const
{
    if (mImages.GetCount() < 2)
        return std::abs(oldValue - newValue) > 1e-5f;
    // With 10 images, 0.55 to 0.58 stays on frame 6 and skips the repaint, while 0.55 to 0.61
    // moves to frame 7.
    return isPeak ? PeakFrameOf(oldValue) != PeakFrameOf(newValue) : FrameOf(oldValue) != FrameOf(newValue);
}

void ImageVuMeter::UpdateChildrenBounds()
{
    mImages.RefreshPeakStrip(*this);
}

void ImageVuMeter::Draw(juce::Graphics& g)
{
    const float v = std::clamp(GetLevel(), 0.0f, 1.0f);
    const int w = getWidth();
    const int h = getHeight();
    const juce::Image image = mImages.BarImage(*this, mFrame);
    if (image.isValid())
    {
        SmartComponent::Draw(g);
        VuMeterImages::DrawImagePart(g, image, mImages.BarRect(w, h, v, IsVertical(), IsInverted()), w, h, false);
    }
    const float p = std::clamp(GetPeak(), 0.0f, 1.0f);
    // A peak equal to the level is not drawn; it appears once the level has dropped below it.
    if (IsShowingPeak() && p > v)
        mImages.DrawPeak(g, *this, p, mPeakFrame, mFrame, GetCursorFraction(), IsVertical(), std::nullopt);
}

} // namespace Corvane::JuceCorvaneLib
