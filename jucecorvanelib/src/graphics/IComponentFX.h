#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

class BasicShared;
class IComponentFXOwner;

/** Where a widget's painting calls an effect. */
enum class FXLayer : std::int32_t
{
    BelowContent = 0,  ///< before the widget's own drawing
    AboveContent = 1,  ///< after it, before the children
    AboveChildren = 2, ///< after the children
};

/** A visual effect painted with one widget (a shadow). It listens to the
    widget's component from construction to destruction, and can keep what
    it drew in an image of the painting area until the component moves or
    is resized (the cache, on by default).

    GUI thread only. */
class IComponentFX : public juce::ComponentListener
{
public:
    /** Registers as a listener of the owner's component. */
    IComponentFX(IComponentFXOwner& owner, FXLayer layer);
    ~IComponentFX() override;

    IComponentFX(const IComponentFX&) = delete;
    IComponentFX& operator=(const IComponentFX&) = delete;

    /** Drops the cache when the component moved or was resized, while the
        cache is in use. */
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    /** The area the effect may paint, in the coordinates of the component's
        parent. */
    virtual juce::Rectangle<int> GetPaintBounds() const = 0;
    /** "drop-shadow", "inner-shadow" or "dual-inner-shadow". */
    virtual std::string GetTypeName() const = 0;
    /** Draws the effect directly; area is the painting area in the
        component's coordinates. */
    virtual void Draw(juce::Graphics& g, juce::Rectangle<int> area) = 0;
    /** Copies this effect's own fields into other when it is of the same
        class; otherwise logs an error and copies nothing. */
    virtual void CopyToImpl(IComponentFX& other) const = 0;
    /** Reads the effect's own attributes, each prefix + its name. */
    virtual void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                             std::string_view prefix) = 0;

    /** Draws the effect when it is on: directly, or through the cache (made
        at the first paint by drawing into an image of the area). */
    void Paint(juce::Graphics& g, juce::Rectangle<int> area);

    FXLayer GetLayer() const { return mLayer; }
    void SetLayer(FXLayer layer) { mLayer = layer; }
    bool IsOn() const { return mIsOn; }
    /** Switching on drops the cache. */
    void SetOn(bool on);
    bool UsesCache() const { return mUseCache; }
    /** Drops the cache. */
    void SetUseCache(bool useCache);
    bool HasCachedImage() const { return mCachedImage.isValid(); }

    /** A flag attribute (0, 1, false, true or a number constant) from the
        node, else its style node; the default when absent. */
    static bool ReadFlag(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                         const std::string& name, bool defaultValue);

protected:
    /** other as an effect of class Effect for CopyToImpl; null, with the
        error logged, when it is of another class. */
    template <typename Effect>
    static Effect* CopyTarget(IComponentFX& other, std::string_view className)
    {
        auto* target = dynamic_cast<Effect*>(&other);
        if (target == nullptr)
            LogCopyMismatch(className);
        return target;
    }
    static void LogCopyMismatch(std::string_view className);

    IComponentFXOwner& mComponent;
    FXLayer mLayer;
    bool mIsOn = true;
    bool mUseCache = true;
    juce::Image mCachedImage;

private:
    /** The cached image's painted pixels, as rectangles in its own
        coordinates: only they are blended at each paint. */
    juce::RectangleList<int> mCachedArea;
    juce::Component& mListened;
};

} // namespace Corvane::JuceCorvaneLib
