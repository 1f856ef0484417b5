#pragma once

#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class SmartFilledController;

/** A filter list bound to its filter list controller: the controller owns
    the names, the selection and the matching names; the view shows them and
    turns clicks into selection changes. Unbound it behaves as its base.
    The controller outlives the editor, so a bound view leaves it when it is
    destroyed. GUI thread only. */
class SmartFilledComponent : public SimpleFilledComponent, public IFilterListView
{
public:
    SmartFilledComponent(const std::string& name, const SmartFilledAttributes& attributes);
    ~SmartFilledComponent() override;

    /** The creator behind "smartfilledcomponent". Throws CException. */
    static std::unique_ptr<SmartFilledComponent> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);

    void InitAfterAllGUILoaded() override;

    // -- Selection through the controller ------------------------------------------
    std::vector<std::string> GetSelectedNames() const override;
    std::vector<std::string> GetAllNames() const override;
    bool IsMatching(const std::string& name) const override;
    bool IsSelected(const std::string& name) const override;
    void AddAndSelectName(const std::string& name) override;
    void AddOrRemoveName(bool add, const std::string& name, bool multiple, bool notify) override;
    void AddNames(const std::vector<std::string>& names, bool multiple, bool notify) override;
    void ClearSelection(bool refilter) override;
    juce::Colour GetItemBackgroundColour(std::size_t index, bool selected) const override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e) override;

    /** Asks the controller to show the item's information beside it. */
    void ShowItemPreview(EditableButton* item);

    // -- The controller's view ------------------------------------------------------
    using SimpleFilledComponent::UpdateItem;
    void Fill(const std::vector<std::string>& items) override { SimpleFilledComponent::Fill(items); }
    void HighlightItem(int index) override { SimpleFilledComponent::HighlightItem(index); }
    void ScrollToItem(int index) override { SimpleFilledComponent::ScrollToItem(index); }
    void UpdateItem(int index) override;
    void ShowOnlySelected(bool only) override { SimpleFilledComponent::ShowOnlySelected(only); }
    std::string GetItemImage(const std::string& name, bool hovered, bool defaultAllowed) override
    {
        return SimpleFilledComponent::GetItemImage(name, hovered, defaultAllowed);
    }
    void UpdateListenersColor() override { SimpleFilledComponent::UpdateListenersColor(); }
    void SetShown(bool shown) override { setVisible(shown); }
    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsEnabledWithParents() const override { return isEnabled(); }
    bool ReactsToMouseWhenDisabled() const override { return GetReactWhenDisabled(); }
    void SetController(SmartFilledController* bound) override;
    void SetControllerBoundLayout(bool on) override { mControllerBoundLayout = on; }
    std::string GetComponentName() const override { return getName().toStdString(); }
    void RemoveFromParent() override;
    /** True when the item of that name exists and is hidden. */
    bool IsItemHidden(const std::string& name) const override;

    SmartFilledController* GetController() const { return mController; }
    bool IsControllerBoundLayout() const { return mControllerBoundLayout; }
    void SetFocusResultsAfterClick(bool on) { mFocusResultsAfterClick = on; }
    bool GetFocusResultsAfterClick() const { return mFocusResultsAfterClick; }
    void SetAccessibilitySuffix(const std::string& text) { mAccessibilityTitleSuffix = text; }
    const std::string& GetTabHint() const { return mTabHint; }
    /** The scrolling container the view sits in (a list made in code). */
    void SetZoomableAncestor(ZoomableComponent* container) { mZoomableAncestor = container; }

protected:
    /** The browser behind the bound controller; null when unbound. */
    PresetBrowserController* GetBrowser() const;
    /** Gives the browser's result list ("PRL Body") the keyboard focus. */
    void FocusResultList();

    SmartFilledController* mController = nullptr;
    bool mFocusResultsAfterClick = false;
    bool mControllerBoundLayout = false;
};

} // namespace Corvane::JuceCorvaneLib
