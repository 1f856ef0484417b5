/*
 * Turns layer declarations into a linked tree of AccessibilityLayer nodes and keeps the table of
 * keyboard shortcuts. AddLayerDefinition first collects nested declarations in mDefinitions, while
 * ReadComponent sets the texts and shortcuts of components that already exist. BuildLayers then
 * creates the layers, resolves their components and links them. After that,
 * GetFirstOrLastComponent finds the entry into the tree, and FindComponentForKey turns a key press
 * into the text form under which shortcuts are stored. mLayers owns the layers; mMainLayer, the
 * parent links and context.actions hold plain pointers to them.
 */
#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayersManager.h"

#include "jucecorvanelib/src/DeclarativeUI/ISimpleFilledAccessibility.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::SShared;

namespace
{
const char* const kPrefix = "[AccessibilityLayersManager] ";

/** The attribute with the constants expanded; empty when absent. */
std::string ExpandedAttribute(const SShared& context, const XmlNode& node, std::string_view name)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    if (attribute == nullptr)
        return {};
    return context.ExpandConstants(XMLUtils::GetAttributeOr(name, &node, nullptr, {}));
}

// Used both when a shortcut is stored and when a key is looked up, so that the case of the letter
// does not matter.
std::string LowerCase(juce::juce_wchar character)
{
    return juce::String::charToString(juce::CharacterFunctions::toLowerCase(character)).toStdString();
}
} // namespace

AccessibilityLayersManager::AccessibilityLayersManager() = default;

AccessibilityLayersManager::~AccessibilityLayersManager()
{
    mMainLayer = nullptr;
    // Runs the layers' destructors, which still unregister from their components, so the
    // components must outlive this manager's layers.
    mLayers.clear();
}

AccessibilityLayer* AccessibilityLayersManager::GetLayer(const std::string& name) const
{
    const auto found = mLayers.find(name);
    return found == mLayers.end() ? nullptr : found->second.get();
}

// -- Declarations ---------------------------------------------------------------

void AccessibilityLayersManager::ReadComponent(XmlNode& node, SShared& context,
                                                AccessibilityLayerDefinition& declaration)
{
    const std::string title = context.GetRequiredAttribute("title", &node, nullptr, {});
    // Recorded before the lookup, so a component that is built later still joins the layer when
    // BuildLayers resolves the titles. Its texts and shortcut are not applied in that case.
    declaration.componentTitles.push_back(title);
    const auto found = context.components.find(title);
    if (found == context.components.end() || found->second == nullptr)
        return; // built later: resolved into its layer only
    SmartComponent* component = found->second;
    const std::string name = ExpandedAttribute(context, node, "name");
    const std::string description = ExpandedAttribute(context, node, "description");
    std::string help = ExpandedAttribute(context, node, "help");
    if (XMLUtils::FindAttribute("shortcut", &node, nullptr) != nullptr)
    {
        const std::string shortcut = ExpandedAttribute(context, node, "shortcut");
        // The shortcut is put in front of the help text: "Ctrl+S" with the help "Saves" gives
        // "Shortcut: Ctrl+S . Saves".
        help = "Shortcut: " + shortcut + " . " + help;
        AccessibilityShortcut entry;
        entry.text = shortcut;
        entry.component = component;
        ParseShortcut(shortcut, entry.modifiers, entry.key);
        // emplace does not replace an entry, so a taken shortcut is detected here. "Ctrl+S" and
        // "Ctrl+s" have the same normalised key and therefore collide.
        if (!mShortcuts.emplace(NormaliseShortcutKey(shortcut), entry).second)
            CORVANE_THROW(std::string(kPrefix) + "The shortcut " + shortcut + " is already used ");
    }
    component->SetAccessibilityTexts(name, description, help, false);
    // Only components with this interface take the two attributes below; an absent attribute
    // leaves the component's setting as it is.
    if (auto* filled = dynamic_cast<ISimpleFilledAccessibility*>(component))
    {
        if (XMLUtils::FindAttribute("simplefilled-arrow-keys-navigation", &node, nullptr) != nullptr)
            filled->SetArrowKeysNavigation(XMLUtils::GetAttribute<int>("simplefilled-arrow-keys-navigation", &node,
                                                                       nullptr, 0, context.GetDoubleConstants(),
                                                                       std::numeric_limits<int>::max()) != 0);
        if (XMLUtils::FindAttribute("simplefilled-accessibility-title-end", &node, nullptr) != nullptr)
            filled->SetAccessibilityTitleEnd(ExpandedAttribute(context, node, "simplefilled-accessibility-title-end"));
    }
}

