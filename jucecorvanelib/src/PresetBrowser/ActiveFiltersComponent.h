#pragma once

#include "jucecorvanelib/src/PresetBrowser/IActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The strip of the filters in force, one entry per filter; a click on an
    entry switches its filter off through the browser's active-filter list.
    Entries are told apart by position: two may carry the same text. The
    ends of the strip lead the keyboard to the search bar. GUI thread only. */
class ActiveFiltersComponent : public SimpleFilledComponent, public IActiveFiltersView
{
public:
    ActiveFiltersComponent(const std::string& name, const SmartFilledAttributes& attributes);

    /** The creator behind "activefilterscomponent". Throws CException. */
    static std::unique_ptr<ActiveFiltersComponent> Create(XmlNode& node, const std::string& name,
                                                          DeclarativeUI::UIBuilder& builder);

    void SetList(IActiveFilterList* list) override { mActiveFilters = list; }
    void Fill(const std::vector<std::string>& names) override { SimpleFilledComponent::Fill(names); }
    IActiveFilterList* GetList() const { return mActiveFilters; }

    bool keyPressed(const juce::KeyPress& key) override;
    bool IsSelected(const std::string& name) const override;
    void PlaceItemExtras(std::size_t index) override;
    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentFocusGained(SmartComponent* component) override;
    void onSmartComponentFocusLost(SmartComponent* component) override;

private:
    IActiveFilterList* mActiveFilters = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
