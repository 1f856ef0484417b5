// The widget library's registration with the builder: its rows of the
// widget factory, its slider maker and its makers of the shared objects.
#include "jucecorvanelib/src/widgets/WidgetTags.h"

#include "jucecorvanelib/src/DeclarativeUI/SharedComponentCreators.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/CreateButton.h"
#include "jucecorvanelib/src/widgets/DecorationWidgetRows.h"
#include "jucecorvanelib/src/widgets/DisplayWidgetRows.h"
#include "jucecorvanelib/src/widgets/DynaList.h"
#include "jucecorvanelib/src/widgets/FeedbackDisplayRows.h"
#include "jucecorvanelib/src/widgets/Flex.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/widgets/SCList.h"
#include "jucecorvanelib/src/widgets/ShapeScreenRows.h"
#include "jucecorvanelib/src/widgets/StandaloneEditorRows.h"
#include "jucecorvanelib/src/widgets/TextTooltipManager.h"
#include "jucecorvanelib/src/widgets/Tooltip.h"
#include "jucecorvanelib/src/widgets/UtilityWidgetRows.h"
#include "jucecorvanelib/src/widgets/VuMeterClip.h"
#include "jucecorvanelib/src/widgets/VuMeterPeakDisplay.h"
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"
#include "jucecorvanelib/src/widgets/analyser/EQAnalyser.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonWidgetRows.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRows.h"
#include "jucecorvanelib/src/widgets/editors/EditorWidgetRows.h"
#include "jucecorvanelib/src/widgets/filterScreen/FilterScreenRows.h"
#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditorRows.h"
#include "jucecorvanelib/src/widgets/generalSliders/GeneralSliderRows.h"
#include "jucecorvanelib/src/widgets/inputs/InputWidgetRows.h"
#include "jucecorvanelib/src/widgets/keyboards/KeyboardWidgetRows.h"
#include "jucecorvanelib/src/widgets/meters/MeterWidgetRows.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationWidgetRows.h"
#include "jucecorvanelib/src/widgets/panels/ColorSelector.h"
#include "jucecorvanelib/src/widgets/panels/PanelWidgetRows.h"
#include "jucecorvanelib/src/widgets/paramEditors/ParamEditorRows.h"
#include "jucecorvanelib/src/widgets/rack/RackWidgetRows.h"
#include "jucecorvanelib/src/widgets/rulers/RulerWidgetRows.h"
#include "jucecorvanelib/src/widgets/samples/SampleWidgetRows.h"
#include "jucecorvanelib/src/widgets/scrolling/ScrollingWidgetRows.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRollWidgetRows.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Fills the registry with one creator per element name. Registering builds no widget: a creator
// does its work when it is called with a node, a name and the builder. The creators written out
// here leave their bool argument unnamed and untouched, so the caller's value stands, as with the
// rows made by WidgetRow, which leave an element's children to the builder.
void RegisterWidgetTags(TagRegistry<WidgetCreator>& registry)
{
    // The three cable elements receive the shared context instead of the builder, so their Create
    // functions can't call the builder through their arguments.
    registry.Register("cablemanager", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return CableManager::Create(node, name, builder.GetContext());
    });
    registry.Register("cableinput", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return CableInput::Create(node, name, builder.GetContext());
    });
    registry.Register("cableoutput", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return CableOutput::Create(node, name, builder.GetContext());
    });
    // Kept in a variable because two element names share it. CreateButton receives the node but
    // not the element name as a separate argument, so any difference between the two has to come
    // from the node itself.
    const WidgetCreator button = [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(CreateButton(node, name, builder));
    };
    registry.Register("button", button);
    registry.Register("icon-button", button);
    registry.Register("vumeterclip", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(VuMeterClip::Create(node, name, builder));
    });
    // Create returns a pointer to the concrete display; the conversion hands its ownership to a
    // pointer of the base type that the registry's creators return. An exception thrown by Create
    // passes through to whoever called the creator.
    registry.Register("vumeterpeak", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(VuMeterPeakDisplay::Create(node, name, builder));
    });
    registry.Register("paramtext", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(ParamTextDisplay::Create(node, name, builder));
    });
    registry.Register("sclist", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(SCList::Create(node, name, builder));
    });
    registry.Register("dynalist", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(DynaList::Create(node, name, builder));
    });
    // One loop serves both directions: true registers "flex-horizontal" and false registers
    // "flex-vertical". The flag is captured by value because the creator runs after the loop
    // variable has gone; a captured reference would dangle.
    for (const bool horizontal : {true, false})
        registry.Register(horizontal ? "flex-horizontal" : "flex-vertical",
                          [horizontal](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                              return std::unique_ptr<SmartComponent>(
                                  Flex::Create(node, name, builder.GetContext(), horizontal));
                          });
    registry.Register("adsrenvelope", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(ADSREnvelope::Create(node, name, builder));
    });
    registry.Register("multisegment", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(BasicMultiPointEnvelopEditor::Create(node, name, builder));
    });
    // Uses the same editor class as "multisegment", wrapped in the drawing feature template, so a
    // change to that editor class reaches both elements.
    registry.Register("regen-drawing_multisegment",
                      [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                          return std::unique_ptr<SmartComponent>(
                              MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>::Create(node, name, builder));
                      });
    // The element names and class names differ here: "spectrum" builds a Spectrum and
    // "eq_spectrum" an EQSpectrum, though their headers are named after analysers. The strings are
    // what the registry is given, so renaming a class leaves the markup unaffected.
    registry.Register("spectrum", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(Spectrum::Create(node, name, builder));
    });
    registry.Register("eq_spectrum", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(EQSpectrum::Create(node, name, builder));
    });
    // The remaining elements are grouped by family, each group adding its own rows to the same
    // registry. A new family needs its header included above and its call added to this list;
    // otherwise this function leaves its elements unregistered.
    RegisterInputWidgetRows(registry);
    RegisterGeneralSliderRows(registry);
    RegisterParamEditorRows(registry);
    RegisterRackWidgetRows(registry);
    RegisterPanelWidgetRows(registry);
    RegisterScrollingWidgetRows(registry);
    RegisterMeterWidgetRows(registry);
    RegisterButtonWidgetRows(registry);
    RegisterZerodRollWidgetRows(registry);
    RegisterDisplayWidgetRows(registry);
    RegisterDecorationWidgetRows(registry);
    RegisterSampleWidgetRows(registry);
    RegisterKeyboardWidgetRows(registry);
    RegisterFilterScreenRows(registry);
    RegisterShapeScreenRows(registry);
    RegisterModulationWidgetRows(registry);
    RegisterRulerWidgetRows(registry);
    RegisterFeedbackDisplayRows(registry);
    RegisterUtilityWidgetRows(registry);
    RegisterFunctionEditorRows(registry);
    RegisterCurveEditorRows(registry);
    RegisterEditorWidgetRows(registry);
    RegisterStandaloneEditorRows(registry);
}

