#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;

/** The pack selector: every click refills the list from the controller
    before the popup opens, so packs made meanwhile show up. */
class ComboBoxSoundDesigner : public juce::ComboBox
{
public:
    explicit ComboBoxSoundDesigner(SoundDesignerModeController& controller);

    /** The packs (ids from 1 by their place, empty names skipped but
        counted), a separator, then the two result-list sources. */
    void FillPackList();
    void mouseDown(const juce::MouseEvent& event) override;

private:
    SoundDesignerModeController& controller;

    JUCE_DECLARE_NON_COPYABLE(ComboBoxSoundDesigner)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
