/*
 * Connects the widgets of a modulation matrix, in which each source and destination pair owns its
 * own amount parameter and, when declared, activation and sidechain parameters. The XML reader
 * gathers the declared widgets into plain attribute lists, and the manager is built from them and
 * then listens to the widgets. Selecting or hovering a source points the destination widgets at
 * that source's pairs, and selecting or hovering a destination points the source widgets at that
 * destination's pairs. The two selections exclude each other, while hovering takes effect through
 * short timers that restart on each pointer event. Pair ids are computed from stored first ids,
 * because the manager's own parameter entries move from pair to pair while it reads and writes.
 * Group slots and signals are added last, since they collect their members from the finished
 * lists.
 */
#include "jucecorvanelib/src/actions/ModulationManager.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/SignalDispatcher.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::ModulationManagerDest;
using DeclarativeUI::SmartComponent;

namespace
{

// A parameter's position here is its position in ids, which the code indexes with the Entry
// values, so the order of these names and of Entry must change together.
const std::vector<std::string> kExpectedTitles = {"first-amount",   "current-mod-src",        "current-mod-dest",
                                                  "first-activated", "first-dest-assigned",    "first-sidechain",
                                                  "first-sidechain-amount", "first-sidechain-activated"};

// Collects the values of each occurrence of the attribute in document order, so title="a,b"
// followed by title="c" yields a, b, c. Constants are expanded before splitting, which lets one
// constant stand for several names.
std::vector<std::string> ListValues(const XmlNode& node, std::string_view attribute, DeclarativeUI::SShared& context,
                                    const char* separator = ",")
{
    std::vector<std::string> values;
    for (const XmlAttribute* entry : XMLUtils::AttributeRange(node, attribute))
        for (const std::string& value :
             stlutils::Split(context.ExpandConstants(XMLUtils::ValueOf(*entry)), separator, true))
            values.push_back(value);
    return values;
}

/** The comma-separated numbers of the attribute, each checked whole. */
std::vector<std::int32_t> DecimalList(const std::string& text, std::string_view attributeName)
{
    std::vector<std::int32_t> values;
    for (const std::string& value : stlutils::Split(text, ",", true))
        values.push_back(XMLUtils::ReadTextInRange<int>(value, attributeName, INT32_MIN, INT32_MAX));
    return values;
}

// Unlike DecimalList, each part may be an arithmetic expression over the constants, and its result
// is truncated toward an integer: "1+2,4" gives 3 and 4.
std::vector<std::int32_t> GroupExpressions(const std::string& text, DeclarativeUI::SShared& context)
{
    std::vector<std::int32_t> values;
    for (const std::string& value : stlutils::Split(text, ",", true))
        values.push_back(
            XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(value, context.GetDoubleConstants())));
    return values;
}

/** Reads the "src", "dest" and "misc" children of one node into the attributes. */
class ModulationDeclarationReader
{
public:
    // Title, context and target are held by reference, so the three must outlive the reader. The
    // target is filled in place, and its counters run on from one ReadChildren call to the next.
    ModulationDeclarationReader(const std::string& title, DeclarativeUI::SShared& context, ModulationManagerAttributes& target)
        : mTitle(title), mContext(context), mTarget(target)
    {
    }

    // Each call takes the next source index, even for a node that names no widgets. That index
    // decides which parameter ids and which discrete value of current-mod-src belong to the
    // source, so reordering the nodes changes the mapping.
    void ReadSource(XmlNode& node)
    {
        const std::size_t source = mTarget.sourceCount++;
        const auto& constants = mContext.GetDoubleConstants();
        const auto group = static_cast<std::int32_t>(
            XMLUtils::GetComputedAttributeOr("group", &node, nullptr, 0.0, constants, 2147483647.0));
        // Says which parameter entry of a sidechain amount widget is to be rebound, for widgets
        // that control several parameters. The other widget lists use entry 0.
        const int scEntry = static_cast<int>(
            XMLUtils::GetComputedAttributeOr("sc-amount-param-index", &node, nullptr, 0.0, constants, INT_MAX));
        for (const std::string& name : ListValues(node, "title", mContext))
        {
            ModSourceButton record;
            record.source = source;
            record.button = mContext.GetRequiredComponentAs<ButtonControlled>(name, mTitle, "Must be a ButtonControlled.");
            // The plain pointer is kept next to the button for identity comparison in the mouse
            // and deletion callbacks. Calls on the widget go through the button member, which is
            // tested for null first.
            record.component = record.button.getComponent();
            record.group = group;
            mTarget.sourceButtons.push_back(record);
        }
        for (const std::string& name : ListValues(node, "amount", mContext))
        {
            SmartComponent* component = mContext.GetRequiredComponent(name, mTitle, {});
            auto* view = dynamic_cast<IViewControlled*>(component);
            if (view == nullptr)
                CORVANE_THROW(mTitle + ": Amount Component " + name + " doesn't control a parameter.");
            // Amount widgets are stored as raw pointers. They stay valid because the manager
            // listens to each of them and drops the record in onSmartComponentDeleted.
            mTarget.amounts.push_back({source, component, view});
        }
        const auto views = [&](std::string_view attribute, std::vector<ModSourceParamView>& list, int entry) {
            for (const std::string& name : ListValues(node, attribute, mContext))
            {
                auto* view = mContext.GetRequiredComponentAs<IViewControlled>(name, mTitle, "Must be a IViewControlled.");
                // The manager does not listen to these widgets, so no deletion callback removes
                // their records. They are held through ModComponentPtr instead, and users of the
                // list test it for null.
                list.push_back({source, ModComponentPtr(mContext.GetRequiredComponent(name, mTitle, {})), view, entry});
            }
        };
        views("sc-amount", mTarget.sidechainAmounts, scEntry);
        views("sidechain", mTarget.sidechains, 0);
        views("activated", mTarget.activated, 0);
        // A record exists just for sources that carry the attribute. One such record is enough for
        // the constructor to switch on the restriction checks for the whole manager.
        if (const XmlAttribute* groups = XMLUtils::FindAttribute("only-assign-to-groups", &node, nullptr))
            mTarget.sourceGroups.push_back(
                {source, DecimalList(mContext.ExpandConstants(XMLUtils::ValueOf(*groups)), "only-assign-to-groups")});
    }

