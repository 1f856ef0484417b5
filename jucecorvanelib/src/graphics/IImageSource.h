#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** What an image drawable needs of the image manager: resolving an image
    name of the GUI XML to the key of its cached image, the cache lookup and
    loading into the cache. GUI thread only. */
class IImageSource
{
public:
    virtual ~IImageSource() = default;

    /** Resolves the name (folders, placeholders, strips); false when the
        name names no image. */
    virtual bool ResolveImage(const std::string& name, std::string& outKey) = 0;
    /** The cached image of the key; the null image when not cached. */
    virtual const juce::Image& GetCachedImage(const std::string& key) = 0;
    /** Loads the key's image into the cache. */
    virtual void PreloadImage(const std::string& key) = 0;
};

} // namespace Corvane::JuceCorvaneLib
