#pragma once

#include "jucecorvanelib/src/graphics/AttributesHolder.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

class BasicShared;
class IOpenGLRenderState;

/** A small object that paints one thing (a fill, a stroke, a text, a line,
    an image) inside its drawing bounds, with style values read from the GUI
    XML.

    Drawables form a parent chain: a style value a drawable has not set is
    its nearest ancestor's, else a fixed default. Lengths are kept in
    unscaled units: setters divide by the view scale, getters multiply by the
    scale of the drawable that holds the value; XML values are stored as
    they are. A setter stores a value only when it changes and then asks the
    nearest repaint handler to repaint.

    The owner (a widget, a composite drawable) sets the parent, the repaint
    handler, the scale source and the reference bounds; none of them is
    owned. GUI thread only. Reading XML throws CException; drawing never
    throws. */
class IDrawable : public AttributesHolder
{
public:
    /** Told when a drawable's style changed. Widgets implement it. */
    class RepaintHandler
    {
    public:
        virtual ~RepaintHandler() = default;
        virtual void RequestRepaint(IDrawable& drawable) = 0;
    };

    IDrawable() = default;
    /** Copies every field, the parent, handler and scale source included. */
    IDrawable(const IDrawable&) = default;
    IDrawable& operator=(const IDrawable&) = default;
    ~IDrawable() override = default;

    virtual void Draw(juce::Graphics& g) = 0;
    /** Reads the drawable's attributes, each named prefix + its name, from
        node, else from its style node; with readBounds also its bounds. */
    virtual void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                             std::string_view prefix, bool readBounds) = 0;
    /** Reads prefix + "x", "y", "w", "h"; nothing when none is present.
        Missing x and y are 0, a missing width or height runs to the
        reference's right or bottom edge. */
    virtual void InitBoundsFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                   std::string_view prefix);
    /** Stores the reference area and turns absolute bounds into fractions of
        it (a non-positive absolute width or height means the full one). */
    virtual void SetReferenceBounds(juce::Rectangle<float> bounds);
    /** Bounds in pixels: kept as fractions of the reference area when it has
        a size, else as they are. */
    virtual void SetBounds(juce::Rectangle<float> bounds);
    virtual void SetParent(IDrawable* parent) { mParent = parent; }
    IDrawable* GetParent() const { return mParent; }
    virtual void SetScaleSource(IOpenGLRenderState* scaleSource) { mScaleSource = scaleSource; }
    virtual void SetRepaintHandler(RepaintHandler* handler) { mRepaintHandler = handler; }

    /** Where the drawable paints: the absolute bounds, else the relative
        bounds (own, else inherited, else the whole area) over the reference
        area (own, else inherited, else empty). */
    juce::Rectangle<float> GetDrawingBounds() const;
    IOpenGLRenderState* FindScaleSource() const;
    RepaintHandler* FindRepaintHandler() const;
    juce::Rectangle<float> FindReferenceBounds() const;
    juce::Rectangle<float> FindRelativeBounds() const;
    /** The scale source's view scale; 1 without one. */
    float GetViewScale() const;

    const std::string& GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    IOpenGLRenderState* GetScaleSource() const { return mScaleSource; }
    RepaintHandler* GetRepaintHandler() const { return mRepaintHandler; }

protected:
    /** Asks the nearest repaint handler, if any, to repaint this drawable. */
    void RequestRepaint();

    /** The set rule: stores the value unless it is already the own value,
        then asks for a repaint. */
    template <typename T>
    void SetStyle(std::optional<T>& own, const T& value)
    {
        if (own.has_value() && *own == value)
            return;
        own = value;
        RequestRepaint();
    }
    /** The set rule for a length given in scaled units. */
    void SetLength(std::optional<float>& own, float value) { SetStyle(own, value / GetViewScale()); }

    /** The drawable of class D nearest to self (self included) whose member
        (an optional own value of D or of a base of D) is set; null when none
        of the chain has it. The chain ends at a parent of another class. */
    template <typename D, typename Member>
    static const D* FindHolder(const D& self, Member member)
    {
        for (const D* drawable = &self; drawable != nullptr; drawable = dynamic_cast<const D*>(drawable->GetParent()))
        {
            if ((drawable->*member).has_value())
                return drawable;
        }
        return nullptr;
    }
    /** The inherited value of member, else the default. */
    template <typename D, typename Member, typename T>
    static T Inherited(const D& self, Member member, const T& defaultValue)
    {
        const D* holder = FindHolder(self, member);
        return holder != nullptr ? static_cast<T>(*(holder->*member)) : defaultValue;
    }
    /** The inherited length multiplied by the view scale of the drawable
        that holds it, else the default (unscaled). */
    template <typename D, typename Member>
    static float InheritedLength(const D& self, Member member, float defaultValue = 0.0f)
    {
        const D* holder = FindHolder(self, member);
        return holder != nullptr ? *(holder->*member) * holder->GetViewScale() : defaultValue;
    }
    /** The topmost drawable of class D in self's chain. */
    template <typename D>
    static const D& TopOfChain(const D& self)
    {
        const D* top = &self;
        while (const D* parent = dynamic_cast<const D*>(top->GetParent()))
            top = parent;
        return *top;
    }

private:
    IDrawable* mParent = nullptr;
    RepaintHandler* mRepaintHandler = nullptr;
    IOpenGLRenderState* mScaleSource = nullptr;
    std::string mName;
    std::optional<juce::Rectangle<float>> mReferenceBounds;
    std::optional<juce::Rectangle<float>> mRelativeBounds;
    std::optional<juce::Rectangle<float>> mAbsoluteBounds;
};

} // namespace Corvane::JuceCorvaneLib
