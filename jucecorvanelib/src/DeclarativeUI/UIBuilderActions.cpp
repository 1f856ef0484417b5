// Action nodes: the actions section, the action factory, the set-up of
// tabbed groups and the connections of discrete value converters.
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/IButtonBase.h"
#include "jucecorvanelib/src/DeclarativeUI/IDiscreteConverter.h"
#include "jucecorvanelib/src/DeclarativeUI/ITabbedGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/TagFamilies.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Returns one registry shared by the whole process. It is filled on the first call, and later
// calls hand back the same object, so CreateAction can ask for it for each node at no further
// cost.
TagRegistry<ActionCreator>& UIBuilder::GetActionFactory()
{
    // Declared before the flag because the lambda below writes into it. As function-local statics,
    // both are initialised once, even if two threads make the first call together.
    static TagRegistry<ActionCreator> factory("Action");
    static const bool filled = [] {
        TagFamilies::FillActionFactory(factory);
        return true;
    }();
    (void)filled;
    return factory;
}

bool UIBuilder::BuildActionsNode(XmlNode& element)
{
    layouts.clear();
    bool result = true;
    ForEachChildNode(
        element, mContext,
        [this, &result](XmlNode* child) {
            // A copy, not a view, since the legacy rule below may rewrite the tag before it is
            // looked up.
            std::string tag(XMLUtils::NameOf(*child));
            if (tag == "actions")
            {
                BuildActionsNode(*child);
                return;
            }
            // Recorded before the legacy rename, so the set holds the tag as the XML spells it.
            if (mContext.dumpUsedNames)
                mContext.usedNames.insert(tag);
            const std::int64_t start = CTiming::SteadyNowNs();
            // From here on the renamed tag counts everywhere: in the factory lookup, the log line
            // and the build times.
            if (IsLegacyInstrument() && tag == "sliding_tabbed_group")
                tag = "tabbed_group";
            // The build call stands left of the && so that it runs even when an earlier node has
            // made result false.
            if (tag == "connect")
                result = BuildConnectNode(*child) && result;
            else if (tag == "multi_connect")
                result = BuildMultiConnectNode(*child) && result;
            else
            {
                const std::string name = mContext.GetRequiredAttribute("title", child, nullptr, {});
                CLOG("gui", CLog::kNotice, "[XML] Add actions ", tag, " (", name, ")");
                if (tag == "accessibilitylayer")
                {
                    mAccessibilityLayers->AddLayerDefinition(*child, name, mContext, {}, 0);
                    return;
                }
                // The action comes back already wired (controllers, converter ends) but not yet
                // registered; the name checks follow. If one of them throws, the unique_ptr
                // destroys the action.
                std::unique_ptr<ISmartComponentListener> action = CreateAction(*child, tag, name);
                if (action == nullptr)
                {
                    // A null tuto_action is skipped without error. For other tags null means that
                    // neither a factory row nor CreateCustomAction made the node, and the build
                    // stops.
                    if (tag != "tuto_action")
                        CORVANE_THROW("Actions - Node not existing " + tag + " title = " + name);
                }
                else
                {
                    // Components and actions share one set of names, because connections refer to
                    // both by name alone.
                    if (mContext.components.count(name) != 0)
                        CORVANE_THROW("Name already used for component " + name + ".");
                    // emplace does not overwrite: a second action titled "Fade" leaves the first
                    // entry in place, returns false and ends in the throw.
                    if (!mContext.actions.emplace(name, action.get()).second)
                        CORVANE_THROW("ComponentListener " + name + " already found.");
                    if (tag == "tuto_action")
                        tutorialAction = action.get();
                    if (tag == "layout" || tag == "animated-layout")
                        layouts.push_back(action.get());
                    // Ownership moves last, as the lines above still call action.get(). The object
                    // itself stays where it is, so the raw pointers kept in mContext.actions,
                    // layouts and tutorialAction remain valid as long as mOwnedActions holds it.
                    mOwnedActions[name] = std::move(action);
                }
            }
            // Nanoseconds to whole microseconds, summed per tag: two nodes of 1999 ns add 1 each.
            // Nested actions and accessibility layers return earlier and are not counted.
            mActionBuildTimes[tag] += (CTiming::SteadyNowNs() - start) / 1000;
        },
        ExpandFlags::NumericLoopConstants);
    return result;
}

