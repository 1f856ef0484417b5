/*
 * Turns a screen UI file into live components and connections: the text is read, parsed, then
 * walked in a fixed order of constants, component tree, actions and OnUIBuilt calls. The order
 * matters, because attributes are resolved against the constants and connections look up
 * components by title. ForEachChildNode drives the walk for components and actions, so loops and
 * conditions work the same in both. The build steps report errors by throwing, and
 * BuildSysexBrowserFromXML is the one place that turns those exceptions into a log line and false.
 * Nothing is rolled back on failure.
 */
#include "wrapperlib/src/Midi/Controllers/SysexUIBuilder.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/Utils/ForVariable.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "wrapperlib/src/Midi/Controllers/ISysexAction.h"
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexTabGroup.h"
#include "wrapperlib/src/Midi/Controllers/SysexTagRegistry.h"

#include <cerrno>
#include <cfloat>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Corvane::WrapperLib
{

using namespace JuceCorvaneLib::XMLUtils;
using JuceCorvaneLib::DeclarativeUI::SignalConnector;
using JuceCorvaneLib::ZColour;

namespace
{

// Set to 0 ahead of the file's own constants, even when the file has no constants node, so
// expressions that name it can be evaluated.
constexpr const char* kBuiltInConstant = "IS_OMNIRACK";

// Joins one signal to one slot. The names src and dest serve the error text only; the objects have
// been looked up by the caller.
void Connect(JuceCorvaneLib::DeclarativeUI::Signals* source, JuceCorvaneLib::DeclarativeUI::Slots* destination,
             const std::string& signal, const std::string& slot, const std::string& prefix, const std::string& src,
             const std::string& dest)
{
    SignalConnector connector(source, destination);
    if (!connector.Connect(signal, slot))
        CORVANE_THROW(prefix + " Cannot connect signal " + signal + " from component  (" + src + ") to slot " + slot +
                      " for component (" + dest + ")");
}

// Connects every source to every destination. Sources A and B with destinations B and C give A to
// B, A to C and B to C. A pair that fails throws, and the pairs connected before it stay
// connected.
void BuildMultiConnect(SysexShared& context, const XmlNode& element)
{
    const std::string signal = context.GetRequiredAttribute("signal", &element, nullptr, {});
    const std::string slot = context.GetRequiredAttribute("slot", &element, nullptr, {});
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (XmlNode* child = FirstChildElement(element); child != nullptr; child = NextSiblingElement(*child))
    {
        const std::string tag(NameOf(*child));
        const XmlAttribute* name = FindAttribute("name", child, nullptr);
        // The node check comes before the value is read, since name may be null here. Any child
        // other than src or dest stops the build instead of being skipped.
        if ((tag != "src" && tag != "dest") || name == nullptr)
            CORVANE_THROW("[SYXML][multi_connect] Unknown node " + tag + ", or missing name attribute");
        (tag == "src" ? sources : destinations).push_back(context.ExpandConstants(ValueOf(*name)));
    }
    if (sources.empty() || destinations.empty())
        CORVANE_THROW("[SYXML][multi_connect] Missing sources or destinations");
    for (const auto& source : sources)
        for (const auto& destination : destinations)
        {
            // A component may be listed on both sides, which lets a group of components follow
            // each other; it must not be wired to itself.
            if (source == destination)
                continue;
            Connect(context.GetSignals(source), context.GetSlots(destination), signal, slot, "[SYXML][multi_connect]",
                    source, destination);
        }
}

} // namespace

// The path is written only on success, so the caller's string is unchanged when the file is not
// found. The folder is joined as it comes, with no separator added.
bool SysexUIBuilder::FindUIFile(const std::string& controllerName, std::string& path)
{
    const std::string name = "controllers/browser/" + controllerName + "-generated.xml";
    std::string folder;
    if (!Resources::GetInstance().FindFile(name, folder, true))
        return false;
    path = folder + name;
    return true;
}

bool SysexUIBuilder::BuildSysexBrowserFromFile(SysexShared& context, const std::string& path)
{
    std::string text;
    try
    {
        // Binary mode hands the parser the bytes as stored, without newline translation.
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            CLOG("controllers", CLog::kError, ": [SYXML] File error: ", path, ": ", std::strerror(errno));
            return false;
        }
        std::ostringstream content;
        content << file.rdbuf();
        // Tests the file stream and not content, because inserting an empty buffer sets the fail
        // bit on content. An empty file therefore gets through here and is refused as "empty text"
        // by the parsing step.
        if (file.bad())
        {
            CLOG("controllers", CLog::kError, ": [SYXML] File error: ", path, ": read failed");
            return false;
        }
        text = content.str();
    }
    catch (...)
    {
        CLOG("controllers", CLog::kError, ": [SYXML] Unknown error");
        return false;
    }
    // Outside the try block on purpose of scope: parse and build errors are caught and logged by
    // the called method, with the path as the file name.
    return BuildSysexBrowserFromXML(context, text, path);
}

