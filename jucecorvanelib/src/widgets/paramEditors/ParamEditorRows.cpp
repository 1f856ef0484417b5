#include "jucecorvanelib/src/widgets/paramEditors/ParamEditorRows.h"

#include "jucecorvanelib/src/widgets/paramEditors/MatrixHighlight.h"
#include "jucecorvanelib/src/widgets/paramEditors/MatrixLine.h"
#include "jucecorvanelib/src/widgets/paramEditors/MultiBandEQ.h"
#include "jucecorvanelib/src/widgets/paramEditors/OrganWaveDrawer.h"
#include "jucecorvanelib/src/widgets/paramEditors/VocalFilterComponentXY.h"
#include "jucecorvanelib/src/widgets/paramEditors/XYPad.h"
#include "jucecorvanelib/src/widgets/paramEditors/XYParameterPin.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
template <typename Create>
DeclarativeUI::WidgetCreator Row(Create create)
{
    return [create](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
    };
}
} // namespace

void RegisterParamEditorRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("vocalfilter", Row(&VocalFilterComponentXY::Create));
    registry.Register("matrixline", Row(&MatrixLine::Create));
    registry.Register("matrixhighlight", Row(&MatrixHighlight::Create));
    registry.Register("xypad", Row(&XYPad::Create));
    registry.Register("xyparameterpin", Row(&XYParameterPin::Create));
    registry.Register("organ-wavedrawer", Row(&OrganWaveDrawer::Create));
    registry.Register("multibandeq",
                      [](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool& children) {
                          // The "band" children are the display's data, not components.
                          children = false;
                          return std::unique_ptr<DeclarativeUI::SmartComponent>(
                              MultiBandEQ::Create(node, name, builder));
                      });
}

} // namespace Corvane::JuceCorvaneLib
