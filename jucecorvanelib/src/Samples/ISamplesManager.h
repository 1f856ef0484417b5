#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Base of the samples managers: the sample reference and its byte-string
    form (what sample parameters hold, and what the content reader writes as
    their default value), the operations through which the sample widgets
    reach a manager, and the set of listeners told about resolved samples
    and about the manager going away. */
class ISamplesManager
{
public:
    /** A sample reference: a plain record of fixed size. */
    struct AudioSample
    {
        static constexpr std::size_t kPathBytes = 256;

        /** The empty reference: no path, status and folder index −1. */
        AudioSample() = default;
        /** A reference to the path with that status; folder index −1. */
        AudioSample(std::string_view text, std::int32_t sampleStatus);

        /** Clears the path field and keeps at most 255 characters of the text
            (up to a zero byte), zero-terminated; pathLength is their count. */
        void SetPath(std::string_view text);
        /** The path as text, up to its first zero byte. */
        std::string GetPath() const;

        char path[kPathBytes] = {};
        std::uint64_t pathLength = 0;
        /** 0 when set from a path, −1 when empty. */
        std::int32_t status = -1;
        /** The indexed folder the path is relative to; −1 when used unchanged. */
        std::int32_t folderIndex = -1;
    };

    /** Told about what a manager resolves and about the manager itself. */
    class IListener
    {
    public:
        virtual ~IListener() = default;
        /** A sample parameter was resolved: its result code and the last full
            path tried. */
        virtual void OnSampleResolved(std::uint32_t sampleParamId, std::int32_t code, const std::string& path) = 0;
        /** The manager is being destroyed: forget it. */
        virtual void OnSamplesManagerDeleted(ISamplesManager& manager) = 0;
        /** A new manager replaces the one held: register with it. */
        virtual void SamplesManagerReplaced(ISamplesManager& manager) = 0;
    };

    ISamplesManager() = default;
    /** Calls OnSamplesManagerDeleted on every listener, in address order. */
    virtual ~ISamplesManager();
    ISamplesManager(const ISamplesManager&) = delete;
    ISamplesManager& operator=(const ISamplesManager&) = delete;

    //--- The operations the sample widgets use, in interface order.
    /** Registers a sample folder; its index, or false when refused. */
    virtual bool AddSamplesFolder(const std::string& folder, std::int32_t& index) = 0;
    /** The result code of finding the sample's file; fullPath is the last
        path tried. */
    virtual std::int32_t ResolveSamplePath(const AudioSample& sample, std::string& fullPath) = 0;
    /** Replaces (or, with "", empties) a registered folder. */
    virtual bool SetSamplesFolder(std::int32_t index, const std::string& folder) = 0;
    /** Resolves the sample and writes the full path to its processor
        parameter (and, with alsoStoreSample, the sample to its parameter). */
    virtual std::int32_t ResolveAndSendSample(const AudioSample& sample, std::uint32_t sampleParamId,
                                              bool alsoStoreSample, std::string& fullPath) = 0;
    /** Makes the reference of a chosen file and stores it in the sample
        parameter (and with sendPath the path in its processor parameter). */
    virtual std::int32_t SetSampleFromPath(const std::string& path, std::uint32_t sampleParamId, bool sendPath) = 0;
    /** Writes a path to a parameter as bytes ending with a zero byte. */
    virtual std::int32_t SendSamplePath(const std::string& path, std::uint32_t paramId) = 0;
    virtual std::string GetFactorySamplesFolder() const = 0;
    /** The samples root the GUI stores sample paths relative to (local and
        mini presets, the sample browsers); "" when the manager has none. */
    virtual std::string GetSamplesFolder() const { return {}; }
    /** The writable samples root that holds the user banks ("User") and the
        user folders file; "" when the manager has none. */
    virtual std::string GetUserSamplesFolder() const { return {}; }
    /** The reference held by a sample parameter; the empty one otherwise. */
    virtual AudioSample GetAudioSample(std::uint32_t paramId) = 0;
    virtual const std::vector<std::uint32_t>& GetSampleParamIds() const = 0;
    virtual const std::vector<std::string>& GetSampleExtensions() const = 0;

    //--- Listeners (not owned)
    /** Adds the listener once; a second call changes nothing. */
    void AddListener(IListener* listener);
    /** A listener destroyed before the manager takes itself out. */
    void RemoveListener(IListener* listener);

    /** The reference as a portable binary archive: the archive header, the 256
        path bytes, then the length, the status and the folder index as
        portable integers (a count byte, then the magnitude's bytes, least
        significant first; a negative count for a negative value). */
    static std::string SerializeAudioSample(const AudioSample& sample);
    /** The reference read from its byte string. An empty string, or one that
        starts with a zero byte, gives the empty reference silently; bytes
        that do not read give the fields read so far, the others empty, and a
        line under "parameters". Never throws. */
    static AudioSample DeserializeAudioSample(std::string_view bytes);

protected:
    const std::set<IListener*>& GetListeners() const { return mListeners; }

private:
    std::set<IListener*> mListeners;
};

} // namespace Corvane::JuceCorvaneLib
