/*
 * Shows the presets that share one issue code as a collapsible list with an optional button that
 * fixes them all. The constructor fixes the issue snapshot and decides whether fixing is offered;
 * the list then asks this object, as its model, for row count and line components. Selecting a row
 * tells the tab to deselect the other groups, and opening or fixing goes through the controller.
 * The rows, the title and the fix run all read the same groupIssues.
 */
#include "jucecorvanelib/src/sounddesigner/GroupPresetToValidate.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetChecks.h"
#include "jucecorvanelib/src/sounddesigner/BottomInfoBar.h"
#include "jucecorvanelib/src/sounddesigner/LinePresetToValidate.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"
#include "jucecorvanelib/src/sounddesigner/TabPresetValidator.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignLog.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr std::uint32_t kBackground = 0xFF27272D;
constexpr int kScrollBarThickness = 10;
/** How the browser loads a preset file it lists. */
constexpr std::int32_t kLoadFromList = 3;
} // namespace

// Copies the issues into a shared snapshot, so the caller's vector may go away afterwards.
GroupPresetToValidate::GroupPresetToValidate(int issueCode, const std::vector<PresetIssue>& issues, bool canFix,
                                             SoundDesignerModeController& owner, float widthHint, float heightBound,
                                             TabPresetValidator& ownerTab)
    : GroupPresetToValidate(issueCode, std::make_shared<const std::vector<PresetIssue>>(issues), canFix, owner,
                            widthHint, heightBound, ownerTab)
{
}

// A null list is replaced by an empty one, so the methods below can dereference groupIssues
// without a check.
GroupPresetToValidate::GroupPresetToValidate(int issueCode, PresetIssueList::SharedIssues issues, bool canFix,
                                             SoundDesignerModeController& owner, float widthHint, float heightBound,
                                             TabPresetValidator& ownerTab)
    : tab(ownerTab), fixable(canFix), controller(owner), code(issueCode),
      groupIssues(issues ? std::move(issues) : std::make_shared<const std::vector<PresetIssue>>())
{
    const std::string& name = GetIssueName(code);
    const auto& helps = IssueHelpTexts();
    if (const auto help = helps.find(code); help != helps.end())
        helpText = "[HELP] " + help->second;

    IPresetManager* manager = controller.GetPresetManager();
    // Fixing needs both the caller's consent and a manager that offers the sound-designer menu;
    // otherwise the flag is cleared, and the lines are created with that result. An empty group
    // keeps the flag but gets no button.
    if (fixable && manager != nullptr && manager->IsSoundDesignerMenuOffered())
    {
        if (!groupIssues->empty())
        {
            fixAllButton.addListener(this);
            // Brings the button's enter and exit events to mouseEnter and mouseExit here, which
            // show and hide the help text.
            fixAllButton.addMouseListener(this, false);
            fixAllButton.setName(juce::String::fromUTF8(name.c_str()));
            fixAllButton.setButtonText("Fix All");
            fixAllButton.setColour(juce::TextButton::buttonColourId, juce::Colours::green);
            fixAllButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
            fixAllButton.setLookAndFeel(&lookAndFeel);
            addAndMakeVisible(fixAllButton);
        }
    }
    else
    {
        fixable = false;
    }

    toggle.setLookAndFeel(&lookAndFeel);
    toggle.addListener(this);
    addAndMakeVisible(toggle);

    title.setFont(juce::Font(20.0f));
    title.setColour(juce::Label::textColourId, juce::Colours::white);
    title.setText(juce::String::fromUTF8((name + " (" + std::to_string(groupIssues->size()) + ") ").c_str()),
                  juce::dontSendNotification);
    addAndMakeVisible(title);

    list.setModel(this);
    addAndMakeVisible(list);
    list.setColour(juce::ListBox::outlineColourId, juce::Colours::grey);
    list.setColour(juce::ListBox::backgroundColourId, juce::Colour(kBackground));
    list.setOutlineThickness(1);
    list.setMultipleSelectionEnabled(false);
    list.setRowHeight(kRowHeight);
    list.getViewport()->setScrollBarThickness(kScrollBarThickness);
    list.setLookAndFeel(&lookAndFeel);

    const int rows = static_cast<int>(groupIssues->size()) * kRowHeight;
    // A list that fits under the bound gets its full height plus one row. With a bound of 600,
    // rows adding up to 600 or more give kBottomMargin + 300 instead.
    const int height = static_cast<float>(rows) < heightBound ? rows + kRowHeight
                                                              : kBottomMargin + static_cast<int>(heightBound / 2.0f);
    // Comes last because it runs resized(), which lays out the children prepared above.
    setSize(static_cast<int>(widthHint) - 20, height);
}

GroupPresetToValidate::~GroupPresetToValidate()
{
    // The button may not have been hooked up in the constructor; removing a listener that was not
    // added does nothing.
    fixAllButton.removeMouseListener(this);
    fixAllButton.removeListener(this);
    toggle.removeListener(this);
    // The lines go before the model they read.
    list.setModel(nullptr);
    list.setLookAndFeel(nullptr);
    toggle.setLookAndFeel(nullptr);
    fixAllButton.setLookAndFeel(nullptr);
}

