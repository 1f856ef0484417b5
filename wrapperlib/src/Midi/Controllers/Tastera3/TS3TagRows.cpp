/*
 * Connects the "ts3_" tag names of a UI file to functions that create the matching component.
 * RegisterTS3Tags fills a registry once per tag; each creator later receives the shared build
 * context, the XML element and the title, and hands back an owning pointer to the base type.
 * Screens that need just a title and the hardware manager share one template, while the others
 * have their own lambda. Where a component reads attributes, they are applied after construction,
 * except for values the constructor itself needs, which are taken from the element first.
 */
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3TagRows.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexTagRegistry.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3BrowsePresetsScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3BrowseFiltersScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3EditPresetScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3MoreMenu.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3PlaylistView.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3KeyboardSettingsScreen.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3Popup.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3BackButton.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Browser.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3SysexButtonControlled.h"

namespace Corvane::WrapperLib
{

namespace
{

// Fits a screen type that is constructible from a title and the hardware manager and has
// SetScreenAttributes; another constructor needs its own lambda below. Nothing is captured, so the
// creator can outlive this call.
template <typename Screen>
SysexTagRegistry::Creator ScreenRow()
{
    return [](SysexShared& context, const XmlNode& element, const std::string& title) {
        auto screen = std::make_unique<Screen>(title, context.mHardwareManager);
        screen->SetScreenAttributes(element, context);
        return std::unique_ptr<SysexComponent>(std::move(screen));
    };
}

} // namespace

void RegisterTS3Tags(SysexTagRegistry& registry)
{
    // The owner is passed on as a pointer and may be null here, unlike in the controlled button's
    // creator.
    registry.Register("ts3_browser", [](SysexShared& context, const XmlNode&, const std::string& title) {
        return std::unique_ptr<SysexComponent>(
            std::make_unique<TS3Browser>(title, context.mHardwareManager, context.mOwner));
    });
    registry.Register("ts3_screen2l", ScreenRow<TS3Screen2L>());
    registry.Register("ts3_popup", ScreenRow<TS3Popup>());
    registry.Register("ts3_edit_preset", ScreenRow<TS3EditPresetScreen>());
    registry.Register("ts3_keyboard_settings", ScreenRow<TS3KeyboardSettingsScreen>());
    registry.Register("ts3_browse_presets",
                      [](SysexShared& context, const XmlNode& element, const std::string& title) {
                          // The hotswap flag is a constructor argument, so it must be read before
                          // the screen exists and ScreenRow cannot serve this tag. Without the
                          // attribute the screen is an ordinary one.
                          const bool hotswap = JuceCorvaneLib::XMLUtils::GetBoolAttributeOr(
                              "is-hotswap-slot", &element, nullptr, false, context.GetDoubleConstants());
                          auto screen = std::make_unique<TS3BrowsePresetsScreen>(title, context.mHardwareManager, hotswap);
                          screen->SetScreenAttributes(element, context);
                          return std::unique_ptr<SysexComponent>(std::move(screen));
                      });
    registry.Register("ts3_more_menu", [](SysexShared& context, const XmlNode&, const std::string& title) {
        return std::unique_ptr<SysexComponent>(std::make_unique<TS3MoreMenu>(title, context.mHardwareManager));
    });
    registry.Register("ts3_playlist_view", [](SysexShared& context, const XmlNode&, const std::string& title) {
        return std::unique_ptr<SysexComponent>(std::make_unique<TS3PlaylistView>(title, context.mHardwareManager));
    });
    registry.Register("ts3_button", [](SysexShared& context, const XmlNode& element, const std::string& title) {
        auto button = std::make_unique<TS3SysexButton>(title);
        button->SetAttributes(element, context);
        return std::unique_ptr<SysexComponent>(std::move(button));
    });
    registry.Register("ts3_buttoncontrolled",
                      [](SysexShared& context, const XmlNode& element, const std::string& title) {
                          // The constructor resolves the parameter name at once, so constants must
                          // be expanded beforehand. A missing attribute becomes an empty name,
                          // which is left to the owner to resolve.
                          const std::string param = context.ExpandConstants(
                              JuceCorvaneLib::XMLUtils::GetAttributeOr("param", &element, nullptr, ""));
                          // The constructor takes the owner by reference, so null has to be
                          // stopped here. The text equals the constructor's own, so a missing
                          // owner and an unknown parameter are reported alike.
                          if (context.mOwner == nullptr)
                              CORVANE_THROW("TS3SysexButtonControlled - Unknown parameter for comp " + title);
                          auto button = std::make_unique<TS3SysexButtonControlled>(title, *context.mOwner, param);
                          button->SetAttributes(element, context);
                          return std::unique_ptr<SysexComponent>(std::move(button));
                      });
    registry.Register("ts3_back_button", [](SysexShared& context, const XmlNode& element, const std::string& title) {
        auto button = std::make_unique<TS3BackButton>(title);
        button->SetAttributes(element, context);
        // Set after the attributes so that nothing in the UI file can undo it.
        button->SetMonostable(true);
        return std::unique_ptr<SysexComponent>(std::move(button));
    });
    registry.Register("ts3_browse_filters", [](SysexShared& context, const XmlNode&, const std::string& title) {
        return std::unique_ptr<SysexComponent>(
            std::make_unique<TS3BrowseFiltersScreen>(title, context.mHardwareManager));
    });
}

} // namespace Corvane::WrapperLib
