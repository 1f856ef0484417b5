/*
 * Loads the foreground and peak pictures of a meter into its owner component and works out which
 * part of them to draw where. Load decides between a single peak picture and a strip of count - 1
 * entries, whose places it stores as fractions of the meter's length. DrawPeak follows that
 * choice, so mPeakStrip being empty or not selects the drawing path. Bar frames count from 1 and
 * peak frames from 0, with -1 for no peak.
 */
#include "jucecorvanelib/src/widgets/meters/VuMeterImages.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kFgKey = "fg-image";
constexpr const char* kPeakKey = "peak-image";

std::string Owned(const DeclarativeUI::SmartComponent& owner)
{
    return owner.getName().toStdString();
}
} // namespace

std::string VuMeterImages::DefaultPeakName(const std::string& fgName, int count, bool stripEntryForm)
{
    // A single picture serves as its own peak image. For 10 frames, vu.png gives vu10.png, and
    // vu.zstr gives vu.zstr[10] in the strip entry form.
    if (count <= 1)
        return fgName;
    const std::size_t dot = fgName.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : fgName.substr(dot);
    if (stripEntryForm && extension == ".zstr")
        return fgName + "[" + std::to_string(count) + "]";
    return fgName.substr(0, dot == std::string::npos ? fgName.size() : dot) + std::to_string(count) + extension;
}

void VuMeterImages::Load(DeclarativeUI::SmartComponent& owner, const std::string& fgName, int count,
                         std::string peakName, int overlap, bool vertical, bool stripEntryForm)
{
    mCount = count;
    if (!fgName.empty())
    {
        const bool loaded = count > 1 ? owner.SetImageFromFile(kFgKey, fgName) : owner.SetImage(kFgKey, fgName, true);
        if (!loaded)
            CORVANE_THROW((count > 1 ? "Can't find image strip " : "Can't find image ") + fgName + " for vumeter " +
                          Owned(owner));
    }
    // A derived name is held to the same rule as a given one: if it cannot be loaded, Load throws.
    if (peakName.empty())
        peakName = DefaultPeakName(fgName, count, stripEntryForm);
    if (peakName.empty())
        return;
    // A single picture is tried first, even for a meter with many frames; the strip is the second
    // choice.
    if (owner.SetImage(kPeakKey, peakName, true) && owner.GetImage(kPeakKey).isValid())
    {
        mPeakStrip.clear();
        return;
    }
    if (count > 1 && owner.SetImageFromFile(kPeakKey, peakName))
    {
        // One entry fewer than the bar has frames, because the lowest frame has no peak. The count
        // is above 1 here, so front() below has an element.
        mPeakStrip.assign(static_cast<std::size_t>(count - 1), {});
        float sum = 0.0f;
        // Walked from the highest entry down, which puts that one at offset 0, the top of a
        // vertical meter. With 3 entries of size 10 and overlap 2 the offsets are 0, 8 and 16 and
        // the total is 26.
        for (int j = count - 2; j >= 0; --j)
        {
            PeakStripEntry& entry = mPeakStrip[static_cast<std::size_t>(j)];
            entry.image = owner.GetStripImage(kPeakKey, static_cast<std::uint32_t>(j + 1));
            entry.offset = sum;
            entry.size = static_cast<float>(vertical ? entry.image.getHeight() : entry.image.getWidth());
            if (j != 0)
                sum += entry.size - static_cast<float>(overlap);
        }
        // The last entry ends the strip: its size counts in the total too.
        sum += mPeakStrip.front().size;
        // Entries without a valid image have size 0, and a total of 0 must not be divided by. In
        // the example the sizes become about 0.38.
        if (sum > 0.0f)
            for (PeakStripEntry& entry : mPeakStrip)
            {
                entry.offset /= sum;
                entry.size /= sum;
            }
        return;
    }
    // An image that was accepted but proved invalid must not stay under the key.
    owner.RemoveImage(kPeakKey);
    CORVANE_THROW("Can't find image " + peakName + " for vumeter " + Owned(owner));
}

void VuMeterImages::RefreshPeakStrip(DeclarativeUI::SmartComponent& owner)
{
    // Only the images are fetched again; offsets and sizes are fractions and hold at any size.
    for (std::size_t j = 0; j < mPeakStrip.size(); ++j)
        mPeakStrip[j].image = owner.GetStripImage(kPeakKey, static_cast<std::uint32_t>(j + 1));
}

juce::Rectangle<int> VuMeterImages::BarRect(int w, int h, float v, bool vertical, bool invert) const
{
    // A strip frame shows the level by itself, so it fills the whole component.
    if (mCount >= 2)
        return {0, 0, w, h};
    if (vertical)
    {
        // With h 200 and v 0.25 the bar is 50 high and starts at y 150, or at 0 when inverted. The
        // caller keeps v within 0..1.
        const int b = static_cast<int>(static_cast<float>(h) * v);
        return {0, invert ? 0 : h - b, w, b};
    }
    const int b = static_cast<int>(static_cast<float>(w) * v);
    return {invert ? w - b : 0, 0, b, h};
}

