// Included GUI files: component files, constants files, the skins folder and
// the mode marker files.
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderScopes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
/** Main-editor files a slot build does not read at all. */
constexpr std::array<std::string_view, 2> kNotReadInSlots{"gui_xml/gui-tuto-instrument-view-generated.xml",
                                                           "gui_xml/gui-macro-generated.xml"};

/** Main-editor files whose actions a slot build replaces by a placeholder. */
constexpr std::array<std::string_view, 13> kActionsReplacedInSlots{
    "gui_xml/gui-preset-info-generated.xml",
    "gui_xml/gui-side-panel-generated.xml",
    "gui_xml/gui-about-generated.xml",
    "gui_xml/SB7-tutorial-generated.xml",
    "gui_xml/gui-tuto-generated.xml",
    "gui_xml/gui-preset-browser-generated.xml",
    "gui_xml/gui-preset-browser-common-generated.xml",
    "gui_xml/gui-preset-browser-with-info-generated.xml",
    "gui_xml/gui-toolbar-generated.xml",
    "gui_xml/gui-bottom-toolbar-generated.xml",
    "gui_xml/gui-preset-browser-common-overriden.xml",
    "gui_xml/gui-preset-browser-with-info-overriden.xml",
    "gui_xml/gui-preset-info-overriden.xml"};

// Compares the whole text, folder and case included: "gui-macro-generated.xml" without "gui_xml/"
// does not match.
template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Has to stay equal to the name under which the constants section stores and reads the skin.
constexpr const char* kIncludedSkinConstant = "__SKIN__";
} // namespace

// Leaves an empty component under the title, so the name still exists in the parent.
// addChildComponent adds it without making it visible, and after release() the pointer is in the
// parent's hands.
void UIBuilder::AddPlaceholder(SmartComponent& parent, const std::string& title)
{
    auto placeholder = std::make_unique<SmartComponent>(title);
    parent.addChildComponent(*placeholder);
    parent.AddNamedChild(placeholder.release());
}

// Puts the content of another GUI file where the element stands. A slot build leaves a placeholder
// for the files it does not read.
void UIBuilder::BuildXMLFileComponentNode(SmartComponent& parent, int depth, XmlNode& element)
{
    const std::string title = mContext.GetRequiredAttribute("title", &element, nullptr, {});
    // Children written inside the element would never be read, so they are refused rather than
    // dropped silently.
    if (XMLUtils::FirstChildElement(element) != nullptr)
        CORVANE_THROW("XML File component " + title + " Should not have children");
    PhaseTimer timer(*this, "XML File component " + title, CLog::kInfo);
    const std::string filename = mContext.GetRequiredAttribute("filename", &element, nullptr, {});
    if (mContext.slotIndex > 0 && Contains(kNotReadInSlots, filename))
    {
        AddPlaceholder(parent, title);
        return;
    }
    CLOG("gui", CLog::kInfo, "Read xmlfilecomponent ", filename);
    // The lambda borrows the locals by reference, so it has to run before this function returns.
    LoadGUIFileFromResources(filename, [&](XmlNode& root) {
        BuildXMLFileComponents(root, parent, depth, title, filename);
    });
}