    // Reads one destination, which may be drawn by several widgets. A node with children and no
    // attributes hands its own index to the nested dest nodes: for A, a wrapper around B and C,
    // then D, the indices are A 0, B and C 1, D 2.
    void ReadDestination(XmlNode& node, std::size_t index)
    {
        const bool hasAttributes = XMLUtils::FindAttribute({}, &node, nullptr) != nullptr;
        const bool hasChildren = XMLUtils::FirstChildElement(node) != nullptr;
        if (hasAttributes && hasChildren)
            CORVANE_THROW("[ModulationManager]" + mTitle +
                          ": <dest/> nodes should either have attibutes or child nodes, but not both.");
        if (!hasAttributes)
        {
            for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
                 child = XMLUtils::NextSiblingElement(*child))
                if (XMLUtils::NameOf(*child) == "dest")
                    ReadDestination(*child, index);
            // A node with neither attributes nor dest children ends here too. Its index has
            // already been counted by the caller, so it remains a destination without a widget.
            return;
        }
        const bool onlyOne =
            XMLUtils::GetBoolAttributeOr("only-one-src", &node, nullptr, false, mContext.GetDoubleConstants());
        // Places that are not listed keep 0, so group="5" is stored as {5, 0, 0} and the
        // destination also matches group 0.
        std::array<std::int32_t, 3> groups{0, 0, 0};
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute("group", &node, nullptr))
        {
            const std::vector<std::int32_t> values =
                DecimalList(mContext.ExpandConstants(XMLUtils::ValueOf(*attribute)), "group");
            // The check has to come before the copy, which would otherwise write past the three
            // elements.
            if (values.size() > groups.size())
                CORVANE_THROW(mTitle + ": dests are currently limited to 3 groups maximum.");
            std::copy(values.begin(), values.end(), groups.begin());
        }
        for (const XmlAttribute* attribute : XMLUtils::AttributeRange(node, "title"))
        {
            const std::string text = mContext.ExpandConstants(XMLUtils::ValueOf(*attribute));
            // One semicolon in the text makes the semicolon the separator for the whole text, and
            // commas then stay inside the names: "a,b;c" splits at the semicolon alone, while
            // "a,b" splits at the comma.
            for (const std::string& name :
                 stlutils::Split(text, text.find(';') != std::string::npos ? ";" : ",", true))
            {
                SmartComponent* component = mContext.GetRequiredComponent(name, mTitle, {});
                // Both maps are keyed by component, so a second use would overwrite the first
                // entry and its index. A widget can therefore serve one destination, in one role.
                if (mTarget.destinations.count(component) != 0 || mTarget.selects.count(component) != 0)
                    CORVANE_THROW(mTitle + ": title Component " + name +
                                  " already used in another select or in another title");
                auto* view = dynamic_cast<IViewControlled*>(component);
                if (view == nullptr)
                    CORVANE_THROW(mTitle + ": Component " + name + " doesn't control a parameter.");
                // A title needs two abilities: it controls a parameter, and it offers the
                // modulation display that supplies the neutral amount and the positions of its
                // amount, activated and assigned entries.
                ModulationManagerDest* display = DeclarativeUI::AsModulationManagerDest(component);
                if (display == nullptr)
                    CORVANE_THROW(mTitle + ": Component " + name + " doesn't have a parameter for modulation amount.");
                mTarget.destinations[component] = {index, component, view, display, onlyOne, groups};
                display->SetDestinationIndex(static_cast<int>(index));
            }
        }
        // Select widgets choose the destination rather than show its amount, so they need no
        // parameter view and get no group. The constructor checks the ones that are buttons.
        for (const std::string& name : ListValues(node, "select", mContext))
        {
            SmartComponent* component = mContext.GetRequiredComponent(name, mTitle, {});
            if (mTarget.destinations.count(component) != 0 || mTarget.selects.count(component) != 0)
                CORVANE_THROW(mTitle + ": Component " + name + " already used in another select or in a title");
            mTarget.selects[component] = {index, component};
        }
    }

    // Misc widgets belong to no source or destination. They are recorded just as members for group
    // slots and group signals, which is why their group is required while a source's group
    // defaults to 0.
    void ReadMisc(XmlNode& node)
    {
        const auto group = static_cast<std::int32_t>(XMLUtils::GetComputedAttribute(
            "group", &node, nullptr, mContext.GetDoubleConstants(), mTitle, 2147483647.0));
        const std::string titles = mContext.GetRequiredAttribute("title", &node, nullptr, mTitle);
        for (const std::string& name : stlutils::Split(mContext.ExpandConstants(titles), ",", true))
            mTarget.miscMembers.push_back({group, ModComponentPtr(mContext.GetRequiredComponent(name, mTitle, {}))});
    }

    /** Reads the node's children; returns the sources and destinations read. */
    std::pair<std::size_t, std::size_t> ReadChildren(XmlNode& parent)
    {
        // The counters are compared before and after, so the result covers this parent alone even
        // when an earlier call has already added entries.
        const std::size_t sources = mTarget.sourceCount;
        const std::size_t destinations = mTarget.destinationCount;
        DeclarativeUI::ForEachChildNode(
            parent, mContext,
            [&](XmlNode* child) {
                // Other tags are passed over. The slot and signal nodes among them are handled by
                // Create once the manager exists.
                const std::string_view tag = XMLUtils::NameOf(*child);
                if (tag == "src")
                    ReadSource(*child);
                else if (tag == "dest")
                    ReadDestination(*child, mTarget.destinationCount++);
                else if (tag == "misc")
                    ReadMisc(*child);
            },
            0);
        return {mTarget.sourceCount - sources, mTarget.destinationCount - destinations};
    }

private:
    const std::string& mTitle;
    DeclarativeUI::SShared& mContext;
    ModulationManagerAttributes& mTarget;
};

} // namespace

// Builds the manager in a fixed order: parameters and style, the src, dest and misc nodes, the
// manager itself, then its group slots and signals. Each inconsistency in the declaration throws,
// so no half-configured manager is returned.
std::unique_ptr<ModulationManager> ModulationManager::Create(XmlNode& node, const std::string& title,
                                                             DeclarativeUI::SShared& context)
{
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, title, context, "param"));
    XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    ModulationManagerAttributes attributes;
    const std::string element(XMLUtils::NameOf(node));
    const auto colour = [&](std::string_view name) {
        // The unset colour doubles as the marker for "attribute absent". An attribute that is
        // present but gives this very colour could not be told apart from a missing one, so it is
        // refused.
        const juce::Colour unset(kUnsetColour);
        const juce::Colour value = ZColour::GetColourAttributeOr(name, &node, style, unset, context);
        if (XMLUtils::FindAttribute(name, &node, style) != nullptr && value == unset)
            CORVANE_THROW("Cannot use transparentwhite colour for attribute " + std::string(name) + " on component " +
                          element + "as it is the default value");
        return value.getARGB();
    };
    attributes.assignedColour = colour("src-color-assigned");
    attributes.defaultColour = colour("src-color-default");
    // One of the two colours is enough to switch on colouring for both states of the source
    // buttons.
    attributes.sourceColoursUsed = attributes.assignedColour != kUnsetColour || attributes.defaultColour != kUnsetColour;
    if (info.ids.size() < 2)
        CORVANE_THROW(title + ": ModulationManager requires at least 2 parameters: first mod amount and current mod src");
    attributes.hoverOnSources = XMLUtils::GetBoolAttributeOr("hover-on-src", &node, style, false, constants);
    attributes.signalAssignedToDestination =
        XMLUtils::GetBoolAttributeOr("signal-assigned-to-dst", &node, style, false, constants);
    attributes.allowRemovePopup = XMLUtils::GetBoolAttributeOr("allow-rm-popup", &node, style, false, constants);

    ModulationDeclarationReader reader(title, context, attributes);
    // The node is read before its style, and each of src and dest may come from one of the two
    // places but not both, because indices follow reading order. Sources in the node combined with
    // destinations in the style are accepted.
    const auto own = reader.ReadChildren(node);
    if (style != nullptr)
    {
        const auto styled = reader.ReadChildren(*style);
        if (own.second > 0 && styled.second > 0)
            CORVANE_THROW(title + ": can't have dest nodes in the predefined-style if there are dests in the "
                                  "modulationmanager node. (the order would be ambiguous)");
        if (own.first > 0 && styled.first > 0)
            CORVANE_THROW(title + ": can't have src nodes in the predefined-style if there are srcs in the "
                                  "modulationmanager node. (the order would be ambiguous)");
    }

    // The attributes are moved into the manager here, and the reader still refers to the emptied
    // local object, so it must not be used after this point.
    auto manager = std::make_unique<ModulationManager>(title, context.controllerGenerator,
                                                       info.AddExpectedNames(kExpectedTitles), std::move(attributes));
    const auto groupsOf = [&](XmlNode& child, const char* name) {
        return GroupExpressions(context.ExpandConstants(context.GetRequiredAttribute(name, &child, nullptr, title)),
                                context);
    };
    // Two passes over the node create all slots first and then all signals, whatever their order
    // in the XML. These children are read from the node itself and not from the style.
    for (const char* kind : {"slot", "signal"})
        DeclarativeUI::ForEachChildNode(
            node, context,
            [&](XmlNode* child) {
                if (XMLUtils::NameOf(*child) != kind)
                    return;
                const std::string name = context.GetRequiredAttribute("title", child, nullptr, title);
                if (std::string(kind) == "slot")
                {
                    const std::vector<std::int32_t> groups = groupsOf(*child, "transfer-to-group");
                    const std::string memberSlot = context.GetRequiredAttribute("slot", child, nullptr, title);
                    const std::string type = context.GetRequiredAttribute("type", child, nullptr, title);
                    // The type picks both the signature of the registered slot and the
                    // dispatcher's transfer mode in AddGroupSlot, where anything other than void
                    // and int is taken as string. This check keeps other words from ending up
                    // there.
                    if (type != "void" && type != "int" && type != "string")
                        CORVANE_THROW(title + ": slot \"type\" must be \"string\", \"int\" or \"void\".");
                    manager->AddGroupSlot(name, groups, memberSlot, type);
                    return;
                }
                const std::vector<std::int32_t> groups = groupsOf(*child, "from-group");
                const std::string memberSignal = context.GetRequiredAttribute("signal", child, nullptr, title);
                const std::string type = context.GetRequiredAttribute("type", child, nullptr, title);
                const std::string combine = context.GetRequiredAttribute("combine", child, nullptr, title);
                if (type != "int")
                    CORVANE_THROW(title + ": signal \"type\" only supports \"int\".");
                if (combine != "Or" && combine != "And")
                    CORVANE_THROW(title + ": signal \"combine\" method must be \"Or\" or \"And\".");
                manager->AddGroupSignal(name, groups, memberSignal, combine);
            },
            0);
    return manager;
}

