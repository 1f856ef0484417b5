/*
 * Animates colour attributes of registered components with a timer and puts the resting colour
 * back at the end. Create reads the settings and registers the components; Start then ends any
 * running flash, picks the first phase that has ticks and writes the first blend at once. Each
 * timerCallback moves the shared phase and step on by one tick and rewrites the entries still
 * active. An entry remembers the colour last written, which is how a change from elsewhere is
 * noticed. Entries hold plain component pointers, so the listener callback must drop them when a
 * component is deleted.
 */
#include "jucecorvanelib/src/widgets/ComponentFlasher.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// Gives null for an unknown attribute. Read and Write use the result unchecked, since AddComponent
// has already refused such names.
const AttributeDescriptor* ColourDescriptor(const SmartComponent& component, const std::string& attribute)
{
    return component.GetAttributesDescription().Find(attribute);
}
} // namespace

std::unique_ptr<ComponentFlasher> ComponentFlasher::Create(XmlNode& node, const std::string& title,
                                                           DeclarativeUI::SShared& context)
{
    auto flasher = std::make_unique<ComponentFlasher>(title);
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto number = [&](std::string_view name, int fallback) {
        return XMLUtils::GetAttribute<int>(name, &node, style, fallback, constants, INT_MAX);
    };
    flasher->refreshRate = number("refresh-rate", 20);
    // The rate divides in Start, so zero cannot be allowed.
    if (flasher->refreshRate < 1)
        CORVANE_THROW(title + ": refresh-rate must be at least 1");
    // Milliseconds become ticks, rounded down: at 20 ticks a second, 1000 ms are 20 steps and 40
    // ms are none. The fade-out keeps at least one step because Proportion divides by it and the
    // final step is what restores the colour.
    flasher->fadeInSteps = flasher->refreshRate * number("fade-in", 0) / 1000;
    flasher->fadeOutSteps = std::max(1, flasher->refreshRate * number("fade-out", 1000) / 1000);
    flasher->holdSteps = flasher->refreshRate * number("hold", 0) / 1000;
    // This must precede the loop over the children, because AddComponent copies the flasher's
    // colour and alpha into each entry. The alpha is split off as the blend strength: 0x80 gives a
    // peak of about 0.5 towards the opaque colour.
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("flash-color", &node, nullptr))
    {
        const juce::Colour parsed = ZColour::GetColourFromAttribute(colour, context);
        flasher->flashAlpha = static_cast<float>(parsed.getAlpha()) / 255.0f;
        flasher->flashColour = parsed.withAlpha(static_cast<std::uint8_t>(255));
    }
    if (const XmlAttribute* refresh = XMLUtils::FindAttribute("refresh-comp-color-on-flash", &node, style))
        flasher->refreshColourOnFlash = xml_tools::ReadBoolAttribute(refresh, XMLUtils::NameOf(node), constants);
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (XMLUtils::NameOf(*child) != "smartcomponent")
            continue;
        const std::string name = context.GetRequiredAttribute("title", child, nullptr, {});
        // Only components already in the context can be named, so they have to be built before the
        // flasher.
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("[ComponentFlasher] Unknown component " + name);
        const std::string attribute = context.GetRequiredAttribute("flash-type", child, nullptr, {});
        std::optional<juce::Colour> colour;
        if (const XmlAttribute* own = XMLUtils::FindAttribute("flash-color", child, nullptr))
            colour = ZColour::GetColourFromAttribute(own, context);
        if (ColourDescriptor(*found->second, attribute) == nullptr)
            CORVANE_THROW("[ComponentFlasher] Unknown flash-type in component-flasher " + title + ": " + attribute);
        flasher->AddComponent(found->second, attribute, colour);
    }
    return flasher;
}

ComponentFlasher::ComponentFlasher(const std::string& title) : ISmartComponentListener(title)
{
    RegisterSlot<void()>("FinishFlash", [this] { FinishFlash(); });
    RegisterSlot<void()>("FlashComponents", [this] { FlashComponents(); });
    RegisterSlot<void(int)>("FlashComponentsInt", [this](int) { FlashComponents(); });
}

// Components deleted earlier have left mEntries, so each pointer here can still be used. A flash
// under way is cut off without restoring its colours.
ComponentFlasher::~ComponentFlasher()
{
    stopTimer();
    for (auto& [component, entry] : mEntries)
        component->RemoveListener(this);
}

