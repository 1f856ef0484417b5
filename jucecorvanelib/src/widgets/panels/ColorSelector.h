#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <boost/signals2/signal.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The designers' colour picker: a desktop window whose every change is
    saved at once into "corvane-color.txt" on the user's desktop (one
    "name : argb" line per named colour) and announced by "ColorChanged".
    Backspace and Space step through the named colours. Message thread
    only. */
class ColorSelector : public juce::DocumentWindow, public DeclarativeUI::Signals, private juce::ChangeListener
{
public:
    /** Whether the key is held now; the toolkit's answer by default. */
    using KeyState = std::function<bool(int keyCode)>;

    static constexpr const char* kFileName = "corvane-color.txt";

    explicit ColorSelector(KeyState keyDown = nullptr);
    ~ColorSelector() override;

    void SelectEntry();
    /** Rewrites the file; false when it could not be written. */
    bool SaveColours() const;
    /** "<name> : <argb in lowercase hex>\n" per entry. */
    std::string ColoursText() const;

    bool keyStateChanged(bool isKeyDown) override;
    void closeButtonPressed() override { setVisible(false); }

    juce::ColourSelector& GetPicker() { return mColourSelector; }
    int GetCurrentEntry() const { return mCurrentEntry; }
    const std::vector<std::pair<juce::uint32, std::string>>& GetEntries() const { return mEntries; }

private:
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    juce::ColourSelector mColourSelector;
    std::vector<std::pair<juce::uint32, std::string>> mEntries;
    std::int32_t mCurrentEntry = -1;
    boost::signals2::signal<void()> mColorChanged;
    KeyState mKeyDown;
};

} // namespace Corvane::JuceCorvaneLib