std::unique_ptr<ISmartComponentListener> UIBuilder::CreateAction(XmlNode& element, const std::string& tag,
                                                                 const std::string& name)
{
    // An empty tag is not hashed; like an unknown one it goes to CreateCustomAction.
    const auto* row = tag.empty() ? nullptr : GetActionFactory().Find(TagHash(tag));
    if (row == nullptr)
        return CreateCustomAction(element, name);
    std::unique_ptr<ISmartComponentListener> action = row->creator(element, name, *this);
    if (action == nullptr)
        return nullptr;
    // Chosen by interface and not by tag, so an action of whatever tag gets its controllers if it
    // implements ITabbedGroup.
    if (auto* group = dynamic_cast<ITabbedGroup*>(action.get()))
        SetUpTabbedGroupControllers(*group, element, name);
    if (tag == "discrete_param_converter" || tag == "discrete_signal_converter" ||
        tag == "discrete_constant_converter")
        SetUpDiscreteConverter(*action, element, name);
    return action;
}

// Makes nothing here, which for a tag without a factory row leads to the "Node not existing" throw
// in BuildActionsNode.
std::unique_ptr<ISmartComponentListener> UIBuilder::CreateCustomAction(XmlNode&, const std::string&)
{
    return nullptr;
}

// The steps build on each other: controllers are added first, then the default page is picked
// among them, and the strict count check runs on the finished group.
void UIBuilder::SetUpTabbedGroupControllers(ITabbedGroup& group, XmlNode& element, const std::string& name)
{
    XmlNode* defaultChild = element.first_node("default");
    ExpandChildNodes(
        element, mContext, "controller",
        [&](XmlNode* controller) {
            // The button is optional. When null it skips the type check and reaches AddController
            // as null.
            SmartComponent* button = GetComponentFromAttribute(XMLUtils::FindAttribute("control", controller, nullptr),
                                                               "control", "controller", false);
            if (button != nullptr && dynamic_cast<IButtonBase*>(button) == nullptr)
                CORVANE_THROW("Controller (" + button->getName().toStdString() + ") on group " + name +
                              " should be a ButtonBase object (button, ibutton)");
            std::vector<SmartComponent*> components;
            // Constants are expanded before the split, so one constant may stand for several
            // names. The value "a,b" adds two components, and further attributes append to the
            // same list.
            for (const XmlAttribute* attribute : XMLUtils::AttributeRange(*controller, "component"))
                for (const std::string& piece :
                     stlutils::Split(mContext.ExpandConstants(XMLUtils::ValueOf(*attribute)), ",", true))
                    components.push_back(mContext.GetRequiredComponent(piece, name, {}));
            SmartComponent* off = GetComponentFromAttribute(XMLUtils::FindAttribute("component_off", controller, nullptr),
                                                            "component_off", "controller", false);
            group.AddController(button, std::move(components), off);
        },
        0);
    if (defaultChild != nullptr)
    {
        if (const XmlAttribute* component = XMLUtils::FindAttribute("component", defaultChild, nullptr))
        {
            SmartComponent* widget = GetComponentFromAttribute(component, "component", "default", true);
            // With one controller there is no page to choose, just on or off: it starts on unless
            // the default widget is the group's off component.
            if (group.GetControllerCount() == 1)
                group.SwitchSingleController(widget != group.GetOffComponent());
            else if (group.KeepsSelection())
                // Every page holding the component is selected in turn: the last one stays.
                for (int i = 0; i < group.GetControllerCount(); ++i)
                {
                    const auto& shown = group.GetControllerComponents(i);
                    // A widget held by pages 0 and 2 selects 0, then 2, and the group ends on 2. A
                    // widget on no page changes nothing.
                    if (std::find(shown.begin(), shown.end(), widget) != shown.end())
                        group.SelectPage(i);
                }
        }
        else if (group.KeepsSelection())
            group.SelectTab(XMLUtils::GetAttribute<int>("idx", defaultChild, nullptr, -1, mContext.GetDoubleConstants(),
                                                        INT_MAX),
                            false);
    }
    if ((mOptions & kStrictBinding) != 0)
        group.CheckParamItemCount();
}

void UIBuilder::SetUpDiscreteConverter(ISmartComponentListener& action, XmlNode& element, const std::string& name)
{
    // An action without the interface is left as it is, with no error.
    auto* converter = dynamic_cast<IDiscreteConverter*>(&action);
    if (converter == nullptr)
        return;
    std::string signal;
    std::string src;
    // Both ends are optional: a null source or destination skips its half. An end that was found
    // but refuses the connection stops the build.
    if (Signals* source = mContext.ReadConnectorSource(&element, signal, src))
        if (!converter->ListenTo(*source, signal))
            CORVANE_THROW("Cannot connect signal " + signal + " from component (" + src + ") to discrete converter (" +
                          name + ")");
    std::string slot;
    std::string dest;
    if (Slots* destination = mContext.ReadConnectorDestination(&element, slot, dest))
        if (!converter->Drive(*destination, slot))
            CORVANE_THROW("Cannot connect discrete converter (" + name + ") to slot " + slot + " for component (" +
                          dest + ")");
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
