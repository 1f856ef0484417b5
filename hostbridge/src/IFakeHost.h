#pragma once

#include <cstdint>
#include <string>

struct HostBridge_AlgorithmContext;
class AAX_IViewContainer;

namespace Corvane::HostBridge
{

class IFakeHostOwner;

/** A small in-process plug-in host: loads the plug-in module, instantiates
    the plug-in and drives it as a host would, for one AAX instance. The
    bridge reaches the wrapped plug-in only through this interface.

    With no plug-in (module, entry point, instance or, for VST3, harness or
    edit controller missing) every operation does nothing and returns the
    value its comment gives. Process runs on the audio thread; every other
    operation on the host's main (GUI) thread. */
class IFakeHost
{
public:
    /** The owner is not owned; the host keeps it to reach the AAX side. */
    explicit IFakeHost(IFakeHostOwner* owner) : mOwner(owner) {}
    /** Releases the plug-in and unloads the module (Quit comes first). */
    virtual ~IFakeHost() = default;

    IFakeHost(const IFakeHost&) = delete;
    IFakeHost& operator=(const IFakeHost&) = delete;

    /** Opens the plug-in once the bridge accepted its identity. */
    virtual void Init() = 0;
    /** Prepares processing at the AAX sample rate (44100 Hz without controller). */
    virtual void Setup() = 0;
    /** Stops processing and closes the plug-in. */
    virtual void Quit() = 0;

    /** The vendor's name; "" with no plug-in. */
    virtual std::string GetVendorString() = 0;
    /** The plug-in's version; "" with no plug-in. */
    virtual std::string GetVendorVersion() = 0;
    /** VST2: the effect's unique id (-1 with no plug-in); VST3: 0. */
    virtual std::int32_t GetUniqueID() = 0;
    /** -1 with no plug-in. */
    virtual std::int32_t GetParameterCount() = 0;
    /** Name, normalised value and automatable flag of the parameter at the
        index; false when it is not to be published to AAX (or with no plug-in). */
    virtual bool GetParameterInfo(std::int32_t index, std::string& name, float& value, bool& automatable) = 0;

    /** One block: transport, MIDI input, audio from the input to the output channels. */
    virtual void Process(HostBridge_AlgorithmContext* context) = 0;
    virtual void SetOfflineMode(bool offline);
    /** Hands a value to the audio side (VST3: at the start of the next block). */
    virtual void AddInputChangeForProcessing(std::uint32_t id, double value) = 0;
    /** Hands a value to the edit-controller side (the plug-in's GUI). */
    virtual void SetControllerParameter(std::uint32_t id, double value);

    virtual void CloseEditor() = 0;
    virtual void CreateGUI(AAX_IViewContainer* viewContainer) = 0;
    /** The editor size in pixels; the outputs stay as they are with no editor. */
    virtual void GetViewSize(float& width, float& height) = 0;
    /** Periodic call of the AAX GUI timer; always 0. */
    virtual std::int32_t TimerWakeup() = 0;

    /** Chunk size = state length + 60. Without data area only the size is
        reported; with one, ioChunkSize is read as the chunk's size (its
        capacity) and the state is written only when it fits: otherwise
        nothing is written and ioChunkSize reports the larger size needed. */
    virtual void GetState(std::int32_t& ioChunkSize, void* data) = 0;
    /** Restores the state from the chunk's data area. */
    virtual void SetState(std::uint32_t chunkSize, const void* data) = 0;

    /** 0 mono to mono, 1 stereo to stereo, 2 mono to stereo. */
    virtual std::int32_t GetChannelMode();
    /** Id of the plug-in's own bypass parameter, -1 for none. */
    virtual std::int32_t GetBypassParameterID();
    /** That id in decimal, "" for none. */
    virtual const std::string& GetBypassParameterIDString();

protected:
    IFakeHostOwner* mOwner;
    std::string mEmpty;
};

} // namespace Corvane::HostBridge
