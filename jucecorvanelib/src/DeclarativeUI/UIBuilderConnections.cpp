// Signal connections declared in the actions section: connect (one source to
// one destination or a family of them) and multi_connect (every source of a
// list to every destination of another).
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"

#include <array>
#include <climits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
/** Components that exist only in the main editor: a slot build skips
    connections from them. */
constexpr std::array<std::string_view, 5> kMainEditorOnly{"Smart_preset_browser", "Toolbar_Preset_Lib",
                                                           "Toolbar_MidiConfig_AssignOn", "Tutorial",
                                                           "ProjectSavePopup"};

// The whole name must match, including case; "Tutorial2" is not in the list.
bool IsMainEditorOnly(std::string_view name)
{
    return std::find(kMainEditorOnly.begin(), kMainEditorOnly.end(), name) != kMainEditorOnly.end();
}

// One wording for the log line and for the exceptions, so that both name the same four parts of a
// connection.
std::string CannotConnect(const std::string& signal, const std::string& src, const std::string& slot,
                          const std::string& dest)
{
    return "Cannot connect signal " + signal + " from component  (" + src + ") to slot " + slot + " for component (" +
           dest + ")";
}

/** A connection that an unavailable view lacks the signal or slot of is left out:
    the rest of the GUI builds. Those it has (the base ones) are made. */
bool LeftOutForStandIn(Signals* source, Slots* destination, const std::string& signal, const std::string& src,
                       const std::string& slotText, const std::string& dest)
{
    // With two ordinary ends the answer is false at once, and a connection that then fails is
    // reported by the caller as an error.
    if (!UnavailableView::IsUnavailableView(source) && !UnavailableView::IsUnavailableView(destination))
        return false;
    SignalSlotEntry entry;
    // The slot is looked up by its bare name: "setValue(int)" becomes "setValue". Without a
    // bracket, find gives npos and substr keeps the whole text. The entry is scratch space; just
    // the success of both lookups counts.
    if (source != nullptr && destination != nullptr && source->GetSignal(signal, entry) &&
        destination->GetSlot(slotText.substr(0, slotText.find('(')), entry))
        return false;
    CLOG("gui", CLog::kNotice, "[XML] Left out for an unavailable view: ", CannotConnect(signal, src, slotText, dest));
    return true;
}
} // namespace

// Handles one connect node in either of two forms: a single named destination, or a family of them
// passed on to ConnectToAll. True also stands for a connection left out on purpose; a refused one
// throws.
bool UIBuilder::BuildConnectNode(XmlNode& element)
{
    // Tested before the source is looked up, since a slot build does not have these components.
    if (mContext.slotIndex > 0)
        if (const XmlAttribute* src = XMLUtils::FindAttribute("src", &element, nullptr);
            src != nullptr && IsMainEditorOnly(XMLUtils::ValueOf(*src)))
            return true;
    std::string signal;
    std::string src;
    Signals* source = mContext.ReadConnectorSource(&element, signal, src);
    const std::string slot = mContext.GetRequiredAttribute("slot", &element, nullptr, {});
    const std::string dest = mContext.GetRequiredAttribute("dest", &element, nullptr, {});
    const int subname =
        XMLUtils::GetAttribute<int>("subname", &element, nullptr, 0, mContext.GetDoubleConstants(), INT_MAX);
    // The family form is chosen by dest "*" or by a non-zero subname; subname is 0 when absent,
    // which means an exact destination.
    if (dest == "*" || subname != 0)
    {
        // In the family form a null source makes no connection and raises no error.
        if (source != nullptr)
            ConnectToAll(*source, signal, src, slot, dest);
        return true;
    }
    Slots* destination = mContext.FindConnectorDestination(dest);
    if (!LeftOutForStandIn(source, destination, signal, src, slot, dest) &&
        !SignalConnector(source, destination).Connect(signal, slot))
        CORVANE_THROW(CannotConnect(signal, src, slot, dest));
    return true;
}

// Connects the source to each component and action whose name contains dest, or to all of them for
// "*". Components and actions are treated differently: a component that refuses the connection
// stops the build, an action without the slot is passed over.
void UIBuilder::ConnectToAll(Signals& source, const std::string& signal, const std::string& src,
                             const std::string& slot, const std::string& dest)
{
    const bool all = dest == "*";
    // A match anywhere in the name is enough: dest "Knob" takes "Knob1" and "BigKnob". Entries may
    // be null and are skipped.
    for (auto& [name, component] : mContext.components)
        if (component != nullptr && (all || name.find(dest) != std::string::npos))
            if (!LeftOutForStandIn(&source, component, signal, src, slot, name) &&
                !SignalConnector(&source, component).Connect(signal, slot))
                CORVANE_THROW(CannotConnect(signal, src, slot, name));
    for (auto& [name, action] : mContext.actions)
    {
        // Not every action has slots; the cast gives null for those that do not.
        auto* slots = dynamic_cast<Slots*>(action);
        SignalSlotEntry entry;
        if (slots != nullptr && (all || name.find(dest) != std::string::npos) && slots->GetSlot(slot, entry))
            SignalConnector(&source, slots).Connect(signal, slot);
    }
}

// Gathers two lists from the child nodes, then connects each source to each destination with the
// same signal and slot: two sources and three destinations make six connections.
bool UIBuilder::BuildMultiConnectNode(XmlNode& element)
{
    const std::string signal = mContext.GetRequiredAttribute("signal", &element, nullptr, {});
    const std::string slot = mContext.GetRequiredAttribute("slot", &element, nullptr, {});
    // Defaults to 1, so a name found in both lists is connected to itself unless the attribute is
    // 0.
    const int selfConnection =
        XMLUtils::GetAttribute<int>("self_connection", &element, nullptr, 1, mContext.GetDoubleConstants(), INT_MAX);
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (XmlNode* child = XMLUtils::FirstChildElement(element); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        const std::string_view kind = XMLUtils::NameOf(*child);
        const XmlAttribute* name = XMLUtils::FindAttribute("name", child, nullptr);
        // Strict on purpose of the lists: another child element, or one without a name, stops the
        // build before a connection is made.
        if ((kind != "src" && kind != "dest") || name == nullptr)
            CORVANE_THROW("[multi_connect] Unknown node " + std::string(kind) + ", or missing name attribute");
        (kind == "src" ? sources : destinations).push_back(mContext.ExpandConstants(XMLUtils::ValueOf(*name)));
    }
    if (sources.empty() || destinations.empty())
        CORVANE_THROW("[multi_connect] Missing sources or destinations");
    for (const std::string& r : sources)
        for (const std::string& s : destinations)
        {
            // With a and b in both lists and self_connection 0, a to b and b to a remain.
            if (selfConnection == 0 && s == r)
                continue;
            Signals* source = FindComponent(r);
            // Components come first, so an action is considered when no component has the name. A
            // null action passes through the cast as null.
            if (source == nullptr)
                source = dynamic_cast<Signals*>(FindAction(r));
            if (mContext.slotIndex > 0 && IsMainEditorOnly(r))
                return true;
            if (source == nullptr)
                CORVANE_THROW("[multi_connect] Connector src (" + r + ") not found on component or listener");
            // Looked up again for each pair, by the same search that the connect node uses.
            Slots* destination = mContext.FindConnectorDestination(s);
            if (!LeftOutForStandIn(source, destination, signal, r, slot, s) &&
                !SignalConnector(source, destination).Connect(signal, slot))
                CORVANE_THROW("[multi_connect] " + CannotConnect(signal, r, slot, s));
        }
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
