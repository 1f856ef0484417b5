// SamplesManager: its element, its folders, resolving samples and keeping
// sample and processor parameters in step.

#include "wrapperlib/src/actions/SamplesManager.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/actions/SampleExportHelper.h"
#include "wrapperlib/src/actions/SamplePaths.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <algorithm>
#include <functional>

namespace Corvane::WrapperLib
{

namespace
{
namespace fs = std::filesystem;

/** The writes the paths of processor parameters get: the text and one zero. */
std::string WithTerminator(const std::string& text)
{
    // The zero is counted in size(), so it travels with the text when SendParamData writes the
    // block: "kick.wav" goes out as 9 bytes.
    std::string bytes = text;
    bytes.push_back('\0');
    return bytes;
}

/** Sets the flag while it lives and clears it at the end. */
class BusyScope
{
public:
    explicit BusyScope(bool& busy) : mBusy(busy) { mBusy = true; }
    ~BusyScope() { mBusy = false; }
    // A copy would clear the flag at its own end while the first scope is still alive, so copying
    // is ruled out.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& mBusy;
};
} // namespace

// The element is read completely before the manager is made. An unknown parameter name throws
// while reading, so nothing has been registered with the controller by then.
std::unique_ptr<SamplesManager> SamplesManager::Create(XmlNode* element, const ParamIdResolver& resolver,
                                                       BaseController& controller,
                                                       JuceCorvaneLib::DeclarativeUI::SShared& context,
                                                       std::int32_t instrumentType)
{
    if (element == nullptr)
        CORVANE_THROW("No samplesmanager node.");
    std::vector<std::uint32_t> sampleIds;
    std::vector<std::uint32_t> processorIds;
    SampleExportHelper::ElementLists lists;
    const std::function<std::uint32_t(const std::string&)> toId = [&](const std::string& name) {
        const std::uint32_t id = resolver(name);
        if (id == kNoParamId)
            CORVANE_THROW("[SAMPLES MANAGER] unknown parameter " + name);
        return id;
    };
    SampleExportHelper::GetAllParametersAndExtensions(
        *element, context, sampleIds, processorIds, lists, toId,
        JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(instrumentType), true));

    // Only the factory folder is moved out of the lists here; the other lists are still needed
    // below.
    auto manager = std::make_unique<SamplesManager>(std::move(sampleIds), std::move(processorIds),
                                                    std::move(lists.factoryFolder), controller, instrumentType);
    // An element that names no extensions keeps the manager's default, ".wav".
    if (!lists.extensions.empty())
        manager->SetExtensions(std::move(lists.extensions));
    manager->SetExportLists(std::move(lists.ignoredExtensions), std::move(lists.ignoredFolders),
                            std::move(lists.exportSubfolders));
    return manager;
}

SamplesManager::SamplesManager(std::vector<std::uint32_t> sampleParamIds, std::vector<std::uint32_t> processorParamIds,
                               std::string factoryFolder, BaseController& controller, std::int32_t instrumentType)
    : mController(controller), mSampleParamIds(std::move(sampleParamIds)),
      mProcessorParamIds(std::move(processorParamIds)), mFactoryFolder(std::move(factoryFolder)),
      mInstrumentType(instrumentType)
{
    // The negative test must come before the cast, which would turn -1 into 4294967295. Both this
    // check and the preset manager check come before the registrations, so a refused instrument
    // leaves no listener behind.
    if (instrumentType < 0 || JuceCorvaneLib::UsesSamples().count(static_cast<std::uint32_t>(instrumentType)) == 0)
        CORVANE_THROW("[SamplesManager] You need to add the current instrumentId to `JuceCorvaneLib::UsesSamples`");
    JuceCorvaneLib::IPresetManager* presets = controller.GetPresetManager();
    if (presets == nullptr)
        CORVANE_THROW("[SamplesManager] Preset Manager not initialized");
    // The two lists pair by position.
    mProcessorParamIds.resize(mSampleParamIds.size(), kNoParamId);

    // The returned code marks the writes of SendParamData as the manager's own.
    mOrigin = controller.RegisterListener(kNoParamId, this);
    for (const std::uint32_t id : mSampleParamIds)
        controller.RegisterController(id, this);
    for (const std::uint32_t id : mProcessorParamIds)
        controller.RegisterController(id, this);

    // The indexer must exist before the user folder is set below, because SetUserSamplesFolder
    // goes straight to it. The factory folder is added first and so is searched first.
    mIndexer = std::make_unique<FilePathIndexer>();
    std::int32_t factoryIndex = -1;
    mIndexer->AddPath(mFactoryFolder, factoryIndex);

    // Without a root the user folder index stays -1, and GetUserSamplesFolder returns "".
    const std::string root = presets->GetPresetBrowserController().GetUserSamplesRoot();
    if (!root.empty())
        SetUserSamplesFolder(ToGenericUtf8(
            ToSamplePath(root) /
            ToSamplePath(JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(instrumentType), true))));
}

