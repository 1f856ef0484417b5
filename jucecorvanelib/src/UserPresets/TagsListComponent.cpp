/*
 * Shows the tags held by a TagsListModel as rows and turns clicks and keys into a selection or, in
 * edit mode, a visibility switch. The selection, the rows and the edit flag live in the model, so
 * handlers change the model first and then have RebuildItems announce the result through signals
 * and lay the rows out. Most of those rebuilds are posted through the model and reach whichever
 * list is registered as its view at that time. Index -1 stands for the Liked Sounds button
 * throughout, and rows count from 0.
 */
#include "jucecorvanelib/src/UserPresets/TagsListComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/TagDetailComponent.h"
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{
namespace
{
// Compared with the controller's browser mode; kTagsListBrowseMode in TagsListModel.cpp has to
// hold the same value.
constexpr std::int32_t kTagBrowseMode = 2;
} // namespace

TagsListComponent::TagsListAH::TagsListAH(TagsListComponent& list)
    : SmartComponentAH(list, juce::AccessibilityRole::group), mList(&list)
{
}

TagsListComponent::TagsListComponent(const std::string& name, TagsListModel& model)
    : UserPresetsViewBase(name), mModel(&model)
{
    mDrawSeparators = false;
    // Tab from a row and the arrow keys give the list itself the keys.
    setWantsKeyboardFocus(true);
    // Registered before anything is posted, since posted calls find the list through this pointer.
    mModel->view = this;
    // The model can still hold a selection from an earlier list. Announcing it is posted, because
    // the signals are registered only at the end of this constructor.
    if (!mModel->selected.empty())
        mModel->PostToView([](TagsListComponent& list) { list.RebuildItems(false); });
    mModel->Reload();
    RegisterSignalsAndSlots();
}

TagsListComponent::~TagsListComponent()
{
    // Another list may have registered itself with the model in the meantime, and its pointer must
    // not be wiped.
    if (mModel->view == this)
        mModel->view = nullptr;
    for (auto* signal : {&mOpenTagsView, &mOpenFavoritesView, &mOpenAllSoundsView, &mHideEditButton})
        signal->disconnect_all_slots();
    mSelectTag.disconnect_all_slots();
    mSetEditButtonText.disconnect_all_slots();
}

std::unique_ptr<TagsListComponent> TagsListComponent::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    IPresetManager* manager = builder.GetPresetManager();
    // A missing manager, a missing controller and a controller or tag list of another type all end
    // as a null model, and so in the one exception below.
    auto* browser = manager == nullptr ? nullptr
                                       : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    auto* model = browser == nullptr ? nullptr : dynamic_cast<TagsListModel*>(&browser->GetTagList());
    if (model == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto list = std::make_unique<TagsListComponent>(name, *model);
    list->ReadAttributes(node, builder);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    list->mTagIconX = XMLUtils::GetAttribute<int>("tag-icon-x", &node, style, 0, context.GetDoubleConstants(),
                                                  std::numeric_limits<int>::max());
    list->mSwitchColour = ZColour::GetColourAttributeOr("switch-color", &node, style, juce::Colour(0), context);
    return list;
}

std::unique_ptr<juce::AccessibilityHandler> TagsListComponent::createAccessibilityHandler()
{
    return std::make_unique<TagsListAH>(*this);
}

void TagsListComponent::InitAfterAllGUILoaded()
{
    // The button is looked up by name outside this list, which can succeed only once the whole GUI
    // has been built. It may be absent, so later uses check for null.
    if (mBuilder != nullptr)
        mLikedSoundsButton = mBuilder->FindComponent(kLikedSoundsButton);
    UserPresetsViewBase::InitAfterAllGUILoaded();
    if (mLikedSoundsButton != nullptr)
    {
        mLikedSoundsButton->AddListener(this);
        mLikedSoundsButton->setWantsKeyboardFocus(true);
    }
    setVisible(true);
    RebuildItems(true);
}

TagDetailComponent* TagsListComponent::GetTagItem(int index) const
{
    return dynamic_cast<TagDetailComponent*>(GetItem(index));
}

// Ends in one of three ways. A selection with a display name raises the signal for its view and
// then mSelectTag; a selection that no longer has a row is dropped and all sounds are opened; with
// nothing selected no signal is raised. The layout is updated in each case.
void TagsListComponent::RebuildItems(bool rebuild)
{
    if (rebuild)
    {
        ClearItems();
        for (const TagRow& row : mModel->rows)
        {
            // The count is read before the item is added, so the name suffixes run 0, 1, 2 and
            // match the row indices.
            auto item = std::make_unique<TagDetailComponent>(getName().toStdString() + "_Item_" +
                                                                 std::to_string(GetItemCount()),
                                                             row);
            item->setDescription(juce::String::fromUTF8(("Opens the " + row.displayName + " preset tag").c_str()));
            AddItem(std::move(item));
        }
    }
    const std::string shown = mModel->GetSelectedDisplayName();
    if (!shown.empty())
    {
        if (shown == TagsListModel::kLiked)
            mOpenFavoritesView();
        else
            mOpenTagsView();
        mSelectTag(shown);
    }
    else if (!mModel->selected.empty())
    {
        // Cleared before the repeat is posted: that second pass finds nothing selected, raises no
        // signal and so does not post again.
        mModel->selected.clear();
        mModel->PostToView([](TagsListComponent& list) { list.RebuildItems(false); });
        mOpenAllSoundsView();
    }
    UpdateChildrenBounds();
}

// Stacks the visible rows from the top, hands each one its drawing fields from the list and the
// model, and finally fits the list's height to them. Rows draw from these copies, so a change of
// selection or edit mode shows only after this has run.
void TagsListComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const float scale = GetScale();
    const int h = static_cast<int>(static_cast<float>(mItemHeight) * scale);
    const float textX = GetTextDrawable().GetDrawingBounds().getX();
    int y = 0;
    int visible = 0;
    // Counted beforehand so that spacing goes between rows but not after the last. At scale 1,
    // three rows of height 30 with spacing 4 start at 0, 34 and 68, and the list becomes 98 high.
    for (const auto& row : mItems)
        visible += row->isVisible() ? 1 : 0;
    for (const auto& row : mItems)
    {
        auto* item = dynamic_cast<TagDetailComponent*>(row.get());
        if (item == nullptr || !item->isVisible())
            continue;
        item->setBounds(0, y, getWidth(), h);
        const juce::Rectangle<float> text = item->GetTextDrawable().GetDrawingBounds();
        // Rows take the horizontal text position of the list's own text drawable, which keeps
        // their labels in one column.
        item->GetTextDrawable().SetBounds(text.withX(textX));
        item->filled = item->tag.name == mModel->selected;
        item->iconX = static_cast<int>(scale * static_cast<float>(mTagIconX));
        item->switchColour = mSwitchColour;
        item->margin = scale * 5.0f;
        item->editMode = mModel->editMode;
        item->GetTextDrawable().SetFont(GetTextDrawable().GetFont());
        item->SetText(item->tag.displayName);
        item->repaint();
        y += h;
        if (--visible > 0)
            y += static_cast<int>(scale * mItemSpacing);
    }
    // An empty list keeps a height of one pixel. If there are rows but none is visible, y stays 0
    // and the size is left alone.
    if (mItems.empty())
        setSize(getWidth(), 1);
    else if (y > 0 && y != getHeight())
        setSize(getWidth(), y);
    UpdateItemsState();
    repaint();
}

