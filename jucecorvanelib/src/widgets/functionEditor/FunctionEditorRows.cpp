/*
 * Makes the paramdata-functioneditor tag usable in UI definitions: the creator registered here
 * builds a ParamDataFunctionEditor from the XML node, name and builder and returns it as an owning
 * SmartComponent pointer, ignoring the bool argument.
 */
#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditorRows.h"

#include "jucecorvanelib/src/widgets/functionEditor/ParamDataFunctionEditor.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterFunctionEditorRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("paramdata-functioneditor",
                      [](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
                          return std::unique_ptr<DeclarativeUI::SmartComponent>(
                              ParamDataFunctionEditor::Create(node, name, builder));
                      });
}

} // namespace Corvane::JuceCorvaneLib