SamplesManager::~SamplesManager() = default;

void SamplesManager::SetExportLists(std::vector<std::string> ignoredExtensions, std::vector<std::string> ignoredFolders,
                                    std::vector<std::string> exportSubfolders)
{
    mIgnoredExtensions = std::move(ignoredExtensions);
    mIgnoredFolders = std::move(ignoredFolders);
    // Entry i belongs to sample parameter i. The list may be shorter than the parameters: export
    // then leaves the subfolder out of the destination.
    mExportSubfolders = std::move(exportSubfolders);
}

//--- Folders ---------------------------------------------------------------------

bool SamplesManager::AddSamplesFolder(const std::string& folder, std::int32_t& index)
{
    return mIndexer->AddPath(folder, index);
}

bool SamplesManager::SetSamplesFolder(std::int32_t index, const std::string& folder)
{
    // The length is counted in UTF-8 bytes of the text as given, before normalising: 260 pass, 261
    // do not. An accented letter counts as two or more.
    if (folder.size() > 260 || index < 0 || index >= mIndexer->GetCapacity())
        return false;
    // An empty text frees the entry; ResolveSamplePath passes over empty entries.
    if (folder.empty())
        mIndexer->ClearPath(index);
    else
        mIndexer->ReplacePath(index, ToGenericUtf8(LexicallyNormal(ToSamplePath(folder))));
    // True means that the arguments were accepted; it does not say that the folder exists.
    return true;
}

std::string SamplesManager::GetUserSamplesFolder() const
{
    return mUserFolderIndex < 0 ? std::string() : mIndexer->GetPath(mUserFolderIndex);
}

void SamplesManager::SetUserSamplesFolder(const std::string& folder)
{
    if (mUserFolderIndex == -1)
    {
        std::int32_t index = -1;
        // When adding fails the index stays -1, so the next call tries to add again instead of
        // replacing.
        mUserFolderIndex = AddSamplesFolder(folder, index) ? index : -1;
    }
    else
    {
        // A text over 260 bytes is refused there, and the former user folder stays in place.
        SetSamplesFolder(mUserFolderIndex, folder);
    }
}

//--- Resolving ---------------------------------------------------------------------

std::int32_t SamplesManager::ResolveSamplePath(const AudioSample& sample, std::string& fullPath)
{
    const std::string path = sample.GetPath();
    // The early returns below report the sample's own text; the loop replaces it with the full
    // path of each candidate.
    fullPath = path;
    // This must be answered before the folders are searched: a folder joined with an empty path
    // names the folder itself, which would look like an existing file.
    if (path.empty())
        return kSampleEmpty;
    const fs::path relative = ToSamplePath(path);
    // Index -1 marks a path used unchanged. If nothing exists there, the search goes on through
    // the folders instead of failing at once.
    if (sample.folderIndex == -1 && PathExists(relative))
        return kSampleSuccess;
    if (mIndexer == nullptr)
        return kSampleIndexerNotFound;

    std::int32_t result = kSamplePathNotInIndexer;
    std::int32_t visited = 0;
    // Cleared entries leave gaps, so the index runs up to the capacity while visited counts only
    // filled entries. With entries 0 and 2 filled and a count of 2, the loop passes over 1 and
    // stops after 2.
    for (std::int32_t i = 0; i < mIndexer->GetCapacity() && visited < mIndexer->GetCount(); ++i)
    {
        const std::string& folderText = mIndexer->GetPath(i);
        if (folderText.empty())
        {
            result = kSamplePathNotInIndexer;
            continue;
        }
        ++visited;
        const fs::path folder = ToSamplePath(folderText);
        // Joining with an absolute path gives that absolute path and drops the folder. A missing
        // absolute sample therefore ends as kSampleFileMissing under its own path, provided the
        // folder itself is fine.
        const fs::path candidate = folder / relative;
        // Set before the checks, so that after a failure the path and the code both describe the
        // same folder, the last one tried.
        fullPath = ToGenericUtf8(candidate);
        // The checks go from the folder to the file, so the code names the first obstacle. The
        // extension is compared in lower case: "Kick.WAV" matches ".wav", and the accepted list
        // has to be in lower case too.
        if (!PathExists(folder))
            result = kSampleFolderMissing;
        else if (IsRegularFile(folder))
            result = kSampleInvalidFolder;
        else if (!PathExists(candidate))
            result = kSampleFileMissing;
        else if (std::find(mExtensions.begin(), mExtensions.end(), LowerCaseExtension(candidate)) == mExtensions.end())
            result = kSampleInvalidFileName;
        else
            return kSampleSuccess;
    }
    return result;
}

