// The sample browser's imports into user banks, its guarded removals and the
// refresh it posts to itself after one.

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserMessage.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"

#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"

namespace Corvane::JuceCorvaneLib
{

// Turns single files, folders and semicolon-separated lists into bank content and takes banks and
// samples away again, keeping the shown bank and the current bank in step. ImportList hands its
// parts to ImportFolder and ImportSample with their refresh flag off and makes one refresh at the
// end. Imports refresh directly, while a deletion from disk posts a message that handleMessage
// turns into a RefreshLists call once the removal call has returned. ImportSample switches
// category before it builds the target folder, because that folder is derived from the shown
// category and bank.
void NewSampleBrowser::ImportSample(const std::string& file, bool refresh, bool load)
{
    if (!IPresetManager::ReadSoundDesignModeFlags().modeOn && mShownCategory == Category(true))
        SwitchToCategory(false, mConfig.defaultUserBank);
    // The user's own folders are never written: there, and before a bank is
    // shown, an import lands in the default user bank.
    const bool toDefaultBank = mUserFolderView || mShownBank.empty();
    const std::string folder = toDefaultBank ? CategoryFolder(Category(false)) + "/" + mConfig.defaultUserBank
                                             : CategoryFolder(mShownCategory) + "/" + mShownBank;
    ImportFailure failure;
    const std::string target = ImportSampleFile(file, folder, &failure);
    ShowImportFailed(ImportFailureMessage(file, failure));
    if (!target.empty() && load)
        SampleSelected(target, false, 0);
    if (refresh)
        RefreshLists(false, true, true, false);
}

// In the user-folder view the folder is only registered as an entry and the lists refresh even
// when refresh is false. Otherwise it is imported as a user bank, whichever category is shown.
void NewSampleBrowser::ImportFolder(const std::string& folder, bool refresh)
{
    if (mUserFolderView)
    {
        if (mSampleList != nullptr)
            mSampleList->SetFolder(folder, refresh, false, false);
        AddUserFolder(mConfig.userRoot, folder);
        mShownBank = folder;
        RefreshLists(true, true, false, false);
        return;
    }
    const std::vector<std::string> noExtensions;
    ImportFailure failure;
    const std::string bank = ImportFolderAsBank(folder, CategoryFolder(Category(false)),
                                                mSampleList != nullptr ? mSampleList->GetAcceptedExtensions()
                                                                       : noExtensions,
                                                &failure);
    ShowImportFailed(ImportFailureMessage(folder, failure));
    // An empty name means the import gave no bank, so the shown bank stays as it was.
    if (bank.empty())
        return;
    SwitchToCategory(false, bank);
    if (refresh)
        RefreshLists(true, true, true, false);
}

void NewSampleBrowser::ImportList(const std::string& text)
{
    const std::vector<std::string> parts = stlutils::Split(text, ";");
    // For "a;b;c" only c, at index 2, may be loaded, so a long list does not select one sample
    // after another. If the last part is a folder or is not accepted, no file is loaded.
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const PathStatus status = GetPathStatus(parts[i]);
        if (status == PathStatus::kFolder)
            ImportFolder(parts[i], false);
        else if (status == PathStatus::kFile && mSampleList != nullptr &&
                 HasAcceptedExtension(GetFileNameOfPath(parts[i]), mSampleList->GetAcceptedExtensions()))
            ImportSample(parts[i], false, i + 1 == parts.size());
    }
    RefreshLists(true, true, true, false);
}

void NewSampleBrowser::BankRemoved(const std::string& name)
{
    if (mUserFolderView)
    {
        // Only the entry goes: the user's folder itself stays on disk.
        if (RemoveUserFolder(mConfig.userRoot, name))
            mRemovedFolder(name);
        // The added slash keeps the prefix test to real subfolders: removing "/x/Drums" also
        // clears a shown "/x/Drums/Kicks", but not "/x/Drums2".
        if (mShownBank == name || mShownBank.rfind(name + "/", 0) == 0)
            mShownBank.clear();
        RefreshLists(true, true, true, false);
        if (mCurrentBankList != nullptr && (name == mCurrentBank || mCurrentBankList->GetItemCount() == 0))
            mCurrentBank.clear();
        return;
    }
    // An empty folder means the bank may not be deleted; then, or when the deletion fails, no
    // state changes and no signal fires.
    const std::string folder = DeletableUserBankFolder(mConfig.userRoot, mBankSuffix, name);
    if (folder.empty() || !DeleteCheckedPath(folder))
        return;
    if (name == mShownBank)
        SwitchToCategory(true, mConfig.defaultBank);
    // The current bank is tracked apart from the shown one, so it falls back to the default
    // factory bank on its own.
    if (name == mCurrentBank)
    {
        mCurrentCategory = Category(true);
        mCurrentBank = mConfig.defaultBank;
        mCurrentSample.clear();
    }
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::kBankRemoved));
    mRemovedFolder(folder);
}

void NewSampleBrowser::SampleRemoved(const std::string& path)
{
    // The order matters: the path is checked first, and short-circuiting keeps a refused path from
    // reaching the deletion.
    if (!IsDeletableUserSample(path, mConfig.userRoot) || !DeleteCheckedPath(path))
        return;
    postMessage(new NewSampleBrowserMessage(NewSampleBrowserMessage::kSampleRemoved));
    mRemovedSample(path);
}

void NewSampleBrowser::handleMessage(const juce::Message& message)
{
    const auto* browserMessage = dynamic_cast<const NewSampleBrowserMessage*>(&message);
    if (browserMessage == nullptr)
        return;
    // Each code forces just the list that lost an entry, the banks or the samples.
    if (browserMessage->code == NewSampleBrowserMessage::kBankRemoved)
        RefreshLists(true, false, true, false);
    else if (browserMessage->code == NewSampleBrowserMessage::kSampleRemoved)
        RefreshLists(false, true, true, false);
}

} // namespace Corvane::JuceCorvaneLib