// The order matters: constants, styles and templates are read before the components that may use
// them. The file's constants stay afterwards, while its styles are removed once the components are
// built. Any section may be missing.
void UIBuilder::BuildXMLFileComponents(XmlNode& root, SmartComponent& parent, int depth, const std::string& title,
                                       const std::string& filename)
{
    BuildConstantsAndMacrosNode(root.first_node("constants"), false);
    XmlNode* styles = root.first_node("predefined-styles");
    BuildPredefinedStylesNode(styles);
    std::vector<std::string> templatesBefore;
    XmlNode* templates = root.first_node("templates");
    if (templates != nullptr)
    {
        // Notes the ids known before the file is read, so that the clean-up can tell them from the
        // ones it adds.
        for (const auto& [id, definition] : mContext.templates)
            templatesBefore.push_back(id);
        ReadTemplatesNode(*templates, mContext, [this](XmlNode& element) { LoadTemplateFile(element); });
    }
    if (XmlNode* components = root.first_node("components"))
    {
        // Attributes on the components node need a component to carry them, so the children go
        // into a wrapper named after the title. Without attributes they are added straight to the
        // parent.
        if (components->first_attribute() != nullptr)
        {
            auto wrapper = std::make_unique<SmartComponent>(title);
            // AddComponent takes the ownership, so the plain pointer is kept for the two calls
            // after it.
            SmartComponent* built = wrapper.get();
            AddComponent(parent, std::move(wrapper), *components);
            BuildChildComponentNodes(*components, *built, depth);
            built->UpdateAfterChildrenLoading();
        }
        else
            BuildChildComponentNodes(*components, parent, depth);
    }
    if (styles != nullptr)
        ExpandChildNodes(*styles, mContext, {}, [this](XmlNode* child) { RemovePredefinedStyle(*child); }, 0);
    if (XmlNode* actions = root.first_node("actions"))
    {
        // In a slot the components of these files are built, but their actions are not; a
        // placeholder takes their place.
        if (mContext.slotIndex > 0 && Contains(kActionsReplacedInSlots, filename))
        {
            AddPlaceholder(parent, title);
            return;
        }
        BuildActionsNode(*actions);
    }
    // erase() returns the next valid iterator, so the loop steps on by itself only for entries it
    // keeps. If a and b existed before and the file added c, only c goes.
    if (templates != nullptr)
        for (auto it = mContext.templates.begin(); it != mContext.templates.end();)
            it = std::find(templatesBefore.begin(), templatesBefore.end(), it->first) == templatesBefore.end()
                     ? mContext.templates.erase(it)
                     : std::next(it);
}

// Takes only the constants, resolutions and lookandfeel sections, in that order; components in
// such a file are not built.
void UIBuilder::IncludeConstantsFile(XmlNode& element)
{
    const std::string filename = mContext.GetRequiredAttribute("filename", &element, nullptr, {});
    LoadGUIFileFromResources(filename, [this](XmlNode& root) {
        BuildConstantsAndMacrosNode(root.first_node("constants"), false);
        BuildResolutionsNode(root.first_node("resolutions"));
        // The look and feel is one shared object, so only the main build sets it and slot builds
        // cannot overwrite it.
        if (mContext.slotIndex == 0)
            if (XmlNode* lookAndFeel = root.first_node("lookandfeel"))
                ZLookAndFeel::GetInstance().ReadLookAndFeelNode(lookAndFeel, mContext);
    });
}

