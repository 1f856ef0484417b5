// Component nodes: the walk over a component's children, the build of one
// component element, and the widget factory: the core's own tags, then those
// the families above hand over (TagFamilies.h).
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/DropComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"
#include "jucecorvanelib/src/DeclarativeUI/TagFamilies.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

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

// Consulted after the widget factory, so a factory row for one of these tags would win over the
// slider maker.
constexpr std::array<std::string_view, 9> kSliderTags{"slider",      "softbar",          "softknob",
                                                       "softimageknob", "slidingknob",    "imageslider",
                                                       "textslider",  "imagetextslider", "curveslopeslider"};

// Makes a creator for widgets that need nothing but their name. It leaves the children flag
// untouched, so the true set by BuildComponentNode stands and the child nodes are built.
template <typename T>
WidgetCreator NameOnly()
{
    return [](XmlNode&, const std::string& name, UIBuilder&, bool&) { return std::make_unique<T>(name); };
}

/** The product's slider maker; empty: the one a family set. */
UIBuilder::SliderCreator& SliderCreatorSlot()
{
    // Held inside a function so that it exists whenever SetSliderCreator is first called, even
    // during static initialisation.
    static UIBuilder::SliderCreator creator;
    return creator;
}

// Whole microseconds since startNs; the remainder is dropped, so 2500 ns gives 2.
std::int64_t Micros(std::int64_t startNs)
{
    return (CTiming::SteadyNowNs() - startNs) / 1000;
}
} // namespace

// Filled once, on first use, and then shared by every builder. The core's tags go in before those
// of the families.
TagRegistry<WidgetCreator>& UIBuilder::GetWidgetFactory()
{
    static TagRegistry<WidgetCreator> factory("Widget");
    static const bool filled = [] {
        factory.Register("smartcomponent", NameOnly<SmartComponent>());
        // label and tuto_title give the same class as smartcomponent; the tag still matters, as
        // build times are kept per tag.
        factory.Register("label", NameOnly<SmartComponent>());
        factory.Register("tuto_title", NameOnly<SmartComponent>());
        factory.Register("smartcomponentover", NameOnly<SmartComponentOver>());
        factory.Register("smartcomponentmousegroup", NameOnly<SmartComponentMouseGroup>());
        factory.Register("dropcomponentmousegroup", NameOnly<DropComponentMouseGroup>());
        TagFamilies::FillWidgetFactory(factory);
        return true;
    }();
    (void)filled;
    return factory;
}

// TryCreateSlider reads the slot at each call, so a new maker applies to the sliders built
// afterwards. Setting an empty one brings back the maker of the families.
void UIBuilder::SetSliderCreator(SliderCreator creator)
{
    SliderCreatorSlot() = std::move(creator);
}

// Calls BuildComponentNode for each child, which calls back here one level deeper. Along the way
// it keeps the layout constants in mContext up to date, so that a child's expressions can refer to
// its parent's size and to the sibling before it. Errors travel as exceptions; the result is true.
bool UIBuilder::BuildChildComponentNodes(XmlNode& element, SmartComponent& parent, int depth)
{
    auto setParentSize = [this, &parent] {
        mContext.SetDoubleConstant("PW") = parent.getWidth();
        mContext.SetDoubleConstant("PH") = parent.getHeight();
    };
    // Needed before the walk, or the first child would still see the size of another parent.
    setParentSize();
    ForEachChildNode(
        element, mContext,
        [&](XmlNode* child) {
            const std::string_view name = XMLUtils::NameOf(*child);
            // A components node is a mere wrapper: its children get the same parent and the same
            // depth. A params node is skipped.
            if (name == "components")
                BuildChildComponentNodes(*child, parent, depth);
            else if (name != "params")
                BuildComponentNode(*child, parent, depth);
            // The constants are shared by all levels, and building a child with children of its
            // own overwrites them. If the parent is 400 wide and the child 100, PW is 100 on
            // return and must go back to 400 for the next sibling.
            setParentSize();
            // When no such child is found, the six constants keep their previous values.
            if (SmartComponent* previous = parent.FindChildRecursive(parent.GetLastChildName(), false))
            {
                const juce::Rectangle<int> b = previous->getBounds();
                mContext.SetDoubleConstant("PXB") = b.getX();
                mContext.SetDoubleConstant("PXE") = b.getRight();
                mContext.SetDoubleConstant("PYB") = b.getY();
                mContext.SetDoubleConstant("PYE") = b.getBottom();
                // Integer halves: x = 10 and width 25 give PXB 10, PXE 35 and PXC 10 + 12 = 22.
                mContext.SetDoubleConstant("PXC") = b.getX() + b.getWidth() / 2;
                mContext.SetDoubleConstant("PYC") = b.getY() + b.getHeight() / 2;
            }
        },
        ExpandFlags::NumericLoopConstants | ExpandFlags::TimeLoops);
    return true;
}

