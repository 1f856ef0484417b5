#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One frame of a peak strip with its place along the meter, as fractions
    of the meter's length. */
struct PeakStripEntry
{
    juce::Image image;
    float offset = 0.0f;
    float size = 0.0f;
};

/** The image path shared by the image meters: the foreground image or
    strip ("fg-image") and the peak marker image or strip ("peak-image") in
    the owner's image table, and their drawing. */
class VuMeterImages
{
public:
    /** Loads the images; an empty peak name takes the default one. Throws
        CException naming the image and the owner. */
    void Load(DeclarativeUI::SmartComponent& owner, const std::string& fgName, int count, std::string peakName,
              int overlap, bool vertical, bool stripEntryForm);
    /** The peak image of a foreground: frame n of the strip, as "name[n]"
        for ".zstr" strips when stripEntryForm, else n before the extension;
        the foreground itself without a strip. */
    static std::string DefaultPeakName(const std::string& fgName, int count, bool stripEntryForm);
    /** Takes the peak strip's frames again (their resolution may change). */
    void RefreshPeakStrip(DeclarativeUI::SmartComponent& owner);

    int GetCount() const { return mCount; }
    const std::vector<PeakStripEntry>& GetPeakStrip() const { return mPeakStrip; }

    /** The bar of level v: a part of the component without a strip, the
        whole of it with one. */
    juce::Rectangle<int> BarRect(int w, int h, float v, bool vertical, bool invert) const;
    /** The foreground image or the strip's frame; null when there is none. */
    juce::Image BarImage(const DeclarativeUI::SmartComponent& owner, int frame) const;
    /** Draws the part of the image matching the rectangle of a w x h meter. */
    static void DrawImagePart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> r, int w, int h,
                              bool atLeastOnePixel);
    /** Draws the peak marker; without a peak image the marker is filled with
        the fallback colour, when one is given. */
    void DrawPeak(juce::Graphics& g, const DeclarativeUI::SmartComponent& owner, float peak, int peakFrame, int frame,
                  float cursorFraction, bool vertical, std::optional<juce::Colour> fallback) const;

private:
    int mCount = 0;
    std::vector<PeakStripEntry> mPeakStrip;
};

} // namespace Corvane::JuceCorvaneLib
