/*
 * Resolves names from the GUI file against the tables of the build context and turns attribute
 * text into values. A name that is given but unknown throws, while null or an empty list stands
 * for an absent node or attribute. Text goes through the constants expansion first in
 * ExpandConstants, GetStyledNode and GetListAttribute; the other lookups take their names as they
 * come. The tables hold plain pointers, so the results last only as long as the objects registered
 * there.
 */
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/stl/StlUtils.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr std::string_view kItemListOpen = "item_list(";
} // namespace

SShared::~SShared() = default;

std::string SShared::ExpandConstants(std::string_view text) const
{
    std::string expanded = ExpandStringConstants(text);
    // The size test also keeps back() from running on an empty text. The match is exact from first
    // to last character, so a list call inside a longer text stays as it is.
    if (controllerGenerator == nullptr || expanded.size() <= kItemListOpen.size() ||
        expanded.compare(0, kItemListOpen.size(), kItemListOpen) != 0 || expanded.back() != ')')
        return expanded;

    // For "item_list(Mode)" the length is 15 and the opening 10, so 15 - 10 - 1 = 4 characters
    // remain: "Mode".
    const std::string name = expanded.substr(kItemListOpen.size(), expanded.size() - kItemListOpen.size() - 1);
    const std::string notDiscrete = "item_list(param) needs a discrete parameter. " + name + " is not discrete.";
    bool writable = false;
    // Without a resolver the index stays -1 and ends in the same error as an unknown name. The
    // writable flag is only there to satisfy the call.
    const int index = paramIdResolver ? paramIdResolver("with", name, writable) : -1;
    if (index == -1)
        CORVANE_THROW(notDiscrete);
    // This controller is made just to read its items and is destroyed on return.
    const std::unique_ptr<IParameterController> controller =
        controllerGenerator->CreateParameterController(index, nullptr, nullptr);
    if (controller == nullptr || controller->GetItems().empty())
        CORVANE_THROW(notDiscrete);
    return stlutils::join(",", controller->GetItems());
}

std::string SShared::RequiredComponentMessage(std::string_view name, std::string_view context,
                                              std::string_view detail, std::string_view what)
{
    // The text in what brings its own leading space, whereas detail gets one here: "Menu", "Knob"
    // and " not found." give "[Menu] Mandatory component Knob not found."
    std::string message;
    if (!context.empty())
    {
        message += "[";
        message.append(context);
        message += "] ";
    }
    message += "Mandatory component ";
    message.append(name);
    message.append(what);
    if (!detail.empty())
    {
        message += " ";
        message.append(detail);
    }
    return message;
}

SmartComponent* SShared::GetRequiredComponent(std::string_view name, std::string_view context,
                                              std::string_view detail) const
{
    const auto found = components.find(std::string(name));
    // A name registered with a null pointer counts as missing, so the result is never null.
    if (found == components.end() || found->second == nullptr)
        CORVANE_THROW(RequiredComponentMessage(name, context, detail, " not found."));
    return found->second;
}

XmlNode* SShared::GetStyledNode(const XmlNode* node) const
{
    if (node == nullptr)
        return nullptr;
    const XmlAttribute* attribute = XMLUtils::FindAttribute("predefined-style", node, nullptr);
    if (attribute == nullptr)
        return nullptr;
    const std::string name = ExpandStringConstants(XMLUtils::ValueOf(*attribute));
    const auto found = styles.find(name);
    if (found == styles.end())
        CORVANE_THROW("Style " + name + " not existing");
    return found->second;
}

XmlNode* SShared::GetPredefinedStyle(const XmlAttribute* attribute,
                                     const std::map<std::string, XmlNode*, std::less<>>& styleTable)
{
    if (attribute == nullptr)
        return nullptr;
    const std::string_view name = XMLUtils::ValueOf(*attribute);
    // The table's std::less<> comparator lets the view be searched for directly, without building
    // a string.
    const auto found = styleTable.find(name);
    if (found == styleTable.end())
        CORVANE_THROW("Style " + std::string(name) + " not existing");
    return found->second;
}

std::vector<std::string> SShared::GetListAttribute(std::string_view name, const XmlNode* node,
                                                   const XmlNode* styleNode, std::string_view delimiters) const
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        return {};
    return stlutils::Split(ExpandStringConstants(XMLUtils::ValueOf(*attribute)), delimiters, false);
}

bool SShared::IsUsingPlaylists() const
{
    const auto found = GetDoubleConstants().find("IS_USING_PLAYLISTS");
    // The comparison is exact: 2 turns playlists off just as 0 does.
    return found == GetDoubleConstants().end() || found->second == 1.0;
}

const std::string& SShared::GetConstStringAlias(std::string_view /*context*/, std::string_view name) const
{
    // The value comes back unexpanded, as a reference into the constants store, so it must not
    // outlive its entry there.
    const auto found = GetStringConstants().find(name);
    if (found == GetStringConstants().end())
        CORVANE_THROW("String constant is missing : " + std::string(name));
    return found->second;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