std::int32_t SamplesManager::ResolveAndSendSample(const AudioSample& sample, std::uint32_t sampleParamId,
                                                  bool alsoStoreSample, std::string& fullPath)
{
    fullPath.clear();
    const std::int32_t index = IndexOfSample(sampleParamId);
    if (index < 0)
        return kSampleInternalError;
    // The constructor gave both lists the same length, so an index from the sample list is valid
    // here.
    const std::uint32_t processor = mProcessorParamIds[static_cast<std::size_t>(index)];
    const std::int32_t code = ResolveSamplePath(sample, fullPath);
    if (code != kSampleSuccess)
    {
        // Without the empty block the processor parameter would keep the path of the previous
        // sample.
        SendParamData(processor, {});
        return code;
    }
    // At most 255 bytes pass, which makes a block of 256 with the zero. fullPath keeps the long
    // text, so the caller can still report it.
    if (fullPath.size() >= 256)
    {
        SendParamData(processor, {});
        return kSamplePathTooLong;
    }
    SendParamData(processor, WithTerminator(fullPath));
    // The sample is stored only after it has resolved. Callers that read it from this same
    // parameter pass false, since it is already there.
    if (alsoStoreSample)
        SendParamData(sampleParamId, SerializeAudioSample(sample));
    return kSampleSuccess;
}

// Looks for the first registered folder that contains the path, stores the sample relative to it,
// and on request sends the path to the processor parameter. File-system errors from the canonical
// forms leave this method as exceptions, before anything is written.
std::int32_t SamplesManager::SetSampleFromPath(const std::string& path, std::uint32_t sampleParamId, bool sendPath)
{
    // Both sides are compared in canonical form, so "..", "." and symbolic links do not hide that
    // a file lies in a folder. An empty path stays "" and matches no folder.
    const std::string chosen = ToGenericUtf8(WeaklyCanonical(ToSamplePath(path)));
    AudioSample sample(path, 0);
    for (std::int32_t i = 0; i < mIndexer->GetCount(); ++i)
    {
        const std::string& folderText = mIndexer->GetPath(i);
        if (folderText.empty())
        {
            CLOG_LOCATED("internal", CLog::kError, "Unable to reconstruct path ", i);
            continue;
        }
        const std::string folder = ToGenericUtf8(WeaklyCanonical(ToSamplePath(folderText)));
        // The folder must end where a path element ends: "/a/bc" is not in "/a/b".
        const bool inside = !folder.empty() && chosen.size() >= folder.size() &&
                            chosen.compare(0, folder.size(), folder) == 0 &&
                            (chosen.size() == folder.size() || folder.back() == '/' || chosen[folder.size()] == '/');
        if (!inside)
            continue;
        // With folder "/a/b", the path "/a/b/kit/kick.wav" leaves "/kit/kick.wav", then
        // "kit/kick.wav". The slash has to go: with it the rest would count as rooted, and joining
        // it to the folder later would lose the folder. A folder that is itself the root "/"
        // leaves no slash to remove.
        std::string relative = chosen.substr(folder.size());
        if (!relative.empty() && relative.front() == '/')
            relative.erase(0, 1);
        sample.SetPath(relative);
        sample.folderIndex = i;
        // The first match wins, so with nested folders the one with the lower index is recorded.
        break;
    }

    const std::int32_t index = IndexOfSample(sampleParamId);
    // Written under the busy flag, so this does not trigger a resolve; the processor parameter
    // changes only through the sendPath part below.
    if (index >= 0)
        SendParamData(sampleParamId, SerializeAudioSample(sample));
    if (!sendPath)
        return kSampleSuccess;
    if (index < 0)
        return kSampleInternalError;
    const std::uint32_t processor = mProcessorParamIds[static_cast<std::size_t>(index)];
    if (path.empty())
    {
        SendParamData(processor, {});
        return kSampleEmpty;
    }
    // The limit applies to the path as given, not its canonical form: 259 bytes and the zero make
    // a block of 260. The sample parameter has already been written by now, also when the path is
    // refused here.
    if (path.size() > 259)
    {
        SendParamData(processor, {});
        return kSamplePathTooLong;
    }
    SendParamData(processor, WithTerminator(path));
    return kSampleSuccess;
}