// Takes over the widget lists, records the first parameter ids, registers slots and signals,
// checks the selection parameters against the number of declared nodes, then connects and watches
// the widgets. The current selection is displayed last, because that step uses everything set up
// before it.
ModulationManager::ModulationManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                                     DeclarativeUI::ParamListInfo info, ModulationManagerAttributes attributes)
    : ModulationManagerAttributes(std::move(attributes)),
      ISmartComponentListener(title),
      IViewControlledWithParamList(generator, nullptr, std::move(info))
{
    destinations.max_load_factor(1.0f);
    selects.max_load_factor(1.0f);
    // Gives access by index to the entries of the destinations map. The pointers are taken after
    // the map has been moved into this object. An index stays null when its destination has no
    // title widget, and if several titles share an index one of them represents it.
    destinationByIndex.assign(destinationCount, nullptr);
    for (auto& [component, entry] : destinations)
        if (entry.index < destinationByIndex.size())
            destinationByIndex[entry.index] = &entry;
    mLocked.assign(sourceCount, 0);
    // Without declared groups every source is allowed everywhere and the checks are skipped. A
    // later LockSrc call turns them on as well.
    mRestrictionsActive = !sourceGroups.empty();

    CheckRequiredParam(title, kCurrentSource);
    CheckRequiredParam(title, kFirstAmount);
    // Can be read directly because the entry has just been checked as required. The optional ones
    // go through FirstOf, which yields -1 for an undeclared entry, and GetParamIndex passes that
    // -1 on.
    mFirstAmount = ids[kFirstAmount];
    mFirstActivated = FirstOf(kFirstActivated);
    mFirstSidechain = FirstOf(kFirstSidechain);
    mFirstSidechainAmount = FirstOf(kFirstSidechainAmount);
    // Working entries move to pair ids: every pair id comes from these copies.
    mFirstSidechainActivated = FirstOf(kFirstSidechainActivated);

    RegisterSignal("FocusedSrc", &mFocusedSrc);
    RegisterSignal("HoveredDest", &mHoveredDest);
    RegisterSlot<void()>("NotifyFocusedSrc", std::function<void()>([this] {
                             EmitFocused(mHoveredSource >= 0 ? mHoveredSource : mCurrentSource);
                         }));
    // Normalized 0 is the first discrete value of current-mod-src, which stands for no source. The
    // change is notified.
    RegisterSlot<void()>("UnselectModSrc",
                         std::function<void()>([this] { SetParamNormValue(ids[kCurrentSource], 0.0, true); }));
    // The id tells which pair changed: Decode turns it back into source and destination, and ids
    // outside the amount block are ignored. The assigned signal is sent just for the selected
    // destination, so a change seen while merely hovering does not alter it.
    RegisterSlot<void(int, float)>("SrcAmountChanged", std::function<void(int, float)>([this](int id, float value) {
                                       std::size_t source = 0;
                                       std::size_t destination = 0;
                                       if (!Decode(mFirstAmount, id, source, destination))
                                           return;
                                       const float neutral = GetNeutral(static_cast<std::ptrdiff_t>(destination));
                                       if (sourceColoursUsed)
                                           ColourSource(source, value != neutral);
                                       if (!signalAssignedToDestination ||
                                           static_cast<std::ptrdiff_t>(destination) != mCurrentDestination)
                                           return;
                                       // With sidechains a source can remain assigned through
                                       // another source's sidechain even when its own amount is
                                       // neutral, so the whole set is computed again. Without them
                                       // this one amount decides for this one source.
                                       if (IsDeclared(kFirstSidechain) && IsDeclared(kFirstSidechainAmount))
                                           UpdateAssignedSignals(destination, neutral);
                                       else
                                           mSrcAssignedToCurrentDst(value != neutral ? 1 : 0, static_cast<int>(source));
                                   }));
    RegisterSlot<void(int, float)>("SrcSCAmountChanged", std::function<void(int, float)>([this](int id, float) {
                                       OnSidechainChanged(mFirstSidechainAmount, id);
                                   }));
    RegisterSlot<void(int, float)>("SrcSCChanged", std::function<void(int, float)>(
                                                       [this](int id, float) { OnSidechainChanged(mFirstSidechain, id); }));
    RegisterSlot<void(int, int)>("LockSrc",
                                 std::function<void(int, int)>([this](int source, int locked) { Lock(source, locked); }));
    // These two signals can be connected from outside just when the option is on; the code that
    // emits them tests the same flag.
    if (signalAssignedToDestination)
    {
        RegisterSignal("SrcAssignedToCurrentDst", &mSrcAssignedToCurrentDst);
        RegisterSignal("AtLeastOneSrcAssignedToCurrentDst", &mAtLeastOneSrcAssignedToCurrentDst);
    }
    // Lets another component report a hovered source by zero-based index, with -1 for none. It
    // shares the timer with this manager's own source buttons, and a hovered button takes
    // precedence when the timer fires.
    RegisterSlot<void(int)>("SetCurrentSrcHovered", std::function<void(int)>([this](int source) {
                                mExternalHoveredSource = source;
                                startTimer(kSourceFocusTimer, kDelayMs);
                            }));

    const int sourceValues = GetNbDiscreteValues(ids[kCurrentSource]);
    // Value 0 means no source, so 8 sources need a parameter with 9 values. The later conversions
    // between index and normalized value depend on this match.
    if (sourceValues != static_cast<int>(sourceCount) + 1)
        CORVANE_THROW(title + ": modulationmanager has " + std::to_string(sourceCount) +
                      " sources, but the param for current mod source has " + std::to_string(sourceValues) +
                      " discrete values. It should have " + std::to_string(sourceCount + 1) +
                      " values. (counting the value 0 for no src)");
    // The current destination is optional, but when declared it follows the same rule: one
    // discrete value more than there are destinations.
    if (IsDeclared(kCurrentDestination))
    {
        const int destinationValues = GetNbDiscreteValues(ids[kCurrentDestination]);
        if (destinationValues != static_cast<int>(destinationCount) + 1)
            CORVANE_THROW(title + ": modulationmanager has " + std::to_string(destinationCount) +
                          " destinations, but the param for current mod dest has " +
                          std::to_string(destinationValues) + " discrete values. It should have " +
                          std::to_string(destinationCount + 1) + " values. (counting the value 0 for no dest)");
    }

    // Computes the normalized value a button sets when switched on. With 3 sources the parameter
    // has 4 values, so source 0 gets 1/3 and source 2 gets 3/3. A parameter with fewer than two
    // values gets 0, which avoids dividing by zero.
    const auto onValue = [](ButtonControlled& button, std::size_t index) {
        const int n = button.GetNbDiscreteValues(button.GetParamIdFromIdx(0));
        button.onValue = n > 1 ? static_cast<float>(index + 1) / static_cast<float>(n - 1) : 0.0f;
    };
    for (std::size_t i = 0; i < sourceButtons.size(); ++i)
    {
        ButtonControlled& button = *sourceButtons[i].button;
        if (button.GetParamIdFromIdx(0) != ids[kCurrentSource])
            CORVANE_THROW(title + ": src " + std::to_string(sourceButtons[i].source) + ": component " +
                          button.getName().toStdString() +
                          " should be a buttoncontrolled connected to the current-mod-src param.");
        onValue(button, sourceButtons[i].source);
        // The listener serves hovering, so it is added just with that option, and the destructor
        // removes it under the same condition.
        if (hoverOnSources)
            button.AddListener(this);
    }
    for (const ModSourceAmount& amount : amounts)
    {
        if (!DeclarativeUI::SignalConnector(amount.component, this)
                 .Connect(IViewControlled::kValueChangedWithIdSignal, "SrcAmountChanged"))
            CORVANE_THROW("ModulationManager: Src Amount component should have a signal "
                          "ParameterValueChangedWithParamId");
        // Registered whatever the hover option says: besides the pointer events, the deletion
        // callback is needed to drop the raw pointers of this record.
        amount.component->AddListener(this);
    }
    // Connects each widget that still exists to the given slot and throws when the widget offers
    // no such signal, so a wrong widget type shows up at construction.
    const auto connectAll = [this](std::vector<ModSourceParamView>& list, const char* slot, const std::string& error) {
        for (ModSourceParamView& widget : list)
            if (widget.component != nullptr &&
                !DeclarativeUI::SignalConnector(widget.component.getComponent(), this)
                     .Connect(IViewControlled::kValueChangedWithIdSignal, slot))
                CORVANE_THROW(error);
    };
    if (IsDeclared(kFirstSidechainAmount))
        connectAll(sidechainAmounts, "SrcSCAmountChanged",
                   "ModulationManager: Src SC Amount component should have a signal ParameterValueChangedWithParamId");
    if (IsDeclared(kFirstSidechain))
        connectAll(sidechains, "SrcSCChanged",
                   "ModulationManager: Src SC component should have a signal ParameterValueChangedWithParamId");
    // Activations re-evaluate the assigned signals through the sidechain-amount decoding.
    if (IsDeclared(kFirstActivated))
        connectAll(activated, "SrcSCAmountChanged",
                   "ModulationManager: Src Activated component should have a signal ParameterValueChangedWithParamId");
    for (auto& [component, entry] : destinations)
    {
        // Every title is watched, so a deleted one is forgotten; only these
        // react to the pointer.
        component->AddListener(this);
        if (IsDeclared(kFirstDestAssigned))
        {
            const int index = entry.display->GetAssignedParamIndex();
            // There is one such parameter per destination, not per pair, so the id is the first
            // one plus the index: first id 200 and index 4 give 204. Reading ids directly works
            // here because this entry is never moved to another id by the manager.
            if (index >= 0)
                Rebind(*entry.view, index, ids[kFirstDestAssigned] + static_cast<int>(entry.index));
        }
    }
    for (auto& [component, select] : selects)
    {
        auto* button = dynamic_cast<ButtonControlled*>(component);
        // Select widgets that are not buttons skip the parameter check and the on value, but they
        // still take part in hovering and in the right-click menu.
        if (IsDeclared(kCurrentDestination) && button != nullptr)
        {
            if (button->GetParamIdFromIdx(0) != ids[kCurrentDestination])
                CORVANE_THROW(title + ": dest " + std::to_string(select.index) + ": 'select' component " +
                              component->getName().toStdString() +
                              " should be a buttoncontrolled connected to the current-mod-dest param.");
            onValue(*button, select.index);
        }
        component->AddListener(this);
    }

    // The destination is applied second, and a selected destination resets the current source
    // parameter, so it prevails when both parameters hold a selection at start.
    UpdateViewFromModel(ids[kCurrentSource]);
    if (IsDeclared(kCurrentDestination))
        UpdateViewFromModel(ids[kCurrentDestination]);
}

