#include "jucecorvanelib/src/widgets/paramEditors/ParamEditorRows.h"

#include "jucecorvanelib/src/widgets/WidgetRow.h"

#include "jucecorvanelib/src/widgets/paramEditors/MatrixHighlight.h"
#include "jucecorvanelib/src/widgets/paramEditors/MatrixLine.h"
#include "jucecorvanelib/src/widgets/paramEditors/MultiBandEQ.h"
#include "jucecorvanelib/src/widgets/paramEditors/OrganWaveDrawer.h"
#include "jucecorvanelib/src/widgets/paramEditors/VocalFilterComponentXY.h"
#include "jucecorvanelib/src/widgets/paramEditors/XYPad.h"
#include "jucecorvanelib/src/widgets/paramEditors/XYParameterPin.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterParamEditorRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("vocalfilter", WidgetRow(&VocalFilterComponentXY::Create));
    registry.Register("matrixline", WidgetRow(&MatrixLine::Create));
    registry.Register("matrixhighlight", WidgetRow(&MatrixHighlight::Create));
    registry.Register("xypad", WidgetRow(&XYPad::Create));
    registry.Register("xyparameterpin", WidgetRow(&XYParameterPin::Create));
    registry.Register("organ-wavedrawer", WidgetRow(&OrganWaveDrawer::Create));
    registry.Register("multibandeq",
                      [](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool& children) {
                          // The "band" children are the display's data, not components.
                          children = false;
                          return std::unique_ptr<DeclarativeUI::SmartComponent>(
                              MultiBandEQ::Create(node, name, builder));
                      });
}

} // namespace Corvane::JuceCorvaneLib
