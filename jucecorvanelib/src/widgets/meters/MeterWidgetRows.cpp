/*
 * Maps XML tag names to functions that build the meter, scope and status widgets.
 * RegisterMeterWidgetRows fills the registry; each creator takes the element, its name and the
 * builder and hands back the new widget as a SmartComponent. Most creators forward to a widget's
 * own Create, while the status bar family goes through StatusBarOf, which picks a plain or a
 * parameter-controlled variant.
 */
#include "jucecorvanelib/src/widgets/meters/MeterWidgetRows.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/meters/CpuMeter.h"
#include "jucecorvanelib/src/widgets/meters/ImageVuMeter.h"
#include "jucecorvanelib/src/widgets/meters/LiveClock.h"
#include "jucecorvanelib/src/widgets/meters/OpenGLOscilloscope.h"
#include "jucecorvanelib/src/widgets/meters/SoftVuMeter.h"
#include "jucecorvanelib/src/widgets/meters/StatusBarControlled.h"
#include "jucecorvanelib/src/widgets/meters/VelocityViewer.h"
#include "jucecorvanelib/src/widgets/meters/VuMeter.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;

// Largest float, held as a double. It goes into the radius and thickness reads, whose double
// results are then narrowed to float; a double beyond this value has no defined float conversion.
constexpr double kFloatMax = static_cast<double>(std::numeric_limits<float>::max());

// Builds a T from the name and the extra arguments, or a StatusBarControlled<T> when the element
// declares parameters. Args are whatever T's constructor takes after the name, so a new kind of
// status bar needs no new branch here.
template <typename T, typename... Args>
std::unique_ptr<SmartComponent> StatusBarOf(XmlNode& node, const std::string& name, UIBuilder& builder,
                                            Args... args)
{
    if (!DeclaresParameters(node))
        return std::make_unique<T>(name, args...);
    // The factory receives the parameter ids and adds them to the constructor call. It captures
    // this function's arguments by reference, so it must run before StatusBarOf returns and must
    // not be stored.
    return StatusBarControlled<T>::Create(node, name, builder, [&](const std::vector<int>& ids) {
        return std::make_unique<StatusBarControlled<T>>(name, &builder, ids, args...);
    });
}

std::unique_ptr<SmartComponent> CreateProgressBar(XmlNode& node, const std::string& name, UIBuilder& builder)
{
    std::unique_ptr<SmartComponent> widget = StatusBarOf<ProgressBar>(node, name, builder);
    // The cast is unchecked: it relies on both results of StatusBarOf<ProgressBar> being a
    // ProgressBar or derived from it. The two flags are set afterwards, so they apply to the plain
    // and the controlled bar alike.
    auto& bar = static_cast<ProgressBar&>(*widget);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    bar.SetFullHide(XMLUtils::GetBoolAttributeOr("full-hide", &node, style, false, context.GetDoubleConstants()));
    bar.SetConcatenatePercentAndStatus(XMLUtils::GetBoolAttributeOr("concatenate-percent-and-status", &node,
                                                                    style, false, context.GetDoubleConstants()));
    return widget;
}

std::unique_ptr<SmartComponent> CreateCircularStatusBar(XmlNode& node, const std::string& name,
                                                        UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    // Radius and thickness are constructor arguments of the bar, so they have to be read before it
    // is built, unlike the progress bar's flags.
    const auto radius = static_cast<float>(
        XMLUtils::GetComputedAttribute("radius", &node, style, context.GetDoubleConstants(), {}, kFloatMax));
    const auto thickness = static_cast<float>(
        XMLUtils::GetComputedAttribute("thickness", &node, style, context.GetDoubleConstants(), {}, kFloatMax));
    return StatusBarOf<CircularStatusBar>(node, name, builder, radius, thickness);
}
} // namespace

// The creators capture nothing, so the registry may keep them after this call returns. A widget
// whose child elements are not components must clear the bool argument, as "softvumeter" does.
void RegisterMeterWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("vumeter", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(VuMeter::Create(node, name, builder));
    });
    registry.Register("softvumeter", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                        bool& buildChildren) {
        // Its children are colour zones, not components.
        buildChildren = false;
        return std::unique_ptr<SmartComponent>(SoftVuMeter::Create(node, name, builder));
    });
    registry.Register("imagevumeter", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(ImageVuMeter::Create(node, name, builder));
    });
    registry.Register("statusbar", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return StatusBarOf<StatusBar>(node, name, builder);
    });
    registry.Register("progressbar", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return CreateProgressBar(node, name, builder);
    });
    registry.Register("circularstatusbar", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return CreateCircularStatusBar(node, name, builder);
    });
    registry.Register("oscilloscope", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(Oscilloscope::Create(node, name, builder));
    });
    registry.Register("opengl_oscilloscope", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(OpenGLOscilloscope::Create(node, name, builder));
    });
    registry.Register("cpumeter", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(CpuMeter::Create(node, name, builder));
    });
    registry.Register("liveclock", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(LiveClock::Create(node, name, builder));
    });
    // Only the name reaches this widget: its creator reads no attributes and binds no parameters.
    registry.Register("velocityviewer", [](XmlNode&, const std::string& name, UIBuilder&, bool&) {
        return std::unique_ptr<SmartComponent>(std::make_unique<VelocityViewer>(name));
    });
}

} // namespace Corvane::JuceCorvaneLib