// Undoes the listener registrations of the constructor. The raw pointers in the lists are still
// valid, since widgets deleted earlier were removed by onSmartComponentDeleted. The timers are
// stopped so that no callback arrives during teardown.
ModulationManager::~ModulationManager()
{
    *mLifetime = false;
    stopTimer(kSourceFocusTimer);
    stopTimer(kDestinationViewTimer);
    stopTimer(kPairFocusTimer);
    if (hoverOnSources)
        for (ModSourceButton& button : sourceButtons)
            if (button.button != nullptr)
                button.button->RemoveListener(this);
    for (ModSourceAmount& amount : amounts)
        amount.component->RemoveListener(this);
    for (auto& [component, entry] : destinations)
        component->RemoveListener(this);
    for (auto& [component, select] : selects)
        component->RemoveListener(this);
}

// Hovering a title previews its destination when source hovering is enabled or when the title
// accepts a single source. Other titles are listened to for clicks and deletion without reacting
// to the pointer.
bool ModulationManager::IsPointerWatched(const ModDestination& title) const
{
    return hoverOnSources || title.onlyOneSource;
}

// An entry counts as missing both when the list is too short to hold it and when its id is -1.
// Working entries moved by BindWorking keep counting as declared, because BindWorking refuses
// negative ids.
bool ModulationManager::IsDeclared(Entry entry) const
{
    return static_cast<std::size_t>(entry) < ids.size() && ids[static_cast<std::size_t>(entry)] != -1;
}

int ModulationManager::FirstOf(Entry entry) const
{
    return IsDeclared(entry) ? ids[static_cast<std::size_t>(entry)] : -1;
}

// Pairs are laid out destination by destination with the sources side by side. With first id 100
// and 4 sources, source 1 of destination 2 has id 100 + 2 * 4 + 1 = 109. An undeclared block gives
// -1 silently, while an index out of range is logged as an error.
int ModulationManager::GetParamIndex(int first, std::ptrdiff_t source, std::ptrdiff_t destination) const
{
    if (first == -1)
        return -1;
    if (source < 0 || static_cast<std::size_t>(source) >= sourceCount)
    {
        CLOG("param", CLog::kError, "ModulationManager: out of range src index.");
        return -1;
    }
    if (destination < 0 || static_cast<std::size_t>(destination) >= destinationCount)
    {
        CLOG("param", CLog::kError, "ModulationManager: out of range dest index.");
        return -1;
    }
    return first + static_cast<int>(destination) * static_cast<int>(sourceCount) + static_cast<int>(source);
}