std::int32_t SamplesManager::SendSamplePath(const std::string& path, std::uint32_t paramId)
{
    // The same limit as in SetSampleFromPath. The parameter is not looked up in the manager's
    // lists, so the caller answers for the id.
    if (path.size() < 260)
    {
        SendParamData(paramId, WithTerminator(path));
        return kSampleSuccess;
    }
    SendParamData(paramId, {});
    return kSamplePathTooLong;
}

JuceCorvaneLib::ISamplesManager::AudioSample SamplesManager::GetAudioSample(std::uint32_t paramId)
{
    if (IndexOfSample(paramId) < 0)
        return {};
    const auto data = mController.GetParamData(paramId);
    if (!data)
        return {};
    // The length comes from the parameter, so the bytes need no terminating zero.
    return DeserializeAudioSample(std::string_view(static_cast<const char*>(data->first), data->second));
}

void SamplesManager::ResolveAllSamples()
{
    for (const std::uint32_t id : mSampleParamIds)
    {
        std::string path;
        // The sample was just read from this parameter, so it is not stored again; only the
        // processor parameter is written.
        const std::int32_t code = ResolveAndSendSample(GetAudioSample(id), id, false, path);
        LogAndTell(id, code, path);
    }
}

void SamplesManager::ReportSampleStatuses()
{
    for (const std::uint32_t id : mSampleParamIds)
    {
        // The try stands inside the loop so that one failing sample does not keep the later ones
        // from being reported.
        try
        {
            std::string path;
            const std::int32_t code = ResolveSamplePath(GetAudioSample(id), path);
            const std::set<IListener*> listeners = GetListeners();
            for (IListener* listener : listeners)
                listener->OnSampleResolved(id, code, path);
        }
        catch (const std::exception& e)
        {
            CLOG("preset", CLog::kError, "[SamplesManager] sample ", id, " not reported: ", e.what());
        }
    }
}

SampleExportSettings SamplesManager::GetSettings() const
{
    // Everything is copied, so the static transfer functions can work from the settings without
    // the manager. The order of the lists must be kept: export pairs sampleParams[i] with
    // exportSubfolders[i].
    SampleExportSettings settings;
    for (const std::uint32_t id : mSampleParamIds)
        settings.sampleParams.push_back(mController.GetParameterDescriptor(id).mName);
    for (const std::uint32_t id : mProcessorParamIds)
        settings.processorParams.push_back(mController.GetParameterDescriptor(id).mName);
    settings.ignoredExtensions = mIgnoredExtensions;
    settings.ignoredFolders = mIgnoredFolders;
    settings.exportSubfolders = mExportSubfolders;
    settings.factoryFolder = mFactoryFolder;
    settings.userFolder = mIndexer->GetPath(mUserFolderIndex);
    settings.extensions = mExtensions;
    return settings;
}

//--- Parameter changes ---------------------------------------------------------------

void SamplesManager::SendParamData(std::uint32_t id, const std::string& bytes)
{
    // The flag has to be up before the write, because the change can come back through
    // OnParamChanged during SetParamValue.
    const BusyScope busy(mBusy);
    ParamValue value;
    // The size is passed explicitly: an empty text becomes a block of no bytes, and the zero added
    // by WithTerminator is kept.
    value.SetData(bytes.data(), bytes.size());
    mController.SetParamValue(mOrigin, id, value);
}