// Sliders reach the builder through a separate creator type, not through the registry filled
// above. The function is returned without being called, so no slider is made here and the result
// holds no state of its own.
UIBuilder::SliderCreator WidgetSliderCreator()
{
    return Sliders::CreateSlider;
}

// Stores factories for the objects that widgets share; none of those objects is made until its
// factory is called. Each assignment replaces whatever the field held, so an application with its
// own maker must set it after this call. Every factory returns a unique_ptr, which leaves
// ownership with the caller, and its declared return type hides the concrete class behind a base
// or interface.
void RegisterWidgetSharedComponents(SharedComponentCreators& defaults)
{
    defaults.messageManager = [](XmlNode& element, SShared& context) -> std::unique_ptr<SmartComponent> {
        return MessageManager::Create(element, context);
    };
    // Takes neither an element nor the context, so the bubble starts with its default settings and
    // anything read from markup has to be applied afterwards.
    defaults.tooltipBubble = []() -> std::unique_ptr<juce::Component> { return std::make_unique<Tooltip>(); };
    // Needs an existing message manager, so that object must be made before this factory is
    // called. The reference rules out a missing one, and its address is what the tooltip manager
    // receives.
    defaults.paramTooltipManager =
        [](SmartComponent& messageManager) -> std::unique_ptr<ITooltipRegistry<IViewControlled>> {
        return std::make_unique<ParamTooltipManager>(&messageManager);
    };
    // Unlike the parameter version, this takes a pointer and passes it on without a null check, so
    // whether null is acceptable is up to the TextTooltipManager constructor.
    defaults.textTooltipManager = [](juce::Component* display) -> std::unique_ptr<ITooltipRegistry<SmartComponent>> {
        return std::make_unique<TextTooltipManager>(display);
    };
    defaults.colourSelector = []() -> std::unique_ptr<juce::Component> { return std::make_unique<ColorSelector>(); };
    // The swappable flag is passed on unchanged; the choice it stands for is made inside
    // CreateForBuilder, together with the element and the context.
    defaults.sampleMemory = [](XmlNode& element, SShared& context, bool swappable) -> std::unique_ptr<ISampleMemory> {
        return MultiSampleMemory::CreateForBuilder(element, context, swappable);
    };
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
