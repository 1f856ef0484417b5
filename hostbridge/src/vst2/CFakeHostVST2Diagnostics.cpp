// The check sequence Init runs when the "bundle" category logs debug lines:
// the effect's properties, programs, parameters and capabilities, and five
// silent blocks.

#include "hostbridge/src/vst2/CFakeHostVST2.h"

#include "basictools/log/CLog.h"

#include <vector>

namespace Corvane::HostBridge
{

using namespace Corvane::Vst2;

namespace
{
// Takes an existing effect through a fixed tour and logs its answers: strings and counts first,
// then programs, parameters and capabilities, and last the five blocks, run between a resume and a
// suspend. Questions go through Dispatch, while the counts and the getParameter and
// processReplacing pointers are read straight from mEffect. Nothing is returned to the caller; the
// log lines are the whole result.
constexpr const char* kInit = "init";
constexpr std::int32_t kDiagnosticBlock = 512;

std::string Text(const char (&buffer)[256])
{
    // The scan is bounded by the buffer, so an effect that fills all 256 bytes without a
    // terminator yields a 256-character string and no read past the end.
    std::size_t length = 0;
    while (length < sizeof(buffer) && buffer[length] != 0)
        ++length;
    return std::string(buffer, length);
}
} // namespace

// mEffect is dereferenced without a check, so the effect must exist before this runs. The run ends
// with effMainsChanged 0, which leaves the effect suspended.
void CFakeHostVST2::RunDiagnostics()
{
    CLOG(kInit, CLog::kDebug, "*** This is a 64 Bit Build! ***");
    CLOG(kInit, CLog::kDebug, "VstIntPtr = ", sizeof(VstIntPtr), " Bytes, VstInt32 = ", sizeof(std::int32_t),
         " Bytes, Pointer = ", sizeof(void*), " Bytes, AEffect = ", sizeof(AEffect), " Bytes");
    CLOG(kInit, CLog::kDebug, "HOST> Init check sequence...");

    CLOG(kInit, CLog::kDebug, "HOST> Gathering properties...");
    char name[256] = {};
    char vendor[256] = {};
    char product[256] = {};
    Dispatch(effGetEffectName, 0, 0, name);
    Dispatch(effGetVendorString, 0, 0, vendor);
    Dispatch(effGetProductString, 0, 0, product);
    CLOG(kInit, CLog::kDebug, "Name = ", Text(name));
    CLOG(kInit, CLog::kDebug, "Vendor = ", Text(vendor));
    CLOG(kInit, CLog::kDebug, "Product = ", Text(product));
    CLOG(kInit, CLog::kDebug, "numPrograms = ", mEffect->numPrograms);
    CLOG(kInit, CLog::kDebug, "numParams = ", mEffect->numParams);
    CLOG(kInit, CLog::kDebug, "numInputs = ", mEffect->numInputs);
    CLOG(kInit, CLog::kDebug, "numOutputs = ", mEffect->numOutputs);

    for (std::int32_t i = 0; i < mEffect->numPrograms; ++i)
    {
        char program[256] = {};
        // An answer of 0 means the effect gave no name by index. effGetProgramName names only the
        // current program, so program i has to be selected before it is asked.
        if (Dispatch(effGetProgramNameIndexed, i, 0, program) == 0)
        {
            Dispatch(effSetProgram, 0, i);
            Dispatch(effGetProgramName, 0, 0, program);
        }
        CLOG(kInit, CLog::kDebug, "Program ", i, ": ", Text(program));
    }
    CLOG(kInit, CLog::kDebug, "Iterate Program OK");

    for (std::int32_t i = 0; i < mEffect->numParams; ++i)
    {
        char parameter[256] = {};
        char label[256] = {};
        char display[256] = {};
        Dispatch(effGetParamName, i, 0, parameter);
        Dispatch(effGetParamLabel, i, 0, label);
        Dispatch(effGetParamDisplay, i, 0, display);
        const float value = mEffect->getParameter != nullptr ? mEffect->getParameter(mEffect, i) : 0.0f;
        CLOG(kInit, CLog::kDebug, "Param ", i, ": ", Text(parameter), "[", Text(display), ",", Text(label),
             "] normalized = ", value);
    }
    CLOG(kInit, CLog::kDebug, "Iterate parameters OK");

    for (const char* capability : {"receiveVstEvents", "receiveVstMidiEvent", "midiProgramNames"})
    {
        CLOG(kInit, CLog::kDebug, "Can do ", capability);
        std::string text = capability;
        const VstIntPtr answer = Dispatch(effCanDo, 0, 0, text.data());
        CLOG(kInit, CLog::kDebug,
             answer == kVstCanDoNo ? "definitely not!" : answer == kVstCanDoYes ? "yes" : answer == 0 ? "don't know"
                                                                                                         : "?????");
    }
    CLOG(kInit, CLog::kDebug, "Can-Do OK");

    // Negative counts become 0 before the cast; -1 cast to std::size_t would ask for an enormous
    // vector.
    const auto inputs = static_cast<std::size_t>(mEffect->numInputs > 0 ? mEffect->numInputs : 0);
    const auto outputs = static_cast<std::size_t>(mEffect->numOutputs > 0 ? mEffect->numOutputs : 0);
    std::vector<std::vector<float>> buffers(inputs + outputs, std::vector<float>(kDiagnosticBlock, 0.0f));
    std::vector<float*> channels;
    for (auto& buffer : buffers)
        channels.push_back(buffer.data());
    // One array serves both directions: with 2 inputs and 2 outputs, entries 0 and 1 are inputs, 2
    // and 3 outputs, and 4 is this null. The null also gives an effect without outputs a valid
    // element for channels.data() + inputs to point at.
    channels.push_back(nullptr);
    CLOG(kInit, CLog::kDebug, "HOST> Resume effect...");
    // The effect has to be resumed before it is given blocks, and is suspended again after the
    // last one.
    Dispatch(effMainsChanged, 0, 1);
    for (int i = 0; i < 5; ++i)
    {
        CLOG(kInit, CLog::kDebug, "HOST> Process Replacing...");
        if (mEffect->processReplacing != nullptr)
            mEffect->processReplacing(mEffect, channels.data(), channels.data() + inputs, kDiagnosticBlock);
    }
    CLOG(kInit, CLog::kDebug, "HOST> Suspend effect...");
    Dispatch(effMainsChanged, 0, 0);
    CLOG(kInit, CLog::kDebug, "HOST> Done...");
}

} // namespace Corvane::HostBridge
