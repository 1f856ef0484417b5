// The combo box's display order, exclusions, disabled and renamed items,
// sub-menus, and the reading of its attributes.

#include "jucecorvanelib/src/widgets/inputs/Combobox.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace ComboboxNames = WidgetNames::Combobox;

/** A whole decimal number, else nothing. */
std::optional<int> ParseWhole(const std::string& text)
{
    // The limits are those of int, so the cast below loses nothing.
    const std::optional<long long> value = ReadIntegerText(std::string_view(text), INT_MIN, INT_MAX);
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}
} // namespace

// Sizes both tables to the value count and makes them the identity, so position i shows value i. A
// negative count is treated as none. SetDisplayOrder and AddSubMenu write into these tables
// without resizing them, so the sizes must be right before either runs.
void Combobox::ResetDisplayOrder()
{
    const int n = std::max(ValueCount(), 0);
    mParamToDisplay.resize(static_cast<std::size_t>(n));
    mDisplayToParam.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        mParamToDisplay[static_cast<std::size_t>(i)] = mDisplayToParam[static_cast<std::size_t>(i)] = i;
    mNbPositions = n;
    mNbDisplayed = static_cast<std::uint64_t>(n);
}

// Turns "0_3_5-8" into the tokens 0, 3, 5, 6, 7, 8. Only the spelling and the number of entries
// are checked here; whether each index names an existing value is left to the callers.
std::vector<std::string> Combobox::ExpandOrderTokens(const std::string& text, const char* location) const
{
    const std::string malformed = "display-order " + text + " attribute on component " + Name() + " not well formed";
    std::vector<std::string> tokens = stlutils::Split(text, "_");
    std::vector<std::string> expanded;
    for (const std::string& token : tokens)
    {
        // A leading minus also counts as a dash, so "-3" goes down the range path and is rejected
        // there for want of a first number. "8-5" fails as descending, while "5-5" is accepted and
        // gives one entry.
        const auto dash = token.find('-');
        if (dash == std::string::npos)
        {
            if (!ParseWhole(token))
                throw CException(malformed, location, 0);
            expanded.push_back(token);
            continue;
        }
        const std::optional<int> a = ParseWhole(token.substr(0, dash));
        const std::optional<int> b = ParseWhole(token.substr(dash + 1));
        // The range must be spelled exactly as its numbers: "05-8" is no range.
        if (!a || !b || *b < *a || token != std::to_string(*a) + "-" + std::to_string(*b))
            throw CException(malformed, location, 0);
        for (int v = *a; v <= *b; ++v)
            expanded.push_back(std::to_string(v));
    }
    // Repeated indexes count too, so an order can never need more positions than there are values.
    if (expanded.size() > static_cast<std::size_t>(std::max(ValueCount(), 0)))
        throw CException(malformed + " (idxVstX_idxVstY_...)", location, 0);
    return expanded;
}

void Combobox::SetDisplayOrder(const std::string& text)
{
    std::vector<int> order;
    // Dereferencing is sound because each expanded token either passed ParseWhole already or was
    // made by std::to_string.
    for (const std::string& token : ExpandOrderTokens(text, "Corvane::JuceCorvaneLib::Combobox::SetDisplayOrder"))
        order.push_back(*ParseWhole(token));
    SetDisplayOrder(order);
}

