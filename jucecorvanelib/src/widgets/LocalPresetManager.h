#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class IUndoSystem;

namespace DeclarativeUI
{
class SShared;
}

/** The action "localpresetmanager": keeps presets of groups of parameters
    (its targets: views, view trees, behaviours and single parameters) in
    small XML files under "Factory" and "User" folders, lists them, loads
    one into a target as one undo step, saves and deletes user presets, and
    mirrors each target's preset name in an optional data parameter. The
    preset widgets implement GuiHandler and call it directly.

    Message thread only; owned by the UI builder. A load never nests: the
    loading flag refuses loads started from inside one.
    Sources: LocalPresetManager.cpp (creation, targets, loading, names),
    LocalPresetManagerFiles.cpp (folders, lists, reading and writing files). */
class LocalPresetManager : public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::Slots,
                           public DeclarativeUI::Signals
{
public:
    enum ErrorCode : int
    {
        kNoError = 0,
        kLoadSaveError = 1,
        kFileNotFound = 2,
        kCannotOpen = 3,
        kCorrupted = 4,
        kCannotRead = 5,
        kAlreadyExisting = 6,
        kCannotCreate = 7,
        kInvalidName = 8,
        kCannotWrite = 9,
        kFactoryRemoval = 10
    };

    /** A widget that presents the presets of one target. */
    class GuiHandler
    {
    public:
        GuiHandler() = default;
        GuiHandler(const GuiHandler&) = delete;
        GuiHandler& operator=(const GuiHandler&) = delete;
        /** Leaves its manager, which must not call it any more. */
        virtual ~GuiHandler();
        /** The current preset name of a target changed from outside (a host
            state restore, an undo); widgets react to their own target only. */
        virtual void OnPresetNameChanged(std::uint64_t /*target*/, const std::string& /*name*/) {}

        /** Set when a manager binds the handler; null before. */
        LocalPresetManager* manager = nullptr;
    };

    /** A view stands for all its parameters (id −1); without a view the
        entry is the single parameter id. */
    struct TargetEntry
    {
        DeclarativeUI::IViewControlled* view = nullptr;
        int paramId = -1;
    };
    using Target = std::vector<TargetEntry>;

    /** One parameter of a load or save, in file id order. */
    struct ParamEntry
    {
        int paramId = -1;
        bool shown = true;
    };

    struct Settings
    {
        std::string extension;
        std::string historyDescription;
        bool showSubfolders = false;
        bool saveOnlyShownTargets = false;
        bool saveAllTargets = false;
        bool reverseUndo = false;
        bool verboseSave = false;
        /** Index, within each view's parameters, of the one saved first. */
        int prioritaryIndex = -1;
    };

    static constexpr const char* kLogCategory = "Local Preset Manager";
    static constexpr std::size_t kMaxPathBytes = 256;

    static std::unique_ptr<LocalPresetManager> Create(XmlNode& node, const std::string& title,
                                                      DeclarativeUI::SShared& context);

    LocalPresetManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& paramIds, IPresetManager* presetManager);
    ~LocalPresetManager() override;

    /** Targets, their name parameters (−1 for none) and the settings; the
        current names start empty. */
    void SetTargets(std::vector<Target> targets, std::vector<int> nameParamIds);
    void SetSettings(const Settings& settings) { mSettings = settings; }
    const Settings& GetSettings() const { return mSettings; }
    void SetSamplesRoot(std::string root) { mSamplesRoot = std::move(root); }
    void AddHandler(GuiHandler& handler);
    void RemoveHandler(GuiHandler& handler);

    //--- Files (LocalPresetManagerFiles.cpp)
    /** Resolves and creates the preset folder with its "Factory" and "User"
        folders, then lists them. An empty path throws. */
    void SetPresetFolder(const std::string& basePath, const std::string& path, bool shared,
                         const std::string& instrumentName);
    void RefreshPresetList();
    /** Appends "<prefix>/<stem>" of every regular file with the extension. */
    void ScanFolder(const std::filesystem::path& folder, std::vector<std::string>& list,
                    const std::string& prefix) const;
    /** "" with code 2 past the lists, with code 4 when the file is gone. */
    std::string GetPresetPathFromIdx(std::uint64_t index);
    std::string GetPresetNameFromIdx(std::uint64_t index);
    XmlNode* OpenPreset(const std::string& path, XmlDocument& document);
    bool IsPresetValid(XmlNode& root, int& count);
    bool IsFactory(XmlNode& root) const;
    /** Writes a user preset of the target; a name must stay inside the user
        folder ("/" reaches an existing subfolder). */
    bool SavePreset(const std::string& name, std::uint64_t target, bool failIfExisting);
    /** Removes a user preset's file; factory presets are refused. */
    bool DeletePreset(std::uint64_t index);
    std::string GetErrorText() const;
    static std::string GetErrorText(int code);

    //--- Loading and names (LocalPresetManager.cpp)
    bool LoadPreset(std::uint64_t index, std::uint64_t target);
    bool InitParamIdsFromTarget(std::uint64_t target);
    /** Records the target's current name and writes it (zero-padded, not
        notified) to its name parameter; no such target stores nothing. */
    void SetPresetName(std::uint64_t target, const std::string& name);

    void UpdateViewFromModel(int paramId) override;

    const std::vector<std::string>& GetFactoryList() const { return mFactoryList; }
    const std::vector<std::string>& GetUserList() const { return mUserList; }
    std::uint64_t GetTotalCount() const { return mFactoryList.size() + mUserList.size(); }
    int GetLastError() const { return mLastError; }
    const std::filesystem::path& GetPresetFolder() const { return mPresetFolder; }
    std::filesystem::path GetFactoryFolder() const { return mPresetFolder / "Factory"; }
    std::filesystem::path GetUserFolder() const { return mPresetFolder / "User"; }
    const std::vector<Target>& GetTargets() const { return mTargets; }
    const std::vector<std::string>& GetCurrentNames() const { return mCurrentNames; }
    const std::vector<ParamEntry>& GetWorkingList() const { return mWorkingList; }
    std::uint64_t GetCurrentTarget() const { return mCurrentTarget; }
    std::uint64_t GetCurrentPreset() const { return mCurrentPreset; }
    bool IsLoading() const { return mLoading; }

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    /** One "param" element read before anything is written. */
    struct ReadValue
    {
        int index = 0;
        std::string text;
    };

    /** This manager's controller of the id; null when it has none. */
    IParameterController* ControllerOf(int paramId) const;
    void AppendEntryParams(const TargetEntry& entry);
    bool ReadValues(const std::string& path, std::vector<ReadValue>& values);
    /** Whether every number value is a whole number from 0 to 1; otherwise
        the file counts as corrupted, before anything is written. */
    bool CheckValues(const std::string& path, const std::vector<ReadValue>& values);
    void ApplyValues(const std::vector<ReadValue>& values);
    IUndoSystem* FindUndo() const;
    bool IsValidSaveName(const std::string& name) const;
    /** The file-path value as written: relative to the samples root. */
    std::string PathToFileValue(const std::string& path) const;
    /** The full path a file value stands for; "" for one outside the root. */
    std::string FileValueToPath(const std::string& value) const;
    std::string ValueText(IParameterController& controller) const;
    std::vector<std::uint8_t> DecodeData(const std::string& text, std::size_t size, bool& ok) const;

    IPresetManager* mPresetManager = nullptr;
    std::vector<Target> mTargets;
    std::vector<int> mNameParamIds;
    std::vector<std::string> mCurrentNames;
    Settings mSettings;
    std::filesystem::path mPresetFolder;
    bool mLoading = false;
    std::vector<ParamEntry> mWorkingList;
    std::vector<std::string> mFactoryList;
    std::vector<std::string> mUserList;
    int mLastError = kNoError;
    std::vector<GuiHandler*> mHandlers;
    std::uint64_t mCurrentTarget = 0;
    std::uint64_t mCurrentPreset = 0;
    std::string mSamplesRoot;
    boost::signals2::signal<void(int)> mLoadingSignal;
};

} // namespace Corvane::JuceCorvaneLib
