// Component nodes: the walk over a component's children, the build of one
// component element, and the widget factory with the core's own tags.
#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"
#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/DropComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/CreateButton.h"
#include "jucecorvanelib/src/widgets/DynaList.h"
#include "jucecorvanelib/src/widgets/Flex.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/SCList.h"
#include "jucecorvanelib/src/widgets/VuMeterClip.h"
#include "jucecorvanelib/src/widgets/VuMeterPeakDisplay.h"
#include "jucecorvanelib/src/widgets/generalSliders/GeneralSliderRows.h"
#include "jucecorvanelib/src/widgets/rack/RackWidgetRows.h"
#include "jucecorvanelib/src/widgets/inputs/InputWidgetRows.h"
#include "jucecorvanelib/src/widgets/paramEditors/ParamEditorRows.h"
#include "jucecorvanelib/src/widgets/panels/PanelWidgetRows.h"
#include "jucecorvanelib/src/widgets/scrolling/ScrollingWidgetRows.h"
#include "jucecorvanelib/src/widgets/meters/MeterWidgetRows.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"
#include "jucecorvanelib/src/widgets/analyser/EQAnalyser.h"
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"
#include "jucecorvanelib/src/dialogs/DialogWidgetRows.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonWidgetRows.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRollWidgetRows.h"
#include "jucecorvanelib/src/widgets/DisplayWidgetRows.h"
#include "jucecorvanelib/src/widgets/DecorationWidgetRows.h"
#include "jucecorvanelib/src/widgets/samples/SampleWidgetRows.h"
#include "jucecorvanelib/src/widgets/keyboards/KeyboardWidgetRows.h"
#include "jucecorvanelib/src/Midi/MidiWidgetRows.h"
#include "jucecorvanelib/src/widgets/filterScreen/FilterScreenRows.h"
#include "jucecorvanelib/src/widgets/ShapeScreenRows.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationWidgetRows.h"
#include "jucecorvanelib/src/widgets/rulers/RulerWidgetRows.h"
#include "jucecorvanelib/src/widgets/FeedbackDisplayRows.h"
#include "jucecorvanelib/src/widgets/UtilityWidgetRows.h"
#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditorRows.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRows.h"
#include "jucecorvanelib/src/widgets/editors/EditorWidgetRows.h"
#include "jucecorvanelib/src/widgets/StandaloneEditorRows.h"

#include "basictools/timing/CTiming.h"

#include <array>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
/** Children that are data of their parent widget, never components. */
constexpr std::array<std::string_view, 10> kDataChildren{"graphics", "multiple_params", "input-submenu",
                                                          "output-submenu", "submenu", "signals",
                                                          "point", "content", "lookandfeel",
                                                          "project-save-popup"};

/** Instrument types whose unknown tags go to CreateCustomComponent. */
constexpr std::array<std::uint32_t, 9> kCustomComponentTypes{47, 71, 77, 78, 82, 84, 86, 96, 101};

constexpr std::array<std::string_view, 9> kSliderTags{"slider",      "softbar",          "softknob",
                                                       "softimageknob", "slidingknob",    "imageslider",
                                                       "textslider",  "imagetextslider", "curveslopeslider"};

template <typename T>
WidgetCreator NameOnly()
{
    return [](XmlNode&, const std::string& name, UIBuilder&, bool&) { return std::make_unique<T>(name); };
}

UIBuilder::SliderCreator& SliderCreatorSlot()
{
    static UIBuilder::SliderCreator creator = Sliders::CreateSlider;
    return creator;
}

std::int64_t Micros(std::int64_t startNs)
{
    return (CTiming::SteadyNowNs() - startNs) / 1000;
}
} // namespace

