#pragma once

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A widget's highlighted region of its value range, as highlight
    containers query, create and remove it. Never owns or deletes the
    widget. GUI thread only. */
class Highlightable
{
public:
    /** The id of the parameter that holds the region. */
    virtual int GetHighlightParamId() const = 0;
    /** Makes a region at the value when there is none. */
    virtual void CreateHighlight() = 0;
    virtual void RemoveHighlight() = 0;

protected:
    ~Highlightable() = default;
};

/** The component itself when it is Highlightable, else the first of its
    slider features that is; null when neither is. */
Highlightable* AsHighlightable(juce::Component* component);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
