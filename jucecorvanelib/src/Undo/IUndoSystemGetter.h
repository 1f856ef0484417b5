#pragma once

#include "jucecorvanelib/src/Undo/IUndoSystem.h"

namespace Corvane::JuceCorvaneLib
{

/** How GUI components (undo displays, hardware controllers) reach the
    plug-in's undo history and listen to it. Message thread. */
class IUndoSystemGetter
{
public:
    virtual ~IUndoSystemGetter() = default;
    virtual void AddListener(IUndoSystem::Listener* listener) = 0;
    virtual void RemoveListener(IUndoSystem::Listener* listener) = 0;
    /** Null when the plug-in keeps no history. */
    virtual IUndoSystem* GetUndoSystem() const = 0;
};

} // namespace Corvane::JuceCorvaneLib
