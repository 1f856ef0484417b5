// A VST2 module for the bridge's VST2 host tests, on the project's VST2
// layer: one effect whose identity, parameters, chunk and editor rectangle
// are configured by the test and whose every call is recorded.

#include "hostbridge/tests/Vst2TestModule/Vst2TestModuleRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Corvane::Vst2;
using namespace Corvane::HostBridge::Test;

namespace
{
// Implements a small VST2 effect that writes down what its host does to it and answers from
// settings the test has made. VSTPluginMain keeps the host's callback and makes an effect wired to
// the functions below; the host then drives those, and each leaves its traces in this one global
// record. The test reaches the same record through Vst2TestModule_Record and speaks to the host as
// the effect through Vst2TestModule_CallHost. The record holds one callback and one effect, those
// of the latest VSTPluginMain call.
Vst2TestModuleRecord gRecord;

// The room includes the terminating zero and must be at least 1: with a room of 8, a text of 10
// characters is cut to 7.
void CopyText(void* destination, const char* text, std::size_t room)
{
    if (destination == nullptr)
        return;
    const std::size_t length = std::min(std::strlen(text), room - 1);
    std::memcpy(destination, text, length);
    static_cast<char*>(destination)[length] = 0;
}

VstIntPtr Dispatcher(AEffect* effect, std::int32_t opcode, std::int32_t index, VstIntPtr value, void* ptr, float opt)
{
    Vst2TestModuleRecord& r = gRecord;
    // The list keeps the first 256 opcodes while the count goes on, so the count can exceed the
    // entries stored. Opcodes that end in the default branch are noted too.
    if (r.opcodeCount < 256)
        r.opcodes[r.opcodeCount] = opcode;
    ++r.opcodeCount;
    switch (opcode)
    {
    case effClose:
        ++r.effectsClosed;
        // Cleared only for the current effect, so closing an older one leaves a newer one
        // reachable by CallHost.
        if (r.effect == effect)
            r.effect = nullptr;
        delete effect;
        return 1;
    case effGetParamName:
    {
        char name[32];
        std::snprintf(name, sizeof(name), "Param %d", index);
        CopyText(ptr, name, 8 * 4);
        return 0;
    }
    case effSetSampleRate:
        r.sampleRate = opt;
        return 0;
    case effSetBlockSize:
        r.blockSize = value;
        return 0;
    case effEditGetRect:
        // The host gets a pointer into the record, not a copy, so it stays valid while the module
        // is loaded.
        if (ptr != nullptr)
            *static_cast<ERect**>(ptr) = r.config.hasRect ? &r.config.rect : nullptr;
        return r.config.hasRect ? 1 : 0;
    case effEditOpen:
        r.editorParent = ptr;
        return 1;
    case effEditClose:
        r.editorParent = nullptr;
        return 0;
    case effGetChunk:
        if (ptr != nullptr)
            *static_cast<void**>(ptr) = r.config.chunk;
        return r.config.chunkLength;
    case effSetChunk:
        // A count above zero means that a process call is running on another thread at this
        // moment.
        if (r.inProcess.load() != 0)
            r.setChunkDuringProcess.fetch_add(1);
        ++r.setChunkCalls;
        // ProcessReplacing changes this as well, with no lock on either side, so keeping the two
        // apart is left to the host.
        ++r.unguarded;
        r.lastSetChunkLength = static_cast<std::int32_t>(value);
        // Cleared first so that a short chunk does not show the tail of a longer one. The copy is
        // cut to the array, while the length above stays as given.
        std::memset(r.lastSetChunk, 0, sizeof(r.lastSetChunk));
        if (ptr != nullptr && value > 0)
            std::memcpy(r.lastSetChunk, ptr, std::min<std::size_t>(static_cast<std::size_t>(value), sizeof(r.lastSetChunk)));
        return 0;
    case effProcessEvents:
    {
        const auto* events = static_cast<const VstEvents*>(ptr);
        const std::int32_t call = r.processEventsCalls++;
        // The first 16 calls are kept, and of each just its first event; eventsPerCall tells
        // whether there were more.
        if (call < 16 && events != nullptr)
        {
            r.eventsPerCall[call] = events->numEvents;
            if (events->numEvents > 0 && events->events[0] != nullptr)
                std::memcpy(&r.events[call], events->events[0], sizeof(VstMidiEvent));
        }
        return 1;
    }
    case effGetEffectName:
        CopyText(ptr, "Test Effect", kVstMaxEffectNameLen);
        return 1;
    case effGetVendorString:
        CopyText(ptr, r.config.vendor, kVstMaxVendorStrLen);
        return 1;
    case effGetProductString:
        CopyText(ptr, r.config.product, kVstMaxProductStrLen);
        return 1;
    case effGetVendorVersion:
        return r.config.vendorVersion;
    case effCanDo:
        return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "receiveVstEvents") == 0 ? 1 : 0;
    default:
        return 0;
    }
}

