#pragma once

#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"
#include "jucecorvanelib/src/DeclarativeUI/IAccessibilityLayer.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** What one "accessibilitylayer" element declared, merged by name. */
struct AccessibilityLayerDefinition
{
    std::string name;
    std::vector<std::string> componentTitles;
    std::string parentName;
    std::int32_t order = 0;
    bool keepFocus = false;
};

/** A key that moves the keyboard focus to a component. */
struct AccessibilityShortcut
{
    std::string text;
    DeclarativeUI::SmartComponent* component = nullptr;
    std::int32_t modifiers = 0;
    std::int32_t key = 0;
};

/** The accessibility layers of one built GUI: collects the declarations of
    the actions section (which also give components their accessibility
    texts and shortcuts), builds the layer tree rooted at "Main Layer" once
    the GUI exists, and answers the widget base's key handling. Owned by the
    UI builder; message thread only. */
class AccessibilityLayersManager : public DeclarativeUI::IAccessibilityLayersManager
{
public:
    /** Modifier bits of shortcuts, those of the toolkit's key events. */
    static constexpr std::int32_t kShift = 1;
    static constexpr std::int32_t kCtrl = 2;
    static constexpr std::int32_t kAlt = 4;

    AccessibilityLayersManager();
    ~AccessibilityLayersManager() override;

    AccessibilityLayersManager(const AccessibilityLayersManager&) = delete;
    AccessibilityLayersManager& operator=(const AccessibilityLayersManager&) = delete;

    /** Reads one element and its nested layers. Throws CException on an
        unknown element, a missing title or a shortcut used twice. */
    void AddLayerDefinition(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context,
                            const std::string& parentName, std::int32_t order);
    /** Turns the definitions read so far into layers and links them. */
    void BuildLayers(DeclarativeUI::SShared& context);

    // -- IAccessibilityLayersManager ---------------------------------------------
    DeclarativeUI::SmartComponent* GetFirstOrLastComponent(bool first) override;
    DeclarativeUI::SmartComponent* FindComponentForKey(const juce::KeyPress& key) override;

    /** Parses "Ctrl+Shift+S" into modifier bits and the lower-case key; an
        unknown word is logged and ends the parse. */
    static void ParseShortcut(const std::string& text, std::int32_t& modifiers, std::int32_t& key);
    /** The text with its last character in lower case. */
    static std::string NormaliseShortcutKey(const std::string& text);
    /** "Ctrl+", "Shift+", "Alt+" as held, then the lower-case key. */
    static std::string MakeShortcutString(std::int32_t modifiers, int keyCode);

    AccessibilityLayer* GetMainLayer() const { return mMainLayer; }
    AccessibilityLayer* GetLayer(const std::string& name) const;
    const std::map<std::string, AccessibilityLayerDefinition>& GetDefinitions() const { return mDefinitions; }
    const std::unordered_map<std::string, AccessibilityShortcut>& GetShortcuts() const { return mShortcuts; }
    const std::string& GetMainLayerName() const { return mMainLayerName; }

private:
    void ReadComponent(XmlNode& node, DeclarativeUI::SShared& context, AccessibilityLayerDefinition& declaration);

    std::map<std::string, std::unique_ptr<AccessibilityLayer>> mLayers;
    std::map<std::string, AccessibilityLayerDefinition> mDefinitions;
    AccessibilityLayer* mMainLayer = nullptr;
    std::string mMainLayerName = "Main Layer";
    std::unordered_map<std::string, AccessibilityShortcut> mShortcuts;
};

} // namespace Corvane::JuceCorvaneLib