// Moves one parameter entry of a view to another id and refreshes the view at once. When the view
// is the manager itself, the refresh lands in its own UpdateViewFromModel, which acts on the two
// selection parameters alone and so ignores pair ids.
void ModulationManager::Rebind(IViewControlled& view, int entry, int paramId)
{
    view.SetParamIdForIndex(entry, paramId);
    view.SetParamIdAt(entry, paramId);
    view.UpdateViewFromModel(paramId);
}

// Points the manager's own entry at the pair before its parameter is read or written. The entry
// stays on that pair afterwards, so ids holds the last pair used and not the first id.
bool ModulationManager::BindWorking(Entry entry, int paramId)
{
    if (paramId < 0)
        return false;
    Rebind(*this, static_cast<int>(entry), paramId);
    return true;
}

// Returns 0.0 when there is no id. That differs from the default neutral amount of 0.5, so a
// caller comparing with neutral would take it for an assigned pair and must pass indices in range.
float ModulationManager::ReadWorking(Entry entry, int paramId)
{
    if (!BindWorking(entry, paramId))
        return 0.0f;
    return GetParameterController(paramId).GetValue();
}

void ModulationManager::WriteWorking(Entry entry, int paramId, float value, bool notify)
{
    if (BindWorking(entry, paramId))
        SetParamNormValue(paramId, value, notify);
}

float ModulationManager::ReadAmount(std::size_t source, std::size_t destination)
{
    return ReadWorking(kFirstAmount,
                       GetParamIndex(mFirstAmount, static_cast<std::ptrdiff_t>(source),
                                     static_cast<std::ptrdiff_t>(destination)));
}

// The neutral amount is the normalized value that means no modulation, and it may differ between
// destinations because the title widget supplies it. Destinations without a title fall back to
// 0.5, the middle of the range.
float ModulationManager::GetNeutral(std::ptrdiff_t destination) const
{
    if (destination < 0 || static_cast<std::size_t>(destination) >= destinationByIndex.size())
        return 0.5f;
    const ModDestination* entry = destinationByIndex[static_cast<std::size_t>(destination)];
    return entry != nullptr && entry->display != nullptr ? entry->display->GetNeutralAmount() : 0.5f;
}

std::ptrdiff_t ModulationManager::Selection(Entry entry)
{
    const int paramId = ids[static_cast<std::size_t>(entry)];
    const int n = GetNbDiscreteValues(paramId);
    if (n < 1)
        return -1;
    const float v = GetParameterController(paramId).GetValue();
    const int k = std::min(XMLUtils::TruncateToInt(static_cast<double>(n) * static_cast<double>(v)), n - 1);
    return k >= 1 ? k - 1 : -1;
}

// Reacts to the two selection parameters and ignores the others. Selecting on one side writes 0 to
// the other, and if that write comes back here it finds no selection on its own side and writes
// nothing more, so the two branches do not keep triggering each other.
void ModulationManager::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == ids[kCurrentSource])
    {
        mCurrentSource = Selection(kCurrentSource);
        ShowSourceOnDestinations(mCurrentSource, -1);
        if (mCurrentSource != -1 && mCurrentDestination != -1 && IsDeclared(kCurrentDestination))
            SetParamNormValue(ids[kCurrentDestination], 0.0, true);
        EmitFocused(mCurrentSource);
    }
    else if (ids.size() >= 3 && paramId == ids[kCurrentDestination])
    {
        mCurrentDestination = Selection(kCurrentDestination);
        ShowDestinationOnSources(mCurrentDestination);
        if (mCurrentDestination != -1)
        {
            // A selected destination replaces the hovered one. A preview still waiting on the
            // timer is cancelled, as the selection has just been displayed.
            mHoveredDestination = -1;
            stopTimer(kDestinationViewTimer);
            if (mCurrentSource != -1)
                SetParamNormValue(ids[kCurrentSource], 0.0, true);
        }
    }
}

// Points the title widgets at the pairs of the given source and puts them in assign mode. A filter
// of -1 covers all destinations, and another value limits the update to one. Source -1 leaves
// assign mode but keeps the widgets on the pair they last showed.
void ModulationManager::ShowSourceOnDestinations(std::ptrdiff_t source, std::ptrdiff_t destinationFilter)
{
    for (auto& [component, entry] : destinations)
    {
        if (destinationFilter != -1 && static_cast<std::ptrdiff_t>(entry.index) != destinationFilter)
            continue;
        if (source == -1)
        {
            entry.display->SetAssignMode(false);
            continue;
        }
        const auto d = static_cast<std::ptrdiff_t>(entry.index);
        Rebind(*entry.view, entry.display->GetAmountParamIndex(), GetParamIndex(mFirstAmount, source, d));
        const int activatedEntry = entry.display->GetActivatedParamIndex();
        if (IsDeclared(kFirstActivated) && activatedEntry != -1)
            Rebind(*entry.view, activatedEntry, GetParamIndex(mFirstActivated, source, d));
        // Evaluated for each title, since groups and existing amounts differ between destinations.
        // A source that is not allowed still gets its pair bound but does not open assign mode.
        entry.display->SetAssignMode(IsSourceAllowed(static_cast<std::size_t>(source), entry));
    }
}

void ModulationManager::Colour(ButtonControlled& button, std::uint32_t argb)
{
    button.SetBackgroundColour(juce::Colour(argb));
    button.repaint();
}

void ModulationManager::ColourSource(std::size_t source, bool assigned)
{
    for (ModSourceButton& button : sourceButtons)
        if (button.source == source && button.button != nullptr)
            Colour(*button.button, assigned ? assignedColour : defaultColour);
}

// The counterpart of ShowSourceOnDestinations: colours the source buttons, binds the per-source
// widgets to the pairs of this destination and sends the assigned signals. It serves both the
// selected and the hovered destination.
void ModulationManager::ShowDestinationOnSources(std::ptrdiff_t destination)
{
    // Listeners receive a one-based index, with 0 for none: hovering destination 2 sends 3. A
    // selection suppresses the hover report.
    mHoveredDest(mHoveredDestination != -1 && mCurrentDestination == -1 ? static_cast<int>(mHoveredDestination + 1)
                                                                         : 0);
    // With no destination, colours and signals return to unassigned, whereas the amount and
    // sidechain widgets stay on their last pair.
    if (destination == -1)
    {
        if (sourceColoursUsed)
            for (ModSourceButton& button : sourceButtons)
                if (button.button != nullptr)
                    Colour(*button.button, defaultColour);
        if (signalAssignedToDestination)
            for (std::size_t i = 0; i < sourceCount; ++i)
                mSrcAssignedToCurrentDst(0, static_cast<int>(i));
        return;
    }
    const auto d = static_cast<std::size_t>(destination);
    // A destination whose title was never declared or has been deleted has no display to ask for
    // the neutral amount, so the widgets are left as they are.
    if (d >= destinationByIndex.size() || destinationByIndex[d] == nullptr || destinationByIndex[d]->display == nullptr)
        return;
    ModDestination& entry = *destinationByIndex[d];
    const float neutral = entry.display->GetNeutralAmount();
    std::vector<bool> allowed(sourceCount, true);
    if (mRestrictionsActive)
        for (std::size_t i = 0; i < sourceCount; ++i)
            allowed[i] = IsSourceAllowed(i, entry);
    if (sourceColoursUsed)
        for (ModSourceButton& button : sourceButtons)
            if (button.button != nullptr)
                Colour(*button.button, ReadAmount(button.source, d) != neutral ? assignedColour : defaultColour);
    const auto isAllowed = [&](std::size_t source) { return source < allowed.size() && allowed[source]; };
    for (ModSourceAmount& amount : amounts)
    {
        Rebind(*amount.view, 0, GetParamIndex(mFirstAmount, static_cast<std::ptrdiff_t>(amount.source), destination));
        // A locked or excluded source still shows its amount, but the widget is disabled so that
        // it cannot be edited.
        amount.component->setEnabled(isAllowed(amount.source));
    }
    // Handles the optional widget lists alike. For an undeclared block GetParamIndex returns -1,
    // and the widget's entry is then set to -1.
    const auto refresh = [&](std::vector<ModSourceParamView>& list, int first) {
        for (ModSourceParamView& widget : list)
        {
            if (widget.component == nullptr)
                continue;
            Rebind(*widget.view, widget.entry,
                   GetParamIndex(first, static_cast<std::ptrdiff_t>(widget.source), destination));
            widget.component->setEnabled(isAllowed(widget.source));
        }
    };
    refresh(sidechainAmounts, mFirstSidechainAmount);
    refresh(sidechains, mFirstSidechain);
    refresh(activated, mFirstActivated);
    if (signalAssignedToDestination)
        UpdateAssignedSignals(d, neutral);
}

