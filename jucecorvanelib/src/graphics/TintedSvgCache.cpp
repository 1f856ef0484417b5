/*
 * Hands out recoloured copies of the image manager's drawables, made on first request and owned by
 * the cache.
 */
#include "jucecorvanelib/src/graphics/TintedSvgCache.h"

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"

namespace Corvane::JuceCorvaneLib
{

juce::Drawable* TintedSvgCache::Get(const std::string& name, juce::Colour colour)
{
    const auto key = std::make_pair(name, colour.getARGB());
    if (const auto found = mCopies.find(key); found != mCopies.end())
        return found->second.get();
    const juce::Drawable* shared = CorvaneImageManager::GetInstance().GetDrawable(name);
    if (shared == nullptr)
        return nullptr;
    std::unique_ptr<juce::Drawable> copy = shared->createCopy();
    copy->replaceColour(juce::Colours::black, colour);
    // Reached only on a miss: a ninth distinct copy destroys the eight held, which invalidates
    // every pointer returned earlier.
    if (mCopies.size() >= kMaxCopies)
        mCopies.clear();
    return mCopies.emplace(key, std::move(copy)).first->second.get();
}

} // namespace Corvane::JuceCorvaneLib
