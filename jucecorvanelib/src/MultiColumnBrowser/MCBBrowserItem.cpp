/*
 * Draws browser rows whose background images and icons are picked by the row's text. A declared
 * template reads its attributes, then finds its icon children and loads an optional name table
 * once those children exist. Rows are clones that carry the template's settings, tables and child
 * pointers, and InitFromTemplate then binds their images and builds their own icons. After that,
 * SetSelected swaps the two icons and SetState recolours the item icon. The icon steps are skipped
 * for rows without icons.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Goes through juce::String so that accented UTF-8 letters are lowered too, which a byte-wise
// tolower would not do.
std::string Lower(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str()).toLowerCase().toStdString();
}

juce::Colour TextColourOf(const DeclarativeUI::SmartComponent& component)
{
    return component.GetTextDrawable().GetInheritedTextColour();
}

} // namespace

MCBBrowserItem::MCBBrowserItem(const std::string& name, DeclarativeUI::UIBuilder* itemBuilder, std::string itemText)
    : IMCBBrowserItem(name, itemBuilder, std::move(itemText))
{
}

MCBBrowserItem::~MCBBrowserItem() = default;

std::unique_ptr<MCBBrowserItem> MCBBrowserItem::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    auto item = std::make_unique<MCBBrowserItem>(name, &builder, "Declared_Template");
    item->SetItemAttributes(node);
    return item;
}

// Without a builder there are no styles or constants to resolve, so the fields keep their
// defaults. Folders and the conversion file may contain constants and are expanded; the extension
// is taken as written.
void MCBBrowserItem::SetItemAttributes(XmlNode& node)
{
    IMCBBrowserItem::SetItemAttributes(node);
    if (builder == nullptr)
        return;
    DeclarativeUI::SShared& context = builder->GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto textOf = [&](const char* attribute, bool expand) {
        const std::string value = XMLUtils::GetAttributeOr(attribute, &node, style, "");
        return expand ? context.ExpandConstants(value) : value;
    };
    const auto flag = [&](const char* attribute, bool defaultValue) {
        return XMLUtils::GetBoolAttributeOr(attribute, &node, style, defaultValue, context.GetDoubleConstants());
    };
    imageFolder = textOf("image-folder", true);
    imageExtension = textOf("image-extension", false);
    imageIsBackground = flag("image-is-background", false);
    iconFolder = textOf("icon-folder", true);
    itemConversionFile = textOf("item-conversion-file", true);
    useDefaultFactoryIcon = flag("use-default-factory-icon", true);
}

void MCBBrowserItem::UpdateAfterChildrenLoading()
{
    // The icon children are found by the template's own name: a template called "Row" looks for
    // "Row_ItemIcon" and "Row_SelectedIcon". Either may be absent, and rows then go without that
    // icon.
    itemIconTemplate = FindChildRecursive(getName().toStdString() + "_ItemIcon", true);
    selectedIconTemplate = FindChildRecursive(getName().toStdString() + "_SelectedIcon", true);
    if (!itemConversionFile.empty())
        ReadConversionFile();
    IMCBBrowserItem::UpdateAfterChildrenLoading();
}

// Fills imageNames and iconNames from lines of the form "text;image;icon". Keys are stored as
// written but looked up in lower case, so a key with capitals never matches. When a key occurs
// twice, the later line wins.
void MCBBrowserItem::ReadConversionFile()
{
    std::string path = itemConversionFile;
    bool replaced = false;
    try
    {
        if (path.find(CorvaneImageManager::kSharedPlaceholder) != std::string::npos || path.find("IMG_SHARED_PATH_SB8") != std::string::npos)
        {
            const std::string shared = Resources::GetInstance().GetSharedFolder();
            replaced = stlutils::ReplaceAllInPlace(path, CorvaneImageManager::kSharedPlaceholder, shared);
            // The call stands before `|| replaced` so that it runs even when the first placeholder
            // was already replaced.
            replaced = stlutils::ReplaceAllInPlace(path, "IMG_SHARED_PATH_SB8", shared + "/sb8_images/") || replaced;
        }
        // A path without placeholders is searched for in the resources; if that finds nothing, it
        // is tried as it stands.
        if (!replaced)
        {
            std::string folder;
            if (Resources::GetInstance().FindFile(path, folder, false))
                path = folder.empty() ? path : (std::filesystem::u8path(folder) / std::filesystem::u8path(path)).u8string();
        }
        if (!std::filesystem::exists(std::filesystem::u8path(path)))
            return;
        std::ifstream file(std::filesystem::u8path(path));
        std::string line;
        while (std::getline(file, line))
        {
            // getline leaves the carriage return of Windows line endings in place, and it would
            // otherwise become part of the last name.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::vector<std::string> fields = stlutils::Split(line, ";", true);
            // Nothing follows a final separator.
            if (!fields.empty() && fields.back().empty())
                fields.pop_back();
            // Short lines are skipped. An empty image name in a full line is kept, and
            // InitFromTemplate then uses the row's text instead.
            if (fields.size() < 3 || fields[0].empty())
                continue;
            imageNames[fields[0]] = fields[1];
            iconNames[fields[0]] = fields[2];
        }
    }
    catch (const std::exception&)
    {
        // Entries read before the failure stay in the tables.
        CLOG("GUI", CLog::kError, "The item conversion file is not valid ", path);
    }
}

// The clone is named "tmp", so it could not find the icon children by name; it takes the pointers
// found by the template instead. These point to children the clone does not own, so the template
// has to outlive its rows. A new setting of this class must be copied here too, or rows will show
// its default.
std::unique_ptr<IMCBBrowserItem> MCBBrowserItem::Clone(const std::string& itemText) const
{
    auto clone = std::make_unique<MCBBrowserItem>("tmp", builder, itemText);
    clone->setSize(getWidth(), getHeight());
    // The drawable's values: the rest of the row's settings are the fields
    // below and CopySettingsFrom's; the generic attribute copy is too slow
    // for a row made while scrolling.
    clone->CopyFrom(*this);
    clone->imageFolder = imageFolder;
    clone->imageExtension = imageExtension;
    clone->imageIsBackground = imageIsBackground;
    clone->iconFolder = iconFolder;
    clone->itemConversionFile = itemConversionFile;
    clone->useDefaultFactoryIcon = useDefaultFactoryIcon;
    clone->selectedIconTemplate = selectedIconTemplate;
    clone->itemIconTemplate = itemIconTemplate;
    clone->preSelectedColours = preSelectedColours;
    clone->imageNames = imageNames;
    clone->iconNames = iconNames;
    clone->toggleSettings = toggleSettings;
    clone->subMenuIconTemplate = subMenuIconTemplate;
    clone->deleteIconTemplate = deleteIconTemplate;
    clone->listNames = listNames;
    clone->soundDesignMode = soundDesignMode;
    return clone;
}

void MCBBrowserItem::SetItemText(const std::string& itemText)
{
    // Only the last path part is shown: "Bass/Deep" appears as "Deep". The icons are laid out
    // afterwards, once the new text is set.
    SetText(std::filesystem::u8path(itemText).filename().u8string());
    UpdateIconLayout();
}

void MCBBrowserItem::InitFromTemplate(const IMCBBrowserItem& itemTemplate, bool isLeaf, bool isRemovable)
{
    IMCBBrowserItem::InitFromTemplate(itemTemplate, isLeaf, isRemovable);
    const std::string lower = Lower(text);
    if (!imageFolder.empty() && imageIsBackground)
    {
        const auto found = imageNames.find(lower);
        const std::string base =
            imageFolder + "/" + (found != imageNames.end() && !found->second.empty() ? found->second : lower) + "_";
        // Files are named by folder, name and state. With folder "img", extension ".png" and text
        // "Bass", the off image is "img/bass_off.png". A missing hover image falls back to the
        // plain one and a missing pre-selected image to "on"; "off" and "on" have no fallback.
        const auto bind = [&](const char* key, const std::string& image, const std::string& fallback) {
            if (!SetImage(key, base + image + imageExtension, true) && !fallback.empty())
                SetImage(key, base + fallback + imageExtension, true);
        };
        bind("img-off", "off", "");
        bind("img-hover-off", "hover_off", "off");
        bind("img-on", "on", "");
        bind("img-hover-on", "hover_on", "on");
        bind("img-pre-selected", "pre_selected", "on");
    }
    const auto* other = dynamic_cast<const MCBBrowserItem*>(&itemTemplate);
    if (other != nullptr && other->selectedIconTemplate != nullptr)
    {
        selectedIconTemplate = other->selectedIconTemplate;
        // CloneTemplateChild returns a hidden clone, and this one stays hidden until SetSelected
        // shows it.
        selectedIcon = CloneTemplateChild(*selectedIconTemplate, "_SelectedIcon");
    }
    if (other != nullptr && other->itemIconTemplate != nullptr)
    {
        itemIconTemplate = other->itemIconTemplate;
        itemIcon = CloneTemplateChild(*itemIconTemplate, "_ItemIcon");
        const auto found = iconNames.find(lower);
        // The icon name comes from the table if it has one, then from the shared factory icon for
        // factory rows, and last from the lowered text.
        std::string icon;
        if (found != iconNames.end() && !found->second.empty())
            icon = found->second;
        else if (useDefaultFactoryIcon && isFactory)
            icon = "corvane";
        else
            icon = lower;
        itemIcon->SetImage("bg-image", iconFolder + "/" + icon + ".svg", true);
        itemIcon->SetTextColour(TextColourOf(*itemIconTemplate));
        itemIcon->setVisible(true);
    }
}

void MCBBrowserItem::SetSelected(bool selected)
{
    IMCBBrowserItem::SetSelected(selected);
    // The icons trade places only when both exist. A row with just an item icon keeps it visible
    // while selected.
    if (selectedIcon && itemIcon)
    {
        selectedIcon->setVisible(selected);
        itemIcon->setVisible(!selected);
    }
}

// The template's normal colour marks a selected row and its disabled colour the others. The hover
// colour applies only in the normal state: a row that is merely pre-selected keeps the disabled
// colour under the mouse, and a selected one keeps the normal colour.
void MCBBrowserItem::SetState(const IMCBBrowserItem& itemTemplate, int state)
{
    if (itemIcon && itemIconTemplate != nullptr)
    {
        SmartComponent& iconTemplate = *itemIconTemplate;
        const juce::Colour normal = TextColourOf(iconTemplate);
        const juce::Colour disabled = iconTemplate.GetDisabledDrawable().GetTextDrawable().GetInheritedTextColour();
        const juce::Colour hover = iconTemplate.GetHoverDrawable().GetTextDrawable().GetInheritedTextColour();
        const bool selected = state == kSelected || state == kSelectedAndPreSelected;
        itemIcon->SetTextColour(selected ? normal : disabled);
        itemIcon->GetHoverDrawable().SetTextColour(selected ? normal : (state == kPreSelected ? disabled : hover));
    }
    IMCBBrowserItem::SetState(itemTemplate, state);
}

juce::Image MCBBrowserItem::GetStateImage(bool on) const
{
    // A row can be drawn "on" because it is pre-selected; isSelected tells that case apart and
    // gives it its own image.
    if (on && !isSelected)
        return GetImage("img-pre-selected");
    return Button::GetStateImage(on);
}

void MCBBrowserItem::mouseEnter(const juce::MouseEvent& e)
{
    IMCBBrowserItem::mouseEnter(e);
    if (itemIcon)
    {
        // The icon is told to look hovered whenever the mouse is over the row, even beside the
        // icon, so both change together.
        itemIcon->SetSimulatedHover(true);
        itemIcon->Repaint();
    }
}

void MCBBrowserItem::mouseExit(const juce::MouseEvent& e)
{
    IMCBBrowserItem::mouseExit(e);
    if (itemIcon)
    {
        itemIcon->SetSimulatedHover(false);
        itemIcon->Repaint();
    }
}

} // namespace Corvane::JuceCorvaneLib