void SamplesManager::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t)
{
    // Without this, a resolved path written to the processor parameter would be taken for a new
    // choice and turned back into a sample.
    if (mBusy)
        return;
    const BusyScope busy(mBusy);
    try
    {
        if (IndexOfSample(id) >= 0)
        {
            // Only the id is passed on: the sample is read again from the controller, which must
            // hold the new value before it notifies.
            OnSampleParamChanged(id);
            return;
        }
        if (const std::int32_t index = IndexOfProcessor(id); index >= 0)
            OnProcessorParamChanged(static_cast<std::size_t>(index), value);
    }
    catch (const std::exception& e)
    {
        // A folder that cannot be read: the sample stays as it is.
        CLOG("preset", CLog::kError, "[SamplesManager] parameter ", id, " not handled: ", e.what());
    }
}

void SamplesManager::OnSampleParamChanged(std::uint32_t id)
{
    std::string path;
    const std::int32_t code = ResolveAndSendSample(GetAudioSample(id), id, false, path);
    LogAndTell(id, code, path);
}

void SamplesManager::OnProcessorParamChanged(std::size_t index, const ParamValue& value)
{
    const std::uint32_t sampleId = mSampleParamIds[index];
    const std::uint32_t processorId = mProcessorParamIds[index];
    // The sample as it stands before this change, needed below to tell whether the new path names
    // another file.
    const AudioSample sample = GetAudioSample(sampleId);
    std::string newPath;
    if (value.IsData())
    {
        const void* bytes = nullptr;
        std::size_t length = 0;
        value.GetData(bytes, length);
        const auto* text = static_cast<const char*>(bytes);
        // The text ends at the first zero, or at the end of the block when there is none. A value
        // that is not data leaves the path empty, which clears the sample.
        newPath.assign(text, std::find(text, text + length, '\0'));
    }

    // A relative path names a file of the factory folder; it is written back whole.
    bool sendBack = false;
    // With factory folder "/data/f", "kit/kick.wav" becomes "/data/f/kit/kick.wav". An empty path
    // is not absolute either: it stays empty, and SetSampleFromPath then writes an empty sample
    // and an empty block.
    if (!IsAbsolutePath(ToSamplePath(newPath)))
    {
        if (!newPath.empty())
            newPath = mFactoryFolder + "/" + newPath;
        sendBack = true;
    }
    std::string current;
    // Canonical forms are compared, so another spelling of the same file leaves the stored sample
    // and its folder index alone. A sample that does not resolve counts as different.
    const bool same = ResolveSamplePath(sample, current) == kSampleSuccess &&
                      ToGenericUtf8(WeaklyCanonical(ToSamplePath(newPath))) ==
                          ToGenericUtf8(WeaklyCanonical(ToSamplePath(current)));
    if (!same)
    {
        // For an absolute path sendBack is false: the processor parameter already holds it, and
        // only the sample is written.
        SetSampleFromPath(newPath, sampleId, sendBack);
    }
    else if (sendBack)
    {
        ParamValue full;
        const std::string bytes = WithTerminator(newPath);
        full.SetData(bytes.data(), bytes.size());
        // Goes out with the program change origin instead of the manager's own, so it bypasses
        // SendParamData. The busy flag set in OnParamChanged is still up here and stops the echo.
        mController.SetParamValue(ParamOrigin::kProgramChange, processorId, full);
    }
}

void SamplesManager::LogAndTell(std::uint32_t id, std::int32_t code, const std::string& path)
{
    // An empty sample is a normal state and is not logged. The listeners are told in every case,
    // success included.
    if (code != kSampleSuccess && code != kSampleEmpty && !path.empty())
        CLOG("preset", CLog::kError, "Missing sample: ", path, ": ", GetSamplePathErrorText(code));
    // A copy: a listener may take itself out while it is told.
    const std::set<IListener*> listeners = GetListeners();
    for (IListener* listener : listeners)
        listener->OnSampleResolved(id, code, path);
}

std::int32_t SamplesManager::IndexOfSample(std::uint32_t id) const
{
    const auto it = std::find(mSampleParamIds.begin(), mSampleParamIds.end(), id);
    // The position also addresses the partner in the processor list. For an id listed twice, the
    // first place counts.
    return it == mSampleParamIds.end() ? -1 : static_cast<std::int32_t>(it - mSampleParamIds.begin());
}

std::int32_t SamplesManager::IndexOfProcessor(std::uint32_t id) const
{
    const auto it = std::find(mProcessorParamIds.begin(), mProcessorParamIds.end(), id);
    return it == mProcessorParamIds.end() ? -1 : static_cast<std::int32_t>(it - mProcessorParamIds.begin());
}

} // namespace Corvane::WrapperLib
