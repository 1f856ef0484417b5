#pragma once

#include "basictools/xml/XmlDocument.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "wrapperlib/src/actions/FilePathIndexer.h"
#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"
#include "wrapperlib/src/actions/SampleExportSettings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class PresetData;
struct FileToExport;
struct FileToImport;
namespace DeclarativeUI
{
class SShared;
}
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

class BaseController;
class IOutputHWManager;

/** A "samplesmanager" action: keeps every sample parameter (a serialised
    AudioSample, relative to one of its sample folders or used unchanged)
    and its processor parameter (the full path the engine opens) in step.
    A changed sample is resolved in the folders and its full path, or an
    empty block, written to the processor parameter; a path written to the
    processor parameter becomes the sample. Missing samples are logged under
    "preset" and every result is told to the listeners.

    Its writes carry its own origin code; a plain busy flag keeps their
    echoes from being handled again (no lock: notifications come on the
    thread that changed the parameter, and writes made elsewhere reach the
    parameters on the message thread). A slot record holds at most one. */
class SamplesManager : public IParamAction, public JuceCorvaneLib::ISamplesManager
{
public:
    /** Reads the element (its reader throws CException for a child other
        than "sample", a "sample" without both names and "[SAMPLES MANAGER]
        unknown parameter <name>" for a name the resolver does not know) and
        makes the manager of the instrument type. A null element throws "No
        samplesmanager node.". */
    static std::unique_ptr<SamplesManager> Create(XmlNode* element, const ParamIdResolver& resolver,
                                                  BaseController& controller,
                                                  JuceCorvaneLib::DeclarativeUI::SShared& context,
                                                  std::int32_t instrumentType);

    /** Registers for every sample, then every processor parameter, takes
        the next origin code and registers the factory folder (entry 0) and,
        when the preset browser has a user samples root, "<root>/<full
        name>". Throws CException "[SamplesManager] You need to add the
        current instrumentId to `JuceCorvaneLib::UsesSamples`" for a type
        that plays no samples, "[SamplesManager] Preset Manager not
        initialized", and std::runtime_error "The preset Browser Controller
        hasn't been created yet". */
    SamplesManager(std::vector<std::uint32_t> sampleParamIds, std::vector<std::uint32_t> processorParamIds,
                   std::string factoryFolder, BaseController& controller, std::int32_t instrumentType);
    ~SamplesManager() override;

