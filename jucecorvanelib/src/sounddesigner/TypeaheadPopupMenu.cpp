/*
 * Shows a vector of UTF-8 strings as the rows of a JUCE list box, with the component serving as
 * the list's own model. SetEntries swaps the strings and makes the list ask again for their count
 * and painting. A click or Return passes the chosen string to onSelect, so nothing happens on a
 * choice until the owner has set that callback.
 */
#include "jucecorvanelib/src/sounddesigner/TypeaheadPopupMenu.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

TypeaheadPopupMenu::TypeaheadPopupMenu(std::string inertText) : list({}, nullptr), currentText(std::move(inertText))
{
    list.setModel(this);
    setAlwaysOnTop(true);
    setOpaque(true);
    list.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(list);
}

TypeaheadPopupMenu::~TypeaheadPopupMenu()
{
    // entries is declared after list and is therefore destroyed before it; without a model the
    // list cannot ask for rows in between.
    list.setModel(nullptr);
}

void TypeaheadPopupMenu::SetEntries(std::vector<std::string> shown)
{
    entries = std::move(shown);
    list.updateContent();
    list.repaint();
}

void TypeaheadPopupMenu::resized()
{
    list.setBounds(getLocalBounds());
}

int TypeaheadPopupMenu::getNumRows()
{
    return static_cast<int>(entries.size());
}

void TypeaheadPopupMenu::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // JUCE may ask for rows beyond the last entry, so the index is checked before it is used.
    if (row < 0 || row >= getNumRows())
        return;
    g.fillAll(selected ? juce::Colours::white : juce::Colours::black);
    g.setColour(selected ? juce::Colours::black : juce::Colours::white);
    g.drawText(juce::String::fromUTF8(entries[static_cast<std::size_t>(row)].c_str()), 0, 0, width, height,
               juce::Justification::centredLeft, true);
}

void TypeaheadPopupMenu::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= getNumRows() || !onSelect)
        return;
    // A copy, so the string stays valid if onSelect replaces the entries.
    const std::string entry = entries[static_cast<std::size_t>(row)];
    if (entry != currentText)
        onSelect(entry);
}

void TypeaheadPopupMenu::returnKeyPressed(int row)
{
    if (row < 0 || row >= getNumRows() || !onSelect)
        return;
    onSelect(entries[static_cast<std::size_t>(row)]);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
