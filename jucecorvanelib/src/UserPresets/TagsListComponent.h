#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/UserPresets/UserPresetsViewBase.h"

#include <boost/signals2.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetDragSource;
class TagDetailComponent;
class TagsListModel;

/** The browser's list of colour tags ("tagslistcomponent"): a click filters
    the browser to a tag, the "Liked Sounds Button" (index -1) to the liked
    presets; edit mode lists every tag with its show-in-menu switch; a
    context menu renames a tag; presets dropped on a row are tagged.
    The state lives in the browser controller's TagsListModel.
    Sources: TagsListComponent.cpp (rows, layout, clicks, keys),
    TagsListComponentEdits.cpp (slots, rename, drops). Message thread. */
class TagsListComponent : public UserPresetsViewBase
{
public:
    static constexpr const char* kLikedSoundsButton = "Liked Sounds Button";

    /** The list announced as a group. */
    class TagsListAH : public DeclarativeUI::SmartComponentAH
    {
    public:
        explicit TagsListAH(TagsListComponent& list);

    private:
        TagsListComponent* mList;
    };

    TagsListComponent(const std::string& name, TagsListModel& model);
    ~TagsListComponent() override;

    /** Throws std::runtime_error "The preset Browser Controller hasn't been
        created yet" without a browser controller. */
    static std::unique_ptr<TagsListComponent> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    /** With the flag the rows are made again from the model; then the
        selection is announced and the rows laid out. */
    void RebuildItems(bool rebuild);
    void SetControllerHighlight(std::optional<int> index);
    /** Index -1 is the Liked Sounds button; false outside -1 … n − 1. */
    bool FocusItem(int index);
    void ShowRenameDialog(TagDetailComponent& item);

    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    bool IsItemActive(int index) const override;
    void OnItemClicked(int index) override;
    void OnItemRightClicked(DeclarativeUI::SmartComponent* row) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    TagsListModel& GetModel() const { return *mModel; }
    TagDetailComponent* GetTagItem(int index) const;
    juce::Component* GetLikedSoundsButton() const { return mLikedSoundsButton; }
    std::optional<int> GetDragHover() const { return mDragHover; }
    int GetTagIconX() const { return mTagIconX; }
    juce::Colour GetSwitchColour() const { return mSwitchColour; }

private:
    void RegisterSignalsAndSlots();
    void ToggleEditMode();
    /** The posted rebuild of a new selection, then the result list's focus. */
    void PostSelectionRebuild();
    void SetDragHover(std::optional<int> index);

    int mTagIconX = 0;
    juce::Colour mSwitchColour{0};
    TagsListModel* mModel;
    DeclarativeUI::SmartComponent* mLikedSoundsButton = nullptr;
    std::optional<int> mControllerHighlight;
    IPresetDragSource* mDragSource = nullptr;
    std::optional<int> mDragHover;

    boost::signals2::signal<void(const std::string&)> mSelectTag;
    boost::signals2::signal<void()> mOpenTagsView;
    boost::signals2::signal<void()> mOpenFavoritesView;
    boost::signals2::signal<void()> mOpenAllSoundsView;
    boost::signals2::signal<void(const std::string&)> mSetEditButtonText;
    boost::signals2::signal<void()> mHideEditButton;
};

} // namespace Corvane::JuceCorvaneLib
