// The VST2 host's module and effect, identity, parameters and state.

#include "hostbridge/src/vst2/CFakeHostVST2.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/IFakeHostOwner.h"
#include "platform/aax/AAX_IController.h"

#include <cstring>
#include <limits>

namespace Corvane::HostBridge
{

using namespace Corvane::Vst2;

namespace
{
constexpr const char* kFakeHost = "fakehost";
constexpr const char* kBundle = "bundle";
constexpr const char* kProcess = "process";
/** Chunk size = state length + this (the chunk's 56 header bytes and 4 more). */
constexpr std::int64_t kChunkOverhead = 60;
/** The longest block the effect is told of (and given). */
constexpr std::int32_t kMaxBlockSize = 4096;

using EntryFunction = AEffect* (*)(audioMasterCallback);
} // namespace

// Loads the module and creates the effect but does not open it; that waits for Init. Each early
// return leaves mEffect null, which the other methods take as having no plug-in. Together with
// mEvent it gives the state: mEffect alone means created, both mean opened.
CFakeHostVST2::CFakeHostVST2(IFakeHostOwner* owner, const std::string& modulePath) : IFakeHost(owner)
{
    mEvents.numEvents = 0;
    CLOG(kBundle, CLog::kInfo, "HOST> Load library...");
    try
    {
        if (!mModule.Load(modulePath))
        {
            CLOG(kProcess, CLog::kNotice, "Library not found - Path = ", modulePath);
            return;
        }
        CLOG(kProcess, CLog::kNotice, "Loaded.");
        EntryFunction entry = nullptr;
        // The names are tried in this order and the first one exported wins. If none is, entry is
        // left null by the last assignment.
        for (const char* name : {"VSTPluginMain", "main", "main_macho"})
            if ((entry = mModule.GetFunction<EntryFunction>(name)) != nullptr)
                break;
        if (entry == nullptr)
        {
            CLOG(kBundle, CLog::kError, "VST Plugin main entry not found (", modulePath, ")");
            return;
        }
        CLOG(kBundle, CLog::kDebug, "HOST> Create effect in progress...");
        AEffect* effect = entry(&CFakeHostVST2::HostCallback);
        // Checked before any function of the structure is called: a plain "main" may belong to a
        // module that is no VST2 plug-in.
        if (effect == nullptr || effect->magic != kEffectMagic)
        {
            CLOG(kBundle, CLog::kError, "Failed to create effect instance (", modulePath, ")");
            return;
        }
        mEffect = effect;
        CLOG(kBundle, CLog::kNotice, "Audio Effect ok");
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "CFakeHostVST2: loading ", modulePath, " failed: ", e.what());
    }
}

CFakeHostVST2::~CFakeHostVST2()
{
    CLOG(kBundle, CLog::kInfo, "HOST> Unload library...");
    try
    {
        // Init makes mEvent and Quit drops it, so both pointers being set means that the effect is
        // still open.
        if (mEffect != nullptr && mEvent != nullptr)
        {
            CLOG(kFakeHost, CLog::kWarning, "CFakeHostVST2 destroyed without Quit");
            Quit();
        }
        else if (mEffect != nullptr)
            Dispatch(effClose); // a refused effect was never opened; closing frees it
        mEffect = nullptr;
        // Must come after effClose, whose code lives in the module.
        mModule.Unload();
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "~CFakeHostVST2 failed: ", e.what());
    }
}

// Gives 0 when there is no effect or no dispatcher, so callers read that case as an empty answer:
// a vendor version of 0, for instance, becomes "".
VstIntPtr CFakeHostVST2::Dispatch(std::int32_t opcode, std::int32_t index, VstIntPtr value, void* ptr, float opt)
{
    if (mEffect == nullptr || mEffect->dispatcher == nullptr)
        return 0;
    return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

void CFakeHostVST2::Init()
{
    // A second call does nothing, as mEvent shows that the effect is already open.
    if (mEffect == nullptr || mEvent != nullptr)
        return;
    try
    {
        CLOG(kBundle, CLog::kDebug, "HOST> Create effect done");
        // HostCallback is passed as a plain function pointer and gets no instance of its own. The
        // field is set before effOpen because the effect may call back while it opens.
        mEffect->user = this;
        Dispatch(effOpen);
        Dispatch(effMainsChanged, 0, 1);
        if (CLog::GetInstance().IsEnabled(kBundle, CLog::kDebug))
            RunDiagnostics();
        Dispatch(effSetProgram, 0, 0);
        // Made last, so it marks a complete opening. If a step above throws, it stays null and the
        // destructor closes the effect directly.
        mEvent = std::make_unique<VstMidiEvent>();
        std::memset(mEvent.get(), 0, sizeof(VstMidiEvent));
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "CFakeHostVST2::Init failed: ", e.what());
    }
}

