#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/BreakTextLines.h"

#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr float kHeadlineShare = 0.45f;
constexpr float kLargestHeadline = 22.0f;
constexpr float kReasonShare = 0.6f;
constexpr int kMargin = 8;
} // namespace

UnavailableView::UnavailableView(const std::string& name, std::string headline, std::string reason)
    : SmartComponent(name), mHeadline(std::move(headline)), mReason(std::move(reason))
{
    GetTooltipSettings().text = mReason.empty() ? mHeadline : mReason;
    setTitle(juce::String::fromUTF8(mHeadline.c_str()));
    setDescription(juce::String::fromUTF8(mReason.c_str()));
}

void UnavailableView::UpdateAfterChildrenLoading()
{
    // Hidden rather than deleted, so code that looks the children up by name can still find them.
    for (juce::Component* child : getChildren())
        child->setVisible(false);
    if (mHeadline.empty())
        setVisible(false);
}

void UnavailableView::SetDependentControls(UIBuilder& builder, std::vector<std::string> names)
{
    mBuilder = &builder;
    mDependentControls = std::move(names);
}

void UnavailableView::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // Taking the pointer out of the member makes a second call do nothing, and no builder pointer
    // is kept after loading.
    UIBuilder* builder = std::exchange(mBuilder, nullptr);
    if (builder == nullptr)
        return;
    for (const std::string& name : mDependentControls)
    {
        // A name the builder does not find is skipped without an error.
        if (SmartComponent* control = builder->FindComponent(name))
        {
            control->setEnabled(false);
            control->GetTooltipSettings().text = GetTooltipSettings().text;
        }
    }
}

// Guards this path alone: a direct setVisible(true) would still reveal a blank view.
void UnavailableView::Show()
{
    if (!mHeadline.empty())
        SmartComponent::Show();
}

void UnavailableView::DrawBorder(juce::Graphics& g)
{
    SmartComponent::DrawBorder(g);
    if (mHeadline.empty())
        return;
    const juce::Rectangle<int> area = getLocalBounds().reduced(kMargin / 2);
    if (area.isEmpty())
        return;
    const juce::Colour text = findColour(juce::Label::textColourId, true);
    g.setColour(text);
    // A bar as tall as a line shows the headline alone; a page shows the reason too.
    const float headlineHeight = std::min(kLargestHeadline, std::max(1.0f, area.getHeight() * kHeadlineShare));
    // The headline stops growing at 22, so the reason needs an area more than 88 high. In a lower
    // one four headlines exceed the height: at 40 the headline is 18, and 72 > 40.
    const bool withReason = !mReason.empty() && area.getHeight() > 4.0f * headlineHeight;
    g.setFont(juce::Font(headlineHeight, juce::Font::bold));
    juce::Rectangle<int> headline = area;
    if (withReason)
        headline = area.withHeight(static_cast<int>(area.getHeight() / 2)).withTrimmedTop(area.getHeight() / 4);
    g.drawFittedText(juce::String::fromUTF8(mHeadline.c_str()), headline, juce::Justification::centred, 1);
    if (!withReason)
        return;
    g.setColour(text.withMultipliedAlpha(0.8f));
    g.setFont(juce::Font(headlineHeight * kReasonShare));
    // The reason starts at the middle, where the headline's quarter ends. In an area 200 high the
    // headline takes 50 to 100 and the reason 100 to 175, measured from the area's top.
    const juce::Rectangle<int> reason =
        area.withTop(headline.getBottom()).reduced(area.getWidth() / 8, 0).withTrimmedBottom(area.getHeight() / 8);
    // The reason often names a path: its lines break at spaces and separators only.
    const juce::Font font = g.getCurrentFont();
    // Measured with the font just set on g, so the breaks match what is drawn; changing the font
    // after this would make them wrong.
    const std::vector<juce::String> lines =
        BreakTextLines(juce::String::fromUTF8(mReason.c_str()), static_cast<float>(reason.getWidth()),
                       [&](const juce::String& piece) { return font.getStringWidthFloat(piece); });
    g.drawFittedText(juce::StringArray(lines.data(), static_cast<int>(lines.size())).joinIntoString("\n"), reason,
                     juce::Justification::centredTop, 6);
}

bool UnavailableView::IsUnavailableView(const Signals* end)
{
    return dynamic_cast<const UnavailableView*>(end) != nullptr;
}

bool UnavailableView::IsUnavailableView(const Slots* end)
{
    return dynamic_cast<const UnavailableView*>(end) != nullptr;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
