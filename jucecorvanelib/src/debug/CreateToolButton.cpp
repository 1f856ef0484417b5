#include "jucecorvanelib/src/debug/CreateToolButton.h"

#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/Button.h"

namespace Corvane::JuceCorvaneLib::Debug
{

std::unique_ptr<Button> CreateToolButton(juce::Component& parent, DeclarativeUI::ISmartComponentListener* listener,
                                         const std::string& name, const std::string& caption)
{
    auto button = std::make_unique<Button>(name, false);
    button->SetIgnoreAlphaHit(true);
    button->SetText(caption);
    const ZColour& colours = ZColour::GetInstance();
    button->SetNormalColour(colours.GetColour("popupmenu-bg"));
    button->ApplyToggleColour(juce::Colour(0xFF00BCFAu));
    const juce::Colour text = colours.GetColour("popupmenu-text");
    button->SetOffTextColour(text);
    button->SetTextColour(text);
    if (listener != nullptr)
        button->AddListener(listener);
    parent.addAndMakeVisible(*button);
    return button;
}

} // namespace Corvane::JuceCorvaneLib::Debug
