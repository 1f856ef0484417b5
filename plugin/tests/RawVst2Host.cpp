/*
 * Drives one effect through its dispatcher and process function, and answers what the effect asks
 * in return. Open obtains the effect and ties it to this object, Start and Render run it, and
 * Close or the destructor ends it. Callbacks arrive at a static function, which finds the host
 * from the effect's user pointer and passes the call to Answer. Editor calls are recorded under
 * their own mutex, while size requests may wait on a second one for the GUI thread. Apart from
 * Close, the calls that reach the effect need a successful Open first.
 */
#include "plugin/tests/RawVst2Host.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace Corvane::Test
{

namespace
{
// The host the callback answers for while an effect is being made (its
// record then has no user pointer yet).
RawVst2Host* gOpening = nullptr;
constexpr int kVendorSpecific = 35; // fst leaves the host's vendor opcode unnumbered
} // namespace

RawVst2Host::RawVst2Host(const std::string& modulePath)
{
    mHandle = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
        throw std::runtime_error(std::string("cannot open the module: ") + ::dlerror());
}

RawVst2Host::RawVst2Host(void* moduleHandle) : mHandle(moduleHandle) {}

RawVst2Host::~RawVst2Host()
{
    Close();
    // The module stays loaded: the other tests of the process share it.
}

AEffect* RawVst2Host::Open()
{
    // An effect still open is closed first, since its pointer is about to be overwritten.
    Close();
    using Entry = AEffect* (*)(audioMasterCallback);
    const auto entry = reinterpret_cast<Entry>(::dlsym(mHandle, "VSTPluginMain"));
    if (entry == nullptr)
        return nullptr;
    gOpening = this;
    mEffect = entry(&RawVst2Host::Callback);
    gOpening = nullptr;
    if (mEffect != nullptr)
    {
        // Set before effOpen, because gOpening is already null again and callbacks made while
        // opening must find this host.
        mEffect->user = this;
        Dispatch(effOpen);
    }
    return mEffect;
}

t_fstPtrInt RawVst2Host::Close()
{
    if (mEffect == nullptr)
        return 0;
    Dispatch(effMainsChanged, 0, 0);
    const t_fstPtrInt closed = Dispatch(effClose);
    mEffect = nullptr;
    return closed;
}

t_fstPtrInt RawVst2Host::Dispatch(int opcode, int index, t_fstPtrInt value, void* ptr, float opt)
{
    return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

std::string RawVst2Host::Text(int opcode, int index)
{
    // Hosts give more room than the ABI's 8 bytes; the module must keep to 8.
    char text[64];
    // The filler makes a missing terminator visible: an effect that writes only "Gain" without a
    // zero yields "Gain" followed by X's, up to 64 characters.
    std::memset(text, 'X', sizeof(text));
    Dispatch(opcode, index, 0, text);
    return std::string(text, strnlen(text, sizeof(text)));
}

void RawVst2Host::Start(float sampleRate, int blockSize)
{
    Dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    Dispatch(effSetBlockSize, 0, blockSize);
    Dispatch(effMainsChanged, 0, 1);
}

void RawVst2Host::Render(const std::vector<std::vector<unsigned char>>& midi, std::vector<float>& left,
                         std::vector<float>& right, int frames)
{
    // Sized once up front, so the pointers to its elements stored in the list stay valid until the
    // effect has processed them.
    std::vector<VstMidiEvent> events(midi.size());
    std::vector<char> listBytes(sizeof(VstEvents) + midi.size() * sizeof(VstEvent*));
    auto* list = reinterpret_cast<VstEvents*>(listBytes.data());
    list->numEvents = static_cast<int>(midi.size());
    for (std::size_t i = 0; i < midi.size(); ++i)
    {
        VstMidiEvent& event = events[i];
        std::memset(&event, 0, sizeof(event));
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        // Only three bytes fit a short message; longer ones are cut, and shorter ones keep the
        // zeros from the memset.
        for (std::size_t b = 0; b < midi[i].size() && b < 3; ++b)
            event.midiData[b] = midi[i][b];
        list->events[i] = reinterpret_cast<VstEvent*>(&event);
    }
    // Events go in before the audio call, so that they apply to the block rendered next.
    if (!midi.empty())
        Dispatch(effProcessEvents, 0, 0, list);
    // Full-scale filler instead of silence: an effect that leaves the buffers untouched, or adds
    // to them rather than replacing them, shows up as loud output.
    left.assign(static_cast<std::size_t>(frames), 1.0f);
    right.assign(static_cast<std::size_t>(frames), 1.0f);
    float* outputs[2] = {left.data(), right.data()};
    mEffect->processReplacing(mEffect, nullptr, outputs, frames);
}

std::vector<char> RawVst2Host::GetChunk()
{
    void* data = nullptr;
    const auto size = Dispatch(effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const char*>(data);
    // Copied because the buffer belongs to the effect, which merely lent its address.
    return std::vector<char>(bytes, bytes + size);
}

std::vector<RawVst2Host::EditorCall> RawVst2Host::EditorCalls() const
{
    const std::lock_guard<std::mutex> lock(mCallsMutex);
    return mEditorCalls;
}

void RawVst2Host::ClearEditorCalls()
{
    const std::lock_guard<std::mutex> lock(mCallsMutex);
    mEditorCalls.clear();
}

void RawVst2Host::ResizeOnlyOnGuiThread(std::chrono::milliseconds limit)
{
    mGuiWaitLimit = limit;
}

void RawVst2Host::RunGuiWork()
{
    // No resize happens here: each waiting request is just marked as run, then all the waiters are
    // woken to check their own mark.
    const std::lock_guard<std::mutex> lock(mGuiMutex);
    for (const std::shared_ptr<bool>& ran : mGuiWork)
        *ran = true;
    mGuiWork.clear();
    mGuiDone.notify_all();
}

t_fstPtrInt RawVst2Host::Callback(AEffect* effect, int opcode, int index, t_fstPtrInt value, void* ptr, float opt)
{
    // During the entry call the effect has no user pointer, or no record was passed at all, so the
    // host being opened answers.
    RawVst2Host* host = effect != nullptr && effect->user != nullptr ? static_cast<RawVst2Host*>(effect->user)
                                                                     : gOpening;
    if (host == nullptr)
        return opcode == audioMasterVersion ? 2400 : 0;
    return host->Answer(opcode, index, value, ptr, opt);
}

t_fstPtrInt RawVst2Host::Answer(int opcode, int index, t_fstPtrInt value, void* ptr, float opt)
{
    switch (opcode)
    {
        case audioMasterVersion:
            return 2400;
        case audioMasterCanDo:
            ++mCanDoQueries;
            return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "NIMKPIVendorSpecificCallbacks") == 0
                       ? mNksAnswer
                       : 0;
        case audioMasterAutomate:
        case audioMasterBeginEdit:
        case audioMasterEndEdit:
        case audioMasterSizeWindow:
        {
            {
                // Released before any waiting below, so a test can still read the recorded calls
                // while a size request is blocked.
                const std::lock_guard<std::mutex> lock(mCallsMutex);
                mEditorCalls.push_back({opcode, index, value, opt, std::this_thread::get_id()});
            }
            if (opcode != audioMasterSizeWindow)
                return 0;
            if (!mGuiWaitLimit || std::this_thread::get_id() == mGuiThread)
                return mSizeAnswer.load();
            // Shared with the queue: a caller that gives up leaves its entry behind, and a later
            // RunGuiWork can still write to it.
            auto ran = std::make_shared<bool>(false);
            std::unique_lock<std::mutex> lock(mGuiMutex);
            mGuiWork.push_back(ran);
            ++mHandedToGui;
            // Waiting releases the mutex so that RunGuiWork can take it. The predicate ignores
            // wake-ups meant for other requests; at the limit the effect gets 0, as for a refused
            // resize.
            if (!mGuiDone.wait_for(lock, *mGuiWaitLimit, [&] { return *ran; }))
            {
                ++mGaveUpOnGui;
                return 0;
            }
            return mSizeAnswer.load();
        }
        case kVendorSpecific:
        {
            const auto* bytes = static_cast<const unsigned char*>(ptr);
            // A null pointer is recorded as an empty message, whatever length came with it.
            mVendorMessages.push_back({index, std::vector<unsigned char>(bytes, bytes + (bytes ? value : 0))});
            return mVendorAnswer;
        }
        default:
            return 0;
    }
}

} // namespace Corvane::Test