void ComponentFlasher::AddComponent(SmartComponent* component, const std::string& attribute,
                                    std::optional<juce::Colour> colour)
{
    if (component == nullptr)
        return;
    const AttributeDescriptor* descriptor = ColourDescriptor(*component, attribute);
    if (descriptor == nullptr || descriptor->type != AttributeType::kColour || !descriptor->setter ||
        (descriptor->flags & AttributeFlags::kNotWritableByName) != 0)
        CORVANE_THROW("[ComponentFlasher] Attribute " + attribute + " for SmartComponent " +
                      component->getName().toStdString() + " is not a color or is read only");
    FlashEntry entry;
    entry.attribute = attribute;
    entry.colour = colour ? colour->withAlpha(static_cast<std::uint8_t>(255)) : flashColour;
    entry.alpha = colour ? static_cast<float>(colour->getAlpha()) / 255.0f : flashAlpha;
    // The resting colour read now is the one FlashComponents keeps using when refreshColourOnFlash
    // is false.
    entry.resting = Read(*component, entry);
    entry.current = entry.resting;
    // The map holds one entry per component, so registering it again with another attribute
    // replaces the first.
    mEntries[component] = entry;
    component->AddListener(this);
}

juce::Colour ComponentFlasher::Read(SmartComponent& component, const FlashEntry& entry) const
{
    return ColourDescriptor(component, entry.attribute)->getter(component).ToColour();
}

void ComponentFlasher::Write(SmartComponent& component, FlashEntry& entry, juce::Colour colour) const
{
    // Remembered so that the next tick can compare it with what the component reports.
    entry.current = colour;
    ColourDescriptor(component, entry.attribute)->setter(component, AttributeValue(colour));
    component.repaint();
}

float ComponentFlasher::Proportion(const FlashEntry& entry) const
{
    if (phase == 0)
        return fadeInSteps > 0 ? entry.alpha * static_cast<float>(step) / static_cast<float>(fadeInSteps) : entry.alpha;
    // Here step counts down, from fadeOutSteps to 0. With alpha 0.5 and 10 of 20 steps left, the
    // blend is 0.25.
    if (phase == 2)
        return entry.alpha * static_cast<float>(step) / static_cast<float>(fadeOutSteps);
    return entry.alpha;
}

void ComponentFlasher::StartPhase()
{
    if (fadeInSteps > 0)
    {
        phase = 0;
        step = 0;
    }
    else if (holdSteps > 0)
    {
        phase = 1;
        step = 0;
    }
    else
    {
        phase = 2;
        // Without fade-in and hold the flash begins at full strength, and the countdown starts
        // from the top.
        step = fadeOutSteps;
    }
}

void ComponentFlasher::Start(SmartComponent* only)
{
    // Restoring first matters: the resting colours are read again below, and a half-blended one
    // would otherwise become permanent.
    FinishFlash();
    StartPhase();
    for (auto& [component, entry] : mEntries)
    {
        if (only != nullptr && component != only)
            continue;
        // A flash of a single component rereads its colour whatever the setting says.
        if (refreshColourOnFlash || only != nullptr)
            entry.resting = Read(*component, entry);
        entry.active = true;
        Write(*component, entry, entry.resting.interpolatedWith(entry.colour, Proportion(entry)));
    }
    startTimer(static_cast<int>(1000.0 / static_cast<double>(refreshRate)));
}

void ComponentFlasher::FlashComponents()
{
    Start(nullptr);
}

void ComponentFlasher::FlashComponent(SmartComponent* component)
{
    // An unregistered component is ignored before Start runs, so a flash in progress carries on.
    if (component == nullptr || mEntries.count(component) == 0)
        return;
    Start(component);
}

void ComponentFlasher::FinishFlash()
{
    stopTimer();
    step = 0;
    // Entries that went inactive are skipped, so a colour set by someone else is not overwritten.
    for (auto& [component, entry] : mEntries)
        if (entry.active)
        {
            entry.active = false;
            Write(*component, entry, entry.resting);
        }
}

void ComponentFlasher::timerCallback()
{
    // Two separate checks in a row let a hold of zero steps pass within the same tick. With 2
    // fade-in steps, no hold and 2 fade-out steps, the blends are 0 at the start, then 1/2, 1, 1/2
    // and 0 of the full strength.
    if (phase == 0 && step >= fadeInSteps)
    {
        phase = 1;
        step = 0;
    }
    if (phase == 1 && step >= holdSteps)
    {
        phase = 2;
        step = fadeOutSteps;
    }
    if (phase == 2)
    {
        // The resting colour was written on the previous tick, so this extra tick only stops the
        // timer.
        if (step == 0)
        {
            stopTimer();
            return;
        }
        --step;
    }
    else
        ++step;
    for (auto& [component, entry] : mEntries)
    {
        if (!entry.active)
            continue;
        if (Read(*component, entry) != entry.current)
        {
            // Someone else set the colour: it stays theirs.
            entry.active = false;
            continue;
        }
        Write(*component, entry, entry.resting.interpolatedWith(entry.colour, Proportion(entry)));
        if (phase == 2 && step == 0)
            entry.active = false;
    }
}

void ComponentFlasher::onSmartComponentDeleted(SmartComponent* component)
{
    // Without this the timer and the destructor would go on using a dangling pointer.
    mEntries.erase(component);
}

bool ComponentFlasher::IsActive(SmartComponent* component) const
{
    const auto found = mEntries.find(component);
    return found != mEntries.end() && found->second.active;
}

} // namespace Corvane::JuceCorvaneLib