void AccessibilityLayersManager::AddLayerDefinition(XmlNode& node, const std::string& name, SShared& context,
                                                    const std::string& parentName, std::int32_t order)
{
    // Collected apart from mDefinitions and merged at the end, since the name may have been
    // declared before.
    AccessibilityLayerDefinition declaration;
    declaration.name = name;
    declaration.parentName = parentName;
    declaration.order = order;
    declaration.keepFocus = XMLUtils::GetAttribute<int>("keep-focus", &node, nullptr, 0, context.GetDoubleConstants(),
                                                        std::numeric_limits<int>::max()) != 0;
    // Counts nested layers only: a component, a layer, a component and a layer give the two layers
    // the orders 0 and 1. BuildLayers sorts the sublayers by it.
    std::int32_t counter = 0;
    DeclarativeUI::ForEachChildNode(
        node, context,
        [&](XmlNode* child) {
            const std::string tag(XMLUtils::NameOf(*child));
            if (tag == "smartcomponent")
                ReadComponent(*child, context, declaration);
            else if (tag == "accessibilitylayer")
            {
                const std::string title = context.GetRequiredAttribute("title", child, nullptr, {});
                // The nested layer is stored under its own title with this layer as its parent,
                // before this layer itself is stored.
                AddLayerDefinition(*child, title, context, name, counter);
                ++counter;
            }
            else
                CORVANE_THROW(std::string(kPrefix) + "Unknown node " + tag + " ");
        },
        DeclarativeUI::ExpandFlags::NumericLoopConstants);

    // Looked up only after the children have been read, because the nested calls add to
    // mDefinitions too.
    const auto found = mDefinitions.find(name);
    if (found == mDefinitions.end())
    {
        mDefinitions.emplace(name, std::move(declaration));
        return;
    }
    AccessibilityLayerDefinition& definition = found->second;
    if (!declaration.parentName.empty())
    {
        // A reference inside a parent: only its place counts.
        definition.parentName = declaration.parentName;
        definition.order = declaration.order;
        return;
    }
    // A declaration without a parent brings the content: its component list replaces the earlier
    // one, while a place set by an earlier reference is kept. Once keep-focus is set by either
    // declaration, it stays set.
    definition.componentTitles = std::move(declaration.componentTitles);
    definition.keepFocus = definition.keepFocus || declaration.keepFocus;
}

// -- Building -------------------------------------------------------------------

void AccessibilityLayersManager::BuildLayers(SShared& context)
{
    // Holds the layers of this call only, so the passes below do not resolve or link layers of an
    // earlier build again.
    std::vector<AccessibilityLayer*> built;
    for (const auto& [name, definition] : mDefinitions)
    {
        // Without a parent, only the main layer is built; other definitions of that kind are
        // skipped and go with the clear below.
        if (definition.parentName.empty() && name != mMainLayerName)
            continue;
        auto layer = std::make_unique<AccessibilityLayer>(name, this, definition.keepFocus, definition.order,
                                                          definition.parentName, definition.componentTitles);
        // A clash can only come from an earlier build, as a name occurs once in mDefinitions.
        if (mLayers.count(name) != 0)
            CORVANE_THROW(std::string(kPrefix) + "The name " + name + " is already taken by an other layer ");
        context.actions[name] = layer.get();
        built.push_back(layer.get());
        mLayers.emplace(name, std::move(layer));
    }
    // The definitions became layers; a later build only adds new ones.
    mDefinitions.clear();

    std::map<AccessibilityLayer*, std::vector<AccessibilityLayer*>> groups;
    // A second pass, because a layer may be created before its parent; by now all the layers of
    // this build can be found by name.
    for (AccessibilityLayer* layer : built)
    {
        layer->ResolveChildren(context);
        if (layer->GetParentName().empty())
        {
            mMainLayer = layer;
            continue;
        }
        // GetLayer searches mLayers, so the parent may also come from an earlier build.
        if (AccessibilityLayer* parent = GetLayer(layer->GetParentName()))
        {
            layer->SetParentLayer(parent);
            groups[parent].push_back(layer);
        }
    }
    for (auto& [parent, group] : groups)
    {
        // Orders 2, 0, 1 become 0, 1, 2; layers with equal orders stay in the sequence in which
        // they were built.
        std::stable_sort(group.begin(), group.end(), [](const AccessibilityLayer* a, const AccessibilityLayer* b) {
            return a->GetOrder() < b->GetOrder();
        });
        // New sublayers go after those the parent already has; the sort covers only the new group.
        parent->SubLayers().insert(parent->SubLayers().end(), group.begin(), group.end());
    }
}