    //--- ISamplesManager
    bool AddSamplesFolder(const std::string& folder, std::int32_t& index) override;
    /** 9 for an empty path; 0 for a path used unchanged that exists (no
        extension check); otherwise the code of the last registered folder
        tried, in index order (0 at the first folder holding a file of an
        accepted extension, whatever the folder index of the sample). */
    std::int32_t ResolveSamplePath(const AudioSample& sample, std::string& fullPath) override;
    /** False for a text over 260 characters or an index outside 0..15. */
    bool SetSamplesFolder(std::int32_t index, const std::string& folder) override;
    /** 1 for a parameter that is no sample parameter. A failure, or a full
        path of 256 characters or more (10), writes an empty block. */
    std::int32_t ResolveAndSendSample(const AudioSample& sample, std::uint32_t sampleParamId, bool alsoStoreSample,
                                      std::string& fullPath) override;
    /** Inside a registered folder the sample keeps the rest of the path and
        the folder's index; elsewhere the path as given and −1. With sendPath
        the processor parameter gets the path given: 9 for "", 10 over 259
        characters (both an empty block). */
    std::int32_t SetSampleFromPath(const std::string& path, std::uint32_t sampleParamId, bool sendPath) override;
    /** 0, or 10 (an empty block) for 260 characters or more. */
    std::int32_t SendSamplePath(const std::string& path, std::uint32_t paramId) override;
    std::string GetFactorySamplesFolder() const override { return mFactoryFolder; }
    /** The factory folder found at start-up. */
    std::string GetSamplesFolder() const override { return mFactoryFolder; }
    /** The registered user folder, as the indexer keeps it. */
    std::string GetUserSamplesFolder() const override;
    AudioSample GetAudioSample(std::uint32_t paramId) override;
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return mSampleParamIds; }
    const std::vector<std::string>& GetSampleExtensions() const override { return mExtensions; }

    //--- IParamListener
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    /** Registers the user folder the first time, replaces it afterwards. */
    void SetUserSamplesFolder(const std::string& folder);
    /** Resolves and sends every sample, logs the missing ones and tells the
        listeners; after a preset load. */
    void ResolveAllSamples();
    /** Tells the listeners where every sample stands, sending nothing; a
        sample whose folders cannot be read is logged and skipped. */
    void ReportSampleStatuses();
    /** The settings of this manager, parameters by name. */
    SampleExportSettings GetSettings() const;

    //--- Reading the element's lists into the manager
    void SetExtensions(std::vector<std::string> extensions) { mExtensions = std::move(extensions); }
    void SetExportLists(std::vector<std::string> ignoredExtensions, std::vector<std::string> ignoredFolders,
                        std::vector<std::string> exportSubfolders);

    std::uint32_t GetOrigin() const { return mOrigin; }
    const FilePathIndexer& GetIndexer() const { return *mIndexer; }
    std::int32_t GetUserFolderIndex() const { return mUserFolderIndex; }
    std::int32_t GetInstrumentType() const { return mInstrumentType; }

    //--- The sample transfer of presets (SamplesManagerTransfer.cpp). They
    // rewrite the preset's references in place and read the file system
    // only. A sample that cannot be handled is skipped.
    /** Lists the sample files to carry in a pack: "Factory/..." references
        keep their place, others go to "User/<export subfolder>/<pack
        name>/<file name>". Only regular files of an accepted extension
        travel, relative ones from the first folder holding them (the
        factory folder, then the user folder) and only from inside it; other
        samples log "[SamplesManager] sample not exported: <path>". */
    static void CollectSamplesForExport(JuceCorvaneLib::PresetData& preset,
                                        std::vector<JuceCorvaneLib::FileToExport>& files,
                                        const SampleExportSettings& settings);
    /** Places the carried samples of an imported preset in the user folder:
        a file that lands elsewhere or under a numbered name is written there
        and the reference follows; an existing file with the same bytes, or
        of a sample extension, is used in place of the carried one (dropped
        from the list). A carried path that is absolute or climbs out, or any
        place outside the user folder, is dropped and logged
        "[SamplesManager] refused imported sample <path>". Kept entries end
        with the absolute path to write. */
    static void PlaceImportedSamples(JuceCorvaneLib::PresetData& preset,
                                     std::vector<JuceCorvaneLib::FileToImport>& files,
                                     const SampleExportSettings& settings);
    /** Lists the sample files a hardware device needs, each once: relative
        samples keep their path, absolute ones go to "User/<pack
        name>/<file name>". The factory folder must exist (its canonical form
        throws std::filesystem::filesystem_error otherwise). */
    static void CollectSamplesForHardware(JuceCorvaneLib::PresetData& preset,
                                          std::vector<JuceCorvaneLib::FileToExport>& files,
                                          const SampleExportSettings& settings);
    /** Sends the preset with its samples: collects them as above and hands
        preset and list to the hardware output manager (nothing else without
        one). */
    static void SendToHardware(IOutputHWManager* hardware, JuceCorvaneLib::PresetData& preset,
                               std::vector<JuceCorvaneLib::FileToExport>& targets,
                               const SampleExportSettings& settings, const std::string& text, bool flag);
    /** "kick.wav" with 2 gives "kick_2.wav"; without extension "_2" is appended. */
    static std::filesystem::path MakeNumberedPath(const std::filesystem::path& path, int number);
    /** The first item equal, as a path, to the extension; end() when none. */
    static std::vector<std::string>::const_iterator FindIgnoredExtension(const std::vector<std::string>& items,
                                                                         const std::filesystem::path& extension);

private:
    /** Writes exactly the bytes with the manager's origin, busy meanwhile. */
    void SendParamData(std::uint32_t id, const std::string& bytes);
    /** The index of a sample (or processor) parameter in its list; −1. */
    std::int32_t IndexOfSample(std::uint32_t id) const;
    std::int32_t IndexOfProcessor(std::uint32_t id) const;
    void OnSampleParamChanged(std::uint32_t id);
    void OnProcessorParamChanged(std::size_t index, const ParamValue& value);
    void LogAndTell(std::uint32_t id, std::int32_t code, const std::string& path);

    BaseController& mController;
    std::uint32_t mOrigin = 0;
    std::unique_ptr<FilePathIndexer> mIndexer;
    std::vector<std::uint32_t> mSampleParamIds;
    std::vector<std::uint32_t> mProcessorParamIds;
    std::vector<std::string> mExtensions{".wav"};
    std::vector<std::string> mExportSubfolders;
    std::vector<std::string> mIgnoredExtensions;
    std::vector<std::string> mIgnoredFolders;
    std::string mFactoryFolder;
    std::int32_t mUserFolderIndex = -1;
    std::int32_t mInstrumentType = 0;
    bool mBusy = false;
};

} // namespace Corvane::WrapperLib
