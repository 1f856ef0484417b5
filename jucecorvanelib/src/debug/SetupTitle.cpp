/*
 * Gives developer panels a common title look, so that each one supplies just the component, its
 * parent and the text.
 */
#include "jucecorvanelib/src/debug/SetupTitle.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

namespace Corvane::JuceCorvaneLib::Debug
{

void SetupTitle(DeclarativeUI::SmartComponent& title, juce::Component& parent, const std::string& text)
{
    title.SetTextColour(ZColour::GetInstance().GetColour("popupmenu-text"));
    title.GetTextDrawable().SetFontSize(16.0f);
    title.SetText(text);
    // JUCE does not take ownership here: the caller keeps the title alive.
    parent.addAndMakeVisible(title);
}

} // namespace Corvane::JuceCorvaneLib::Debug