// Turns the generic component tag into the one named by its attribute, which may also come from
// the styled node. Without the attribute it becomes smartcomponent; other tags pass unchanged.
void UIBuilder::ResolveGenericComponentTag(const XmlNode& element, std::string& tag) const
{
    if (tag != "component")
        return;
    const XmlAttribute* attribute = XMLUtils::FindAttribute("component", &element, mContext.GetStyledNode(&element));
    tag = attribute == nullptr ? "smartcomponent" : mContext.ExpandConstants(XMLUtils::ValueOf(*attribute));
}

// Takes a node from tag to finished widget: resolve the tag, create, attach to the parent, build
// the children, then let the widget update itself. A failure at one of these steps throws.
void UIBuilder::BuildComponentNode(XmlNode& element, SmartComponent& parent, int depth)
{
    std::string tag(XMLUtils::NameOf(element));
    ResolveGenericComponentTag(element, tag);
    if (tag == "component")
        ResolveGenericComponentTag(element, tag);
    // Reached when the attribute exists but expands to nothing.
    if (tag.empty())
        CORVANE_THROW("Use of generic component tag <component/> but \" component\" attribute is left empty.");
    if (mContext.dumpUsedNames)
        mContext.usedNames.insert(tag);
    // Must precede the title check, because these data nodes are not required to have a title.
    if (std::find(kDataChildren.begin(), kDataChildren.end(), tag) != kDataChildren.end())
        return;
    if (tag == "xmlfile_component")
    {
        // Leaves before the title check and the timing, so neither applies to this tag.
        BuildXMLFileComponentNode(parent, depth, element);
        return;
    }
    std::int64_t start = CTiming::SteadyNowNs();
    const XmlAttribute* title = XMLUtils::FindAttribute("title", &element, nullptr);
    if (title == nullptr)
        CORVANE_THROW(tag + ": Attribute (title) required not defined. Parent: " + parent.getName().toStdString());
    const std::string name = mContext.ExpandConstants(XMLUtils::ValueOf(*title));
    // Children are built unless the creator clears this flag.
    bool buildChildren = true;
    std::unique_ptr<SmartComponent> widget = CreateComponent(element, tag, name, buildChildren);
    if (widget == nullptr)
        CORVANE_THROW("[XML] " + std::string(static_cast<std::size_t>(depth) * 4, ' ') + "(" + std::to_string(depth) +
                      ") Node not existing " + tag + " title = " + name);
    // The unique_ptr is given away on the next line, and this pointer is what the remaining steps
    // work with.
    SmartComponent* built = widget.get();
    AddComponent(parent, std::move(widget), element);
    std::int64_t& time = mComponentBuildTimes[tag];
    // The time is booked before the children are built and the clock restarts after them, so a tag
    // is charged for its own work alone: 300 us to create, 5000 in the children and 200 to update
    // count as 500.
    time += Micros(start);
    if (buildChildren && !BuildChildComponentNodes(element, *built, depth + 1))
        CORVANE_THROW("[XML] Error to build children of node " + tag + " title = " + name);
    start = CTiming::SteadyNowNs();
    // Runs once the children are in place, and also for widgets whose children were not built.
    built->UpdateAfterChildrenLoading();
    mComponentBuildTimes[tag] += Micros(start);
}

// Tries the makers in a fixed order: factory row, slider maker, then the custom hook for the
// instrument type. A row ends the search even if its creator returns null.
std::unique_ptr<SmartComponent> UIBuilder::CreateComponent(XmlNode& element, const std::string& tag,
                                                           const std::string& name, bool& buildChildren)
{
    if (!tag.empty())
        if (const auto* row = GetWidgetFactory().Find(TagHash(tag)))
            return row->creator(element, name, *this, buildChildren);
    std::unique_ptr<SmartComponent> slider;
    if (TryCreateSlider(slider, element, tag, name))
    {
        // Child nodes of a slider are not built as components of their own.
        buildChildren = false;
        return slider;
    }
    // Outside a slot the instrument name is empty and the product's own type decides.
    const std::uint32_t type =
        mSlotInstrumentName.empty() ? kProductInstrumentType : GetInstrumentTypeFromFullName(mSlotInstrumentName);
    // Type 82 is listed and goes to CreateCustomComponent; a type that is not, such as 50, goes to
    // CreateSlotCustomComponent.
    if (std::find(kCustomComponentTypes.begin(), kCustomComponentTypes.end(), type) != kCustomComponentTypes.end())
        return CreateCustomComponent(element, name, buildChildren);
    return CreateSlotCustomComponent(element, name);
}

// False covers three cases: not a slider tag, no maker set, or a maker that returned null. In each
// the caller goes on to the custom hooks.
bool UIBuilder::TryCreateSlider(std::unique_ptr<SmartComponent>& out, XmlNode& element, const std::string& tag,
                                const std::string& name)
{
    // A maker set through SetSliderCreator takes precedence over that of the families.
    const SliderCreator& creator = SliderCreatorSlot() ? SliderCreatorSlot() : TagFamilies::SliderMaker();
    if (std::find(kSliderTags.begin(), kSliderTags.end(), tag) == kSliderTags.end() || !creator)
        return false;
    out = creator(mMidiConfigManager, element, name, mContext);
    return out != nullptr;
}

// Makes nothing here; the null result becomes the "Node not existing" throw in BuildComponentNode.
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
