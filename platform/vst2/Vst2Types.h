#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvane::Vst2
{

// The C ABI a VST2 host and plug-in share, as far as this module uses it:
// the effect record, the callback types and the opcode numbers. Layout and
// numbers are those every VST2 host expects on 64-bit systems.

struct AEffect;

using VstIntPtr = std::intptr_t;
using audioMasterCallback = VstIntPtr (*)(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                          VstIntPtr value, void* ptr, float opt);
using AEffectDispatcherProc = VstIntPtr (*)(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                            VstIntPtr value, void* ptr, float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, std::int32_t sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                          std::int32_t sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, std::int32_t index, float parameter);
using AEffectGetParameterProc = float (*)(AEffect* effect, std::int32_t index);

/** A four-character code, first character most significant. */
constexpr std::int32_t FourCharCode(char a, char b, char c, char d)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

inline constexpr std::int32_t kEffectMagic = FourCharCode('V', 's', 't', 'P');

struct AEffect
{
    std::int32_t magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // the accumulating form; hosts use processReplacing
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    std::int32_t flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    std::int32_t initialDelay;
    std::int32_t realQualities;
    std::int32_t offQualities;
    float ioRatio;
    void* object; // the plug-in's own object
    void* user;   // the host's
    std::int32_t uniqueID;
    std::int32_t version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

static_assert(offsetof(AEffect, flags) == 56, "VST2 ABI: flags");
static_assert(offsetof(AEffect, object) == 96, "VST2 ABI: object");
static_assert(offsetof(AEffect, uniqueID) == 112, "VST2 ABI: uniqueID");
static_assert(offsetof(AEffect, processReplacing) == 120, "VST2 ABI: processReplacing");
static_assert(sizeof(AEffect) == 192, "VST2 ABI: record size");

enum EffectFlags : std::int32_t
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
};

/** Host to plug-in. */
enum EffectOpcodes : std::int32_t
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effGetProgramNameIndexed = 29,
    effCanBeAutomated = 26,
    effGetPlugCategory = 35,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effStartProcess = 71,
    effStopProcess = 72,
};

/** Plug-in to host. */
enum AudioMasterOpcodes : std::int32_t
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterIdle = 3,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

/** The host's transport for the current block (audioMasterGetTime). */
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    /** Position in quarter notes. */
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    std::int32_t timeSigNumerator;
    std::int32_t timeSigDenominator;
    std::int32_t smpteOffset;
    std::int32_t smpteFrameRate;
    std::int32_t samplesToNextClock;
    std::int32_t flags;
};

static_assert(sizeof(VstTimeInfo) == 88, "VST2 ABI: time information");

enum VstTimeInfoFlags : std::int32_t
{
    kVstTransportPlaying = 1 << 1,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstTimeSigValid = 1 << 13,
};

/** Any event of an event list; its type tells the record it really is. */
struct VstEvent
{
    std::int32_t type;
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    char data[16];
};

enum VstEventTypes : std::int32_t
{
    kVstMidiType = 1,
};

struct VstMidiEvent
{
    std::int32_t type;
    /** sizeof(VstMidiEvent). */
    std::int32_t byteSize;
    /** Sample offset in the block. */
    std::int32_t deltaFrames;
    std::int32_t flags;
    std::int32_t noteLength;
    std::int32_t noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

static_assert(sizeof(VstMidiEvent) == 32, "VST2 ABI: MIDI event");
static_assert(sizeof(VstMidiEvent) == sizeof(VstEvent), "VST2 ABI: events share one size");

enum VstMidiEventFlags : std::int32_t
{
    /** Played now rather than at its time stamp. */
    kVstMidiEventIsRealtime = 1 << 0,
};

/** The events of one block (effProcessEvents, audioMasterProcessEvents);
    the array really holds numEvents pointers. */
struct VstEvents
{
    std::int32_t numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
};

static_assert(offsetof(VstEvents, events) == 16, "VST2 ABI: event list");

/** An editor rectangle (effEditGetRect). */
struct ERect
{
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

/** What a host reads of a parameter beyond its 8-byte name
    (effGetParameterProperties). */
struct VstParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64];
    std::int32_t flags;
    std::int32_t minInteger;
    std::int32_t maxInteger;
    std::int32_t stepInteger;
    std::int32_t largeStepInteger;
    char shortLabel[8];
    std::int16_t displayIndex;
    std::int16_t category;
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[24];
    char future[16];
};

static_assert(offsetof(VstParameterProperties, flags) == 76, "VST2 ABI: parameter flags");
static_assert(offsetof(VstParameterProperties, shortLabel) == 96, "VST2 ABI: parameter short label");
static_assert(sizeof(VstParameterProperties) == 152, "VST2 ABI: parameter properties");

enum VstParameterFlags : std::int32_t
{
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
    kVstParameterSupportsDisplayIndex = 1 << 4,
    kVstParameterSupportsDisplayCategory = 1 << 5,
    kVstParameterCanRamp = 1 << 6,
};

enum PlugCategory : std::int32_t
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

/** Buffer sizes of the text opcodes, terminator included. */
inline constexpr std::size_t kVstMaxEffectNameLen = 32;
inline constexpr std::size_t kVstMaxVendorStrLen = 64;
inline constexpr std::size_t kVstMaxProductStrLen = 64;
inline constexpr std::size_t kVstMaxParamStrLen = 8;
/** A parameter's full title and its short title in its properties. */
inline constexpr std::size_t kVstMaxLabelLen = 64;
inline constexpr std::size_t kVstMaxShortLabelLen = 8;
/** What hosts give for parameter names and displays (more than the 8 above). */
inline constexpr std::size_t kVstParamTextBufferLen = 24;

/** Answers of effCanDo. */
inline constexpr VstIntPtr kVstCanDoYes = 1;
inline constexpr VstIntPtr kVstCanDoNo = -1;

/** The VST2 version this layer implements. */
inline constexpr std::int32_t kVstVersion = 2400;

} // namespace Corvane::Vst2
