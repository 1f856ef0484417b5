/*
 * Turns one screen node of a tutorial file into editable fields and writes them back into the same
 * node. The first constructor reads an existing node, the second makes a new one that is not yet
 * attached to the tree. WriteComponentsAndListeners removes the children it understood, adds them
 * again from the fields and ends with WriteZones. Bodies and zones that could not be read are
 * remembered in mUnread and left in place. The step holds plain pointers into the document, so the
 * document must outlive it.
 */
#include "jucecorvanelib/src/Tutorials/Editor/StepController.h"

#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
constexpr std::array<std::pair<std::int32_t, std::string_view>, 2> kStates{{{kSwitchOn, "SwitchOn"},
                                                                             {kSwitchOff, "SwitchOff"}}};

// The size is used because rapidxml does not promise a terminating zero after a value.
std::string ValueOf(const XmlAttribute& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

// Keeps an absent attribute apart from an empty one; the handling of cond and hide depends on the
// difference.
std::optional<std::string> Attribute(const XmlNode& node, const char* name)
{
    const XmlAttribute* attribute = node.first_attribute(name);
    if (attribute == nullptr)
        return std::nullopt;
    return ValueOf(*attribute);
}

// Empty text gives a list with one empty name, not an empty list. JoinNames drops empty names, so
// both are written as empty text.
std::vector<std::string> SplitNames(const std::string& text)
{
    if (text.empty())
        return {std::string()};
    return stlutils::Split(text, ";", true);
}

// {"A", "", "B"} becomes "A;B", without a doubled separator.
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
    {
        if (name.empty())
            continue;
        if (!text.empty())
            text += ';';
        text += name;
    }
    return text;
}

// Rounds outwards: x 10 and width 15 at scale 1.5 span 15 to 37.5, which gives x 15 and width 23.
juce::Rectangle<int> ScaledBox(const juce::Rectangle<int>& r, float k)
{
    return r.toFloat().transformedBy(juce::AffineTransform::scale(k)).getSmallestIntegerContainer();
}

// rapidxml stores only pointers to names and values, so text is first copied into the document's
// pool, where it lives as long as the document's memory. The extra byte is the terminator.
char* Keep(XmlDocument& document, const std::string& text)
{
    return document.Tree().allocate_string(text.c_str(), text.size() + 1);
}

void SetValue(XmlDocument& document, XmlAttribute& attribute, const std::string& value)
{
    attribute.value(Keep(document, value), value.size());
}

/** Sets or adds the list attribute; a new one goes before "text". */
void WriteList(XmlDocument& document, XmlNode& element, const char* name, const std::string& value)
{
    if (XmlAttribute* existing = element.first_attribute(name))
    {
        SetValue(document, *existing, value);
        return;
    }
    // An existing attribute can be set to empty text, but an empty one is never added.
    if (value.empty())
        return;
    XmlAttribute* attribute = document.Tree().allocate_attribute(Keep(document, name), Keep(document, value),
                                                                 std::strlen(name), value.size());
    if (XmlAttribute* text = element.first_attribute("text"))
        element.insert_attribute(text, attribute);
    else
        element.append_attribute(attribute);
}

void RemoveChildren(XmlNode& element, const std::function<bool(XmlNode&)>& matches)
{
    XmlNode* child = element.first_node();
    while (child != nullptr)
    {
        // Taken before the removal, which unlinks the child from its siblings.
        XmlNode* next = child->next_sibling();
        // Comments and text between the elements are not offered to the predicate and so survive a
        // rewrite.
        if (child->type() == rapidxml::node_element && matches(*child))
            element.remove_node(child);
        child = next;
    }
}

bool Named(const XmlNode& node, std::string_view name)
{
    return std::string_view(node.name(), node.name_size()) == name;
}
} // namespace

std::string_view ComponentStateName(std::int32_t state)
{
    for (const auto& [value, name] : kStates)
        if (value == state)
            return name;
    return {};
}

