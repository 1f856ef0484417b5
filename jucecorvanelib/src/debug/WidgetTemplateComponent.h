#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>

namespace Corvane::JuceCorvaneLib::Debug
{

class IWidgetPreviewSource;
class WidgetPreviewer;
struct WidgetTemplateItem;

/** A catalogue tile: the live preview of one template under its name,
    brighter while the mouse is over it. Clicks on its children reach the
    tile. Message thread only; not copyable. */
class WidgetTemplateComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr juce::uint32 kBackground = 0x553C3A45u;
    static constexpr juce::uint32 kGradient = 0x22FFFFFFu;
    static constexpr juce::uint32 kBorder = 0x33CCCCCCu;

    WidgetTemplateComponent(const WidgetTemplateItem& item, IWidgetPreviewSource* source);
    ~WidgetTemplateComponent() override;

    /** Renders the template and places the title and the preview. */
    void UpdatePreview();

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;

    /** Each colour channel moved toward white, alpha kept. */
    static juce::Colour Brighter(juce::Colour colour);

    const WidgetTemplateItem& GetItem() const { return mItem; }
    DeclarativeUI::SmartComponent& GetTitle() const { return *mTitle; }
    DeclarativeUI::SmartComponent& GetPreview() const { return *mPreview; }
    WidgetPreviewer& GetPreviewer() const { return *mPreviewer; }

private:
    void SetColours(juce::Colour background, juce::Colour gradient, juce::Colour border);

    const WidgetTemplateItem& mItem;
    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::unique_ptr<DeclarativeUI::SmartComponent> mPreview;
    std::unique_ptr<WidgetPreviewer> mPreviewer;
};

} // namespace Corvane::JuceCorvaneLib::Debug
