/*
 * Makes three browser widgets known to the GUI builder under the element names used in its XML,
 * each with a function that creates it. Registration must come before the first GUI build, which
 * freezes the factory.
 */
#include "jucecorvanelib/src/PresetBrowser/BrowserViews.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBar.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Adapts a Create function with three arguments to the builder's signature, dropping the unused
// flag and handing ownership to the caller.
template <typename Create>
DeclarativeUI::WidgetCreator Row(Create create)
{
    return [create](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
    };
}
} // namespace

void RegisterBrowserViews()
{
    static bool registered = false;
    if (registered)
        return;
    auto& factory = DeclarativeUI::UIBuilder::GetWidgetFactory();
    if (factory.IsFrozen())
    {
        CLOG("gui", CLog::kError, "the browser views were registered after the first GUI build: they stay unknown");
        return;
    }
    // Set only after the frozen check, so a late call logs its error each time.
    registered = true;
    factory.Register("editablebutton", Row(&EditableButton::Create));
    factory.Register("smartsearchbar", Row(&SmartSearchBar::Create));
    factory.Register("simplefilledcomponent", Row(&SimpleFilledComponent::Create));
}

} // namespace Corvane::JuceCorvaneLib