// Decides whether a source may be assigned to a destination. The order of the tests matters: an
// existing modulation comes first, then the lock, then the groups.
bool ModulationManager::IsSourceAllowed(std::size_t source, const ModDestination& destination)
{
    if (!mRestrictionsActive)
        return true;
    const auto d = static_cast<std::ptrdiff_t>(destination.index);
    // A pair that already carries an amount stays allowed even when its source is locked or its
    // groups do not match, so that the existing modulation can still be changed or taken back to
    // neutral.
    if (ReadAmount(source, destination.index) != GetNeutral(d))
        return true;
    if (source < mLocked.size() && mLocked[source] != 0)
        return false;
    const auto record = std::find_if(sourceGroups.begin(), sourceGroups.end(),
                                     [source](const ModSourceGroups& groups) { return groups.source == source; });
    // A missing record or an empty group list means the source is not limited.
    if (record == sourceGroups.end() || record->groups.empty())
        return true;
    // One common group is enough. A source limited to 2 and 3 may go to a destination stored as
    // {3, 0, 0} but not to {1, 0, 0}.
    for (std::int32_t group : record->groups)
        if (std::find(destination.groups.begin(), destination.groups.end(), group) != destination.groups.end())
            return true;
    return false;
}

// Works out the full set of assigned sources for one destination before sending anything. A source
// counts when its own amount differs from neutral or when another pair of this destination uses it
// as an active sidechain.
void ModulationManager::UpdateAssignedSignals(std::size_t destination, float neutral)
{
    std::vector<bool> assigned(sourceCount, false);
    const bool sidechains = IsDeclared(kFirstSidechain) && IsDeclared(kFirstSidechainAmount);
    const auto d = static_cast<std::ptrdiff_t>(destination);
    for (std::size_t i = 0; i < sourceCount; ++i)
    {
        if (ReadAmount(i, destination) != neutral)
            assigned[i] = true;
        if (!sidechains)
            continue;
        const int selector = GetParamIndex(mFirstSidechain, static_cast<std::ptrdiff_t>(i), d);
        if (!BindWorking(kFirstSidechain, selector))
            continue;
        // The selector is 0 for no sidechain and otherwise the one-based number of a source. If
        // the pair of source 0 shows 3 and its sidechain amount is not zero, source 2 is marked as
        // assigned although its own amount may be neutral.
        const int k = GetParameterController(selector).GetDiscreteIndex();
        if (k == 0)
            continue;
        const int amountId = GetParamIndex(mFirstSidechainAmount, static_cast<std::ptrdiff_t>(i), d);
        if (!BindWorking(kFirstSidechainAmount, amountId))
            continue;
        const auto& controller = GetParameterController(amountId);
        // The sidechain amount is compared in plain units, where 0 means no effect, and not with
        // the normalized neutral value used for the main amount.
        const float plain = controller.GetMapping().NormalizedToPlain(controller.GetValue());
        if (plain != 0.0f && k >= 1 && static_cast<std::size_t>(k - 1) < sourceCount)
            assigned[static_cast<std::size_t>(k - 1)] = true;
    }
    // The summary goes out first, followed by one value for every source, including the unassigned
    // ones, so receivers can clear an earlier state.
    mAtLeastOneSrcAssignedToCurrentDst(std::find(assigned.begin(), assigned.end(), true) != assigned.end() ? 1 : 0);
    for (std::size_t i = 0; i < sourceCount; ++i)
        mSrcAssignedToCurrentDst(assigned[i] ? 1 : 0, static_cast<int>(i));
}

// The inverse of GetParamIndex: with first id 100 and 4 sources, id 109 has offset 9, hence
// destination 9 / 4 = 2 and source 9 % 4 = 1. Ids below the first are rejected before the
// subtraction becomes unsigned, and zero sources before the division.
bool ModulationManager::Decode(int first, int paramId, std::size_t& source, std::size_t& destination) const
{
    if (first == -1 || paramId < first || sourceCount == 0)
        return false;
    const auto offset = static_cast<std::size_t>(paramId - first);
    if (offset >= sourceCount * destinationCount)
        return false;
    destination = offset / sourceCount;
    source = offset % sourceCount;
    return true;
}

// A sidechain change can affect a source other than the one whose pair changed, so the whole set
// is recomputed. Changes to destinations other than the selected one are ignored.
void ModulationManager::OnSidechainChanged(int first, int paramId)
{
    std::size_t source = 0;
    std::size_t destination = 0;
    if (!Decode(first, paramId, source, destination) || !signalAssignedToDestination ||
        static_cast<std::ptrdiff_t>(destination) != mCurrentDestination)
        return;
    UpdateAssignedSignals(destination, GetNeutral(static_cast<std::ptrdiff_t>(destination)));
}

void ModulationManager::Lock(int source, int locked)
{
    // Set before the index check, so the first call enables the restriction tests for good, even
    // when it names a source out of range or unlocks one.
    mRestrictionsActive = true;
    if (source < 0 || static_cast<std::size_t>(source) >= sourceCount)
        return;
    const std::uint8_t flag = locked > 0 ? 1 : 0;
    const bool changed = mLocked[static_cast<std::size_t>(source)] != flag;
    mLocked[static_cast<std::size_t>(source)] = flag;
    // The assign mode of the titles depends on the lock. It is refreshed just when the displayed
    // source really changed state, which spares the rebinding of all titles on repeated calls.
    if (changed && source == mCurrentSource)
        ShowSourceOnDestinations(source, -1);
}

void ModulationManager::timerCallback(int timerId)
{
    // Each timer is used as a single shot. Pointer events restart it, so moving quickly across
    // several widgets displays the last state and not every one in between.
    stopTimer(timerId);
    switch (timerId)
    {
        // Decides which source to show: the button under the pointer, then the source reported
        // from outside, then the selected one. When hovering ends, the last case brings the
        // selection back by running its normal update.
        case kSourceFocusTimer:
            if (mHoveredSource != -1)
            {
                EmitFocused(mHoveredSource);
                ShowSourceOnDestinations(mHoveredSource, -1);
            }
            else if (mExternalHoveredSource != -1)
            {
                EmitFocused(mExternalHoveredSource);
                ShowSourceOnDestinations(mExternalHoveredSource, -1);
            }
            else
            {
                EmitFocused(mCurrentSource);
                UpdateViewFromModel(ids[kCurrentSource]);
            }
            break;
        case kDestinationViewTimer:
            // The selection takes priority, and if nothing is hovered either, -1 resets the source
            // widgets.
            ShowDestinationOnSources(mCurrentDestination != -1 ? mCurrentDestination : mHoveredDestination);
            break;
        case kPairFocusTimer:
            // Both parts are tested again when the timer fires, because the pointer may have left
            // the amount widget during the delay.
            if (mHoveredSource != -1 && mHoveredDestination != -1)
            {
                EmitFocused(mHoveredSource);
                ShowSourceOnDestinations(mHoveredSource, mHoveredDestination);
            }
            break;
        default:
            break;
    }
}

