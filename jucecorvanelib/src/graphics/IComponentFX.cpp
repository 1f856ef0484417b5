#include "jucecorvanelib/src/graphics/IComponentFX.h"

#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/xml/XmlAttributes.h"

namespace Corvane::JuceCorvaneLib
{

IComponentFX::IComponentFX(IComponentFXOwner& owner, FXLayer layer)
    : mComponent(owner), mLayer(layer), mListened(owner.GetComponent())
{
    mListened.addComponentListener(this);
}

IComponentFX::~IComponentFX()
{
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
            juce::Graphics imageGraphics(image);
            imageGraphics.setOrigin(-area.getPosition());
            Draw(imageGraphics, area);
        }
        mCachedImage = image;
    }
    g.drawImageTransformed(mCachedImage,
                           juce::AffineTransform::translation(static_cast<float>(area.getX()),
                                                              static_cast<float>(area.getY())),
                           false);
}

} // namespace Corvane::JuceCorvaneLib