bool SysexUIBuilder::BuildSysexBrowserFromXML(SysexShared& context, const std::string& text,
                                              const std::string& fileName)
{
    try
    {
        if (text.empty())
            CORVANE_THROW("empty text");
        // Lives until the end of the try block, so the element references passed down through the
        // build and its callbacks stay readable throughout.
        const auto document = std::make_unique<XmlDocument>(text, XmlParseMode::kDefault, fileName);
        const XmlNode* root = document->RootNode();
        if (root == nullptr)
        {
            CLOG("controllers", CLog::kError, " Error on opening XML document ", fileName);
            return false;
        }
        if (context.mRoot == nullptr)
            CORVANE_THROW("[SYXML] No root component to build into");
        // Must come first: the text, colours, titles and conditions read below can refer to these
        // constants.
        BuildConstantsNode(context, root->first_node("constants"));
        const XmlNode* components = root->first_node("syxcomponents");
        if (components == nullptr)
            CORVANE_THROW(std::string("Node (") + "syxcomponents" + ") required not defined ");
        // The syxcomponents element describes the context's existing root. It gets text, colour
        // and visibility from it, but is neither created nor registered here; its children start
        // at level 0.
        ReadCommonAttributes(context, *components, *context.mRoot);
        ForEachChildNode(*components, context, [&context](const XmlNode& child) {
            BuildSysexComponentNode(context, child, *context.mRoot, 0);
        });
        // Actions are optional, unlike syxcomponents, and come after the whole tree so that a
        // connection can name a component from any branch.
        if (const XmlNode* actions = root->first_node("actions"))
            BuildActionsNode(context, *actions);
        // Held back until all components and actions have been built, so these hooks can rely on
        // the finished tree. Components are told before actions.
        for (auto& [title, component] : context.mComponents)
            component->OnUIBuilt(context);
        for (auto& [title, action] : context.mActions)
            action->OnUIBuilt(context);
        return true;
    }
    catch (const std::exception& error)
    {
        CLOG("controllers", CLog::kError, ": [SYXML] Error on parse file ", fileName, " : ", error.what());
    }
    catch (...)
    {
        CLOG("controllers", CLog::kError, ": [SYXML] Error on parse file ", fileName);
    }
    return false;
}

// Walks the children directly and not through ForEachChildNode, so "for" and "if" are not expanded
// here. Kinds other than the three below add nothing, but they still need a name, as that is read
// first.
void SysexUIBuilder::BuildConstantsNode(SysexShared& context, const XmlNode* constants)
{
    context.AddDoubleConstant(kBuiltInConstant, 0.0, false);
    if (constants == nullptr)
        return;
    for (XmlNode* child = FirstChildElement(*constants); child != nullptr; child = NextSiblingElement(*child))
    {
        const std::string_view kind = NameOf(*child);
        if (kind == "xmlfile")
            CORVANE_THROW("[SYXML] No support for xmlfile in constants node.");
        const std::string name = GetRequiredAttribute("name", child, nullptr, {});
        const bool keepExisting = GetXmlBoolAttributeOr("ignore-if-exists", child, nullptr, false);
        // The doubles known so far are passed in, so a value can build on constants defined above
        // it but not on those below. With "ignore-if-exists" a value set earlier, for example by
        // the caller, is kept.
        if (kind == "double")
            context.AddDoubleConstant(
                name, GetRequiredAttributeAs<double>("value", child, nullptr, context.GetDoubleConstants(), {}, DBL_MAX),
                keepExisting);
        else if (kind == "color")
            context.AddColourConstant(name, ZColour::GetRequiredColourAttribute("value", child, nullptr, context, {}),
                                      keepExisting);
        else if (kind == "string")
            context.AddStringConstant(name, context.GetRequiredAttribute("value", child, nullptr, {}), keepExisting);
    }
}

