/*
 * Resolves the image name while the XML is read and fetches pixels only when painting. The name is
 * the key shared with the image source, which owns the loaded image.
 */
#include "jucecorvanelib/src/graphics/DrawableImage.h"

#include "jucecorvanelib/src/graphics/DrawableXml.h"

namespace Corvane::JuceCorvaneLib
{

void DrawableImage::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                std::string_view prefix, bool readBounds)
{
    ZDrawable::InitFromXML(node, styleNode, context, prefix, readBounds);
    const std::string name = DrawableXml::ReadText({}, "bg-image", node, styleNode, context).value_or("");
    if (name.empty())
    {
        mImageName.clear();
        return;
    }
    // Resolving into a separate string keeps the previous image name when the lookup fails.
    std::string key;
    if (mImages->ResolveImage(name, key))
        mImageName = key;
}

void DrawableImage::Draw(juce::Graphics& g)
{
    DrawBackground(g);
    DrawImage(g);
    DrawBorder(g);
    DrawText(g);
    DrawForeground(g);
}

void DrawableImage::DrawImage(juce::Graphics& g) const
{
    if (mImageName.empty())
        return;
    juce::Image image = mImages->GetCachedImage(mImageName);
    if (!image.isValid())
    {
        // The first paint loads the image on demand; if it is still invalid, nothing is drawn and
        // the next paint tries again.
        mImages->PreloadImage(mImageName);
        image = mImages->GetCachedImage(mImageName);
    }
    if (!image.isValid())
        return;
    // The saved state confines the rounded clip to the image, so border and text are not cut.
    const juce::Graphics::ScopedSaveState state(g);
    if (GetInheritedRoundedCorners() != 0 && GetInheritedRoundedCornersSize() > 0.0f)
        g.reduceClipRegion(GetShape().ToPath());
    g.drawImage(image, GetDrawingBounds(), juce::RectanglePlacement::stretchToFit);
}

} // namespace Corvane::JuceCorvaneLib