void ProcessReplacing(AEffect* effect, float** inputs, float** outputs, std::int32_t frames)
{
    Vst2TestModuleRecord& r = gRecord;
    // Raised before any other work and lowered last, so that effSetChunk can detect an overlap
    // with any part of the block.
    r.inProcess.fetch_add(1);
    ++r.processCalls;
    ++r.unguarded;
    r.lastFrames = frames;
    r.eventsCallsBeforeProcess = r.processEventsCalls;
    // The callback returns the address of the time info as an integer, or 0 for none. It is copied
    // so that the test can read it after the block.
    if (r.master != nullptr)
        if (const auto* time = reinterpret_cast<const VstTimeInfo*>(r.master(effect, audioMasterGetTime, 0, 0, nullptr, 0.0f)))
            r.time = *time;
    // An input sample of 0.4 becomes 0.2; a channel without input gets a constant 0.5, which
    // cannot be mistaken for silence.
    for (int c = 0; c < 2 && outputs != nullptr; ++c)
        if (outputs[c] != nullptr)
            for (std::int32_t i = 0; i < frames; ++i)
                outputs[c][i] = inputs != nullptr && inputs[c] != nullptr ? 0.5f * inputs[c][i] : 0.5f;
    if (r.config.outputEvents > 0 && r.master != nullptr)
    {
        VstMidiEvent midi[8] = {};
        VstEvents list{};
        // At most two events are sent, even if the test configures more.
        const std::int32_t count = std::min(r.config.outputEvents, 2);
        list.numEvents = count;
        for (std::int32_t i = 0; i < count; ++i)
        {
            midi[i].type = kVstMidiType;
            midi[i].byteSize = sizeof(VstMidiEvent);
            midi[i].deltaFrames = 3 + i;
            midi[i].midiData[0] = static_cast<char>(0x90);
            midi[i].midiData[1] = static_cast<char>(60 + i);
            midi[i].midiData[2] = 100;
            list.events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
        }
        // The list and its events are on this stack, so the host has to take what it needs before
        // it returns.
        r.master(effect, audioMasterProcessEvents, 0, 0, &list, 0.0f);
    }
    r.inProcess.fetch_sub(1);
}

// Calls with an index outside 0 to 7 are counted but store nothing, and GetParameter answers 0 for
// them.
void SetParameter(AEffect*, std::int32_t index, float value)
{
    ++gRecord.setParameterCalls;
    if (index >= 0 && index < 8)
        gRecord.parameters[index] = value;
}

float GetParameter(AEffect*, std::int32_t index)
{
    return index >= 0 && index < 8 ? gRecord.parameters[index] : 0.0f;
}
} // namespace

// C linkage and default visibility keep the names plain and exported, so they can be looked up in
// the loaded library.
#define VST2_TEST_EXPORT extern "C" __attribute__((visibility("default")))

VST2_TEST_EXPORT AEffect* VSTPluginMain(audioMasterCallback master)
{
    gRecord.master = master;
    // Asked before the effect exists, so the host must answer this one with a null effect.
    gRecord.hostVersion = master != nullptr ? master(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) : 0;
    auto* effect = new AEffect{};
    effect->magic = kEffectMagic;
    effect->dispatcher = &Dispatcher;
    effect->setParameter = &SetParameter;
    effect->getParameter = &GetParameter;
    effect->processReplacing = &ProcessReplacing;
    // Copied once: a later change of the configured count or id does not reach an effect already
    // made.
    effect->numParams = gRecord.config.numParams;
    effect->numInputs = 2;
    effect->numOutputs = 2;
    effect->flags = effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth | effFlagsHasEditor;
    effect->uniqueID = gRecord.config.uniqueId;
    effect->version = 1;
    gRecord.effect = effect;
    ++gRecord.effectsMade;
    return effect;
}

VST2_TEST_EXPORT Vst2TestModuleRecord* Vst2TestModule_Record()
{
    return &gRecord;
}

VST2_TEST_EXPORT VstIntPtr Vst2TestModule_CallHost(std::int32_t opcode, std::int32_t index, VstIntPtr value, void* ptr,
                                                   float opt)
{
    // After effClose the effect passed here is null until another is made; before the first
    // VSTPluginMain call the answer is 0.
    return gRecord.master != nullptr ? gRecord.master(gRecord.effect, opcode, index, value, ptr, opt) : 0;
}
