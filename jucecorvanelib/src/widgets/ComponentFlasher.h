#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The flash settings: colour, full-flash proportion and the three phases in ticks. */
struct ComponentFlasherAttributes
{
    juce::Colour flashColour{0xFFFFFFFFu};
    float flashAlpha = 1.0f;
    int fadeInSteps = 0;
    int holdSteps = 0;
    int fadeOutSteps = 20;
    int refreshRate = 20;
    int step = 0;
    /** 0 fade in, 1 hold, 2 fade out. */
    int phase = 0;
    bool refreshColourOnFlash = true;
};

/** The action "component-flasher": makes one colour attribute of each
    registered component flash: blended towards a flash colour (fade in),
    held, and blended back (fade out), one step per timer tick. A colour
    someone else changes during a flash is left alone. Slots "FinishFlash",
    "FlashComponents" and "FlashComponentsInt". Message thread only. */
class ComponentFlasher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public juce::Timer,
                         public ComponentFlasherAttributes
{
public:
    static std::unique_ptr<ComponentFlasher> Create(XmlNode& node, const std::string& title,
                                                    DeclarativeUI::SShared& context);

    explicit ComponentFlasher(const std::string& title);
    ~ComponentFlasher() override;

    /** Registers the component's colour attribute; without a colour the
        flasher's applies. Throws when the attribute is unknown, not a colour
        or read-only. */
    void AddComponent(DeclarativeUI::SmartComponent* component, const std::string& attribute,
                      std::optional<juce::Colour> colour);
    void FlashComponents();
    void FlashComponent(DeclarativeUI::SmartComponent* component);
    void FinishFlash();

    void timerCallback() override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    bool IsActive(DeclarativeUI::SmartComponent* component) const;

private:
    struct FlashEntry
    {
        std::string attribute;
        juce::Colour colour;
        float alpha = 1.0f;
        juce::Colour resting;
        juce::Colour current;
        bool active = false;
    };

    juce::Colour Read(DeclarativeUI::SmartComponent& component, const FlashEntry& entry) const;
    void Write(DeclarativeUI::SmartComponent& component, FlashEntry& entry, juce::Colour colour) const;
    /** The proportion of the flash colour at this step and phase. */
    float Proportion(const FlashEntry& entry) const;
    void StartPhase();
    void Start(DeclarativeUI::SmartComponent* only);

    std::map<DeclarativeUI::SmartComponent*, FlashEntry> mEntries;
};

} // namespace Corvane::JuceCorvaneLib
