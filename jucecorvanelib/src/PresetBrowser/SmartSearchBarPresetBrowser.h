#pragma once

#include "jucecorvanelib/src/PresetBrowser/SmartSearchBar.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class ActiveFiltersComponent;
class IPresetManager;
class PresetBrowserController;
class SearchResultComponent;
class SearchResultDialog;

/** The "smartsearchbarpresetbrowser" element: the browser's search field.
    Once the text rests it opens the search result drop-down; a picked
    result becomes an active filter, Return alone searches the text, loads
    the first preset and moves the focus to the result list. Left and Right
    at the text's ends reach the active filters strip. Message thread only. */
class SmartSearchBarPresetBrowser : public SmartSearchBar
{
public:
    SmartSearchBarPresetBrowser(const std::string& name, const TextBoxAttribute& attributes,
                                PresetBrowserController* browser);
    ~SmartSearchBarPresetBrowser() override;

    /** Throws std::runtime_error without a browser controller. */
    static std::unique_ptr<SmartSearchBarPresetBrowser> Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder);

    /** Throws when the GUI has no "SearchResultDialog" of its class. */
    void InitAfterAllGUILoaded() override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    void UpdateAccessibilityTitle() override;
    void OnSearchDelayElapsed() override;
    void OnReturnDelayElapsed() override;

    /** False for an index outside the results. */
    bool SelectResult(int index);
    void ApplyResult(SearchResultComponent& result);
    std::string DescribeActiveFilters() const;
    /** A preset was chosen in the list: the drop-down closes. */
    void OnPresetChosen();
    SearchResultDialog* GetDialog() const { return mDialog; }

private:
    void EmitValidated();
    /** Focus to the strip's first (Right) or last (Left) entry, or say there is none. */
    void FocusActiveFilterEdge(bool first);
    void FocusListFirstRow(bool load);
    bool IsEditorFocused() const;

    boost::signals2::signal<void()> mFilterValidatedVoid;
    boost::signals2::signal<void(int)> mFilterValidated;
    boost::signals2::signal<void()> mDeleteKeyPressed;
    SearchResultDialog* mDialog = nullptr;
    DeclarativeUI::SmartComponent* mHost = nullptr;
    ActiveFiltersComponent* mActiveFilters = nullptr;
    PresetBrowserController* mBrowser;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