// Meant to follow Init, which opens the effect. The rate stays at 44100 without a controller, and
// the same rate goes to the effect and to the time information.
void CFakeHostVST2::Setup()
{
    if (mEffect == nullptr)
        return;
    try
    {
        float rate = 44100.0f;
        AAX_IController* controller = mOwner != nullptr ? mOwner->GetController() : nullptr;
        if (controller != nullptr)
        {
            if (controller->GetSampleRate(&rate) != AAX_SUCCESS)
                mOwner->ReportAssertion(__FILE__, __LINE__, "res == AAX_SUCCESS");
        }
        else
            CLOG_LOCATED("warning", CLog::kNotice, " Setup hard-coded to 44100");
        mTimeInfo.sampleRate = static_cast<double>(rate);
        // VST2 effects take a new sample rate and block size while switched off, so processing, on
        // since Init, stops here and resumes after both are set.
        Dispatch(effMainsChanged, 0, 0);
        Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        Dispatch(effSetBlockSize, 0, kMaxBlockSize);
        Dispatch(effMainsChanged, 0, 1);
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "CFakeHostVST2::Setup failed: ", e.what());
    }
}

void CFakeHostVST2::Quit()
{
    if (mEffect == nullptr)
        return;
    try
    {
        // Dropped first, so the destructor no longer sees an open effect and does not call Quit
        // again.
        mEvent.reset();
        CLOG(kFakeHost, CLog::kInfo, "CFakeHostVST2::Quit");
        // Processing is switched off before the effect is closed, since effClose frees it.
        Dispatch(effMainsChanged, 0, 0);
        Dispatch(effClose);
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "CFakeHostVST2::Quit failed: ", e.what());
    }
    // The effect is gone once closed.
    mEffect = nullptr;
}

std::string CFakeHostVST2::GetVendorString()
{
    if (mEffect == nullptr)
        return {};
    // An effect that does not answer leaves the zeros, which gives "". The last byte is cleared
    // afterwards so that a text filling the whole buffer still ends.
    char text[256] = {};
    Dispatch(effGetVendorString, 0, 0, text);
    text[sizeof(text) - 1] = 0;
    return text;
}

std::string CFakeHostVST2::GetVendorVersion()
{
    if (mEffect == nullptr)
        return {};
    // The cast keeps the low 32 bits and makes them unsigned, so the shifts below bring in zeros.
    const auto version = static_cast<std::uint32_t>(Dispatch(effGetVendorVersion));
    CLOG(kFakeHost, CLog::kDebug, "Vendor version = _", version, "_");
    if (version == 0)
        return {};
    // The bytes from the highest one that is not 0 down to the lowest: 0x0002000A gives V2.0.10.
    int highest = 3;
    // Ends at the latest at byte 0, because a version of 0 has already returned. A plain number is
    // split into bytes too: 1000 is 0x03E8 and gives V3.232.
    while (((version >> (8 * highest)) & 0xFFu) == 0)
        --highest;
    std::string text = "V";
    for (int i = highest; i >= 0; --i)
    {
        text += std::to_string((version >> (8 * i)) & 0xFFu);
        if (i > 0)
            text += ".";
    }
    return text;
}

std::int32_t CFakeHostVST2::GetUniqueID()
{
    return mEffect != nullptr ? mEffect->uniqueID : -1;
}

std::int32_t CFakeHostVST2::GetParameterCount()
{
    return mEffect != nullptr ? mEffect->numParams : -1;
}

