#pragma once

#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditor.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The function editor the GUI files place: the whole function lives in
    its "function-data" parameter, written after every edit and rebuilt on
    every change of the parameter. */
class ParamDataFunctionEditor : public FunctionEditor
{
public:
    /** Throws CException for bad attributes or missing parameters. */
    static std::unique_ptr<ParamDataFunctionEditor> Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder);

    ParamDataFunctionEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                            DeclarativeUI::ParamListInfo info, const FunctionEditorAttributes& attributes,
                            const DraggablePointAttributes& pointStyle, DeclarativeUI::SShared* context);

    void OnFunctionChanged() override;
    void UpdateViewFromModel(int paramId) override;
};

} // namespace Corvane::JuceCorvaneLib
