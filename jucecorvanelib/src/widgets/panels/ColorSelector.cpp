/*
 * Keeps a list of named colours in step with a picker. A change in the picker goes through
 * changeListenerCallback into the current entry, then to the file and the signal; a key goes
 * through keyStateChanged to another entry, which SelectEntry loads into the picker. Both paths
 * meet in mCurrentEntry.
 */
#include "jucecorvanelib/src/widgets/panels/ColorSelector.h"

#include "basictools/path/FileTools.h"
#include "basictools/resources/KnownFolders.h"

#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kPickerOptions = juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
                               juce::ColourSelector::showSliders;
} // namespace

ColorSelector::ColorSelector(KeyState keyDown)
    : juce::DocumentWindow("Color Selector", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, true),
      mColourSelector(kPickerOptions, 4, 4),
      mKeyDown(keyDown ? std::move(keyDown) : [](int code) { return juce::KeyPress::isKeyCurrentlyDown(code); })
{
    RegisterSignal("ColorChanged", &mColorChanged);
    mColourSelector.addChangeListener(this);
    mEntries.emplace_back(juce::Colours::white.getARGB(), "MyColor");
    mCurrentEntry = 0;
    // The picker is a member, so the window must not delete it; the destructor detaches it again.
    setContentNonOwned(&mColourSelector, false);
    setResizable(true, true);
    setSize(400, 200);
    mColourSelector.setSize(getWidth(), getHeight() * 2);
    setVisible(true);
    SelectEntry();
}

ColorSelector::~ColorSelector()
{
    mColourSelector.removeChangeListener(this);
    clearContentComponent();
}

void ColorSelector::SelectEntry()
{
    if (mCurrentEntry < 0 || static_cast<std::size_t>(mCurrentEntry) >= mEntries.size())
        return;
    const auto& [colour, name] = mEntries[static_cast<std::size_t>(mCurrentEntry)];
    setName("Color Selector : " + name);
    mColourSelector.setCurrentColour(juce::Colour(colour));
}

std::string ColorSelector::ColoursText() const
{
    std::ostringstream text;
    // White gives "MyColor : ffffffff". Leading zeros are not written, so 0x00ff0000 appears as
    // "ff0000".
    for (const auto& [colour, name] : mEntries)
        text << name << " : " << std::hex << colour << std::dec << "\n";
    return text.str();
}

bool ColorSelector::SaveColours() const
{
    std::string desktop;
    if (!GetKnownFolderPath(KnownFolder::Desktop, desktop) || desktop.empty())
        return false;
    // Our own file name: a designer's "color.txt" on the desktop stays untouched.
    return WriteFileAtomically(desktop + "/" + kFileName, ColoursText());
}

void ColorSelector::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // Stored first, so that the file and the signal's slots see the new colour.
    if (mCurrentEntry >= 0 && static_cast<std::size_t>(mCurrentEntry) < mEntries.size())
        mEntries[static_cast<std::size_t>(mCurrentEntry)].first = mColourSelector.getCurrentColour().getARGB();
    SaveColours();
    mColorChanged();
}

bool ColorSelector::keyStateChanged(bool)
{
    const int count = static_cast<int>(mEntries.size());
    if (count > 0)
    {
        // Adding count keeps the dividend from going negative: with three entries, index 0 steps
        // back to (0 + 3 - 1) % 3 = 2. Backspace wins when both keys are held.
        if (mKeyDown(juce::KeyPress::backspaceKey))
            mCurrentEntry = (mCurrentEntry + count - 1) % count;
        else if (mKeyDown(juce::KeyPress::spaceKey))
            mCurrentEntry = (mCurrentEntry + 1) % count;
    }
    SelectEntry();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
