#include "jucecorvanelib/src/debug/WidgetTemplateComponent.h"

#include "jucecorvanelib/src/debug/WidgetPreviewer.h"
#include "jucecorvanelib/src/debug/WidgetTemplateItem.h"
#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
// The product's own text face, from the font registry.
constexpr const char* kTitleFont = "DejaVuSans.ttf";
constexpr float kTitleFontSize = 16.0f;
constexpr float kHoverFactor = 0.71428573f;
} // namespace

WidgetTemplateItem::WidgetTemplateItem() = default;
WidgetTemplateItem::~WidgetTemplateItem() = default;
WidgetTemplateItem::WidgetTemplateItem(WidgetTemplateItem&&) noexcept = default;
WidgetTemplateItem& WidgetTemplateItem::operator=(WidgetTemplateItem&&) noexcept = default;

WidgetTemplateComponent::WidgetTemplateComponent(const WidgetTemplateItem& item, IWidgetPreviewSource* source)
    : SmartComponent("Widget Template Component"),
      ISmartComponentListener("Widget Template Component Listener"),
      mItem(item),
      mTitle(std::make_unique<DeclarativeUI::SmartComponent>("Widget Template Title Component")),
      mPreview(std::make_unique<DeclarativeUI::SmartComponent>("Widget Template Preview Component"))
{
    SetColours(juce::Colour(kBackground), juce::Colour(kGradient), juce::Colour(kBorder));
    GetBackground().SetUseGradient(true);
    SetBorderEnabled(true);
    GetBorder().SetThickness(1.5f);
    SetRoundedCorners(15);
    const float scale = GetScale();
    SetRoundedCornersSize(scale > 0.0f ? 2.0f / scale : 2.0f);

    for (DeclarativeUI::SmartComponent* child : {mTitle.get(), mPreview.get()})
    {
        addAndMakeVisible(child);
        AddNamedChild(child);
        // Clicks on the preview or the title select the tile.
        child->setInterceptsMouseClicks(false, false);
    }
    mPreviewer = std::make_unique<WidgetPreviewer>(source, mPreview.get());

    mTitle->SetTextColour(juce::Colour(0xFFAAAAAAu));
    try
    {
        mTitle->SetFont(ZFont::GetInstance().GetFont(kTitleFont), true);
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kWarning, "Widget template title font: ", error.what());
    }
    mTitle->GetTextDrawable().SetCaseMode(TextDrawable::kUpperCase);
    mTitle->GetTextDrawable().SetFontSize(kTitleFontSize);
    AddListener(this);
}

WidgetTemplateComponent::~WidgetTemplateComponent()
{
    RemoveListener(this);
    // The tile owns its children itself; its named-children list only borrows them.
    DetachNamedChild(mTitle.get());
    DetachNamedChild(mPreview.get());
    mPreviewer.reset();
    mPreview.reset();
    mTitle.reset();
}

void WidgetTemplateComponent::UpdatePreview()
{
    if (mTitle == nullptr || mPreviewer == nullptr)
        return;
    mPreviewer->Preview(mItem.componentText, mItem.styleTexts, {});
    mTitle->SetText(mItem.name);
    mPreview->setBounds(0, 0, getWidth(), getHeight());
    mTitle->setBounds(getWidth() / 2 - 60, 0, 120, 30);
    mTitle->repaint();
    mPreview->repaint();
    repaint();
}

juce::Colour WidgetTemplateComponent::Brighter(juce::Colour colour)
{
    const auto channel = [](juce::uint8 c) {
        return static_cast<juce::uint8>(255.0f - static_cast<float>(255 - c) * kHoverFactor);
    };
    return juce::Colour(channel(colour.getRed()), channel(colour.getGreen()), channel(colour.getBlue()),
                        colour.getAlpha());
}

void WidgetTemplateComponent::SetColours(juce::Colour background, juce::Colour gradient, juce::Colour border)
{
    SetBackgroundColour(background);
    Gradient shading = Gradient::Default();
    shading.stops = {Gradient::Stop{1.0f, gradient}};
    GetBackground().SetGradient(shading);
    SetBorderColour(border);
}

void WidgetTemplateComponent::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* source,
                                                         const juce::MouseEvent&)
{
    if (source != this)
        return;
    SetColours(Brighter(juce::Colour(kBackground)), Brighter(juce::Colour(kGradient)),
               Brighter(juce::Colour(kBorder)));
    repaint();
}

void WidgetTemplateComponent::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* source,
                                                        const juce::MouseEvent&)
{
    if (source != this)
        return;
    SetColours(juce::Colour(kBackground), juce::Colour(kGradient), juce::Colour(kBorder));
    repaint();
}

} // namespace Corvane::JuceCorvaneLib::Debug