void GroupPresetToValidate::OpenPreset(const std::string& path)
{
    try
    {
        IPresetManager* manager = controller.GetPresetManager();
        IPresetBrowserController* browser = manager != nullptr ? manager->FindPresetBrowserController() : nullptr;
        // Thrown to share the handling below with a failed load: log, set the message, then show
        // it.
        if (browser == nullptr)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        browser->LoadPresetFromPath(false, 0, path, kLoadFromList, false);
    }
    catch (const std::exception& e)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Opening ", path, " failed: ", e.what());
        controller.SetMessage(e.what(), SoundDesignerModeController::kError);
        controller.ShowMessage();
    }
}

int GroupPresetToValidate::getNumRows()
{
    return static_cast<int>(groupIssues->size());
}

void GroupPresetToValidate::paintListBoxItem(int, juce::Graphics& g, int, int, bool selected)
{
    if (selected)
        g.fillAll(juce::Colours::white);
}

// The list hands over its old component, and this method must return it or delete it. The returned
// one belongs to the list.
juce::Component* GroupPresetToValidate::refreshComponentForRow(int row, bool selected, juce::Component* existing)
{
    // A list box also asks for the blank rows below the last item, so an index past the end is
    // normal here.
    if (row < 0 || row >= static_cast<int>(groupIssues->size()))
    {
        delete existing;
        return nullptr;
    }
    const PresetIssue& issue = (*groupIssues)[static_cast<std::size_t>(row)];
    auto* line = dynamic_cast<LinePresetToValidate*>(existing);
    // Reached for a null component as well as for one of another type; deleting null does nothing.
    if (line == nullptr)
    {
        delete existing;
        line = new LinePresetToValidate(issue, *this, fixable, row);
    }
    else
    {
        // A reused line still holds another row's data, so issue and row are both replaced.
        line->Update(issue, row);
    }
    line->SetSelected(selected);
    return line;
}

void GroupPresetToValidate::selectedRowsChanged(int lastRowSelected)
{
    // Clearing a selection reports -1. Reacting to that as well would let the deselection of one
    // group set off the others in turn.
    if (lastRowSelected >= 0)
        tab.DeselectOtherGroups(this);
}

void GroupPresetToValidate::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    toggle.setBounds(0, 4, kIndent, kIndent);
    fixAllButton.setBounds(w - kFixAllWidth, 0, kFixAllWidth, kHeaderHeight);
    title.setBounds(kIndent, 0, w - 80, kHeaderHeight);
    // The 2 extra pixels hold the outline, 1 at the top and 1 at the bottom.
    const int rows = static_cast<int>(groupIssues->size()) * kRowHeight + 2;
    list.setBounds(kIndent, kHeaderHeight, w - kIndent, std::min(h - kHeaderHeight, rows));
}

void GroupPresetToValidate::buttonClicked(juce::Button* button)
{
    if (button == &toggle)
    {
        // The list's visibility is the record of whether the group is open.
        if (list.isVisible())
        {
            // Saved before setSize shrinks the group, since opening it again restores this height.
            expandedHeight = getHeight();
            list.setVisible(false);
            setSize(getWidth(), kHeaderHeight);
        }
        else
        {
            list.setVisible(true);
            setSize(getWidth(), expandedHeight);
        }
        // The callback is optional; it tells its holder that the height has changed.
        if (layoutChanged)
            layoutChanged();
        repaint();
        return;
    }
    if (button == &fixAllButton)
    {
        // The run may end at once and rebuild the tab, deleting this group:
        // nothing of it is read after the call, and the snapshot is held here.
        SoundDesignerModeController& owner = controller;
        const PresetIssueList::SharedIssues issues = groupIssues;
        try
        {
            // Works on the local copies, which stay valid even if this group is deleted during the
            // call.
            owner.FixPresets(*issues);
        }
        catch (const std::exception& e)
        {
            CLOG(kSoundDesignLog, CLog::kError, "Fixing the group failed: ", e.what());
        }
    }
}

void GroupPresetToValidate::mouseEnter(const juce::MouseEvent& event)
{
    // The group also gets enter events of its own, so the source is checked. mouseExit tests the
    // same conditions, which pairs each shown help text with a hide.
    if (event.eventComponent != &fixAllButton || helpText.empty() || controller.infoBar == nullptr)
        return;
    if (auto* bar = dynamic_cast<BottomInfoBar*>(controller.infoBar))
        bar->ShowHelpText(helpText);
}

void GroupPresetToValidate::mouseExit(const juce::MouseEvent& event)
{
    if (event.eventComponent != &fixAllButton || helpText.empty() || controller.infoBar == nullptr)
        return;
    // The controller knows the bar just by its interface; help text needs the concrete class, and
    // any other bar is left alone.
    if (auto* bar = dynamic_cast<BottomInfoBar*>(controller.infoBar))
        bar->HideHelpText();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