// The selected tag is active whatever else goes on. Beyond that a drag hover hides the controller
// highlight: with hover on 2 and highlight on 4, row 2 is active and row 4 is not.
bool TagsListComponent::IsItemActive(int index) const
{
    const TagDetailComponent* item = GetTagItem(index);
    if (item != nullptr && item->tag.name == mModel->selected)
        return true;
    if (mDragHover)
        return *mDragHover == index;
    if (mControllerHighlight)
        return *mControllerHighlight == index;
    return false;
}

void TagsListComponent::SetControllerHighlight(std::optional<int> index)
{
    mControllerHighlight = index;
    UpdateItemsState();
}

void TagsListComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (dynamic_cast<Button*>(component) == nullptr)
        return;
    const int index = IndexOf(component);
    // The Liked Sounds button has no context menu, so a right click on it falls through and counts
    // as a plain click. A press that turned into a drag selects nothing.
    if (e.mods.isRightButtonDown() && component != mLikedSoundsButton)
        OnItemRightClicked(component);
    else if (!e.mouseWasDraggedSinceMouseDown())
        OnItemClicked(index);
    mControllerHighlight.reset();
    UpdateItemsState();
}

void TagsListComponent::PostSelectionRebuild()
{
    // Focus moves to the result list after the rebuild, and so also after OnItemClicked has given
    // the row focus. The list is taken from the callback argument because this one may be gone by
    // then.
    mModel->PostToView([](TagsListComponent& list) {
        list.RebuildItems(false);
        PresetBrowserController* controller = list.GetModel().GetController();
        if (controller != nullptr && controller->GetBrowserView() != nullptr)
            controller->GetBrowserView()->FocusResultList();
    });
}

