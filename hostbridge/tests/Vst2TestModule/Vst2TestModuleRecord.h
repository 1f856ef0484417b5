#pragma once

// What the VST2 test module is told before a host creates its effect and
// what it records while the host drives it; shared by the test program and
// the module (Vst2TestModule_Record).

#include "platform/vst2/Vst2Types.h"

#include <atomic>
#include <cstdint>

namespace Corvane::HostBridge::Test
{

struct Vst2TestModuleConfig
{
    char vendor[64] = "Corvane";
    char product[64] = "Test Effect";
    std::int32_t vendorVersion = 0x0002000A;
    std::int32_t uniqueId = 0x54524C33; // 'TRL3'
    std::int32_t numParams = 6;
    /** What effGetChunk hands over. */
    std::int32_t chunkLength = 0;
    char chunk[64] = {};
    Vst2::ERect rect{0, 0, 300, 400};
    bool hasRect = true;
    /** MIDI events sent to the host (audioMasterProcessEvents) from each processReplacing. */
    std::int32_t outputEvents = 0;
};

struct Vst2TestModuleRecord
{
    Vst2TestModuleConfig config;

    Vst2::audioMasterCallback master = nullptr;
    Vst2::AEffect* effect = nullptr;
    Vst2::VstIntPtr hostVersion = 0;
    std::int32_t effectsMade = 0;
    std::int32_t effectsClosed = 0;

    /** The dispatcher opcodes in call order. */
    std::int32_t opcodeCount = 0;
    std::int32_t opcodes[256] = {};
    float sampleRate = 0.0f;
    Vst2::VstIntPtr blockSize = 0;
    void* editorParent = nullptr;

    std::int32_t processEventsCalls = 0;
    std::int32_t eventsPerCall[16] = {};
    Vst2::VstMidiEvent events[16] = {};
    std::int32_t processCalls = 0;
    std::int32_t lastFrames = 0;
    /** effProcessEvents calls seen when the last processReplacing began. */
    std::int32_t eventsCallsBeforeProcess = 0;
    /** The host's time information as the last processReplacing read it. */
    Vst2::VstTimeInfo time = {};

    float parameters[8] = {};
    std::int32_t setParameterCalls = 0;
    std::int32_t setChunkCalls = 0;
    std::int32_t lastSetChunkLength = -1;
    char lastSetChunk[64] = {};

    /** Written by processReplacing and by effSetChunk without any
        synchronisation: a race detector sees them overlap. */
    std::int64_t unguarded = 0;
    /** processReplacing calls under way, and the effSetChunk calls that found one. */
    std::atomic<std::int32_t> inProcess{0};
    std::atomic<std::int32_t> setChunkDuringProcess{0};
};

using Vst2RecordFunction = Vst2TestModuleRecord* (*)();
/** The effect calls its host's callback. */
using Vst2CallHostFunction = Vst2::VstIntPtr (*)(std::int32_t opcode, std::int32_t index, Vst2::VstIntPtr value,
                                                 void* ptr, float opt);

} // namespace Corvane::HostBridge::Test
