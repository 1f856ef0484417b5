#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ComponentTemplateDefinition.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/ISampleMemory.h"
#include "jucecorvanelib/src/DeclarativeUI/ITooltipRegistry.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlDocument.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class ISamplesManager;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IViewControlled;
class SmartComponent;
class ISmartComponentListener;

/** The build context of one UI builder: the constants store plus the styles,
    the named components and actions, the shared objects and the flags of a
    build. Every section, control element, creator and widget reader gets it
    as a pointer; it owns nothing its pointers point to. Read and written on
    the thread that builds and runs the editor, without locks. */
class SShared : public BasicShared
{
public:
    /** One editor size of the GUI file. */
    struct Resolution
    {
        std::string name; ///< a percentage such as "90%"
        std::string path; ///< its image folder
        int w = 0;
        int h = 0;
    };

    /** One skin offered by the product. */
    struct Skin
    {
        std::string id; ///< the skin file's name without ".xml"
        std::string displayName;
        std::string subskinFile; ///< "" when none
    };

    /** Resolves a parameter name (or decimal id) for a component: the
        parameter's index, or −1. */
    using ParamIdResolver = std::function<int(std::string_view componentName, std::string_view idText, bool& writable)>;

    SShared() = default;
    ~SShared() override;

    DeclarativeUI::Signals* FindConnectorSource(std::string_view name) override;
    DeclarativeUI::Slots* FindConnectorDestination(std::string_view name) override;
    /** The file's expansion, then "item_list(NAME)" (the whole text) becomes
        the items of the discrete parameter NAME joined with ",", when a
        controller generator is set. A parameter without items, or one the
        resolver does not know, throws "item_list(param) needs a discrete
        parameter. <NAME> is not discrete.". */
    std::string ExpandConstants(std::string_view text) const override;

    /** The registered component of that name; missing throws "[<context>]
        Mandatory component <name> not found. <detail>" (the bracket part and
        the detail only when not empty). Actions are not searched. */
    SmartComponent* GetRequiredComponent(std::string_view name, std::string_view context,
                                         std::string_view detail) const;
    /** The same component as a T; another class throws the same text with
        " has wrong type." in place of " not found.". */
    template <typename T>
    T* GetRequiredComponentAs(std::string_view name, std::string_view context, std::string_view detail) const
    {
        T* component = dynamic_cast<T*>(GetRequiredComponent(name, context, detail));
        if (component == nullptr)
            CORVANE_THROW(RequiredComponentMessage(name, context, detail, " has wrong type."));
        return component;
    }

    /** The predefined-style node of a component node: null for a null node or
        one without "predefined-style"; the value (constants expanded) must
        name a style, else "Style <name> not existing". */
    XmlNode* GetStyledNode(const XmlNode* node) const;
    /** The style named by the attribute's raw value; null for a null
        attribute. */
    static XmlNode* GetPredefinedStyle(const XmlAttribute* attribute,
                                       const std::map<std::string, XmlNode*, std::less<>>& styles);
    /** A list attribute: its value (constants expanded) cut at every
        delimiter character, empty items dropped; empty when missing. */
    std::vector<std::string> GetListAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                              std::string_view delimiters) const;
    /** False only when the number constant IS_USING_PLAYLISTS exists and is
        not 1. */
    bool IsUsingPlaylists() const;
    /** The string constant stored under exactly that key; missing throws
        "String constant is missing : <name>". */
    const std::string& GetConstStringAlias(std::string_view context, std::string_view name) const;

    /** The ids of the templates being expanded, innermost last: an
        instance of one of them would never end. */
    std::vector<std::string>& GetTemplateStack() { return mTemplateStack; }

    static std::string RequiredComponentMessage(std::string_view name, std::string_view context,
                                                std::string_view detail, std::string_view what);

    std::vector<Resolution> resolutions;
    std::string currentResolution;
    float uiScale = 1.0f;
    std::vector<Skin> skins;
    int slotIndex = 0;
    std::string resourcesFolder;
    /** The GUI file being read (an included file while it is read); "" after
        the build. Behaviours resolve folders beside it. */
    std::string guiFilePath;
    std::string currentSkin;
    std::string sizeValueText;
    int sizeParamId = -1;
    SmartComponent* rootComponent = nullptr;
    SmartComponent* messageManagerComponent = nullptr;
    /** The help of bound widgets and of "tooltip" texts; null without. */
    ITooltipRegistry<IViewControlled>* paramTooltipManager = nullptr;
    ITooltipRegistry<SmartComponent>* textTooltipManager = nullptr;
    ISamplesManager* samplesManager = nullptr;
    std::map<std::string, XmlNode*, std::less<>> styles;
    std::unordered_map<std::string, SmartComponent*> components;
    std::unordered_map<std::string, ISmartComponentListener*> actions;
    std::vector<std::unique_ptr<ISampleMemory>> sampleMemories;
    std::unordered_map<std::string, ComponentTemplateDefinition> templates;
    /** True while the children of a component template are walked. */
    bool isExpandingTemplate = false;
    IParameterControllerGenerator* controllerGenerator = nullptr;
    bool dumpUsedNames = false;
    std::set<std::string> usedNames;
    ParamIdResolver paramIdResolver;
    bool strict = false;
    bool hosted = false;
    bool standalone = false;
    /** The host family code of the plug-in's host (0: not recognised). */
    int hostType = 0;
    bool checkBounds = true;

private:
    std::vector<std::string> mTemplateStack;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