// Records what is under the pointer and leaves the display to the timers. The lists are searched
// in order and the first match ends the search, so a widget playing several roles reacts in the
// first one.
void ModulationManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    for (const ModSourceButton& button : sourceButtons)
        if (button.component == component)
        {
            mHoveredSource = static_cast<std::ptrdiff_t>(button.source);
            startTimer(kSourceFocusTimer, kDelayMs);
            return;
        }
    for (const ModSourceAmount& amount : amounts)
        if (amount.component == component)
        {
            // An amount widget stands for a pair just while a destination is selected. The hovered
            // destination is then set to the selected one, so the pair timer updates the titles of
            // that destination alone.
            if (mCurrentDestination != -1)
            {
                mHoveredDestination = mCurrentDestination;
                mHoveredSource = static_cast<std::ptrdiff_t>(amount.source);
                startTimer(kPairFocusTimer, kDelayMs);
            }
            return;
        }
    // With a destination selected, the source widgets must keep showing it, so titles and select
    // widgets start no preview.
    if (mCurrentDestination != -1)
        return;
    if (const auto title = destinations.find(component); title != destinations.end())
    {
        if (!IsPointerWatched(title->second))
            return;
        mHoveredDestination = static_cast<std::ptrdiff_t>(title->second.index);
        startTimer(kDestinationViewTimer, kDelayMs);
        return;
    }
    if (const auto select = selects.find(component); select != selects.end())
    {
        mHoveredDestination = static_cast<std::ptrdiff_t>(select->second.index);
        startTimer(kDestinationViewTimer, kDelayMs);
    }
}

// Clears the hover state set on entering and restarts the same timers, which then fall back to the
// selection. Entering a neighbouring widget within the delay sets a new state before the timer
// fires, so the fallback is not shown in between.
void ModulationManager::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    for (const ModSourceButton& button : sourceButtons)
        if (button.component == component)
        {
            if (mHoveredSource != -1)
            {
                mHoveredSource = -1;
                startTimer(kSourceFocusTimer, kDelayMs);
            }
            return;
        }
    for (const ModSourceAmount& amount : amounts)
        if (amount.component == component)
        {
            // An amount widget had set both halves of the pair, so both are cleared, and both
            // sides of the display return to the selection.
            mHoveredSource = -1;
            mHoveredDestination = -1;
            startTimer(kSourceFocusTimer, kDelayMs);
            startTimer(kDestinationViewTimer, kDelayMs);
            return;
        }
    if (mCurrentDestination != -1)
        return;
    const auto title = destinations.find(component);
    const bool watchedTitle = title != destinations.end() && IsPointerWatched(title->second);
    if ((watchedTitle || selects.count(component) != 0) && mHoveredDestination != -1)
    {
        mHoveredDestination = -1;
        startTimer(kDestinationViewTimer, kDelayMs);
    }
}

// A click on a title that accepts a single source clears the others, and a right click on a select
// widget may open the removal menu.
void ModulationManager::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (const auto title = destinations.find(component); title != destinations.end())
    {
        const ModDestination& entry = title->second;
        // Without a selected source there is none to keep, so a click must not clear anything.
        if (!entry.onlyOneSource || mCurrentSource == -1 || sourceCount == 0)
            return;
        const float neutral = entry.display->GetNeutralAmount();
        const auto d = static_cast<std::ptrdiff_t>(entry.index);
        // Puts the amounts of all sources but the selected one back to neutral. With 4 sources and
        // source 2 selected, pairs 0, 1 and 3 are written, and the amount of source 2 is left
        // untouched.
        for (std::size_t i = 0; i < sourceCount; ++i)
            if (static_cast<std::ptrdiff_t>(i) != mCurrentSource)
                WriteWorking(kFirstAmount, GetParamIndex(mFirstAmount, static_cast<std::ptrdiff_t>(i), d), neutral,
                             false);
        return;
    }
    if (const auto select = selects.find(component); select != selects.end())
        if (allowRemovePopup && e.mods.isRightButtonDown())
            ShowRemoveMenu(select->second);
}

// Offers the sources currently assigned to this destination. Item ids are 1 to n for single
// removal, n + 1 to mute, n + 2 to unmute and n + 3 to remove all, the last just when there is
// more than one. ApplyMenuChoice relies on the same numbering.
void ModulationManager::ShowRemoveMenu(const ModDestSelect& select)
{
    const std::size_t d = select.index;
    const float neutral = GetNeutral(static_cast<std::ptrdiff_t>(d));
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < sourceCount; ++i)
        if (ReadAmount(i, d) != neutral)
            listed.push_back(i + 1);
    juce::PopupMenu menu;
    // The menu still opens when nothing is assigned, with one disabled item, and its callback has
    // nothing to do.
    if (listed.empty())
    {
        menu.addItem(1, "No modulation assigned", false);
        MenuRunner::Show(menu, *select.component, [](int) {});
        return;
    }
    const std::vector<std::string> names = GetParamItems(ids[kCurrentSource]);
    const int n = static_cast<int>(listed.size());
    menu.addSectionHeader("Modulators");
    for (int m = 1; m <= n; ++m)
    {
        const std::size_t value = listed[static_cast<std::size_t>(m - 1)];
        menu.addItem(m, "Remove " + (value < names.size() ? names[value] : std::string()));
    }
    menu.addSeparator();
    menu.addItem(n + 1, "Mute All");
    menu.addItem(n + 2, "Unmute All");
    if (n > 1)
        menu.addItem(n + 3, "Remove All");
    // The answer comes after the menu closed: by then the manager or the
    // select button may be gone, so it holds neither the entry nor the manager.
    std::weak_ptr<bool> alive = mLifetime;
    juce::Component::SafePointer<SmartComponent> target(select.component);
    // The list is captured by value, so the chosen number refers to the items the user saw even if
    // amounts have changed while the menu was open.
    MenuRunner::Show(menu, *select.component, [this, alive, target, d, listed](int choice) {
        if (alive.expired() || target == nullptr)
            return;
        ApplyMenuChoice(d, listed, choice);
    });
}

// Carries out a menu answer. With two listed sources, 1 and 2 remove one of them, 3 mutes, 4
// unmutes and 5 removes both.
void ModulationManager::ApplyMenuChoice(std::size_t destination, const std::vector<std::size_t>& listed, int choice)
{
    // JUCE reports 0 when a menu is dismissed without a choice.
    if (choice <= 0)
        return;
    const int n = static_cast<int>(listed.size());
    const float neutral = GetNeutral(static_cast<std::ptrdiff_t>(destination));
    const auto d = static_cast<std::ptrdiff_t>(destination);
    if (choice <= n)
        RemoveSource(listed[static_cast<std::size_t>(choice - 1)] - 1, destination, neutral);
    else if (choice == n + 1 || choice == n + 2)
    {
        // Muting writes the activation of the listed pairs and leaves their amounts alone, so
        // unmuting brings the same modulation back. Without activation parameters both items
        // change nothing.
        if (IsDeclared(kFirstActivated))
            for (std::size_t value : listed)
                WriteWorking(kFirstActivated,
                             GetParamIndex(mFirstActivated, static_cast<std::ptrdiff_t>(value - 1), d),
                             choice == n + 1 ? 0.0f : 1.0f, false);
    }
    else if (choice == n + 3 && n > 1)
        for (std::size_t value : listed)
            RemoveSource(value - 1, destination, neutral);
    // The writes above are made with notify off, so the widgets, colours and assigned signals are
    // brought up to date here in one go.
    ShowDestinationOnSources(d);
}