// -- Key handling -----------------------------------------------------------------

SmartComponent* AccessibilityLayersManager::GetFirstOrLastComponent(bool first)
{
    // Goes down from the main layer along one edge, always the front or always the back, and stops
    // at the first layer with components of its own. Without a main layer, or when the edge ends
    // in an empty layer, the result is null.
    for (AccessibilityLayer* layer = mMainLayer; layer != nullptr;)
    {
        if (!layer->GetChildren().empty())
            return first ? layer->GetChildren().front() : layer->GetChildren().back();
        if (layer->GetSubLayers().empty())
            return nullptr;
        layer = first ? layer->GetSubLayers().front() : layer->GetSubLayers().back();
    }
    return nullptr;
}

SmartComponent* AccessibilityLayersManager::FindComponentForKey(const juce::KeyPress& key)
{
    // Turned away here because MakeShortcutString would log an error for such a key.
    if (key.getKeyCode() <= 0)
        return nullptr;
    // JUCE keeps mouse buttons in the same flags; the mask drops them, so they cannot spoil the
    // match.
    const int modifiers = key.getModifiers().getRawFlags() & (kShift | kCtrl | kAlt);
    const auto found = mShortcuts.find(MakeShortcutString(modifiers, key.getKeyCode()));
    return found == mShortcuts.end() ? nullptr : found->second.component;
}

void AccessibilityLayersManager::ParseShortcut(const std::string& text, std::int32_t& modifiers, std::int32_t& key)
{
    // Both results start at 0. "Ctrl+Shift+A" yields kCtrl + kShift and the code of a lower-case
    // "a".
    modifiers = 0;
    key = 0;
    juce::StringArray tokens;
    tokens.addTokens(juce::String(text), "+", {});
    for (const juce::String& token : tokens)
    {
        // The three names mean the same modifier here, so "Cmd+S" and "Ctrl+S" parse alike.
        if (token == "Ctrl" || token == "Cmd" || token == "Command")
            modifiers += kCtrl;
        else if (token == "Alt")
            modifiers += kAlt;
        else if (token == "Shift")
            modifiers += kShift;
        else if (token.length() == 1)
            key = static_cast<std::int32_t>(juce::CharacterFunctions::toLowerCase(token[0]));
        else
        {
            CLOG("common", CLog::kError, token.toStdString(), " : invalid token while parsing ", text,
                 " as a shorcut string");
            // Parsing ends at the bad token and keeps what was read before it: "Ctrl+Foo" leaves
            // kCtrl and a key of 0.
            return;
        }
    }
}

std::string AccessibilityLayersManager::NormaliseShortcutKey(const std::string& text)
{
    if (text.empty())
        return text;
    const juce::String whole(text);
    // Only the last character changes: "Ctrl+Shift+S" becomes "Ctrl+Shift+s". The modifier names
    // stay as they were written.
    return (whole.dropLastCharacters(1) + LowerCase(whole.getLastCharacter())).toStdString();
}

std::string AccessibilityLayersManager::MakeShortcutString(std::int32_t modifiers, int keyCode)
{
    if (keyCode <= 0)
    {
        CLOG("common", CLog::kError, keyCode, " : Invalid key code, cannot create a shortcut string");
        return {};
    }
    // The text is compared as a whole with the stored keys, so the names, the plus signs and the
    // order Ctrl, Shift, Alt are part of the format.
    std::string text;
    if ((modifiers & kCtrl) != 0)
        text += "Ctrl+";
    if ((modifiers & kShift) != 0)
        text += "Shift+";
    if ((modifiers & kAlt) != 0)
        text += "Alt+";
    // The key code is taken as a character: Ctrl and Shift with code 83, an "S", give
    // "Ctrl+Shift+s".
    return text + LowerCase(static_cast<juce::juce_wchar>(keyCode));
}

} // namespace Corvane::JuceCorvaneLib
