/*
 * Defines the constant tables that turn configured colour keys into JUCE colour ids and list the
 * ids carried from one look and feel to another. The map is filled at run time during start-up, so
 * a static initialiser in another source must not read it: the order between sources is not fixed.
 */
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

// One key can drive several ids: "combobox-text" colours the text, the button and the arrow
// together, so they cannot be set apart from each other here.
const std::unordered_map<std::string, std::vector<int>> LookAndFeelColourKeys{
    {"popupmenu-bg", {juce::PopupMenu::backgroundColourId}},
    {"popupmenu-text", {juce::PopupMenu::textColourId}},
    {"popupmenu-active-bg", {juce::PopupMenu::highlightedBackgroundColourId}},
    {"popupmenu-active-text", {juce::PopupMenu::highlightedTextColourId}},
    {"popupmenu-header-color", {juce::PopupMenu::headerTextColourId}},
    {"popupmenu-separator-color", {LookAndFeelNames::kPopupMenuSeparatorColourId}},
    {"scrollbar-bg", {juce::ScrollBar::backgroundColourId}},
    {"scrollbar-thumb", {juce::ScrollBar::thumbColourId}},
    {"combobox-bg", {juce::ComboBox::backgroundColourId}},
    {"combobox-text", {juce::ComboBox::textColourId, juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId}},
};

// The size is repeated in the header's declaration, so change both together. With too few entries
// the array would end in zeros, which would then count as colour ids.
const std::array<int, 28> CopiedLookAndFeelColourIds{
    juce::PopupMenu::backgroundColourId,
    juce::PopupMenu::headerTextColourId,
    juce::PopupMenu::textColourId,
    juce::PopupMenu::highlightedBackgroundColourId,
    juce::PopupMenu::highlightedTextColourId,
    juce::ScrollBar::backgroundColourId,
    juce::ScrollBar::thumbColourId,
    juce::TextButton::buttonColourId,
    juce::TextButton::textColourOffId,
    juce::TextButton::textColourOnId,
    juce::ComboBox::outlineColourId,
    juce::ComboBox::backgroundColourId,
    juce::ComboBox::textColourId,
    juce::ComboBox::buttonColourId,
    juce::ComboBox::arrowColourId,
    juce::Label::textColourId,
    juce::TextEditor::backgroundColourId,
    juce::TextEditor::outlineColourId,
    juce::TextEditor::focusedOutlineColourId,
    juce::TextEditor::shadowColourId,
    juce::TextEditor::highlightColourId,
    juce::TextEditor::highlightedTextColourId,
    juce::TextEditor::textColourId,
    juce::CaretComponent::caretColourId,
    juce::TooltipWindow::backgroundColourId,
    juce::TooltipWindow::textColourId,
    juce::TooltipWindow::outlineColourId,
    juce::Slider::textBoxOutlineColourId,
};

// The comparison covers all four channels: transparent black (0x00000000) differs from this value
// and therefore counts as a set colour.
const juce::Colour NoColour(0x00FFFFFFu);

} // namespace Corvane::JuceCorvaneLib
