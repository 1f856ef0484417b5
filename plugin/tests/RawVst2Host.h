#pragma once

// The VST2 ABI as an independent declaration gives it (fst), never the
// module's own: a layout or opcode the module gets wrong shows here.
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <deque>
#include <vector>

namespace Corvane::Test
{

/** A raw VST2 host: opens the built module by its absolute path, makes one
    effect through VSTPluginMain and drives it by opcodes only. It answers
    version 2400 and, when asked for, the NKS vendor capability; it keeps
    the vendor messages the effect sends and the calls of its editor
    (automation, edits begun and ended, window sizes), which may come from
    the effect's own message thread. */
class RawVst2Host
{
public:
    struct VendorMessage
    {
        int index;
        std::vector<unsigned char> data;
    };
    /** An editor's call: audioMasterAutomate, BeginEdit, EndEdit or SizeWindow. */
    struct EditorCall
    {
        int opcode;
        int index;
        t_fstPtrInt value;
        float opt;
        /** The thread that made the call. */
        std::thread::id thread;
    };

    explicit RawVst2Host(const std::string& modulePath);
    /** On a module the caller opened and unloads (a scanner's). */
    explicit RawVst2Host(void* moduleHandle);
    ~RawVst2Host();
    RawVst2Host(const RawVst2Host&) = delete;
    RawVst2Host& operator=(const RawVst2Host&) = delete;

    /** A new effect (null when the module refuses); the host keeps one at a time. */
    AEffect* Open();
    /** Mains off and effClose (its answer; 0 without an effect); the effect is gone afterwards. */
    t_fstPtrInt Close();
    AEffect* Effect() const { return mEffect; }
    /** Forgets the effect without closing it, as a scanner abandons one. */
    void Abandon() { mEffect = nullptr; }

    t_fstPtrInt Dispatch(int opcode, int index = 0, t_fstPtrInt value = 0, void* ptr = nullptr, float opt = 0.0f);
    std::string Text(int opcode, int index);
    /** Sample rate, block size, mains on. */
    void Start(float sampleRate, int blockSize);
    /** One block of stereo output with the MIDI events (status, data1, data2) at its start. */
    void Render(const std::vector<std::vector<unsigned char>>& midi, std::vector<float>& left,
                std::vector<float>& right, int frames);
    std::vector<char> GetChunk();
    /** The editor's calls so far, and their removal. */
    std::vector<EditorCall> EditorCalls() const;
    void ClearEditorCalls();

    /** The host's answer to canDo("NIMKPIVendorSpecificCallbacks"). */
    int mNksAnswer = 0;
    /** The host's answer to a vendor message. */
    t_fstPtrInt mVendorAnswer = 1;
    std::vector<VendorMessage> mVendorMessages;
    int mCanDoQueries = 0;
    /** The host's answer to audioMasterSizeWindow (1: resized). */
    std::atomic<int> mSizeAnswer{1};

    /** As GUI toolkits' hosts do, a size request from a thread other than
        the one that made the host is handed to that thread, and the caller
        waits until it ran there (RunGuiWork), at most `limit`. */
    void ResizeOnlyOnGuiThread(std::chrono::milliseconds limit);
    /** The host's GUI thread runs the requests handed to it. */
    void RunGuiWork();
    /** Requests handed to the GUI thread, and those whose caller gave up
        waiting (the two threads held each other). */
    int HandedToGuiThread() const { return mHandedToGui.load(); }
    int GaveUpOnGuiThread() const { return mGaveUpOnGui.load(); }

private:
    static t_fstPtrInt Callback(AEffect* effect, int opcode, int index, t_fstPtrInt value, void* ptr, float opt);
    t_fstPtrInt Answer(int opcode, int index, t_fstPtrInt value, void* ptr, float opt);

    void* mHandle = nullptr;
    AEffect* mEffect = nullptr;
    mutable std::mutex mCallsMutex;
    std::vector<EditorCall> mEditorCalls;
    const std::thread::id mGuiThread = std::this_thread::get_id();
    std::optional<std::chrono::milliseconds> mGuiWaitLimit;
    std::mutex mGuiMutex;
    std::condition_variable mGuiDone;
    /** The requests handed over, each marked once the GUI thread ran it. */
    std::deque<std::shared_ptr<bool>> mGuiWork;
    std::atomic<int> mHandedToGui{0};
    std::atomic<int> mGaveUpOnGui{0};
};

} // namespace Corvane::Test
