/*
 * Paints the overlay's background colour over the whole component except where highlighted
 * containers and LEDs must show through. Create parses the LED names, but InitAfterAllGUILoaded
 * turns them into components, once the GUI exists. Containers enter and leave mContainers through
 * Register and Unregister as raw pointers that the overlay does not own. Draw works the holes out
 * afresh on each paint, so nothing about them is cached.
 */
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/HighlightContainer.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Room set aside up front, not a limit: Register still grows the vector past it.
constexpr std::size_t kReservedContainers = 300;
}

HighlightOverlay::HighlightOverlay(const std::string& name, std::vector<std::string> ledNames,
                                   DeclarativeUI::SShared* context)
    : OpenGLRenderedSmartComponent(name), mLedNames(std::move(ledNames)), mContext(context)
{
    mContainers.reserve(kReservedContainers);
}

// The loop walks mContainers itself, so ForgetOverlay must not call back into Unregister, whose
// erase would invalidate the iterator.
HighlightOverlay::~HighlightOverlay()
{
    // Containers that outlive the overlay must not reach back into it.
    for (HighlightContainer* container : mContainers)
        container->ForgetOverlay(this);
}

std::unique_ptr<HighlightOverlay> HighlightOverlay::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    if (name != kName)
        CORVANE_THROW(std::string("highlight_overlay: must be named ") + kName);
    DeclarativeUI::SShared& context = builder.GetContext();
    std::vector<std::string> leds;
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("leds", &node, nullptr))
    {
        // Constants are expanded before the split, so one constant can stand for several names.
        // Blanks and gaps are dropped: "a, ,b" gives the two names a and b.
        const std::string list = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
        juce::StringArray parts;
        parts.addTokens(juce::String(list), ",", "");
        parts.trim();
        parts.removeEmptyStrings();
        for (const juce::String& part : parts)
            leds.push_back(part.toStdString());
    }
    return std::make_unique<HighlightOverlay>(name, std::move(leds), &context);
}

void HighlightOverlay::Register(HighlightContainer* container)
{
    if (container != nullptr && std::find(mContainers.begin(), mContainers.end(), container) == mContainers.end())
        mContainers.push_back(container);
}

void HighlightOverlay::Unregister(HighlightContainer* container)
{
    mContainers.erase(std::remove(mContainers.begin(), mContainers.end(), container), mContainers.end());
}

void HighlightOverlay::InitAfterAllGUILoaded()
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded();
    // Cleared first so that a second call does not list the LEDs twice.
    mLeds.clear();
    if (mContext == nullptr)
        return;
    for (const std::string& led : mLedNames)
        mLeds.emplace_back(mContext->GetRequiredComponent(led, getName().toStdString(), {}));
}

void HighlightOverlay::Show()
{
    setAlwaysOnTop(true);
    setVisible(true);
}

void HighlightOverlay::Hide()
{
    setAlwaysOnTop(false);
    setVisible(false);
}

// Unlike juce::Component::isShowing, a tree that is not on the desktop still counts as showing
// when each component up to its top is visible.
bool HighlightOverlay::IsShowingInTree(const juce::Component& component)
{
    const juce::Component* top = &component;
    for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (!c->isVisible())
            return false;
        top = c;
    }
    if (top->isOnDesktop())
        if (const juce::ComponentPeer* peer = top->getPeer())
            return !peer->isMinimised();
    return true;
}

juce::RectangleList<int> HighlightOverlay::SubtractHighlightedAreas() const
{
    juce::RectangleList<int> areas;
    if (getWidth() <= 0 || getHeight() <= 0)
        return areas;
    areas.add(getLocalBounds());
    const auto cut = [&](const juce::Component& c) {
        // getLocalArea brings the component's bounds into overlay coordinates, whatever its
        // parent. A 20 by 20 hole in a 100 by 100 overlay leaves rectangles covering 9600 pixels.
        if (IsShowingInTree(c))
            areas.subtract(getLocalArea(&c, c.getLocalBounds()));
    };
    for (const HighlightContainer* container : mContainers)
        if (container->IsRegionSet())
            cut(*container);
    for (const auto& led : mLeds)
        if (led != nullptr)
            cut(*led);
    return areas;
}

void HighlightOverlay::Draw(juce::Graphics& g)
{
    const juce::Colour colour = GetCurrentDrawable().GetBackground().GetInheritedColour();
    if (colour.isTransparent())
        return;
    g.setColour(colour);
    // The rectangles do not overlap, so a translucent colour is laid down once per pixel and the
    // dimming stays even.
    for (const juce::Rectangle<int>& r : SubtractHighlightedAreas())
        g.fillRect(r);
}

} // namespace Corvane::JuceCorvaneLib