// Puts every declared parameter of the pair back to its resting value, not just the amount.
// Activation returns to 1, so a source that was muted when removed is heard again once it is
// reassigned.
void ModulationManager::RemoveSource(std::size_t source, std::size_t destination, float neutral)
{
    const auto s = static_cast<std::ptrdiff_t>(source);
    const auto d = static_cast<std::ptrdiff_t>(destination);
    WriteWorking(kFirstAmount, GetParamIndex(mFirstAmount, s, d), neutral, false);
    if (IsDeclared(kFirstActivated))
        WriteWorking(kFirstActivated, GetParamIndex(mFirstActivated, s, d), 1.0f, false);
    if (IsDeclared(kFirstSidechain))
        WriteWorking(kFirstSidechain, GetParamIndex(mFirstSidechain, s, d), 0.0f, false);
    if (IsDeclared(kFirstSidechainAmount))
        WriteWorking(kFirstSidechainAmount, GetParamIndex(mFirstSidechainAmount, s, d), neutral, false);
    if (IsDeclared(kFirstSidechainActivated))
        WriteWorking(kFirstSidechainActivated, GetParamIndex(mFirstSidechainActivated, s, d), 1.0f, false);
}

// Drops the records that hold raw pointers to the dying widget, since later loops and the
// destructor would otherwise call into it. The sidechain, activated and misc lists are not
// searched, because their entries are tested for null when used.
void ModulationManager::onSmartComponentDeleted(SmartComponent* component)
{
    if (const auto title = destinations.find(component); title != destinations.end())
    {
        const std::size_t index = title->second.index;
        // The index pointer must be cleared before the erase makes it dangle. It is compared first
        // because another title of the same destination may be the one stored there, and that one
        // stays in use.
        if (index < destinationByIndex.size() && destinationByIndex[index] == &title->second)
            destinationByIndex[index] = nullptr;
        destinations.erase(title);
    }
    else if (const auto select = selects.find(component); select != selects.end())
        selects.erase(select);
    const auto button = std::find_if(sourceButtons.begin(), sourceButtons.end(),
                                     [component](const ModSourceButton& b) { return b.component == component; });
    if (button != sourceButtons.end())
        sourceButtons.erase(button);
    const auto amount = std::find_if(amounts.begin(), amounts.end(),
                                     [component](const ModSourceAmount& a) { return a.component == component; });
    if (amount != amounts.end())
        amounts.erase(amount);
}

// Collects the widgets belonging to one of the groups: source buttons by their single group,
// titles by any of their three, then misc widgets. Amount, sidechain and select widgets are not
// searched. A widget that is both a misc member and a button or title can appear twice.
std::vector<SmartComponent*> ModulationManager::GroupMembers(const std::vector<std::int32_t>& groups) const
{
    const auto listed = [&groups](std::int32_t group) {
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    };
    std::vector<SmartComponent*> members;
    for (const ModSourceButton& button : sourceButtons)
        if (button.button != nullptr && listed(button.group))
            members.push_back(button.button.getComponent());
    for (const auto& [component, entry] : destinations)
        if (std::any_of(entry.groups.begin(), entry.groups.end(), listed))
            members.push_back(component);
    for (const ModMiscMember& member : miscMembers)
        if (member.component != nullptr && listed(member.group))
            members.push_back(member.component.getComponent());
    return members;
}

// Registers one slot that passes its call on to the same slot of every group member. The members
// are collected now, so this has to run after the lists are complete.
void ModulationManager::AddGroupSlot(const std::string& name, const std::vector<std::int32_t>& groups,
                                     const std::string& memberSlot, const std::string& kind)
{
    const std::string transfer = kind == "void" ? "SignalAllVoid" : kind == "int" ? "SignalAllInt" : "SignalAllString";
    auto dispatcher =
        std::make_unique<SignalDispatcher>(GetListenerName() + "_internal_dispatcher", transfer, 0,
                                           std::vector<std::string>{});
    for (SmartComponent* member : GroupMembers(groups))
        dispatcher->AddTarget(member, member->getName().toStdString(), memberSlot);
    dispatcher->BuildSlots();
    // The reference is taken before the pointer is moved into the list. The dispatcher itself does
    // not move, and it must stay owned by the manager because the registered slot leads into it.
    SignalDispatcher& owned = *dispatcher;
    mDispatchers.push_back(std::move(dispatcher));
    DeclarativeUI::SignalSlotEntry entry;
    if (!owned.GetSlot(transfer, entry))
        CORVANE_THROW(GetListenerName() + ": internal dispatcher has no slot " + transfer);
    // The dispatcher's slot is published under the declared name with the signature matching its
    // kind, so callers see it as a slot of the manager.
    if (kind == "void")
        RegisterSlot<void()>(name, DeclarativeUI::SignalConnector::SlotFunction<void()>(entry));
    else if (kind == "int")
        RegisterSlot<void(int)>(name, DeclarativeUI::SignalConnector::SlotFunction<void(int)>(entry));
    else
        RegisterSlot<void(const std::string&)>(
            name, DeclarativeUI::SignalConnector::SlotFunction<void(const std::string&)>(entry));
}

// Merges an int signal of all group members into one signal of the manager. A member's signal
// enters the dispatcher, the dispatcher combines the inputs with Or or And and calls the manager's
// slot, and that slot emits the signal.
void ModulationManager::AddGroupSignal(const std::string& name, const std::vector<std::int32_t>& groups,
                                       const std::string& memberSignal, const std::string& combine)
{
    const std::vector<SmartComponent*> members = GroupMembers(groups);
    // Held by pointer, so the signal keeps its address when the container grows. The registration
    // and the slot below both use that address.
    auto& signal = mGroupSignals[name];
    signal = std::make_unique<boost::signals2::signal<void(int)>>();
    RegisterSignal(name, signal.get());
    boost::signals2::signal<void(int)>* emitted = signal.get();
    // The slot carries the same name as the signal and exists as the dispatcher's target. It is
    // registered before the dispatcher is told to call it by that name.
    RegisterSlot<void(int)>(name, std::function<void(int)>([emitted](int value) { (*emitted)(value); }));
    // The dispatcher is told how many inputs to combine, which must equal the number of
    // connections made below.
    auto dispatcher = std::make_unique<SignalDispatcher>(GetListenerName() + "_internal_dispatcher", combine,
                                                         static_cast<int>(members.size()), std::vector<std::string>{});
    dispatcher->AddTarget(this, GetListenerName(), name);
    dispatcher->BuildSlots();
    // Every member gets its own numbered input, so the dispatcher can tell them apart: three
    // members combined with And use And_0, And_1 and And_2. The inputs are connected after
    // BuildSlots.
    for (std::size_t i = 0; i < members.size(); ++i)
        DeclarativeUI::SignalConnector(members[i], dispatcher.get())
            .Connect(memberSignal, combine + "_" + std::to_string(i));
    mDispatchers.push_back(std::move(dispatcher));
}

} // namespace Corvane::JuceCorvaneLib
