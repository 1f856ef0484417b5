#pragma once

#include "jucecorvanelib/src/actions/AnimatedLayout.h"

#include <map>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The action "component-animator": a layout that never lays out by itself.
    Its slot "animate" runs one pass in which each child with a position
    pair slides between its initial and final position (fractions of the
    container's size), the other way at each call, and the other children
    slide to their row or column place; a call during a slide reverses it
    from where it is. Message thread only. */
class ComponentAnimator : public AnimatedLayout
{
public:
    struct PositionPair
    {
        float initialX = 0, initialY = 0, finalX = 0, finalY = 0;
    };

    static std::unique_ptr<ComponentAnimator> Create(XmlNode& node, const std::string& title,
                                                     DeclarativeUI::SShared& context);

    ComponentAnimator(const std::string& title, LayoutAttributes attributes);

    /** The layout's first pass, the container keeping its size. */
    void onAllGUILoaded() override;
    /** The container is never fitted to the items. */
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void ArrangeItems(bool) override {}
    void ResizeLayout(DeclarativeUI::SmartComponent*) override {}
    void SetItemBounds(DeclarativeUI::SmartComponent* component, int x, int y, int width, int height) override
    {
        Layout::SetItemBounds(component, x, y, width, height);
    }
    int GetContentHeight() const override;
    int GetContentWidth() const override;

    /** The slot "animate". */
    void AnimateLayout();
    void SetPositionPair(const std::string& name, const PositionPair& pair) { mPairs[name] = pair; }

private:
    void AnimateChild(DeclarativeUI::SmartComponent* child, int x, int y, int w, int h);

    std::map<std::string, PositionPair> mPairs;
};

} // namespace Corvane::JuceCorvaneLib