// Rebuilds the skin list from the folder, then picks the current skin from the stored choice. If
// nothing is stored, the current skin stays empty and the __SKIN__ default of the constants
// section fills it.
void UIBuilder::LoadSkins()
{
    // An old skin has to go first: ReadStringConstant keeps any current skin it finds and would
    // ignore the file's default.
    mContext.currentSkin.clear();
    mContext.skins.clear();
    mContext.GetStringConstants().erase(kIncludedSkinConstant);
    Resources& resources = Resources::GetInstance();
    const std::string skinsFolder = GetSkinsFolder();
    std::string base;
    // Without the folder the list stays empty, and a __SKIN__ definition is later ignored with a
    // notice.
    if (!resources.FindFile(skinsFolder, base))
        return;
    // No separator is inserted, so the base must end with one: "/res/" and "skins" give
    // "/res/skins". A name starting with a slash is used as it is.
    const std::string folder = skinsFolder.front() == '/' ? skinsFolder : base + skinsFolder;
    CLOG("gui", CLog::kInfo, "Found skin folder: ", folder);
    std::vector<std::string> subskinFiles;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception. Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder), error))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        SShared::Skin skin;
        // The file name without its extension: "dark.xml" becomes "dark". It is also the display
        // name unless the file gives another.
        skin.id = entry.path().stem().u8string();
        skin.displayName = skin.id;
        const std::string path = entry.path().u8string();
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in)
            CORVANE_THROW("template-xml-file: File " + path + " not found");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The nodes are used only while this document lives, so what the skin keeps is copied into
        // strings within the same pass.
        XmlDocument document(std::move(text), XmlParseMode::kDefault, path);
        XmlNode* root = document.Root();
        // A skin written for another syntax version is left out without an error, whereas a file
        // that cannot be opened throws.
        if (root == nullptr ||
            XMLUtils::GetAttribute<int>("syntax_version", root, nullptr, 1, INT_MAX) != mContext.GetSyntaxVersion())
            continue;
        if (XmlNode* description = root->first_node("skin"))
        {
            if (const XmlAttribute* display = XMLUtils::FindAttribute("display-name", description, nullptr))
                skin.displayName = std::string(XMLUtils::ValueOf(*display));
            // The skin remembers the last subskin named, while every name is collected for the
            // removal below.
            for (XmlNode* subskin = description->first_node("subskin"); subskin != nullptr;
                 subskin = subskin->next_sibling("subskin"))
            {
                const XmlAttribute* file = XMLUtils::FindAttribute("filename", subskin, nullptr);
                if (file == nullptr)
                    CORVANE_THROW("Missing attribut filename which is mandatory for subskin");
                skin.subskinFile = std::string(XMLUtils::ValueOf(*file));
                subskinFiles.push_back(skin.subskinFile);
            }
        }
        mContext.skins.push_back(std::move(skin));
    }
    auto& skins = mContext.skins;
    // Subskins are not offered as skins of their own. This waits until all files are read, because
    // a directory has no fixed order and a subskin may come before the skin naming it. Names are
    // compared with ids, so they carry no extension.
    skins.erase(std::remove_if(skins.begin(), skins.end(),
                               [&subskinFiles](const SShared::Skin& skin) {
                                   return std::find(subskinFiles.begin(), subskinFiles.end(), skin.id) !=
                                          subskinFiles.end();
                               }),
                skins.end());
    // Sorting by id makes the list independent of the order the directory returns.
    std::sort(skins.begin(), skins.end(), [](const SShared::Skin& a, const SShared::Skin& b) { return a.id < b.id; });

    std::string stored;
    if (mPresetManager == nullptr || !mPresetManager->GetGuiValue(kIncludedSkinConstant, stored, 0))
        return;
    // The stored text may name a skin or its subskin; in both cases the skin itself becomes
    // current.
    const auto found = std::find_if(skins.begin(), skins.end(), [&stored](const SShared::Skin& skin) {
        return skin.id == stored || skin.subskinFile == stored;
    });
    // For an unknown stored skin the main build throws. A slot takes the only skin if there is
    // exactly one, otherwise none.
    if (found != skins.end())
        mContext.currentSkin = found->id;
    else if (mContext.slotIndex == 0)
        CORVANE_THROW("[UIBuilder] Default value for __SKIN__ macro is not a valid skin (" + stored + ")");
    else
        mContext.currentSkin = skins.size() == 1 ? skins.front().id : std::string();
    // Written straight into the map, replacing any value; it is an empty text when no skin was
    // chosen.
    mContext.GetStringConstants()[kIncludedSkinConstant] = mContext.currentSkin;
}

// Tests only whether the file opens, not what it contains. The mode "debug" looks for
// "debugmode.txt" in the maker folder, whose path must end with a separator.
bool UIBuilder::IsModeFilePresent(const std::string& mode)
{
    const std::string maker = Resources::GetInstance().GetMakerFolder();
    // With an empty folder the path would be relative and the working directory would be searched
    // instead.
    if (maker.empty())
        return false;
    return static_cast<bool>(std::ifstream(std::filesystem::u8path(maker + mode + "mode.txt")));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
