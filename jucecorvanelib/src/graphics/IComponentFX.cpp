/*
 * Paints a widget's effect either directly or from an image kept between paints. Paint draws the
 * effect once into that image, has PaintedArea find the rectangles that hold visible pixels, and
 * from then on blends only those. The validity of the cached image alone decides whether the cache
 * can be used, so moves, resizes, switching on and setting the cache mode clear it, and the next
 * cached Paint rebuilds both image and rectangles.
 */
#include "jucecorvanelib/src/graphics/IComponentFX.h"

#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"
#include "basictools/xml/XmlAttributes.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The runs of pixels with some alpha, row by row; a run equal to one of
    the row above extends that rectangle, so a shadow's ring gives a handful
    of rectangles. */
juce::RectangleList<int> PaintedArea(const juce::Image& image)
{
    // The open list holds the rectangles that reach down to the row above, left to right; the next
    // list collects those that reach the current row. Pixels 2 to 4 painted in rows 0 and 1 first
    // give {2, 0, 3, 1}, then {2, 0, 3, 2}.
    juce::RectangleList<int> area;
    std::vector<juce::Rectangle<int>> open;
    std::vector<juce::Rectangle<int>> next;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = reinterpret_cast<const juce::PixelARGB*>(pixels.getLinePointer(y));
        next.clear();
        std::size_t candidate = 0;
        for (int x = 0; x < pixels.width;)
        {
            while (x < pixels.width && row[x].getAlpha() == 0)
                ++x;
            const int start = x;
            while (x < pixels.width && row[x].getAlpha() != 0)
                ++x;
            if (x == start)
                break;
            // Runs come left to right in both rows.
            while (candidate < open.size() && open[candidate].getX() < start)
                area.addWithoutMerging(open[candidate++]);
            // Both edges must match to extend a rectangle. A run with the same left edge but
            // another right edge starts a new one, and the old one is closed by a later run or
            // after the row.
            if (candidate < open.size() && open[candidate].getX() == start && open[candidate].getRight() == x)
                next.push_back(open[candidate++].withBottom(y + 1));
            else
                next.push_back({start, y, x - start, 1});
        }
        for (; candidate < open.size(); ++candidate)
            area.addWithoutMerging(open[candidate]);
        std::swap(open, next);
    }
    for (const auto& rectangle : open)
        area.addWithoutMerging(rectangle);
    return area;
}
} // namespace

IComponentFX::IComponentFX(IComponentFXOwner& owner, FXLayer layer)
    : mComponent(owner), mLayer(layer), mListened(owner.GetComponent())
{
    mListened.addComponentListener(this);
}

IComponentFX::~IComponentFX()
{
    // The component was bound at construction, so the owner is not called here; the component
    // itself must still exist.
    mListened.removeComponentListener(this);
}

void IComponentFX::componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized)
{
    if (mUseCache && (wasMoved || wasResized))
        mCachedImage = {};
}

void IComponentFX::SetOn(bool on)
{
    if (on && !mIsOn)
        mCachedImage = {};
    mIsOn = on;
}

void IComponentFX::SetUseCache(bool useCache)
{
    mUseCache = useCache;
    mCachedImage = {};
}

void IComponentFX::LogCopyMismatch(std::string_view className)
{
    CLOG("gui", CLog::kError, "Trying to copy an ", className, " into a component FX that is not a ", className,
         ".");
}

bool IComponentFX::ReadFlag(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                            const std::string& name, bool defaultValue)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        return defaultValue;
    return xml_tools::ReadIntAttribute(attribute, XMLUtils::NameOf(*node), context.GetDoubleConstants());
}

void IComponentFX::Paint(juce::Graphics& g, juce::Rectangle<int> area)
{
    if (!mIsOn)
        return;
    if (!mUseCache)
    {
        Draw(g, area);
        return;
    }
    if (area.isEmpty())
        return;
    if (!mCachedImage.isValid())
    {
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            // The inner block ends this graphics context before the image's pixels are read.
            juce::Graphics imageGraphics(image);
            // Moves the area's top left to pixel (0, 0): for an area at (-4, -4), the point (-4,
            // -4) lands on (0, 0), and the blend below adds the offset back.
            imageGraphics.setOrigin(-area.getPosition());
            Draw(imageGraphics, area);
        }
        mCachedArea = PaintedArea(image);
        mCachedImage = image;
    }
    // Transparent pixels change nothing: only the painted ones are blended.
    for (const juce::Rectangle<int>& part : mCachedArea)
        g.drawImage(mCachedImage, area.getX() + part.getX(), area.getY() + part.getY(), part.getWidth(),
                    part.getHeight(), part.getX(), part.getY(), part.getWidth(), part.getHeight());
}

} // namespace Corvane::JuceCorvaneLib