TagRegistry<WidgetCreator>& UIBuilder::GetWidgetFactory()
{
    static TagRegistry<WidgetCreator> factory = [] {
        TagRegistry<WidgetCreator> registry("Widget");
        registry.Register("smartcomponent", NameOnly<SmartComponent>());
        registry.Register("label", NameOnly<SmartComponent>());
        registry.Register("tuto_title", NameOnly<SmartComponent>());
        registry.Register("smartcomponentover", NameOnly<SmartComponentOver>());
        registry.Register("smartcomponentmousegroup", NameOnly<SmartComponentMouseGroup>());
        registry.Register("dropcomponentmousegroup", NameOnly<DropComponentMouseGroup>());
        registry.Register("cablemanager", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
            return CableManager::Create(node, name, builder.GetContext());
        });
        registry.Register("cableinput", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
            return CableInput::Create(node, name, builder.GetContext());
        });
        registry.Register("cableoutput", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
            return CableOutput::Create(node, name, builder.GetContext());
        });
        const WidgetCreator button = [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
            return std::unique_ptr<SmartComponent>(CreateButton(node, name, builder));
        };
        registry.Register("button", button);
        registry.Register("icon-button", button);
        registry.Register("vumeterclip", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
            return std::unique_ptr<SmartComponent>(VuMeterClip::Create(node, name, builder));
        });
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
        registry.Register("regen-drawing_multisegment",
                          [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
                              return std::unique_ptr<SmartComponent>(
                                  MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>::Create(node, name, builder));
                          });
        registry.Register("spectrum", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
            return std::unique_ptr<SmartComponent>(Spectrum::Create(node, name, builder));
        });
        registry.Register("eq_spectrum", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
            return std::unique_ptr<SmartComponent>(EQSpectrum::Create(node, name, builder));
        });
        RegisterInputWidgetRows(registry);
        RegisterGeneralSliderRows(registry);
        RegisterParamEditorRows(registry);
        RegisterRackWidgetRows(registry);
        RegisterPanelWidgetRows(registry);
        RegisterScrollingWidgetRows(registry);
        RegisterMeterWidgetRows(registry);
        RegisterDialogWidgetRows(registry);
        RegisterButtonWidgetRows(registry);
        RegisterZerodRollWidgetRows(registry);
        RegisterDisplayWidgetRows(registry);
        RegisterDecorationWidgetRows(registry);
        RegisterSampleWidgetRows(registry);
        RegisterKeyboardWidgetRows(registry);
        RegisterMidiWidgetRows(registry);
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
        // The tutorial widgets read their style elements themselves.
        registry.Register("tuto_text_display", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                                  bool& buildChildren) {
            buildChildren = false;
            return std::unique_ptr<SmartComponent>(TutoTextDisplay::Create(node, name, builder));
        });
        registry.Register("tuto-list", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                          bool& buildChildren) {
            buildChildren = false;
            return std::unique_ptr<SmartComponent>(TutoListComponent::Create(node, name, builder));
        });
        registry.Register("tuto_focus_component", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                                     bool&) {
            return std::unique_ptr<SmartComponent>(TutoFocusComponent::Create(node, name, builder));
        });
        // The builder keeps the last zone overlay for the tutorial editor.
        registry.Register("tuto_zones_selection", [](XmlNode& node, const std::string& name, UIBuilder& builder,
                                                     bool&) {
            std::unique_ptr<TutoZoneSelection> overlay = TutoZoneSelection::Create(node, name, builder);
            builder.tutorialZoneSelection = overlay.get();
            return std::unique_ptr<SmartComponent>(std::move(overlay));
        });
        return registry;
    }();
    return factory;
}

void UIBuilder::SetSliderCreator(SliderCreator creator)
{
    SliderCreatorSlot() = std::move(creator);
}

bool UIBuilder::BuildChildComponentNodes(XmlNode& element, SmartComponent& parent, int depth)
{
    auto setParentSize = [this, &parent] {
        mContext.SetDoubleConstant("PW") = parent.getWidth();
        mContext.SetDoubleConstant("PH") = parent.getHeight();
    };
    setParentSize();
    ForEachChildNode(
        element, mContext,
        [&](XmlNode* child) {
            const std::string_view name = XMLUtils::NameOf(*child);
            if (name == "components")
                BuildChildComponentNodes(*child, parent, depth);
            else if (name != "params")
                BuildComponentNode(*child, parent, depth);
            setParentSize();
            if (SmartComponent* previous = parent.FindChildRecursive(parent.GetLastChildName(), false))
            {
                const juce::Rectangle<int> b = previous->getBounds();
                mContext.SetDoubleConstant("PXB") = b.getX();
                mContext.SetDoubleConstant("PXE") = b.getRight();
                mContext.SetDoubleConstant("PYB") = b.getY();
                mContext.SetDoubleConstant("PYE") = b.getBottom();
                mContext.SetDoubleConstant("PXC") = b.getX() + b.getWidth() / 2;
                mContext.SetDoubleConstant("PYC") = b.getY() + b.getHeight() / 2;
            }
        },
        ExpandFlags::NumericLoopConstants | ExpandFlags::TimeLoops);
    return true;
}

