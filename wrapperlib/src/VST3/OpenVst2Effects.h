#pragma once

#include "platform/vst2/Vst2Types.h"

#include <cstddef>

namespace Corvane::WrapperLib
{

/** The VST2 effects the entry made that are still open. A host may unload
    the module under effects it never closed (a scanner abandoning an
    instance): the module's unload closes them then, as effClose would,
    before any of the module's statics goes, so that no thread of theirs
    runs on in unmapped code. That closing runs under the loader's lock:
    it cannot wait for an editor's threads, which load graphics drivers
    (the lock's other users) at any time, so the module holds a reference
    to itself while an editor is shown and a host's unload then leaves it
    loaded. A host that ends its process with effects open keeps them: its
    threads may still call them while the process's statics go.

    Its state is trivially destructible and made on first use: it stays
    readable while and after the module's statics go. */
class OpenVst2Effects
{
public:
    /** The effect's token: its closed hook's context. */
    static void Add(const void* token, Vst2::AEffect* effect);
    /** The effect's closed hook, whichever thread closes it. */
    static void Closed(void* token);
    /** The effect's editor hook. */
    static void EditorShown(void* token, bool shown);
    static std::size_t Count();
    /** Closes every effect still open, on the calling thread. */
    static void CloseAll();
};

} // namespace Corvane::WrapperLib