// Returns 0 for an unknown name, so 0 cannot be used as a real state.
std::int32_t FindComponentState(std::string_view slot)
{
    for (const auto& [value, name] : kStates)
        if (name == slot)
            return value;
    return 0;
}

StepController::StepController(std::int32_t stepIndex, XmlNode* screen, TutoZoneSelection* overlay)
    : index(stepIndex), element(screen), zoneOverlay(overlay)
{
    if (element == nullptr)
        return;
    if (const auto value = Attribute(*element, "listeners"))
        listeners = SplitNames(*value);
    if (const auto value = Attribute(*element, "components"))
        components = SplitNames(*value);
    // Older files name the focus components in one list.
    if (const auto focus = Attribute(*element, "focus"))
    {
        // Read after the two lists so that it overrides them. focus="A;B" with cond="next" fills
        // the listeners, with an empty cond it is ignored, and without cond it fills the
        // components.
        if (const auto cond = Attribute(*element, "cond"))
        {
            if (!cond->empty())
                listeners = SplitNames(*focus);
        }
        else
            components = SplitNames(*focus);
    }
    if (XmlAttribute* text = element->first_attribute("text"))
    {
        // The attribute becomes the first body substep and is removed at once, so reading already
        // changes the tree. Left in place, the text would be in the file twice after the next
        // write.
        substeps.push_back({ValueOf(*text), kTutoStyleBody, std::nullopt});
        element->remove_attribute(text);
    }
    title = Attribute(*element, "title").value_or(std::string());
    preloadedPreset = Attribute(*element, "preset").value_or(std::string());

    for (XmlNode* body = element->first_node("body"); body != nullptr; body = body->next_sibling("body"))
    {
        const auto style = Attribute(*body, "style");
        if (!style)
        {
            // Remembered by node pointer, so that rewriting the bodies does not delete what never
            // became a substep.
            mUnread.push_back(body);
            continue;
        }
        const int kind = FindTutoTextStyle(*style);
        if (kind < 0)
        {
            CLOG("gui", CLog::kWarning, "[StepController::StepController] Style not found : ", *style);
            mUnread.push_back(body);
            continue;
        }
        const auto text = Attribute(*body, kind == kTutoStyleImage ? "path" : "text");
        if (!text)
        {
            mUnread.push_back(body);
            continue;
        }
        substeps.push_back({*text, kind, Attribute(*body, "hide")});
    }

    for (XmlNode* node = element->first_node("zone"); node != nullptr; node = node->next_sibling("zone"))
    {
        const auto x = Attribute(*node, "x");
        const auto y = Attribute(*node, "y");
        const auto w = Attribute(*node, "w");
        const auto h = Attribute(*node, "h");
        // A zone needs all four numbers. One that lacks any of them is kept in the file but cannot
        // be edited.
        if (!x || !y || !w || !h)
        {
            mUnread.push_back(node);
            continue;
        }
        // Read as the tutorials read them: the whole text, an expression without constants.
        const auto number = [](const std::string& text, const char* name) {
            return XMLUtils::ReadTextInRange<int>(text, name, INT_MIN, INT_MAX);
        };
        TutoZone zone;
        zone.rect = {number(*x, "x"), number(*y, "y"), number(*w, "w"), number(*h, "h")};
        zone.id = Attribute(*node, "id").value_or(std::string());
        if (const auto parent = Attribute(*node, "parent"))
        {
            zone.parent = *parent;
            if (const auto offset = Attribute(*node, "offset-y"))
                zone.offsetY = number(*offset, "offset-y");
        }
        // The hide text is kept beside the zones, keyed by the unscaled rectangle, and WriteZones
        // finds it again by that key.
        if (const auto hide = Attribute(*node, "hide"))
            mZoneHides.push_back({zone.rect, *hide});
        zones.push_back(zone);
    }
    const float k = GuiScale();
    // rect keeps the numbers from the file, while scaledRect holds the same zone in GUI pixels;
    // FileRect compares the two to tell whether the zone was moved.
    for (TutoZone& zone : zones)
        zone.scaledRect = ScaledBox(zone.rect, k);

    for (XmlNode* signal = element->first_node("signal"); signal != nullptr; signal = signal->next_sibling("signal"))
    {
        const auto slot = Attribute(*signal, "slot");
        const auto dest = Attribute(*signal, "dest");
        if (!slot || !dest)
            continue;
        // A signal with an unknown slot stays out of the record, and the rewrite leaves its node
        // alone.
        const std::int32_t state = FindComponentState(*slot);
        if (state == 0)
        {
            CLOG("gui", CLog::kWarning, "[StepController::StepController] slot not found : ", *slot);
            continue;
        }
        // With several signals for one dest the last one wins, and a single signal is written
        // back.
        componentStates[*dest] = state;
    }
}