// Absent attributes reset the component instead of leaving it alone: no text gives an empty
// string, no colour clears the colour, no "hide" makes it visible. This matters for the root,
// which exists before the build.
void SysexUIBuilder::ReadCommonAttributes(SysexShared& context, const XmlNode& element, SysexComponent& component)
{
    const XmlAttribute* text = FindAttribute("text", &element, nullptr);
    component.SetText(text != nullptr ? context.ExpandConstants(ValueOf(*text)) : std::string());
    component.Display(true);
    if (const XmlAttribute* colour = FindAttribute("color", &element, nullptr))
        component.SetColour(ZColour::GetColourFromAttribute(colour, context));
    else
        component.ClearColour();
    component.Display(true);
    component.SetVisible(!GetBoolAttributeOr("hide", &element, nullptr, false, context.GetDoubleConstants()));
}

// An unknown tag throws here, while a creator that returns null is passed on for
// BuildSysexComponentNode to report.
std::unique_ptr<SysexComponent> SysexUIBuilder::CreateSysexComponent(SysexShared& context, const XmlNode& element,
                                                                    const std::string& tag, const std::string& title)
{
    const SysexTagRegistry::Creator creator = SysexTagRegistry::GetInstance().Find(tag);
    if (!creator)
        CORVANE_THROW("[SYXML] Cannot create component with tag " + tag + ": tag not recognized");
    return creator(context, element, title);
}

// Builds one element and, by recursion, everything below it. A component is attached and
// registered before its children are built, and level only feeds the error text.
void SysexUIBuilder::BuildSysexComponentNode(SysexShared& context, const XmlNode& element, SysexComponent& parent,
                                             int level)
{
    const std::string title = context.GetRequiredAttribute("title", &element, nullptr, {});
    const std::string tag(NameOf(element));
    std::unique_ptr<SysexComponent> created = CreateSysexComponent(context, element, tag, title);
    if (created == nullptr)
        CORVANE_THROW("[SYXML] Node does not exist " + tag + " title = '" + title + "' at level " +
                      std::to_string(level) + " ");
    // Taken before the move below: ownership goes to the parent, but the object keeps its address,
    // so the reference stays good once AddChild has accepted it.
    SysexComponent& component = *created;
    if (!parent.AddChild(std::move(created)))
        CORVANE_THROW("[SYXML] Component " + title + " already present in the tree.");
    // Follows the creator, so these shared attributes have the last word over anything it set from
    // the same element.
    ReadCommonAttributes(context, element, component);
    // AddChild checks the tree and this checks the context's title table; both must accept the
    // title, since connections find components by title alone.
    if (!RegisterComponent(context, component))
        CORVANE_THROW("[SYXML] Component " + title + " already found.");
    ForEachChildNode(element, context, [&context, &component, level](const XmlNode& child) {
        BuildSysexComponentNode(context, child, component, level + 1);
    });
    // Called on the way back up, so the deepest components get it first and a parent finds its
    // descendants complete.
    component.OnChildrenBuilt();
}

