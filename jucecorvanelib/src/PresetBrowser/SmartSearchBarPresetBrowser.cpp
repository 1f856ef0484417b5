/*
 * Connects the search field to the preset browser: a pause in typing fills a results drop-down,
 * and Return applies the selected result or loads the first preset. The bar has two keyboard
 * states, with the focus either in its inner editor or on the bar itself, and the same key can act
 * differently in each. The drop-down and the active filter view are looked up once the whole
 * interface has loaded, so code that runs earlier has to cope without them. Applying a result
 * clears the text and runs the resulting empty search at once.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBarPresetBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersComponent.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SearchResultComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SearchResultDialog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"

#include <climits>
#include <set>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& name, const TextBoxAttribute& attributes,
                                                         PresetBrowserController* browser)
    : SmartSearchBar(name, attributes), mBrowser(browser)
{
    RegisterSignal("FilterValidatedVoid", &mFilterValidatedVoid);
    RegisterSignal("FilterValidated", &mFilterValidated);
    RegisterSignal("DeleteKeyPressed", &mDeleteKeyPressed);
    // Focus alone does not start editing: Return or a click does. The bar
    // holds the focus itself between edits (Tab, Delete).
    SetEditOnFocusGained(false);
    setWantsKeyboardFocus(true);
}

SmartSearchBarPresetBrowser::~SmartSearchBarPresetBrowser()
{
    // The drop-down was given a pointer to this bar during initialisation, so it has to forget it
    // before the bar is gone.
    if (mDialog != nullptr)
        mDialog->SetSearchBar(nullptr);
}

std::unique_ptr<SmartSearchBarPresetBrowser> SmartSearchBarPresetBrowser::Create(XmlNode& node, const std::string& name,
                                                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    TextBoxAttribute attributes = GetTextBoxAttribute(node, context);
    attributes.editable = true;
    IPresetManager* manager = builder.GetPresetManager();
    auto* browser =
        manager == nullptr ? nullptr : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    // A missing preset manager and a controller of another type both end here as null, so the
    // browser controller must exist before this element is built.
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto bar = std::make_unique<SmartSearchBarPresetBrowser>(name, attributes, browser);
    bar->mHost = context.rootComponent;
    bar->mBuilder = &builder;
    bar->SetRefreshDelay(XMLUtils::GetAttribute<int>("refresh-delay", &node, context.GetStyledNode(&node),
                                                     kDefaultRefreshDelayMs, context.GetDoubleConstants(), INT_MAX));
    return bar;
}

// Runs after loading because the drop-down and the filter view may be built later than the bar.
// Both pointers may stay null, and the methods using them test for that.
void SmartSearchBarPresetBrowser::InitAfterAllGUILoaded()
{
    SmartSearchBar::InitAfterAllGUILoaded();
    if (mBuilder != nullptr)
        mDialog = mBuilder->GetContext().GetRequiredComponentAs<SearchResultDialog>(
            "SearchResultDialog", "SmartSearchBarPresetBrowser", "the search results drop-down");
    mActiveFilters = dynamic_cast<ActiveFiltersComponent*>(mBrowser->GetActiveFilters().GetView());
    if (mDialog != nullptr)
    {
        // Drawn over the whole browser, in front of everything else.
        if (mHost != nullptr && mDialog->getParentComponent() != mHost)
            mHost->addChildComponent(mDialog);
        mDialog->toFront(false);
        mDialog->SetSearchBar(this);
    }
    UpdateChildrenBounds();
}

// The true argument also counts a focused child of the editor as the editor having the focus.
bool SmartSearchBarPresetBrowser::IsEditorFocused() const
{
    return GetEditor().hasKeyboardFocus(true);
}

// Besides the timer, a mouse click and a focus change call this directly to bring the results back
// without waiting. Empty text closes the drop-down instead of searching.
void SmartSearchBarPresetBrowser::OnSearchDelayElapsed()
{
    if (mDialog == nullptr)
        return;
    if (GetText().empty())
    {
        mDialog->Hide();
        return;
    }
    // The lower left corner is converted to host coordinates because the drop-down is a child of
    // the host: a bar 30 high at (100, 20) in the host puts it at (100, 50).
    juce::Point<int> corner(0, getHeight());
    if (mHost != nullptr)
        corner = mHost->getLocalPoint(this, corner);
    mDialog->Search(GetText(), corner.x, corner.y, getWidth());
}

void SmartSearchBarPresetBrowser::mouseDown(const juce::MouseEvent& e)
{
    if (!GetText().empty())
        OnSearchDelayElapsed();
    SmartSearchBar::mouseDown(e);
}

void SmartSearchBarPresetBrowser::focusGained(FocusChangeType cause)
{
    if (mDialog != nullptr && mDialog->IsShown())
        mDialog->Hide();
    SetAccessibilityTexts("Preset Searchbar : " + DescribeActiveFilters(), "", "", false);
    UpdateAccessibilityTitle();
    SmartSearchBar::focusGained(cause);
}

void SmartSearchBarPresetBrowser::focusLost(FocusChangeType)
{
    // Focus moving into the bar's own editor reopens the results.
    if (juce::Component::getCurrentlyFocusedComponent() == &GetEditor())
        OnSearchDelayElapsed();
}

void SmartSearchBarPresetBrowser::textEditorFocusLost(juce::TextEditor& editor)
{
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // A null focused component counts as having left, so the results close when no component has
    // the focus. Focus moving into the drop-down or one of its children keeps them open.
    const bool left = IsEditing() && focused != this && focused != &GetEditor();
    const bool intoDialog = focused != nullptr && mDialog != nullptr &&
                            (focused == mDialog || mDialog->isParentOf(focused));
    if (left && !intoDialog && mDialog != nullptr && mDialog->IsShown())
        mDialog->Hide();
    SmartSearchBar::textEditorFocusLost(editor);
}

void SmartSearchBarPresetBrowser::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    if (mDialog != nullptr)
        mDialog->Hide();
    StartEditing();
    SmartSearchBar::textEditorEscapeKeyPressed(editor);
}

// The title quotes the current text and the active filters, so it is a snapshot that has to be
// rebuilt; focusGained does this each time the bar receives the focus.
void SmartSearchBarPresetBrowser::UpdateAccessibilityTitle()
{
    std::string title = "Search editor, " + DescribeActiveFilters();
    if (GetText().empty())
        title += " Type in to search presets then press Enter to apply filter, use arrow keys to select filters or "
                 "tab to exit the editor. ";
    else
        title += " Press Enter to filter by current name : " + GetText() +
                 ", type in to change it, use arrow keys to select filters or tab to exit the editor. ";
    GetEditor().setTitle(juce::String::fromUTF8(title.c_str()));
}

std::string SmartSearchBarPresetBrowser::DescribeActiveFilters() const
{
    if (mActiveFilters == nullptr)
        return "Currently no active filters.";
    // The set sorts the names and merges duplicates, and hidden items are left out. Visible items
    // "Lead", "Bass" and "Lead" read as "Currently 2 Active filters : Bass, Lead, ".
    std::set<std::string> names;
    for (std::size_t i = 0; i < mActiveFilters->GetShownCount(); ++i)
        if (const EditableButton* item = mActiveFilters->GetItem(i); item != nullptr && item->isVisible())
            names.insert(item->GetText());
    std::string text = "Currently ";
    if (names.empty())
        return text + " no active filters.";
    text += std::to_string(names.size()) + " Active filters : ";
    for (const std::string& name : names)
        text += name + ", ";
    return text;
}

void SmartSearchBarPresetBrowser::FocusActiveFilterEdge(bool first)
{
    const std::size_t count = mActiveFilters != nullptr ? mActiveFilters->GetShownCount() : 0;
    // Returning here also protects the subtraction below: count is unsigned, so 0 - 1 would wrap
    // to a huge index.
    if (count == 0)
    {
        mBrowser->Announce("No active filter");
        return;
    }
    if (EditableButton* item = mActiveFilters->GetItem(first ? 0 : count - 1))
        item->grabKeyboardFocus();
}

void SmartSearchBarPresetBrowser::FocusListFirstRow(bool load)
{
    IPresetBrowserView* view = mBrowser->GetBrowserView();
    if (view != nullptr && view->HasResultList())
        view->FocusResultListFirstRow(load);
}

// Serves both focus states, since keys from the inner editor are forwarded here by the base class.
// Without the browser, the drop-down or a result list, the key is logged and left unhandled.
bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& key)
{
    IPresetBrowserView* view = mBrowser != nullptr ? mBrowser->GetBrowserView() : nullptr;
    if (mBrowser == nullptr || mDialog == nullptr || view == nullptr || !view->HasResultList())
    {
        CLOG("gui", CLog::kError, "Missing components in SmartSearchBarPresetBrowser::keyPressed.");
        return false;
    }
    const int code = key.getKeyCode();
    const bool plain = !key.getModifiers().isAnyModifierKeyDown();
    if (IsEditorFocused())
    {
        const int caret = GetEditor().getCaretPosition();
        const int length = GetEditor().getTotalNumChars();
        // An arrow leaves the text only at its edge: left goes to the last active filter, right to
        // the first. In an empty field the caret is at 0, so either arrow leaves at once.
        if ((code == juce::KeyPress::leftKey && plain && caret == 0) ||
            (code == juce::KeyPress::rightKey && plain && caret >= length - 1))
            FocusActiveFilterEdge(code == juce::KeyPress::rightKey);
        else if (code == juce::KeyPress::tabKey)
        {
            // Tab in the editor only ends editing and puts the focus on the bar. A further Tab
            // finds the editor unfocused and goes to the base class.
            SetCurrentlyEditing(false);
            grabKeyboardFocus();
            return true;
        }
    }
    else
    {
        // Handled only while the editor lacks the focus; inside the editor these keys must go on
        // deleting characters.
        if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        {
            mDeleteKeyPressed();
            return true;
        }
        if (code == juce::KeyPress::returnKey && plain)
        {
            StartEditing();
            return true;
        }
        if ((code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) && plain)
        {
            FocusActiveFilterEdge(code == juce::KeyPress::rightKey);
            return true;
        }
    }
    if (code == juce::KeyPress::downKey && plain)
    {
        // With the results closed, a message is announced only if the user is in the editor. The
        // key is consumed in either case, as the up arrow is below.
        if (mDialog->IsShown())
            mDialog->SelectNextZone();
        else if (IsEditorFocused())
            mBrowser->Announce("No filter found");
        return true;
    }
    if (code == juce::KeyPress::upKey && plain)
        return true;
    // With the drop-down already hidden, Escape falls through to the base class.
    if (code == juce::KeyPress::escapeKey && plain && mDialog->IsShown())
    {
        mDialog->Hide();
        StartEditing();
        return true;
    }
    return SmartSearchBar::keyPressed(key);
}

// Sends a pulse of 1 then 0, so a listener that keeps the last value sees a change on the next
// validation as well.
void SmartSearchBarPresetBrowser::EmitValidated()
{
    mFilterValidated(1);
    mFilterValidated(0);
    mFilterValidatedVoid();
}

// This runs just after the delayed search, so the drop-down already reflects the text typed before
// Return. A selected result takes over completely; otherwise the first preset is loaded.
void SmartSearchBarPresetBrowser::OnReturnDelayElapsed()
{
    if (mDialog != nullptr && mDialog->IsShown())
    {
        if (mDialog->HasSelection())
        {
            SelectResult(static_cast<int>(mDialog->GetSelectedIndex()));
            return;
        }
        mDialog->Hide();
    }
    EmitValidated();
    mBrowser->LoadFirstPreset();
    // The first preset is loading already: the row is only selected.
    FocusListFirstRow(false);
}

// Returns false when nothing was applied: no drop-down, an index outside the results or an empty
// entry. On success the first row is focused with loading on, since no preset has been requested
// on this route.
bool SmartSearchBarPresetBrowser::SelectResult(int index)
{
    if (mDialog == nullptr || index < 0 || index >= static_cast<int>(mDialog->GetResults().size()))
        return false;
    SearchResultComponent* result = mDialog->GetResults()[static_cast<std::size_t>(index)];
    if (result == nullptr)
        return false;
    ApplyResult(*result);
    FocusListFirstRow(true);
    return true;
}

void SmartSearchBarPresetBrowser::ApplyResult(SearchResultComponent& result)
{
    // The selection is dropped before the colours are refreshed, so the items are no longer
    // coloured as selected when the drop-down is next shown.
    mDialog->DropSelection();
    mDialog->UpdateItemColours();
    mDialog->Hide();
    EmitValidated();
    // The next search deletes the item: take what it holds first.
    result.ApplyFilter();
    ClearSearchBar();
    // ClearSearchBar has just started the delay. Stopping it and calling the timer's handler
    // directly sends the empty search now, not 400 ms later at the default delay, and prevents a
    // second one.
    stopTimer(kSearchDelayTimer);
    timerCallback(kSearchDelayTimer);
}

void SmartSearchBarPresetBrowser::OnPresetChosen()
{
    if (mDialog != nullptr && mDialog->IsShown())
        mDialog->Hide();
}

} // namespace Corvane::JuceCorvaneLib
