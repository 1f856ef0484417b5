/*
 * Runs one row of a browser column: its look, its place in the grid and its mouse input. A
 * template row reads its settings from XML; the displayed rows copy them, clone its icon children
 * and take their position from its bounds. The row decides nothing about selection: it reports
 * clicks, double clicks and delete requests to the owner of its list, and SetState gives it the
 * resulting look. Its list and row index must be in place before it is positioned, because both
 * the layout and those reports depend on them.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowserItem.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBColumnOwner.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/log/CLog.h"

#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

IMCBBrowserItem::IMCBBrowserItem(const std::string& name, DeclarativeUI::UIBuilder* itemBuilder, std::string itemText)
    : Button(name, true), ISmartComponentListener(name + "_Listener"), text(std::move(itemText)), builder(itemBuilder)
{
}

IMCBBrowserItem::~IMCBBrowserItem()
{
    // The icon holds this row as a listener, so the link is cut while both still exist; members
    // are destroyed only after this body.
    if (deleteIcon)
        deleteIcon->RemoveListener(this);
}

void IMCBBrowserItem::SetItemAttributes(XmlNode& node)
{
    // A row built without a builder cannot read XML and gets its settings through CopySettingsFrom
    // instead.
    if (builder == nullptr)
        return;
    DeclarativeUI::SShared& context = builder->GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    toggleSettings = Button::GetToggleAttribute(node, *builder);
    SetToggleAttributes(toggleSettings);
    const auto flag = [&](const char* attribute) {
        return XMLUtils::GetAttribute<int>(attribute, &node, style, 0, context.GetDoubleConstants(), INT_MAX) != 0;
    };
    if (XMLUtils::NameOf(node) == "icon-button" || flag("is-icon"))
        SetIconAttributes(Button::GetIconAttribute(node, *builder));
    if (flag("switch"))
    {
        SwitchAttributes switchAttributes;
        Button::GetSwitchAttribute(node, *builder, switchAttributes);
        SetSwitchAttributes(switchAttributes);
    }
    listNames = context.GetListAttribute("list-names", &node, style, ";");
    if (listNames.empty())
        CLOG("GUI", CLog::kDebug, "Mandatory attribute ", "list-names", " not found or is empty for component : ",
             getName().toStdString());
    // An absent attribute returns before anySet is touched. With none of the three colours given,
    // anySet keeps its value and SetState can skip the pre-selected look.
    const auto colour = [&](const char* attribute, juce::Colour& target) {
        if (XMLUtils::FindAttribute(attribute, &node, style) == nullptr)
            return;
        target = ZColour::GetColourAttributeOr(attribute, &node, style, target, context);
        preSelectedColours.anySet = true;
    };
    colour("text-color-pre-selected", preSelectedColours.text);
    colour("bg-color-pre-selected", preSelectedColours.background);
    colour("border-color-pre-selected", preSelectedColours.border);
    soundDesignMode = IPresetManager::ReadSoundDesignModeFlags().modeOn;
}

// Icon templates are found by name: a row called "Row" looks for "Row_SubMenuIcon" and
// "Row_DeleteIcon". The search runs only while a pointer is null, so pointers copied from a
// template are kept. They do not own the icons.
void IMCBBrowserItem::UpdateAfterChildrenLoading()
{
    if (subMenuIconTemplate == nullptr)
        subMenuIconTemplate = FindChildRecursive(getName().toStdString() + "_SubMenuIcon", true);
    if (deleteIconTemplate == nullptr)
        deleteIconTemplate = FindChildRecursive(getName().toStdString() + "_DeleteIcon", true);
    Button::UpdateAfterChildrenLoading();
}

// Records a real choice as well as the toggle. Pre-selection switches on the toggle alone, so
// isSelected is what tells the two apart.
void IMCBBrowserItem::SetSelected(bool selected)
{
    SetToggleState(selected);
    isSelected = selected;
}

void IMCBBrowserItem::ApplyOnColours(juce::Colour textColour, juce::Colour background, juce::Colour border)
{
    mTextActive = textColour;
    ApplyToggleColour(background);
    mBorderActive = border;
    UpdateTextColourForState(mState);
    UpdateBorderColourForState(mState);
}

// The colour is also stored in toggleSettings because SetState reads it from there when the row is
// selected; applying it alone would lose it at the next change.
void IMCBBrowserItem::SetActiveBackgroundColour(juce::Colour colour)
{
    toggleSettings.backgroundActive = colour;
    ApplyToggleColour(colour);
    Repaint();
}

// An empty text leaves the current one in place. The normal text is kept separately so that
// SetState can put it back on a row that is toggled on but not selected.
void IMCBBrowserItem::SetRowIconTexts(const std::string& normal, const std::string& active)
{
    if (!normal.empty())
    {
        normalIconText = normal;
        mInactiveIconText = normal;
        SetIconText(normal);
    }
    if (!active.empty())
        mActiveIconText = active;
}

void IMCBBrowserItem::SetState(const IMCBBrowserItem& itemTemplate, int state)
{
    // Hidden first for every state; only the pre-selected branches show it again.
    if (subMenuIcon)
        subMenuIcon->setVisible(false);
    switch (state)
    {
    case kNormal:
        SetSelected(false);
        break;
    case kPreSelected:
    {
        const PreSelectedColours& colours = itemTemplate.preSelectedColours;
        // Without any pre-selected colour the row keeps its present toggle and colours, and the
        // sub-menu icon stays hidden.
        if (!colours.anySet)
            break;
        // Transparent white, 0x00FFFFFF, counts as "not given". If only the text colour was set,
        // the background and border keep the row's current active colours.
        const auto pick = [](juce::Colour preSelected, juce::Colour current) {
            return preSelected.getARGB() != 0x00FFFFFFu ? preSelected : current;
        };
        ApplyOnColours(pick(colours.text, mTextActive), pick(colours.background, mBackgroundActive),
                       pick(colours.border, mBorderActive));
        if (subMenuIcon)
            subMenuIcon->setVisible(true);
        SetToggleState(true);
        // The toggle is on, yet a row that is merely pre-selected shows its normal icon text; a
        // selected one is left alone.
        if (!isSelected && !normalIconText.empty())
        {
            SetIconText(normalIconText);
            UpdateIconLayout();
        }
        break;
    }
    case kSelected:
    case kSelectedAndPreSelected:
    {
        const ToggleAttributes& theirs = itemTemplate.toggleSettings;
        // Text and border come from the template, replacing any pre-selected colours, but the
        // background is the row's own, so one set by SetActiveBackgroundColour survives.
        ApplyOnColours(theirs.textActive, toggleSettings.backgroundActive, theirs.borderActive);
        if (subMenuIcon)
            subMenuIcon->setVisible(state == kSelectedAndPreSelected);
        SetSelected(true);
        break;
    }
    default:
        break;
    }
}

// The caller must keep the returned pointer: addChildComponent neither takes ownership nor makes
// the clone visible.
std::unique_ptr<DeclarativeUI::SmartComponent> IMCBBrowserItem::CloneTemplateChild(
    const DeclarativeUI::SmartComponent& child, const std::string& suffix)
{
    auto clone = std::make_unique<DeclarativeUI::SmartComponent>(getName().toStdString() + suffix);
    clone->setBounds(child.getBounds());
    clone->CopyFrom(child);
    addChildComponent(clone.get());
    return clone;
}

bool IMCBBrowserItem::MayShowDeleteIcon() const
{
    return !isFactory || soundDesignMode;
}

// Leaves get no sub-menu icon, and the delete icon may be missing too, hence the null checks
// elsewhere. The factory flag and sound design mode must be set beforehand, as they decide whether
// a delete icon is created at all.
void IMCBBrowserItem::InitFromTemplate(const IMCBBrowserItem& itemTemplate, bool isLeaf, bool isRemovable)
{
    if (!isLeaf && itemTemplate.subMenuIconTemplate != nullptr)
        subMenuIcon = CloneTemplateChild(*itemTemplate.subMenuIconTemplate, "_SubMenuIcon");
    if (itemTemplate.deleteIconTemplate != nullptr && isRemovable && MayShowDeleteIcon())
    {
        deleteIcon = CloneTemplateChild(*itemTemplate.deleteIconTemplate, "_DeleteIcon");
        deleteIcon->AddListener(this);
    }
}

void IMCBBrowserItem::PlaceInList(const IMCBBrowserItem& itemTemplate, int separatorWidth, int separatorHeight)
{
    const float s = GetScale();
    const juce::Rectangle<int> t = itemTemplate.getBounds();
    // At least one column, which also keeps the modulo below away from zero.
    const std::int64_t columns = list != nullptr ? std::max<std::int64_t>(1, list->GetNumberOfColumns()) : 1;
    const float h = std::floor(static_cast<float>(t.getHeight()) * s);
    const float w = std::floor(static_cast<float>(t.getWidth()) * s);
    float x = static_cast<float>(t.getX()) * s;
    const std::int64_t r = std::max<std::int64_t>(rowIndex, 0);
    float y = h * static_cast<float>(r) + static_cast<float>(separatorHeight) * static_cast<float>(r);
    // Rows fill the grid from left to right. With 2 columns, height 20, width 50, separator width
    // 4 and separator height 0, row 5 has k = 1: x moves by 54, and y goes from 100 to (100 - 20)
    // / 2 = 40, level with row 4.
    if (columns > 1)
    {
        const std::int64_t k = r % columns;
        x += static_cast<float>(separatorWidth + static_cast<int>(w)) * static_cast<float>(k);
        y = (y - static_cast<float>(k) * h) / static_cast<float>(columns);
    }
    setBounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    const auto placeIcon = [s](DeclarativeUI::SmartComponent* icon, const DeclarativeUI::SmartComponent* iconTemplate) {
        if (icon == nullptr || iconTemplate == nullptr)
            return;
        // The declared bounds win over the current ones, which serve only when the declared
        // rectangle is empty.
        const juce::Rectangle<int> b = iconTemplate->GetDeclaredBounds().isEmpty() ? iconTemplate->getBounds()
                                                                                   : iconTemplate->GetDeclaredBounds();
        icon->setBounds(static_cast<int>(static_cast<float>(b.getX()) * s), static_cast<int>(static_cast<float>(b.getY()) * s),
                        static_cast<int>(static_cast<float>(b.getWidth()) * s),
                        static_cast<int>(static_cast<float>(b.getHeight()) * s));
    };
    placeIcon(subMenuIcon.get(), itemTemplate.subMenuIconTemplate);
    placeIcon(deleteIcon.get(), itemTemplate.deleteIconTemplate);
}

// Index -1 keeps the template's name; index 3 turns "Row" into "Row_3". The index affects only the
// name: the position comes from rowIndex.
void IMCBBrowserItem::SetupFromTemplate(const IMCBBrowserItem& itemTemplate, std::int64_t index, int separatorWidth,
                                        int separatorHeight)
{
    PlaceInList(itemTemplate, separatorWidth, separatorHeight);
    const std::string name = itemTemplate.getName().toStdString();
    setName(index == -1 ? name : name + "_" + std::to_string(index));
    CopySettingsFrom(itemTemplate);
}

void IMCBBrowserItem::CopySettingsFrom(const IMCBBrowserItem& itemTemplate)
{
    toggleSettings = itemTemplate.toggleSettings;
    const juce::Rectangle<int> bounds = getBounds();
    // The toggle settings repaint the text in the plain state's colour: the
    // template's, not a new row's unset one (its text would not show).
    mTextInactive = itemTemplate.GetOffTextColour();
    SetToggleAttributes(toggleSettings);
    setBounds(bounds); // state images must not resize a placed row
    if (itemTemplate.GetIconAttributes().enabled)
        SetIconAttributes(itemTemplate.GetIconAttributes());
    // The base version is called on purpose: this class's own would search for icons by the row's
    // name, while the template's pointers are copied just below.
    Button::UpdateAfterChildrenLoading();
    subMenuIconTemplate = itemTemplate.subMenuIconTemplate;
    deleteIconTemplate = itemTemplate.deleteIconTemplate;
    preSelectedColours = itemTemplate.preSelectedColours;
    listNames = itemTemplate.listNames;
    soundDesignMode = itemTemplate.soundDesignMode;
}

void IMCBBrowserItem::mouseEnter(const juce::MouseEvent& e)
{
    if (deleteIcon && MayShowDeleteIcon())
        deleteIcon->setVisible(true);
    // The row covers the list, so the list is told of the pointer's arrival in its own
    // coordinates.
    if (list != nullptr)
        list->mouseEnter(e.getEventRelativeTo(list));
    Button::mouseEnter(e);
}

void IMCBBrowserItem::mouseExit(const juce::MouseEvent& e)
{
    // Moving onto the delete icon, a child, also counts as leaving the row. Returning early keeps
    // the icon visible and the hover look intact.
    if (deleteIcon && deleteIcon->getBounds().contains(e.getEventRelativeTo(this).getPosition()))
        return;
    if (deleteIcon)
        deleteIcon->setVisible(false);
    Button::mouseExit(e);
}

void IMCBBrowserItem::mouseDown(const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() <= 1)
        Button::mouseDown(e);
}

void IMCBBrowserItem::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    // The second release of a double click stops here; the first has already reported the click,
    // and mouseDoubleClick handles the rest.
    if (e.getNumberOfClicks() > 1)
        return;
    SetToggleState(true);
    // The owner is called last, so nothing here touches the row after the owner has reacted.
    if (list != nullptr && list->GetOwner() != nullptr)
        list->GetOwner()->OnItemClicked(list->GetColumnIndex(), static_cast<std::uint64_t>(rowIndex));
}

void IMCBBrowserItem::mouseDoubleClick(const juce::MouseEvent& e)
{
    SmartComponent::mouseDoubleClick(e);
    if (list != nullptr && list->GetOwner() != nullptr)
        list->GetOwner()->OnItemDoubleClicked();
}

void IMCBBrowserItem::onSmartComponentClicked(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e)
{
    // A press that turned into a drag does not ask for removal.
    if (widget != deleteIcon.get() || e.mouseWasDraggedSinceMouseDown())
        return;
    if (list != nullptr && list->GetOwner() != nullptr)
        list->GetOwner()->ConfirmRemoveAt(list->GetColumnIndex(), static_cast<std::uint64_t>(rowIndex));
}

void IMCBBrowserItem::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent&)
{
    if (widget != deleteIcon.get())
        return;
    // The pointer is over the child now, so the row imitates hover to keep its highlighted look.
    SetSimulatedHover(true);
    Repaint();
}

void IMCBBrowserItem::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e)
{
    if (widget != deleteIcon.get())
        return;
    SetSimulatedHover(false);
    Repaint();
    // Runs the row's exit in row coordinates, which hides the icon once the pointer is outside it.
    // If the pointer is still on the row, the row's own mouseEnter shows the icon again.
    mouseExit(e.getEventRelativeTo(this));
}

} // namespace Corvane::JuceCorvaneLib
