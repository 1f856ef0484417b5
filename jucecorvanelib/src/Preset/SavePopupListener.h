#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"

namespace Corvane::JuceCorvaneLib
{

/** Whoever opens the save popup: it writes the identity the user confirmed.
    The popup tells it of every close, a successful save included. Message
    thread. */
class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    /** The identity to write; flag is true when the popup asks. True once it
        is written: false keeps the popup open, and the popup shows the
        manager's reason (IPresetManager::GetLastSaveProblem). */
    virtual bool PopupSaveOk(const PresetDataId& identity, bool flag) = 0;
    virtual void PopupClosed() {}
};

} // namespace Corvane::JuceCorvaneLib
