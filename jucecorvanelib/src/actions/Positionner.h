#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** One placed component of a layout: its place as fractions of the parent's
    size at build time, and whether the layout shows it. */
struct PositionnerEntry
{
    std::string name;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> component;
    float xFraction = 0.0f;
    float yFraction = 0.0f;
    bool visible = true;
};

struct PositionnerLayout
{
    std::string name;
    std::vector<PositionnerEntry> entries;
};

/** The action "positionner": named layouts that move and show or hide
    components relative to their parent's size. Slot "UseLayout" (int)
    applies the layout at that place of the "layouts" order. With "param"
    the element builds a PositionnerControlled. Message thread only. */
class Positionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    static std::unique_ptr<Positionner> Create(XmlNode& node, const std::string& title,
                                               DeclarativeUI::SShared& context);

    /** Throws when an entry of the order names no layout. */
    Positionner(const std::string& title, std::vector<PositionnerLayout> layouts, std::vector<std::string> order,
                DeclarativeUI::SmartComponent* parent);

    /** Out of range (negative values arrive huge) or unknown: nothing. */
    void UseLayout(unsigned index);

    bool TryRegisterSlot(const std::string& name) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    std::size_t GetLayoutCount() const { return mOrder.size(); }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }

private:
    std::vector<PositionnerLayout> mLayouts;
    std::vector<std::string> mOrder;
    DeclarativeUI::SmartComponent* mParent = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