// Rebuilds both tables from a list of value indexes in display order. With 5 values and the order
// 3, 1, mDisplayToParam becomes 3, 1, -1, -1, -1 and mParamToDisplay becomes -1, 1, -1, 0, -1.
// Values left out keep -1, which marks them as having no position. If an index is repeated, both
// positions show the value and mParamToDisplay keeps the later one.
void Combobox::SetDisplayOrder(const std::vector<int>& order)
{
    const int n = std::max(ValueCount(), 0);
    std::fill(mParamToDisplay.begin(), mParamToDisplay.end(), -1);
    std::fill(mDisplayToParam.begin(), mDisplayToParam.end(), -1);
    // Restarting the count gives up the positions held by sub-menus, so sub-menus have to be added
    // after the order is set.
    mNbPositions = 0;
    const std::string prefix = "display-order attribute on component " + Name();
    for (std::size_t j = 0; j < order.size(); ++j)
    {
        const int v = order[j];
        // The unsigned comparison rejects negative indexes as well, since -1 turns into a very
        // large number.
        if (static_cast<unsigned>(v) >= static_cast<unsigned>(n))
            CORVANE_THROW(prefix + " out of order for indexParam " + std::to_string(v));
        if (j >= static_cast<std::size_t>(n))
            CORVANE_THROW(prefix + " out of order for indexDisplay " + std::to_string(j));
        mParamToDisplay[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(j);
        mDisplayToParam[j] = v;
        ++mNbPositions;
    }
    // This fixes the length of the main list. AddSubMenu later raises mNbPositions alone, which
    // keeps its entries out of that list.
    mNbDisplayed = static_cast<std::uint64_t>(mNbPositions);
    UpdateViewFromModel(-1);
}

// Exclusion is expressed as a display order of the remaining values, so it replaces any order set
// earlier. With the texts A, B, C, D and B excluded, the order is 0, 2, 3. All names are checked
// before anything changes, so an unknown one leaves the current order in place.
void Combobox::SetExcludeElements(const std::vector<std::string>& texts)
{
    const auto& values = ValueTexts();
    for (const std::string& text : texts)
        if (std::find(values.begin(), values.end(), text) == values.end())
            CORVANE_THROW(Name() + ": exclude-elements: '" + text + "' not found in text array.");
    std::vector<int> order;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (std::find(texts.begin(), texts.end(), values[i]) == texts.end())
            order.push_back(static_cast<int>(i));
    SetDisplayOrder(order);
}

// Flags are only ever set here, so repeated calls add to the disabled items. Disabled values keep
// their position in the menu, unlike excluded ones.
void Combobox::SetDisabledElements(const std::vector<std::string>& texts)
{
    const auto& values = ValueTexts();
    for (const std::string& text : texts)
        if (std::find(values.begin(), values.end(), text) == values.end())
            CORVANE_THROW(Name() + ": disable-elements: '" + text + "' not found in text array.");
    // Bits are indexed by value: the menu reads the bit of each position's value.
    for (std::size_t i = 0; i < values.size() && i < mDisabledItems.size(); ++i)
        if (std::find(texts.begin(), texts.end(), values[i]) != texts.end())
            mDisabledItems[i] = true;
}

std::vector<std::pair<std::string, std::string>> Combobox::ParseReplacements(
    const std::string& text, const std::function<void(const std::string&)>& onBad) const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& entry : stlutils::Split(text, ";"))
    {
        const std::vector<std::string> parts = stlutils::Split(entry, ",", true);
        // For "a,b;c" the pair a, b is kept and "c" goes to onBad. If onBad throws, the pairs
        // gathered so far are lost with the call.
        if (parts.size() != 2)
        {
            onBad(entry);
            continue;
        }
        pairs.emplace_back(parts[0], parts[1]);
    }
    return pairs;
}

// Adds to the existing replacements, and a later text for the same key wins. An unknown key is
// logged and skipped, whereas the same mistake in the renamed-elements attribute throws.
void Combobox::AddMainViewReplacementText(const std::vector<std::pair<std::string, std::string>>& replacements)
{
    const auto& values = ValueTexts();
    for (const auto& [key, replacement] : replacements)
    {
        if (std::find(values.begin(), values.end(), key) == values.end())
        {
            CLOG_LOCATED("gui", CLog::kError, "Combobox ",
                         CLog::Var("getName()", Name() + " received a non valid replacement text: " + key));
            continue;
        }
        mMainViewReplacementTexts[key] = replacement;
        UpdateTextValue();
    }
}

// Gives the listed values the positions that follow those already in use. With 6 values, a main
// order of "0_1" and a sub-menu order of "3-4", values 3 and 4 get positions 2 and 3; mNbPositions
// becomes 4 while mNbDisplayed stays 2.
void Combobox::AddSubMenu(const std::string& title, const std::string& orderText)
{
    const char* location = "Corvane::JuceCorvaneLib::Combobox::AddSubMenu";
    const int n = std::max(ValueCount(), 0);
    const std::string prefix =
        "display-order " + orderText + " attribute on component " + Name() + " out of order for indexParam ";
    SubMenu menu{title, {}, true};
    for (const std::string& token : ExpandOrderTokens(orderText, location))
    {
        const int v = *ParseWhole(token);
        if (static_cast<unsigned>(v) >= static_cast<unsigned>(n))
            throw CException(prefix + std::to_string(v), location, 0);
        const std::int32_t p = mNbPositions;
        // Positions run out once the order covers all values, so a sub-menu needs a main order
        // that leaves enough of them out.
        if (p >= n)
            throw CException(prefix + std::to_string(p), location, 0);
        menu.positions.push_back(p);
        mParamToDisplay[static_cast<std::size_t>(v)] = p;
        mDisplayToParam[static_cast<std::size_t>(p)] = v;
        ++mNbPositions;
    }
    // The sub-menu is stored last, so one whose order is rejected never appears in the popup.
    mSubMenus.push_back(std::move(menu));
}