// Starts with the attributes a later write expects to update in place. The node belongs to the
// document's pool, but putting it into the tree is left to the caller.
StepController::StepController(std::int32_t stepIndex, XmlDocument& document, TutoZoneSelection* overlay)
    : index(stepIndex), zoneOverlay(overlay), title("No Title")
{
    element = document.Tree().allocate_node(rapidxml::node_element, Keep(document, "screen"));
    AddXmlAttribute(document, element, "cond", "next");
    AddXmlAttribute(document, element, "components", "");
    AddXmlAttribute(document, element, "title", title);
}

// Without an overlay the scale is 1, so file and screen coordinates are the same.
float StepController::GuiScale() const
{
    return zoneOverlay != nullptr ? zoneOverlay->GetGuiScale() : 1.0f;
}

// Writes to the node at once; WriteComponentsAndListeners does not touch the preset. An empty
// preset blanks an existing attribute but adds none.
void StepController::SetPreloadedPreset(const std::string& preset, XmlDocument& document)
{
    if (element == nullptr)
        return;
    preloadedPreset = preset;
    if (XmlAttribute* existing = element->first_attribute("preset"))
        SetValue(document, *existing, preset);
    else if (!preset.empty())
        AddXmlAttribute(document, element, "preset", preset);
}

// At scale 0.5, x 3 and width 3 scale to x 1 and width 2, which would divide back to 2 and 4;
// hence the comparison before dividing. A zone moved to x 30 at scale 1.5 is written as 20. The
// scale must be the one scaledRect was computed with, or an untouched zone counts as moved.
juce::Rectangle<int> StepController::FileRect(const TutoZone& zone, float k) const
{
    // A zone left where it was keeps its numbers: the scaled box of a
    // rectangle does not divide back to it at every scale.
    if (k <= 0.0f || ScaledBox(zone.rect, k) == zone.scaledRect)
        return zone.rect;
    const auto back = [k](int v) { return static_cast<int>(std::lround(static_cast<double>(v) / k)); };
    const juce::Rectangle<int>& s = zone.scaledRect;
    return {back(s.getX()), back(s.getY()), back(s.getWidth()), back(s.getHeight())};
}