bool CFakeHostVST2::GetParameterInfo(std::int32_t index, std::string& name, float& value, bool& automatable)
{
    if (mEffect == nullptr)
        return false;
    try
    {
        // Tested before the outputs are touched, so a bad index leaves the caller's values as they
        // were.
        if (!(0 <= index && index < GetParameterCount()))
        {
            const std::int32_t inID = index;
            const std::int32_t count = GetParameterCount();
            CLog::GetInstance().AssertFailed("0<=inID && inID<GetParameterCount()", __FILE__, __LINE__, kFakeHost,
                                             "Bad access to parameters info", CLog::Var("inID", inID),
                                             CLog::Var("GetParameterCount()", count));
            return false;
        }
        char text[256] = {};
        Dispatch(effGetParamName, index, 0, text);
        text[sizeof(text) - 1] = 0;
        name = text;
        // An effect without a getParameter function reads as 0. VST2 parameters are all published,
        // and all as automatable.
        value = mEffect->getParameter != nullptr ? mEffect->getParameter(mEffect, index) : 0.0f;
        automatable = true;
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "GetParameterInfo(", index, ") failed: ", e.what());
        return false;
    }
}

// Sets the value in the effect at once, with no queue for the next block. It is narrowed to float,
// and the difference that leaves is below the limit at which the parameter mirroring sees a
// change.
void CFakeHostVST2::AddInputChangeForProcessing(std::uint32_t id, double value)
{
    if (mEffect == nullptr)
        return;
    CLOG(kProcess, CLog::kDebug, "VST2> AddInputChangeForProcessing... ", id, " ", value);
    if (mEffect->setParameter != nullptr)
        mEffect->setParameter(mEffect, static_cast<std::int32_t>(id), static_cast<float>(value));
}

void CFakeHostVST2::GetState(std::int32_t& ioChunkSize, void* data)
{
    if (mEffect == nullptr)
        return;
    try
    {
        void* chunk = nullptr;
        // Index 0 asks for the whole bank, not the current program. The effect keeps ownership of
        // the memory it hands out, so the bytes are copied below and not freed.
        const std::int64_t length = static_cast<std::int64_t>(Dispatch(effGetChunk, 0, 0, &chunk));
        // The upper limit is 2147483587, the longest state whose size with 60 added still fits 32
        // bits. A length of 0 is accepted and gives a chunk of 60. On refusal ioChunkSize is left
        // as it came in.
        if (length < 0 || length > std::numeric_limits<std::int32_t>::max() - kChunkOverhead ||
            (length > 0 && chunk == nullptr))
        {
            CLOG(kFakeHost, CLog::kError, "GetState: the effect gave a chunk of ", length, " bytes");
            return;
        }
        const auto chunkSize = static_cast<std::int32_t>(length + kChunkOverhead);
        if (data != nullptr)
        {
            // Equal sizes fit: a state of 1000 bytes needs 1060. If it does not fit, the caller
            // finds ioChunkSize above its capacity, and that is how it learns that nothing was
            // written.
            if (chunkSize > ioChunkSize)
            {
                CLOG(kFakeHost, CLog::kError, "GetState: state of ", length, " bytes does not fit ", ioChunkSize);
                ioChunkSize = chunkSize;
                return;
            }
            if (length > 0)
                std::memcpy(data, chunk, static_cast<std::size_t>(length));
        }
        ioChunkSize = chunkSize;
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "GetState failed: ", e.what());
    }
}

void CFakeHostVST2::SetState(std::uint32_t chunkSize, const void* data)
{
    if (mEffect == nullptr)
        return;
    try
    {
        // The comparison is made in 64 bits, and after it the subtraction below cannot go under 0.
        // A chunk of exactly 60 passes with a length of 0.
        if (chunkSize < kChunkOverhead || data == nullptr)
        {
            CLOG(kFakeHost, CLog::kError, "SetState: chunk of ", chunkSize, " bytes refused");
            return;
        }
        // Undoes the addition of GetState, so 1060 gives 1000 bytes, and uses the same index 0 for
        // the bank. The const_cast is there because the dispatcher takes a plain void pointer for
        // every opcode.
        Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunkSize - kChunkOverhead), const_cast<void*>(data));
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "SetState failed: ", e.what());
    }
}

} // namespace Corvane::HostBridge