// Rows are checked against the model and not the items, as a posted rebuild can leave the two out
// of step for a moment; hence the null checks on item.
void TagsListComponent::OnItemClicked(int index)
{
    const int count = static_cast<int>(mModel->rows.size());
    if (index < -1 || index >= count)
        return;
    // Handled ahead of the edit mode test, so the liked presets can be opened while editing too.
    if (index == -1)
    {
        mModel->selected = TagsListModel::kLiked;
        PostSelectionRebuild();
        mCurrentIndex = -1;
        return;
    }
    TagDetailComponent* item = GetTagItem(index);
    if (mModel->editMode)
    {
        if (mModel->ToggleShownInMenu(index) && item != nullptr)
        {
            // The item owns a copy of its TagRow, which would go on drawing the old switch
            // position if only the model changed.
            item->tag.showInMenu = mModel->rows[static_cast<std::size_t>(index)].showInMenu;
            item->repaint();
        }
        return;
    }
    // The tag is chosen before the browser lists it: the list it shows
    // reads the current tag.
    mModel->selected = mModel->rows[static_cast<std::size_t>(index)].name;
    if (PresetBrowserController* controller = mModel->GetController())
    {
        // In tag mode already, only the preset list has to be read again for the new tag.
        if (controller->GetBrowserMode() == kTagBrowseMode)
            controller->RefreshPresetList();
        else
            controller->SetBrowserMode(kTagBrowseMode, true);
    }
    // JUCE expects a component to be showing before it grabs the focus.
    if (item != nullptr && item->isShowing())
        item->grabKeyboardFocus();
    PostSelectionRebuild();
}

bool TagsListComponent::FocusItem(int index)
{
    // The false result for an index out of range is what keyPressed relies on to wrap around.
    if (index < -1 || index >= GetItemCount())
        return false;
    mSelection = {index};
    mCurrentIndex = index;
    juce::Component* target = index == -1 ? static_cast<juce::Component*>(mLikedSoundsButton) : GetItem(index);
    if (target != nullptr)
        target->grabKeyboardFocus();
    return true;
}

bool TagsListComponent::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::upKey)
    {
        // With the focus on the list itself there is no current row to go on from, so either arrow
        // starts at the Liked Sounds button.
        if (hasKeyboardFocus(false))
            return FocusItem(-1);
        // The button and the rows form a ring. With five rows, Down from 4 tries 5, fails and goes
        // to -1; Up from -1 tries -2, fails and goes to 4. Without rows both end at -1.
        if (code == juce::KeyPress::downKey)
            return FocusItem(mCurrentIndex + 1) || FocusItem(-1);
        return FocusItem(mCurrentIndex - 1) || FocusItem(GetItemCount() - 1);
    }
    // True only when a child has the focus: the first call leaves children out, the second counts
    // them in. Tab on the list itself goes on to the base class.
    if (code == juce::KeyPress::tabKey && !hasKeyboardFocus(false) && hasKeyboardFocus(true))
    {
        grabKeyboardFocus();
        return true;
    }
    return UserPresetsViewBase::keyPressed(key);
}

void TagsListComponent::onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component)
{
    if (component != nullptr && component == mLikedSoundsButton)
        mCurrentIndex = -1;
    // A row focused by a click is where the arrow keys go on from.
    else if (const int index = IndexOf(component); index >= 0)
        mCurrentIndex = index;
}

void TagsListComponent::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The button may go first when the GUI is torn down.
    if (component != nullptr && component == mLikedSoundsButton)
        mLikedSoundsButton = nullptr;
}

// Continues the ring from the button: Up enters at the last row, Down at the first. Without rows
// the key is left unhandled.
bool TagsListComponent::onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up)
{
    if (component == nullptr || component != mLikedSoundsButton || mItems.empty())
        return false;
    return FocusItem(up ? GetItemCount() - 1 : 0);
}

} // namespace Corvane::JuceCorvaneLib
