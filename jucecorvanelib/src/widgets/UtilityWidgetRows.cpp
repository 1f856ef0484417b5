#include "jucecorvanelib/src/widgets/UtilityWidgetRows.h"

#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "jucecorvanelib/src/widgets/DispersionPanel.h"
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowser.h"
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowserControlled.h"
#include "jucecorvanelib/src/widgets/LoggerOutputView.h"
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/MiniFileBrowser.h"
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplay.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplayList.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterUtilityWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("copyblockcomp", WidgetRow([](XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder) {
                          return CopyBlockComponent::Create(node, name, builder).release();
                      }));
    // The browser reads its sub-nodes itself: they are no components.
    registry.Register("mini_file_browser", [](XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder, bool& buildChildren) {
        buildChildren = false;
        return std::unique_ptr<DeclarativeUI::SmartComponent>(MiniFileBrowser::Create(node, name, builder));
    });
    registry.Register("undosystemdisplay", WidgetRow([](XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder) {
                          return UndoSystemDisplay::Create(node, name, builder).release();
                      }));
    registry.Register("undosystemdisplaylist", WidgetRow([](XmlNode& node, const std::string& name,
                                                            DeclarativeUI::UIBuilder& builder) {
                          return UndoSystemDisplayList::Create(node, name, builder).release();
                      }));
    registry.Register("dispersion_panel", WidgetRow([](XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder) {
                          return DispersionPanel::Create(node, name, builder).release();
                      }));
    registry.Register("localpresetcombobrowser", WidgetRow([](XmlNode& node, const std::string& name,
                                                              DeclarativeUI::UIBuilder& builder) {
                          return LocalPresetComboboxBrowser::Create(node, name, builder).release();
                      }));
    registry.Register("localpresetcombobrowser_controlled",
                      WidgetRow([](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder) {
                          return LocalPresetComboboxBrowserControlled::Create(node, name, builder).release();
                      }));
    registry.Register("loopablemultisegment",
                      WidgetRow([](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder) {
                          return LoopableMultipointEnvelopEditor::Create(node, name, builder).release();
                      }));
    registry.Register("regen-drawing_loopablemultisegment",
                      WidgetRow([](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder) {
                          return MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>::Create(node, name, builder)
                              .release();
                      }));
    registry.Register("msegpresetbrowser",
                      WidgetRow([](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder) {
                          return MsegPresetBrowser::Create(node, name, builder).release();
                      }));
    registry.Register("logger_output", WidgetRow([](XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder) {
                          return LoggerOutputView::Create(node, name, builder).release();
                      }));
}

} // namespace Corvane::JuceCorvaneLib