void Combobox::SetComboboxAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder,
                                     const DeclarativeUI::ParametersAttributes& params, bool singleParam)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const std::string name = Name();
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *this, false);
    (void)singleParam;
    SetComboboxViewAttributes(node, context);

    const NodeReader r = NodeReader::For(node, context);
    mItemHeight = r.Expression(ComboboxNames::kItemHeight, -1);
    mShowHeader = r.Bool(ComboboxNames::kHeader, true);
    mUsesIcon = r.Bool(ComboboxNames::kUsesIcon, false);
    if (mUsesIcon)
        mActiveItemColour = r.Colour(ComboboxNames::kBgActiveColor).value_or(juce::Colour(kUnsetColourArgb));
    // An absent or empty header name keeps the current one; while that is empty, the popup uses
    // the parameter's name as its title.
    if (const std::string header = r.Text(ComboboxNames::kHeaderName); !header.empty())
        mHeaderName = header;
    const bool hasOrder = r.Has(ComboboxNames::kDisplayOrder);
    const bool hasExclusions = r.Has(ComboboxNames::kExcludeElements);
    // Both attributes end in SetDisplayOrder, so the second would silently overwrite the first.
    if (hasOrder && hasExclusions)
        throw CException(name + ": display-order and exclude-elements are not compatible",
                         "Corvane::JuceCorvaneLib::Combobox::SetComboboxAttributes", 0);
    if (hasOrder)
        SetDisplayOrder(r.Text(ComboboxNames::kDisplayOrder));
    if (hasExclusions)
        SetExcludeElements(context.GetListAttribute(ComboboxNames::kExcludeElements, &node, r.style, ","));
    if (const auto disabled = context.GetListAttribute(ComboboxNames::kDisableElements, &node, r.style, ",");
        !disabled.empty())
        SetDisabledElements(disabled);
    if (const std::string renamed = r.Text(ComboboxNames::kRenamedElements); !renamed.empty())
    {
        // The new texts are gathered in a local map and replace the member only once every entry
        // has proved valid.
        std::unordered_map<std::string, std::string> map;
        const auto& values = ValueTexts();
        for (const auto& [key, replacement] : ParseReplacements(renamed, [&name](const std::string&) {
                 CORVANE_THROW(name + ": renamed-elements badly formatted");
             }))
        {
            if (std::find(values.begin(), values.end(), key) == values.end())
                CORVANE_THROW(name + ": renamed-elements: '" + key + "' not found in text array.");
            map[key] = replacement;
        }
        mMainViewReplacementTexts = std::move(map);
    }
    // Sub-menus are read after the order and the exclusions because their positions start where
    // the main list ends. A child lacking a title or an order is skipped without an error.
    for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        if (XMLUtils::NameOf(*child) != ComboboxNames::kSubmenu)
            continue;
        const NodeReader sub{*child, nullptr, context};
        const std::string title = sub.Text("title");
        const std::string order = sub.Text(ComboboxNames::kDisplayOrder);
        if (!title.empty() && !order.empty())
            AddSubMenu(title, order);
    }
    // Absent attributes assign their defaults here, so a value given earlier through SetShowPopup
    // does not survive this call.
    mShowPopup = r.Bool(ComboboxNames::kShowPopup, true);
    mUpdateSelectedText = r.Bool(ComboboxNames::kUpdateSelectedText, true);
    mForceNotifyParam = r.Bool(ComboboxNames::kForceNotifyParam, false);
    mAlignPopupRight = r.Bool(ComboboxNames::kAlignPopupRight, false);
    InitMidiAssignables(builder.GetMidiConfigManager(), this);
}

} // namespace Corvane::JuceCorvaneLib
