/*
 * Ties each curve tag to a creator function, so that a widget is built only when its creator is
 * run and not during registration. Rows with a single implementation pass the class's static
 * Create straight to WidgetRow. The velocity editor and the EQ go through a lambda instead, which
 * asks the builder which of two classes to create.
 */
#include "jucecorvanelib/src/widgets/curves/CurveEditorRows.h"

#include "jucecorvanelib/src/widgets/WidgetRow.h"
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/JoystickPath.h"
#include "jucecorvanelib/src/widgets/curves/ModulationCurve.h"
#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/ParamEQ.h"
#include "jucecorvanelib/src/widgets/curves/Ribbon.h"
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/dozoda1/BrowsableVelocityEditor.h"
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedParamEQ.h"
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedVelocityCurveEditor.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterCurveEditorRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("basiccurveeditor", WidgetRow(&BasicCurveEditor::Create));
    // The legacy instrument's GUI files keep their own velocity editor and EQ.
    registry.Register("velocitycurveeditor", WidgetRow([](XmlNode& node, const std::string& name,
                                                          DeclarativeUI::UIBuilder& builder) {
                          // The question is put to the builder at each creation, so one registry
                          // serves both kinds of instrument. The cast to SmartComponent gives both
                          // arms of the conditional a common pointer type. release() ends the
                          // unique_ptr's ownership, so the raw pointer returned here carries the
                          // duty to delete the widget.
                          return builder.IsLegacyInstrument()
                                     ? static_cast<DeclarativeUI::SmartComponent*>(
                                           DeprecatedVelocityCurveEditor::Create(node, name, builder).release())
                                     : VelocityCurveEditor::Create(node, name, builder).release();
                      }));
    registry.Register("modulation-curve", WidgetRow(&ModulationCurve::Create));
    registry.Register("ribbon", WidgetRow(&Ribbon::Create));
    registry.Register("joystick-path", WidgetRow(&JoystickPath::Create));
    registry.Register("param-eq", WidgetRow([](XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder) {
                          // Both classes must derive from SmartComponent, since the lambda can
                          // return only one pointer type.
                          return builder.IsLegacyInstrument()
                                     ? static_cast<DeclarativeUI::SmartComponent*>(
                                           DeprecatedParamEQ::Create(node, name, builder).release())
                                     : ParamEQ::Create(node, name, builder).release();
                      }));
    registry.Register("notecurveeditor", WidgetRow(&NoteCurveEditor::Create));
    registry.Register("browsablevelocityeditor", WidgetRow(&BrowsableVelocityEditor::Create));
}

} // namespace Corvane::JuceCorvaneLib
