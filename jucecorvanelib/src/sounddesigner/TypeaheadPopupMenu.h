#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** The list of suggestions under the typeahead parameter field: a temporary
    desktop window, white-on-black rows, the selected one inverted. A click
    chooses an entry unless it is the inert text; Return chooses any. */
class TypeaheadPopupMenu : public juce::Component, public juce::ListBoxModel
{
public:
    /** inertText: an entry whose click is ignored. */
    explicit TypeaheadPopupMenu(std::string inertText);
    ~TypeaheadPopupMenu() override;

    void SetEntries(std::vector<std::string> shown);
    const std::vector<std::string>& GetEntries() const { return entries; }
    juce::ListBox& GetList() { return list; }

    void resized() override;

    int getNumRows() override;
    void paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void returnKeyPressed(int lastRowSelected) override;

    std::function<void(const std::string&)> onSelect;

private:
    juce::ListBox list;
    std::vector<std::string> entries;
    std::string currentText;

    JUCE_DECLARE_NON_COPYABLE(TypeaheadPopupMenu)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