// Handles actions in document order. A nested "actions" element is only a grouping: its contents
// are treated as if they stood in the outer one.
void SysexUIBuilder::BuildActionsNode(SysexShared& context, const XmlNode& actions)
{
    ForEachChildNode(actions, context, [&context](const XmlNode& element) {
        const std::string tag(NameOf(element));
        if (tag == "actions")
            BuildActionsNode(context, element);
        else if (tag == "connect")
        {
            std::string signal, src, slot, dest;
            auto* source = context.ReadConnectorSource(&element, signal, src);
            auto* destination = context.ReadConnectorDestination(&element, slot, dest);
            // A connection with neither end resolved is skipped without an error. With one end
            // present it is still attempted, and a refusal throws.
            if (source != nullptr || destination != nullptr)
                Connect(source, destination, signal, slot, "[SYXML]", src, dest);
        }
        else if (tag == "multi_connect")
            BuildMultiConnect(context, element);
        else if (tag == "tab_group")
        {
            auto group = std::make_unique<SysexTabGroup>(GetRequiredAttribute("title", &element, nullptr, {}));
            // Keeps access to the group after the unique_ptr has been moved into the context.
            SysexTabGroup& created = *group;
            // Owned before it reads its children: the buttons it connects to may outlive a failed build.
            context.mOwnedActions.push_back(std::move(group));
            created.SetAttributes(element, context);
            // The title enters the signal and slot tables only now, so connections that name this
            // group belong after it in the file.
            RegisterAction(context, created);
        }
        else
            CORVANE_THROW("[SYXML] Unsupported action " + tag + " title = " +
                          context.GetRequiredAttribute("title", &element, nullptr, {}));
    });
}

// The handler sees ordinary elements only. "for" and "if" are resolved here and their contents go
// through the same function, so they can be nested in any mix.
void SysexUIBuilder::ForEachChildNode(const XmlNode& element, SysexShared& context,
                                      const std::function<void(const XmlNode&)>& handler)
{
    for (XmlNode* child = FirstChildElement(element); child != nullptr; child = NextSiblingElement(*child))
    {
        const std::string_view tag = NameOf(*child);
        if (tag == "for")
        {
            std::vector<JuceCorvaneLib::ForVariable> variables = JuceCorvaneLib::ReadForNode(*child, context);
            // StepTogether moves all variables of the node by one step and puts them into the
            // context; the body is walked once per step, so the same elements yield different
            // titles and values.
            while (JuceCorvaneLib::StepTogether(variables, context, true))
                ForEachChildNode(*child, context, handler);
            // Ends the variables only after the last pass, because the body's attributes are
            // resolved against the context during each one.
            for (auto& variable : variables)
                variable.End(context);
        }
        else if (tag == "if")
        {
            const std::string condition = context.GetRequiredAttribute("constant", child, nullptr, {});
            const int value = TruncateToInt(ArithmeticExpression::Evaluate(condition, context.GetDoubleConstants()));
            const bool signedTest =
                GetBoolAttributeOr("positive_or_negative", child, nullptr, false, context.GetDoubleConstants());
            // By default only the value 1 lets the contents through. With the attribute set, any
            // value above 0 does: 2 passes only then, while 0 and -1 fail either way.
            if (value == 1 || (signedTest && value > 0))
                ForEachChildNode(*child, context, handler);
        }
        else
            handler(*child);
    }
}

// A title already taken answers false and leaves the first component in place. The tables hold
// plain pointers, so the component must outlive its entries; the tree owns it.
bool SysexUIBuilder::RegisterComponent(SysexShared& context, SysexComponent& component)
{
    const std::string& title = component.GetTitle();
    if (!context.mComponents.emplace(title, &component).second)
        return false;
    context.mSignals.emplace(title, &component);
    context.mSlots.emplace(title, &component);
    return true;
}

// Same scheme for actions. They share mSignals and mSlots with the components, so titles need to
// be unique across both kinds, though only a clash within mActions is answered with false.
bool SysexUIBuilder::RegisterAction(SysexShared& context, ISysexAction& action)
{
    const std::string& title = action.GetTitle();
    if (!context.mActions.emplace(title, &action).second)
        return false;
    context.mSignals.emplace(title, &action);
    context.mSlots.emplace(title, &action);
    return true;
}

} // namespace Corvane::WrapperLib