juce::Image VuMeterImages::BarImage(const DeclarativeUI::SmartComponent& owner, int frame) const
{
    // The null image tells VuMeter::Draw to fill the bar with a colour.
    if (!owner.HasImage(kFgKey))
        return {};
    return mCount < 2 ? owner.GetImage(kFgKey) : owner.GetStripImage(kFgKey, static_cast<std::uint32_t>(frame));
}

void VuMeterImages::DrawImagePart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> r, int w, int h,
                                  bool atLeastOnePixel)
{
    if (!image.isValid() || w <= 0 || h <= 0 || r.isEmpty())
        return;
    const int iw = image.getWidth();
    const int ih = image.getHeight();
    // The source part has the same proportions as r within the meter: 50 of 200 pixels takes 100
    // rows of a 400 row image. Multiplying before dividing keeps the integer result from
    // collapsing to 0.
    int sw = r.getWidth() * iw / w;
    int sh = r.getHeight() * ih / h;
    // A thin cursor can still round to nothing: 3 of 200 pixels on a 50 row image gives 0 rows.
    if (atLeastOnePixel)
    {
        sw = std::max(sw, 1);
        sh = std::max(sh, 1);
    }
    g.drawImage(image, r.getX(), r.getY(), r.getWidth(), r.getHeight(), r.getX() * iw / w, r.getY() * ih / h, sw, sh);
}

void VuMeterImages::DrawPeak(juce::Graphics& g, const DeclarativeUI::SmartComponent& owner, float peak,
                             int peakFrame, int frame, float cursorFraction, bool vertical,
                             std::optional<juce::Colour> fallback) const
{
    const int w = owner.getWidth();
    const int h = owner.getHeight();
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    if (!mPeakStrip.empty())
    {
        // The bar frame for a peak is peakFrame + 2, so the marker goes once the bar reaches it:
        // peak frame 4 shows at bar frame 5 and not at 6.
        if (peakFrame < 0 || peakFrame + 2 <= frame || peakFrame >= static_cast<int>(mPeakStrip.size()))
            return;
        const PeakStripEntry& entry = mPeakStrip[static_cast<std::size_t>(peakFrame)];
        const juce::Rectangle<int> r =
            vertical ? juce::Rectangle<int>(0, static_cast<int>(fh * entry.offset), w,
                                            static_cast<int>(std::ceil(fh * entry.size)))
                     : juce::Rectangle<int>(static_cast<int>(fw * entry.offset), 0,
                                            static_cast<int>(std::ceil(fw * entry.size)), h);
        if (entry.image.isValid())
            g.drawImage(entry.image, r.toFloat());
        return;
    }
    juce::Rectangle<int> r;
    // With h 200, peak 0.75 and fraction 0.1, a vertical cursor starts at y 50 and reaches 20
    // pixels down. A horizontal one ends at the peak instead of starting there.
    if (mCount < 2)
        r = vertical ? juce::Rectangle<int>(0, static_cast<int>((1.0f - peak) * fh), w,
                                            static_cast<int>(fh * cursorFraction))
                     : juce::Rectangle<int>(static_cast<int>(fw * peak - fw * cursorFraction), 0,
                                            static_cast<int>(fw * cursorFraction), h);
    else
    {
        if (peakFrame + 2 <= frame || peakFrame == -1)
            return;
        // The length is divided into count - 1 slots. With 10 frames, h 200 and peak frame 4, the
        // slot starts at y 89 and is 23 high; peak frame 8 starts at 0.
        const float s = 1.0f / static_cast<float>(mCount - 1);
        const float start = static_cast<float>(peakFrame + 1) * s;
        r = vertical ? juce::Rectangle<int>(0, static_cast<int>(std::ceil((1.0f - start) * fh)), w,
                                            static_cast<int>(std::ceil(s * fh)))
                     : juce::Rectangle<int>(static_cast<int>(std::ceil(start * fw)), 0,
                                            static_cast<int>(std::ceil(s * fw)), h);
    }
    // The peak picture covers the whole meter and just the part under the cursor is shown. Without
    // a valid picture or a fallback colour nothing is drawn.
    const juce::Image image = owner.HasImage(kPeakKey) ? owner.GetImage(kPeakKey) : juce::Image();
    if (image.isValid())
        DrawImagePart(g, image, r, w, h, true);
    else if (fallback.has_value())
    {
        g.setColour(*fallback);
        g.fillRect(r);
    }
}

} // namespace Corvane::JuceCorvaneLib
