#include "jucecorvanelib/src/widgets/Flex.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
struct DirectionEntry
{
    int direction;
    int wrap;
    bool firstFlag;
    bool secondFlag;
};

constexpr std::array<DirectionEntry, 12> kDirectionTable{{
    {0, 0, true, false},
    {0, 1, true, true},
    {0, 2, false, true},
    {2, 0, true, true},
    {2, 1, true, false},
    {2, 2, false, false},
    {1, 0, false, false},
    {1, 1, true, false},
    {1, 2, false, true},
    {3, 0, false, true},
    {3, 1, true, false},
    {3, 2, false, false},
}};

using Justify = juce::FlexBox::JustifyContent;
using Content = juce::FlexBox::AlignContent;
using Items = juce::FlexBox::AlignItems;

// Setting values 0, 1, 2, ... in order; another value takes the first.
constexpr std::array<Justify, 5> kJustify{Justify::flexStart, Justify::center, Justify::flexEnd,
                                          Justify::spaceBetween, Justify::spaceAround};
constexpr std::array<Content, 5> kContent{Content::flexStart, Content::center, Content::flexEnd,
                                          Content::spaceBetween, Content::stretch};
constexpr std::array<Items, 4> kItems{Items::flexStart, Items::center, Items::flexEnd, Items::stretch};

template <typename E, std::size_t N>
E Pick(const std::array<E, N>& table, int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[static_cast<std::size_t>(value)] : table[0];
}

float Margin(std::int32_t value)
{
    return value < 0 ? 0.0f : static_cast<float>(value);
}
} // namespace

Flex::Flex(const std::string& name) : SmartComponent(name), ISmartComponentListener(name + "_Listener") {}

Flex::~Flex()
{
    stopTimer();
}

void Flex::SetDirection(int direction)
{
    mSettings.direction = direction;
    for (const DirectionEntry& entry : kDirectionTable)
    {
        if (entry.direction != direction || entry.wrap != mSettings.wrap)
            continue;
        mSettings.firstFlag = entry.firstFlag;
        mSettings.secondFlag = entry.secondFlag;
        return;
    }
    mSettings.direction = 0;
    mSettings.wrap = 0;
    mSettings.firstFlag = true;
    mSettings.secondFlag = false;
}

void Flex::UpdateLayout()
{
    LayOut(nullptr);
}

void Flex::LayOut(const juce::Component* leaving)
{
    if (mLayingOut)
        return;
    mLayingOut = true;
    const bool column = mSettings.direction == 2 || mSettings.direction == 3;
    juce::FlexBox box;
    box.flexDirection = mSettings.direction == 1   ? juce::FlexBox::Direction::rowReverse
                        : mSettings.direction == 2 ? juce::FlexBox::Direction::column
                        : mSettings.direction == 3 ? juce::FlexBox::Direction::columnReverse
                                                   : juce::FlexBox::Direction::row;
    box.flexWrap = mSettings.wrap == 1   ? juce::FlexBox::Wrap::wrap
                   : mSettings.wrap == 2 ? juce::FlexBox::Wrap::wrapReverse
                                         : juce::FlexBox::Wrap::noWrap;
    // The main axis follows one alignment, the lines the other.
    box.justifyContent = Pick(kJustify, column ? mSettings.verticalAlign : mSettings.horizontalAlign);
    box.alignContent = Pick(kContent, column ? mSettings.horizontalAlign : mSettings.verticalAlign);
    box.alignItems = Pick(kItems, mSettings.alignItems);
    const float gap = static_cast<float>(GetItemGap());
    for (juce::Component* child : getChildren())
    {
        if (child == leaving || !child->isVisible())
            continue;
        const float width = mSettings.stretchToWidth ? static_cast<float>(getWidth())
                                                     : static_cast<float>(child->getWidth());
        juce::FlexItem item(*child);
        item = item.withWidth(width).withHeight(static_cast<float>(child->getHeight()));
        juce::FlexItem::Margin margin;
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
        {
            const SmartComponent::FlexItem& settings = smart->GetFlexItem();
            margin = {Margin(settings.marginTop), Margin(settings.marginRight), Margin(settings.marginBottom),
                      Margin(settings.marginLeft)};
            item.order = settings.order;
            if (settings.flex >= 0)
                item.flexGrow = static_cast<float>(settings.flex);
        }
        (column ? margin.top : margin.left) += gap;
        item.margin = margin;
        item.flexShrink = 0.0f;
        box.items.add(item);
    }
    box.performLayout(getLocalBounds());
    mLayingOut = false;
}

void Flex::onSmartComponentShowingChanged(SmartComponent*, bool)
{
    UpdateLayout();
}

void Flex::onSmartComponentDeleted(SmartComponent* widget)
{
    LayOut(widget);
}

void Flex::timerCallback()
{
    stopTimer();
    UpdateLayout();
}

} // namespace Corvane::JuceCorvaneLib