void StepController::WriteComponentsAndListeners(XmlDocument& document)
{
    if (element == nullptr)
        return;
    const std::string componentsText = JoinNames(components);
    const std::string listenersText = JoinNames(listeners);
    // Its names are already in components or listeners. If it stayed, the next read would let it
    // override the lists written below.
    if (XmlAttribute* focus = element->first_attribute("focus"))
        element->remove_attribute(focus);
    // The title is the editor's to change; an unchanged one stays as it was.
    if (XmlAttribute* existing = element->first_attribute("title"))
    {
        if (ValueOf(*existing) != title)
            SetValue(document, *existing, title);
    }
    else if (!title.empty())
        AddXmlAttribute(document, element, "title", title);
    WriteList(document, *element, "components", componentsText);
    WriteList(document, *element, "listeners", listenersText);

    // Only the signals that set a component state belong to the record.
    // Children the record could not read stay as they are.
    RemoveChildren(*element, [this](XmlNode& child) {
        // Compares node addresses, so a child is spared because it is that very node, not because
        // it looks alike.
        if (std::find(mUnread.begin(), mUnread.end(), &child) != mUnread.end())
            return false;
        if (Named(child, "signal"))
        {
            const auto slot = Attribute(child, "slot");
            return slot && FindComponentState(*slot) != 0;
        }
        return Named(child, "body");
    });
    for (const auto& [dest, state] : componentStates)
    {
        const std::string_view slot = ComponentStateName(state);
        // A state without a name has no slot to write, so it is logged and left out.
        if (slot.empty())
        {
            CLOG("gui", CLog::kWarning, "[StepController::WriteComponentsAndListeners] Slot not found : ", state);
            continue;
        }
        XmlNode* signal = AddXmlNode(document, element, "signal");
        AddXmlAttribute(document, signal, "dest", dest);
        AddXmlAttribute(document, signal, "slot", slot);
        AddXmlAttribute(document, signal, "value", "1");
    }
    for (const Substep& substep : substeps)
    {
        // Checked because kind is used as an index into the style names below.
        if (substep.kind < 0 || static_cast<std::size_t>(substep.kind) >= kTutoTextStyleNames.size())
        {
            CLOG("gui", CLog::kWarning, "[StepController::WriteComponentsAndListeners] Style not found : ",
                 substep.kind);
            continue;
        }
        XmlNode* body = AddXmlNode(document, element, "body");
        AddXmlAttribute(document, body, substep.kind == kTutoStyleImage ? "path" : "text", substep.text);
        AddXmlAttribute(document, body, "style", kTutoTextStyleNames[static_cast<std::size_t>(substep.kind)]);
        // Written only if the body had one, even an empty one.
        if (substep.hide)
            AddXmlAttribute(document, body, "hide", *substep.hide);
    }
    WriteZones(document);
}

// Can also be called alone, to store moved zones without touching texts, signals or name lists.
void StepController::WriteZones(XmlDocument& document)
{
    if (element == nullptr)
        return;
    RemoveChildren(*element, [this](XmlNode& child) {
        return Named(child, "zone") && std::find(mUnread.begin(), mUnread.end(), &child) == mUnread.end();
    });
    const float k = GuiScale();
    // Lets each stored hide be used once. Two zones with the same rectangle and hides "a" and "b"
    // get them back in that order, where a plain search would give "a" to both.
    std::vector<bool> hideUsed(mZoneHides.size(), false);
    for (const TutoZone& zone : zones)
    {
        const juce::Rectangle<int> r = FileRect(zone, k);
        XmlNode* node = AddXmlNode(document, element, "zone");
        AddXmlAttribute(document, node, "x", std::to_string(r.getX()));
        AddXmlAttribute(document, node, "y", std::to_string(r.getY()));
        AddXmlAttribute(document, node, "w", std::to_string(r.getWidth()));
        AddXmlAttribute(document, node, "h", std::to_string(r.getHeight()));
        AddXmlAttribute(document, node, "id", zone.id);
        // A component picked in the editor takes precedence over the parent name read from the
        // file. The offset is written only along with a parent, as it is read.
        std::string parent = zone.parentComponent != nullptr ? zone.parentComponent->getName().toStdString() : zone.parent;
        if (!parent.empty())
        {
            AddXmlAttribute(document, node, "parent", parent);
            AddXmlAttribute(document, node, "offset-y", std::to_string(zone.offsetY));
        }
        // Matches on zone.rect, not on r: a moved zone has new numbers in r, while rect is still
        // the key stored on reading.
        for (std::size_t i = 0; i < mZoneHides.size(); ++i)
            if (!hideUsed[i] && mZoneHides[i].rect == zone.rect)
            {
                hideUsed[i] = true;
                AddXmlAttribute(document, node, "hide", mZoneHides[i].hide);
                break;
            }
    }
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
