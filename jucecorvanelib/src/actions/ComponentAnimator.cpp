/*
 * Slides the children of a container between two positions each time the slot is called. Create
 * checks the XML and stores a position pair per child name; the slot then runs the layout's passes
 * with AnimateChild as the callback, so the inherited code works out the places and AnimateChild
 * decides where a child goes. The slides themselves are kept and advanced by AnimatedLayout. Child
 * names tie the pairs to the components, and the container's current size turns the fractions into
 * pixels.
 */
#include "jucecorvanelib/src/actions/ComponentAnimator.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"

#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<ComponentAnimator> ComponentAnimator::Create(XmlNode& node, const std::string& title,
                                                             DeclarativeUI::SShared& context)
{
    // The node names are checked before anything is built, so a wrong element throws with no
    // animator created.
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (XMLUtils::NameOf(*child) != "smartcomponent")
            CORVANE_THROW("[ComponentAnimator] Unknown node " + std::string(XMLUtils::NameOf(*child)));
    auto animator = std::make_unique<ComponentAnimator>(title, GetLayoutAttribute(node, context));
    const auto& constants = context.GetDoubleConstants();
    ComponentAnimator* self = animator.get();
    animator->ReadChildren(node, "[ComponentAnimator]", [self, &constants](XmlNode& element, const std::string& name) {
        const auto read = [&](std::string_view attribute) {
            const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &element, nullptr);
            // A missing attribute counts as 0, so leaving out both initial ones means the
            // container's top left corner. Values may be expressions using the named constants.
            return found == nullptr ? 0.0f
                                    : static_cast<float>(ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*found),
                                                                                        constants));
        };
        self->SetPositionPair(name, {read("initial-pos-x"), read("initial-pos-y"), read("final-pos-x"),
                                     read("final-pos-y")});
    });
    return animator;
}

ComponentAnimator::ComponentAnimator(const std::string& title, LayoutAttributes attributes)
    : AnimatedLayout(title, std::move(attributes))
{
    // A container resize re-places the items from their stored fractions.
    for (const LayoutItem& item : GetItems())
        item.component->SetPositionMode(SmartComponent::kRelative);
    RegisterSlot<void()>("animate", [this] { AnimateLayout(); });
}

void ComponentAnimator::onAllGUILoaded()
{
    // The items only move on "animate": the container must not be fitted to them.
    SmartComponent* container = GetContainer();
    const juce::Rectangle<int> bounds = container != nullptr ? container->getBounds() : juce::Rectangle<int>();
    AnimatedLayout::onAllGUILoaded();
    // The container is asked for again because the base pass may have lost it; the saved pointer
    // is used only if there still is one.
    if (container != nullptr && GetContainer() != nullptr)
        container->setBounds(bounds);
}

void ComponentAnimator::onSmartComponentResized(SmartComponent* component)
{
    // The container's own resizes stop here; those of the items still reach the base class.
    if (component != GetContainer())
        AnimatedLayout::onSmartComponentResized(component);
}

int ComponentAnimator::GetContentHeight() const
{
    // Reports the container's present height instead of the extent of the items, so the layout
    // sees content that fits exactly.
    return GetContainer() != nullptr ? GetContainer()->getHeight() : 0;
}

int ComponentAnimator::GetContentWidth() const
{
    return GetContainer() != nullptr ? GetContainer()->getWidth() : 0;
}

void ComponentAnimator::AnimateLayout()
{
    RunPasses([this](SmartComponent* child, int x, int y, int w, int h) { AnimateChild(child, x, y, w, h); });
}

void ComponentAnimator::AnimateChild(SmartComponent* child, int x, int y, int w, int h)
{
    const std::string name = child->getName().toStdString();
    const int index = FindChildIndex(name);
    // The new size applies at once while the position stays; only the position is animated.
    child->setBounds(child->getX(), child->getY(), w, h);
    for (Slide& slide : GetSlides())
    {
        // An index of -1 means the name is unknown to the layout, so it must not match any slide.
        if (index == -1 || slide.index != index)
            continue;
        std::swap(slide.startX, slide.targetX);
        std::swap(slide.startY, slide.targetY);
        // Mirroring the time keeps the child where it is. With linear motion from 0 to 90 over a
        // slide time of 300, an elapsed 100 puts it at 30; swapped, it runs from 90 to 0 with 200
        // elapsed, which is 30 again.
        slide.elapsed = GetSlideTime() - slide.elapsed;
        return;
    }
    Slide slide{child->getX(), child->getY(), x, y, 0, index, 0, 0.0};
    const auto pair = mPairs.find(name);
    if (pair != mPairs.end() && GetContainer() != nullptr)
    {
        const float width = static_cast<float>(GetContainer()->getWidth());
        const float height = static_cast<float>(GetContainer()->getHeight());
        const int initialX = static_cast<int>(width * pair->second.initialX);
        const int initialY = static_cast<int>(height * pair->second.initialY);
        const int finalX = static_cast<int>(width * pair->second.finalX);
        const int finalY = static_cast<int>(height * pair->second.finalY);
        // In a container 400 wide, an initial x of 0.25 is pixel 100, and a child at 107 still
        // counts as being there if its y is as close. A child anywhere else is taken to be at its
        // final position, and the slide starts from the exact stored position.
        const bool atInitial = std::abs(child->getX() - initialX) <= 10 && std::abs(child->getY() - initialY) <= 10;
        slide.startX = atInitial ? initialX : finalX;
        slide.startY = atInitial ? initialY : finalY;
        slide.targetX = atInitial ? finalX : initialX;
        slide.targetY = atInitial ? finalY : initialY;
    }
    // A child already at its target gets no slide.
    if (slide.targetX == child->getX() && slide.targetY == child->getY())
        return;
    StartSlide(slide);
}

} // namespace Corvane::JuceCorvaneLib
