#pragma once

#include "jucecorvanelib/src/Preset/PresetIssue.h"
#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;
class TabPresetValidator;

/** The issues of one code: a disclosure toggle, the code's name with its
    count, "Fix All" for a fixable code, and one line per issue. Holds a
    snapshot of the issues that later changes of the lists leave alone. */
class GroupPresetToValidate : public juce::Component, public juce::ListBoxModel, public juce::Button::Listener
{
public:
    static constexpr int kFixAllWidth = 40;
    static constexpr int kHeaderHeight = 20;
    static constexpr int kBottomMargin = 5;
    static constexpr int kRowHeight = 25;
    static constexpr int kIndent = 12;
    /** The highest code with a repair rule. */
    static constexpr int kLastFixableCode = 16;

    /** Fixable only in sound-design mode; throws std::out_of_range for a
        code without a name. */
    GroupPresetToValidate(int code, PresetIssueList::SharedIssues issues, bool fixable,
                          SoundDesignerModeController& controller, float widthHint, float heightBound,
                          TabPresetValidator& tab);
    /** The same over a copy of the issues. */
    GroupPresetToValidate(int code, const std::vector<PresetIssue>& issues, bool fixable,
                          SoundDesignerModeController& controller, float widthHint, float heightBound,
                          TabPresetValidator& tab);
    ~GroupPresetToValidate() override;

    /** The tab's re-layout after the group folded or unfolded. */
    std::function<void()> layoutChanged;

    /** Opens the preset in the plug-in, as the browser's list does. */
    void OpenPreset(const std::string& path);

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void selectedRowsChanged(int lastRowSelected) override;

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

    int GetCode() const { return code; }
    bool IsFixable() const { return fixable; }
    const std::vector<PresetIssue>& GetIssues() const { return *groupIssues; }
    const std::string& GetHelpText() const { return helpText; }
    SoundDesignerModeController& GetController() { return controller; }
    juce::ListBox& GetList() { return list; }
    juce::ToggleButton& GetToggle() { return toggle; }
    juce::TextButton& GetFixAllButton() { return fixAllButton; }
    juce::Label& GetTitle() { return title; }

private:
    SDLookAndFeel lookAndFeel;
    TabPresetValidator& tab;
    bool fixable;
    SoundDesignerModeController& controller;
    int code;
    /** Never null. */
    PresetIssueList::SharedIssues groupIssues;
    juce::ListBox list;
    int expandedHeight = 0;
    juce::ToggleButton toggle;
    juce::TextButton fixAllButton;
    juce::Label title;
    std::string helpText;

    JUCE_DECLARE_NON_COPYABLE(GroupPresetToValidate)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
