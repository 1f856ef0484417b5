/*
 * Marks the current preset modified and, when it has a name, tells the manager's listeners.
 */
#include "wrapperlib/src/VST3/UndoableChange.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"

namespace Corvane::WrapperLib
{

void UndoableChange::MarkPresetModified(JuceCorvaneLib::IPresetManager* manager)
{
    if (manager == nullptr)
        return;
    manager->SetModified(true);
    const JuceCorvaneLib::PresetDataId current = manager->GetCurrentPresetId();
    // An unnamed preset gets the modified mark but no edited message.
    if (current.name.empty())
        return;
    manager->SetEditedMessage(current, 0, -1);
    manager->PostMessageToListeners(JuceCorvaneLib::IPresetManager::kMessagePresetEdited);
}

} // namespace Corvane::WrapperLib