void UIBuilder::ResolveGenericComponentTag(const XmlNode& element, std::string& tag) const
{
    if (tag != "component")
        return;
    const XmlAttribute* attribute = XMLUtils::FindAttribute("component", &element, mContext.GetStyledNode(&element));
    tag = attribute == nullptr ? "smartcomponent" : mContext.ExpandConstants(XMLUtils::ValueOf(*attribute));
}

void UIBuilder::BuildComponentNode(XmlNode& element, SmartComponent& parent, int depth)
{
    std::string tag(XMLUtils::NameOf(element));
    ResolveGenericComponentTag(element, tag);
    if (tag == "component")
        ResolveGenericComponentTag(element, tag);
    if (tag.empty())
        CORVANE_THROW("Use of generic component tag <component/> but \" component\" attribute is left empty.");
    if (mContext.dumpUsedNames)
        mContext.usedNames.insert(tag);
    if (std::find(kDataChildren.begin(), kDataChildren.end(), tag) != kDataChildren.end())
        return;
    if (tag == "xmlfile_component")
    {
        BuildXMLFileComponentNode(parent, depth, element);
        return;
    }
    std::int64_t start = CTiming::SteadyNowNs();
    const XmlAttribute* title = XMLUtils::FindAttribute("title", &element, nullptr);
    if (title == nullptr)
        CORVANE_THROW(tag + ": Attribute (title) required not defined. Parent: " + parent.getName().toStdString());
    const std::string name = mContext.ExpandConstants(XMLUtils::ValueOf(*title));
    bool buildChildren = true;
    std::unique_ptr<SmartComponent> widget = CreateComponent(element, tag, name, buildChildren);
    if (widget == nullptr)
        CORVANE_THROW("[XML] " + std::string(static_cast<std::size_t>(depth) * 4, ' ') + "(" + std::to_string(depth) +
                      ") Node not existing " + tag + " title = " + name);
    SmartComponent* built = widget.get();
    AddComponent(parent, std::move(widget), element);
    std::int64_t& time = mComponentBuildTimes[tag];
    time += Micros(start);
    if (buildChildren && !BuildChildComponentNodes(element, *built, depth + 1))
        CORVANE_THROW("[XML] Error to build children of node " + tag + " title = " + name);
    start = CTiming::SteadyNowNs();
    built->UpdateAfterChildrenLoading();
    mComponentBuildTimes[tag] += Micros(start);
}

std::unique_ptr<SmartComponent> UIBuilder::CreateComponent(XmlNode& element, const std::string& tag,
                                                           const std::string& name, bool& buildChildren)
{
    if (!tag.empty())
        if (const auto* row = GetWidgetFactory().Find(TagHash(tag)))
            return row->creator(element, name, *this, buildChildren);
    std::unique_ptr<SmartComponent> slider;
    if (TryCreateSlider(slider, element, tag, name))
    {
        buildChildren = false;
        return slider;
    }
    const std::uint32_t type =
        mSlotInstrumentName.empty() ? kProductInstrumentType : GetInstrumentTypeFromFullName(mSlotInstrumentName);
    if (std::find(kCustomComponentTypes.begin(), kCustomComponentTypes.end(), type) != kCustomComponentTypes.end())
        return CreateCustomComponent(element, name, buildChildren);
    return CreateSlotCustomComponent(element, name);
}

bool UIBuilder::TryCreateSlider(std::unique_ptr<SmartComponent>& out, XmlNode& element, const std::string& tag,
                                const std::string& name)
{
    if (std::find(kSliderTags.begin(), kSliderTags.end(), tag) == kSliderTags.end() || !SliderCreatorSlot())
        return false;
    out = SliderCreatorSlot()(mMidiConfigManager, element, name, mContext);
    return out != nullptr;
}

std::unique_ptr<SmartComponent> UIBuilder::CreateCustomComponent(XmlNode&, const std::string&, bool& buildChildren)
{
    buildChildren = true;
    return nullptr;
}

std::unique_ptr<SmartComponent> UIBuilder::CreateSlotCustomComponent(XmlNode&, const std::string&)
{
    return nullptr;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
