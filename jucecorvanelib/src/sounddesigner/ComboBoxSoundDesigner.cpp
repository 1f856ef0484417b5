/*
 * Rebuilds the pack menu on each mouse press and then opens it; if the controller throws, the
 * error is logged and the menu holds just the fixed entries.
 */
#include "jucecorvanelib/src/sounddesigner/ComboBoxSoundDesigner.h"

#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

ComboBoxSoundDesigner::ComboBoxSoundDesigner(SoundDesignerModeController& owner) : juce::ComboBox(juce::String()), controller(owner)
{
}

void ComboBoxSoundDesigner::FillPackList()
{
    // Without a notification, listeners don't take the refill for a choice by the user.
    clear(juce::dontSendNotification);
    std::vector<std::string> names;
    try
    {
        names = controller.GetPackNames();
    }
    catch (const std::exception& e)
    {
        // Without a browser the two result-list entries are still offered.
        CLOG("sounddesign", CLog::kError, "No pack list: ", e.what());
    }
    const int n = static_cast<int>(names.size());
    for (int i = 0; i < n; ++i)
    {
        // Ids follow the place in the controller's list: "A", "", "B" get 1 and 3, and the fixed
        // entries 4 and 5.
        if (!names[static_cast<std::size_t>(i)].empty())
            addItem(juce::String::fromUTF8(names[static_cast<std::size_t>(i)].c_str()), i + 1);
    }
    addSeparator();
    addItem(SoundDesignerModeController::kFullResultList, n + 1);
    addItem(SoundDesignerModeController::kFromSelection, n + 2);
}

void ComboBoxSoundDesigner::mouseDown(const juce::MouseEvent&)
{
    FillPackList();
    showPopup();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
