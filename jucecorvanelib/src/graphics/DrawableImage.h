#pragma once

#include "jucecorvanelib/src/graphics/IImageSource.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A composite drawable that also draws an image of the image manager,
    stretched over its drawing bounds, between its background and its border
    (a "drawable-image" element of a widget's "graphics"). The image is
    clipped to the rounded shape when corners are rounded. */
class DrawableImage : public ZDrawable
{
public:
    explicit DrawableImage(IImageSource& images) : mImages(&images) {}

    /** Background, image, border, text, foreground. */
    void Draw(juce::Graphics& g) override;
    /** The composite's attributes, then "bg-image" (constants expanded): an
        empty one clears the image, one the image manager resolves becomes
        the image; one it cannot resolve changes nothing. */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix, bool readBounds) override;

    void DrawImage(juce::Graphics& g) const;
    const std::string& GetImageName() const { return mImageName; }

private:
    IImageSource* mImages;
    std::string mImageName;
};

} // namespace Corvane::JuceCorvaneLib
