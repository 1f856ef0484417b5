// The mini file browser: its entries and signals, the folder listings, the
// menu and the commands it runs.
#include "jucecorvanelib/src/widgets/MiniFileBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
// A path without '/' is returned whole, and one that ends in '/' gives "".
std::string LastComponent(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives "" both for a bare name and for a file directly under the root, such as "/a.wav";
// IsInWritableFolder treats both as not writable.
std::string ParentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The helpers above split at '/' only, so paths from directory listings are brought to that form
// first.
std::string Generic(const fs::path& path)
{
    return path.generic_string();
}
} // namespace

// -- Path texts -------------------------------------------------------------------------

std::string MiniFileBrowser::NameWithExtensionOf(const std::string& path)
{
    return LastComponent(path);
}

// Cuts at the last dot of the last component only: "/x.y/take.2.wav" gives "take.2", and the dot
// in the folder name is ignored.
std::string MiniFileBrowser::NameOf(const std::string& path)
{
    const std::string last = LastComponent(path);
    const auto dot = last.find_last_of('.');
    return dot == std::string::npos ? last : last.substr(0, dot);
}

std::string MiniFileBrowser::ExtensionOf(const std::string& path)
{
    const std::string last = LastComponent(path);
    const auto dot = last.find_last_of('.');
    return dot == std::string::npos ? std::string() : last.substr(dot);
}

// Used on declared extensions and on listed files alike, so "A.WAV" passes a ".wav" filter. The
// explicit A to Z range leaves the bytes of multi-byte UTF-8 characters unchanged and does not
// depend on the locale.
std::string MiniFileBrowser::ReduceExtension(const std::string& declared)
{
    std::string extension = ExtensionOf(declared);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return extension;
}

// -- Construction -----------------------------------------------------------------------

MiniFileBrowser::MiniFileBrowser(const std::string& name, std::vector<MenuEntry> entries,
                                 std::vector<std::string> extensions, DeclarativeUI::SShared& shared)
    : ComboboxView(name), mEntries(std::move(entries)), mExtensions(std::move(extensions)), mShared(&shared)
{
}

MiniFileBrowser::~MiniFileBrowser() = default;

// Looks up the popups the entries need, which are components of the same GUI and so can be found
// only once it is loaded. A Save As entry without a writable folder is refused here, because
// AskSaveAs would have no folder to put the new file in.
void MiniFileBrowser::InitAfterAllGUILoaded()
{
    ComboboxView::InitAfterAllGUILoaded();
    const auto has = [this](EntryType type) {
        return std::any_of(mEntries.begin(), mEntries.end(), [type](const MenuEntry& e) { return e.type == type; });
    };
    if (has(EntryType::SaveAs))
    {
        mTextInputPopup = mShared->GetRequiredComponentAs<ITextInputPopup>("TextInputPopup", {}, {});
        if (!std::any_of(mEntries.begin(), mEntries.end(), [](const MenuEntry& e) {
                return e.type == EntryType::Folder && (e.flags & kReadOnly) == 0;
            }))
            CORVANE_THROW("[MiniFileBrowser] You're adding a SaveAs option but all folders are read only.");
    }
    // The message popup is optional for browsers without a Delete entry, hence the plain lookup
    // first; only a Delete entry demands it.
    const auto found = mShared->components.find("MessagePopup");
    mMessagePopup = found != mShared->components.end() ? dynamic_cast<IMessagePopup*>(found->second) : nullptr;
    if (mMessagePopup == nullptr && has(EntryType::Delete))
        mMessagePopup = mShared->GetRequiredComponentAs<IMessagePopup>("MessagePopup", {}, {});
    RefreshKnownFiles();
}

// -- Signals and slots ------------------------------------------------------------------

bool MiniFileBrowser::TryRegisterSignal(const std::string& name)
{
    // Points at the member that belongs to the name, so one piece of code below can create and
    // register whichever of the four was asked for.
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>>* slot = nullptr;
    if (name == "FileNameChanged")
        slot = &mFileNameChanged;
    else if (name == "FileNameWithExtensionChanged")
        slot = &mFileNameWithExtensionChanged;
    else if (name == "FilePathChanged")
        slot = &mFilePathChanged;
    else if (name == "SaveFile")
        slot = &mSaveFile;
    if (slot == nullptr)
        return ComboboxView::TryRegisterSignal(name);
    // The table keeps its first entry of a name: one object per name.
    if (*slot == nullptr)
    {
        *slot = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
        // The table gets a raw pointer while the member keeps ownership, so the signal object must
        // not be replaced once it is registered.
        RegisterSignal(name, slot->get());
    }
    return true;
}

// The handlers capture this and forward to the public operations; names not known here are left to
// the base class.
bool MiniFileBrowser::TryRegisterSlot(const std::string& name)
{
    using Text = const std::string&;
    if (name == "SetFile")
        RegisterSlot<void(Text)>(name, [this](Text text) { SetFile(text); });
    else if (name == "SetFilePath")
        RegisterSlot<void(Text)>(name, [this](Text path) { SetFilePath(path); });
    else if (name == "ResetFileName")
        RegisterSlot<void()>(name, [this] { ResetFileName(); });
    else
        return ComboboxView::TryRegisterSlot(name);
    return true;
}

void MiniFileBrowser::Emit(std::unique_ptr<boost::signals2::signal<void(const std::string&)>>& signal,
                           const std::string& text)
{
    // A signal exists only after someone asked for it by name, so null simply means that nobody
    // listens.
    if (signal != nullptr)
        (*signal)(text);
}

// -- Current file -----------------------------------------------------------------------

void MiniFileBrowser::ApplyFile(const std::string& path)
{
    // Stored before the signals go out, so a listener that asks for the current file already gets
    // the new one.
    mCurrentFile = path;
    // True only inside a UserChoice scope. A path that arrives through a slot therefore clears the
    // mark left by an earlier choice.
    mChosenHere = mChoosing && !mCurrentFile.empty();
    const std::string name = mCurrentFile.empty() ? std::string() : NameOf(mCurrentFile);
    // For "/p/Kick.wav" the three signals carry "/p/Kick.wav", "Kick.wav" and "Kick", in this
    // order, and the display follows last.
    Emit(mFilePathChanged, mCurrentFile);
    Emit(mFileNameWithExtensionChanged, mCurrentFile.empty() ? std::string() : NameWithExtensionOf(mCurrentFile));
    Emit(mFileNameChanged, name);
    DisplayFileName(name);
}

// The overridable step taken by the menu, stepping, SetFile, Save As and Open. SetFilePath goes
// straight to ApplyFile and so does not pass through an override.
void MiniFileBrowser::SelectFile(const std::string& path)
{
    ApplyFile(path);
}

void MiniFileBrowser::DisplayFileName(const std::string& name)
{
    SetDisplayedText(name.empty() ? mEmptySelectionText : name);
}

void MiniFileBrowser::SaveCurrentFile()
{
    // Tested again here, since the current file can change between the building of the menu and
    // the click on its item.
    if (IsSaveOffered())
        Emit(mSaveFile, mCurrentFile);
}

// Empties only the shown name and the two name signals. mCurrentFile stays and FilePathChanged is
// not sent, so Save still refers to the same file.
void MiniFileBrowser::ResetFileName()
{
    Emit(mFileNameWithExtensionChanged, {});
    Emit(mFileNameChanged, {});
    DisplayFileName({});
}

void MiniFileBrowser::SetFilePath(const std::string& path)
{
    // The error_code overload keeps a file-system failure from throwing; a path that cannot be
    // found leaves the current file unchanged.
    std::error_code error;
    if (!path.empty() && fs::exists(fs::path(path), error))
        ApplyFile(path);
}

void MiniFileBrowser::SetFile(const std::string& text)
{
    // The two commands are taken before any lookup, so files with exactly these names cannot be
    // selected by name.
    if (text == "prev" || text == "next")
    {
        StepThroughKnownFiles(text == "next");
        return;
    }
    // A name, not a path: nothing may lead out of the folders.
    if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos ||
        text.find('\0') != std::string::npos)
        return;
    // Folders are tried in entry order and the first hit wins, so a name present in two folders
    // resolves to the earlier one. Hidden and read-only folders take part, and the extension
    // filter does not apply.
    for (const MenuEntry& entry : mEntries)
    {
        if (entry.type != EntryType::Folder)
            continue;
        const std::string path = entry.text + "/" + text;
        std::error_code error;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // found. On an error the next folder is tried.
        if (fs::symlink_status(fs::path(path), error).type() != fs::file_type::not_found && !error)
        {
            SelectFile(path);
            return;
        }
    }
}

void MiniFileBrowser::StepThroughKnownFiles(bool next)
{
    // Read from disk again, so files added or removed since the last listing are taken into
    // account.
    RefreshKnownFiles();
    if (mKnownFiles.size() < 2)
        return;
    // The set is ordered by full path, so stepping does not put "Default" first as the menu does.
    // With a, b and c known, "next" from c wraps to a and "prev" from a wraps to c. A current file
    // outside the set starts at the first or the last one.
    const auto current = mKnownFiles.find(mCurrentFile);
    // A copy rather than an iterator, so the path stays valid even if an override of SelectFile
    // refreshes the set.
    std::string chosen;
    if (next)
    {
        if (current == mKnownFiles.end() || std::next(current) == mKnownFiles.end())
            chosen = *mKnownFiles.begin();
        else
            chosen = *std::next(current);
    }
    else
    {
        if (current == mKnownFiles.end() || current == mKnownFiles.begin())
            chosen = *mKnownFiles.rbegin();
        else
            chosen = *std::prev(current);
    }
    SelectFile(chosen);
}

// Compares the file's direct parent only: a file in a subfolder of a writable entry does not
// count.
bool MiniFileBrowser::IsInWritableFolder(const std::string& path) const
{
    const std::string folder = ParentOf(path);
    if (folder.empty())
        return false;
    for (const MenuEntry& entry : mEntries)
    {
        if (entry.type != EntryType::Folder || (entry.flags & kReadOnly) != 0)
            continue;
        std::error_code error;
        // equivalent compares the directories on disk, so other spellings of the same folder and
        // links to it match. A folder that does not exist gives an error and counts as no match.
        if (fs::equivalent(fs::path(folder), fs::path(entry.text), error) && !error)
            return true;
    }
    return false;
}

// Two separate grounds are enough: the user's own choice, wherever the file lies, or a place in a
// writable folder.
bool MiniFileBrowser::IsSaveOffered() const
{
    return !mCurrentFile.empty() && (mChosenHere || IsInWritableFolder(mCurrentFile));
}

// -- Listing ----------------------------------------------------------------------------

void MiniFileBrowser::ListFolder(const std::string& folder, juce::PopupMenu* menu,
                                 std::vector<std::function<void()>>* actions)
{
    // Adds to mKnownFiles without clearing it, so the callers clear it once and then collect
    // several folders. With a null menu the files are only recorded; a menu needs actions as well.
    // A missing folder is skipped without a log entry.
    std::error_code error;
    if (!fs::exists(fs::path(folder), error))
        return;
    std::vector<std::string> files;
    fs::directory_iterator it(fs::path(folder), error);
    if (error)
    {
        CLOG("MiniFileBrowser", CLog::kError, "Cannot read folder ", folder, ": ", error.message());
        return;
    }
    // increment with an error_code is used because the iterator's ++ would throw. The error ends
    // the loop and is logged after it, and the files found so far are still listed.
    for (const fs::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        // A separate error variable, so one unreadable entry is skipped without being taken for a
        // failure of the whole listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || typeError)
            continue;
        const std::string path = Generic(it->path());
        // Hidden files are the system's or the user's own, never choices.
        if (NameWithExtensionOf(path).front() == '.')
            continue;
        // An empty filter accepts every file. The path is reduced to lower case, so entries of
        // mExtensions must be in that form to match; an entry "" matches files without an
        // extension.
        if (!mExtensions.empty() &&
            std::find(mExtensions.begin(), mExtensions.end(), ReduceExtension(path)) == mExtensions.end())
            continue;
        files.push_back(path);
    }
    if (error)
        CLOG("MiniFileBrowser", CLog::kError, "Cannot read folder ", folder, ": ", error.message());
    // Files named "Default", whatever their extension, come first. The rest follow in byte order
    // of the full path, so "Zoo" stands before "apple".
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        const bool aDefault = NameOf(a) == "Default";
        const bool bDefault = NameOf(b) == "Default";
        if (aDefault != bDefault)
            return aDefault;
        return a < b;
    });
    for (const std::string& path : files)
    {
        mKnownFiles.insert(path);
        if (menu == nullptr)
            continue;
        // The path is captured by value because the list it comes from is gone when the item is
        // clicked. UserChoice must be alive during SelectFile, or the file would not count as
        // chosen by the user.
        actions->push_back([this, path] {
            const UserChoice choice(*this);
            SelectFile(path);
        });
        // The id is the size after the push, so item 1 runs actions[0]. JUCE reports 0 for a
        // dismissed menu, so no item may have that id.
        menu->addItem(static_cast<int>(actions->size()), juce::String::fromUTF8(NameOf(path).c_str()));
    }
}

void MiniFileBrowser::AddFolderToMenu(const MenuEntry& entry, juce::PopupMenu& menu,
                                      std::vector<std::function<void()>>& actions)
{
    const fs::path folder(entry.text);
    std::error_code error;
    // status follows links, so a link to a directory is accepted as a folder.
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found && (entry.flags & kCreateIfMissing) != 0)
    {
        // create_directories also returns false when there was nothing to create, so only a set
        // error counts as a failure.
        if (!fs::create_directories(folder, error) && error)
        {
            CLOG("MiniFileBrowser", CLog::kError, "Cannot create folder ", entry.text, ": ", error.message());
            return;
        }
    }
    else if (status.type() != fs::file_type::directory)
    {
        CLOG("gui", CLog::kError, "[MiniFileBroswer] Trying to read in an invalid path ", entry.text);
        return;
    }
    ListFolder(entry.text, &menu, &actions);
}

void MiniFileBrowser::RefreshKnownFiles()
{
    // Hidden folders are included here, whereas BuildMenu refills the same set from the visible
    // ones only. The contents therefore depend on which of the two ran last, and stepping
    // refreshes first for that reason.
    mKnownFiles.clear();
    for (const MenuEntry& entry : mEntries)
        if (entry.type == EntryType::Folder)
            ListFolder(entry.text, nullptr, nullptr);
}

// -- Menu -------------------------------------------------------------------------------

juce::PopupMenu MiniFileBrowser::BuildMenu(std::vector<std::function<void()>>& actions)
{
    mKnownFiles.clear();
    juce::PopupMenu menu;
    // Uses the same numbering as ListFolder. Both must append to the same vector, one action for
    // each item, or ids and actions would drift apart; separators take no id.
    const auto add = [&](const std::string& text, std::function<void()> action) {
        actions.push_back(std::move(action));
        menu.addItem(static_cast<int>(actions.size()), juce::String::fromUTF8(text.c_str()));
    };
    for (const MenuEntry& entry : mEntries)
    {
        switch (entry.type)
        {
        case EntryType::Folder:
            if ((entry.flags & kHiddenFromList) == 0)
                AddFolderToMenu(entry, menu, actions);
            break;
        case EntryType::Separator:
            menu.addSeparator();
            break;
        case EntryType::Save:
            // The entry is left out rather than greyed when there is nothing that may be saved.
            if (IsSaveOffered())
                add(entry.text, [this] { SaveCurrentFile(); });
            break;
        case EntryType::SaveAs:
            add(entry.text, [this, extension = entry.extension] { AskSaveAs(extension); });
            break;
        case EntryType::Delete:
            // Stricter than Save: a file the user opened from some other place can be saved but is
            // not offered for deletion.
            if (!mCurrentFile.empty() && IsInWritableFolder(mCurrentFile))
                add(entry.text, [this] { AskDeleteCurrentFile(); });
            break;
        case EntryType::Open:
            add(entry.text, [this] { BrowseForFile(); });
            break;
        }
    }
    return menu;
}

void MiniFileBrowser::mouseDown(const juce::MouseEvent& e)
{
    // Shared with the callback, since the actions must still exist if the menu answers after this
    // function has returned.
    auto actions = std::make_shared<std::vector<std::function<void()>>>();
    juce::PopupMenu menu = BuildMenu(*actions);
    juce::Component::SafePointer<MiniFileBrowser> self(this);
    // Results count from 1: a result of 3 runs the action at index 2. The SafePointer covers a
    // browser deleted while its menu was open.
    MenuRunner::Show(menu, *this, [self, actions](int result) {
        if (self == nullptr || result < 1 || result > static_cast<int>(actions->size()))
            return;
        (*actions)[static_cast<std::size_t>(result - 1)]();
    });
    // The menu does not hold the mouse: the hover state clears now.
    mouseExit(e);
}

// -- Commands ---------------------------------------------------------------------------

void MiniFileBrowser::AskSaveAs(const std::string& extension)
{
    if (mTextInputPopup == nullptr)
        return;
    // The loop does not stop at the first match, so the last writable folder entry receives the
    // new files.
    std::string folder;
    for (const MenuEntry& entry : mEntries)
        if (entry.type == EntryType::Folder && (entry.flags & kReadOnly) == 0)
            folder = entry.text;
    mTextInputPopup->SetTitle("Save As");
    mTextInputPopup->SetIconText("");
    // Offers the current name without its extension, since ValidateSaveAsName appends the entry's
    // own.
    mTextInputPopup->SetText(mCurrentFile.empty() ? std::string() : NameOf(mCurrentFile));
    mTextInputPopup->SetInputRestrictions(kMaxNameLength, kNameCharacters);
    juce::Component::SafePointer<MiniFileBrowser> self(this);
    // The return value decides whether the popup closes. When the browser is gone the answer is
    // true, so the popup does not stay open with nobody to serve it.
    mTextInputPopup->SetConfirmHandler([self, extension, folder](const std::string& name) {
        return self == nullptr || self->ValidateSaveAsName(name, extension, folder);
    });
    mTextInputPopup->SetCancelHandler({});
    mTextInputPopup->Show();
}

bool MiniFileBrowser::ValidateSaveAsName(const std::string& name, const std::string& extension,
                                         const std::string& folder)
{
    // ValidateItemName reports an acceptable name with 0. A refusal happens before anything is
    // announced and lets the user correct the name.
    if (name.empty() || ValidateItemName(name) != 0)
        return false;
    // Folder "/p", name "Kick" and extension ".wav" give "/p/Kick.wav".
    const std::string path = folder + "/" + name + extension;
    std::error_code error;
    const bool exists = fs::exists(fs::path(path), error);
    if (exists && mMessagePopup != nullptr)
    {
        mMessagePopup->SetKind(IMessagePopup::kSave);
        mMessagePopup->SetTitleText("Save As");
        mMessagePopup->ShowMessage("File '" + name + "' already exists. Do you want to replace it?");
        juce::Component::SafePointer<MiniFileBrowser> self(this);
        // The rest of the work waits in this handler. ValidateSaveAsName returns true straight
        // after showing the question, so the name popup closes, and Cancel leaves the current file
        // untouched.
        mMessagePopup->SetButton(0, "Ok", [self, path] {
            if (self != nullptr)
            {
                // Made inside the handler, because a scope opened in the outer function would have
                // ended before the button is pressed.
                const UserChoice choice(*self);
                self->Emit(self->mSaveFile, path);
                self->SelectFile(path);
            }
            return true;
        });
        mMessagePopup->SetButton(1, "Cancel", [] { return true; });
        mMessagePopup->GetComponent().Show();
        return true;
    }
    const UserChoice choice(*this);
    // The signal calls its slots before it returns, so a connected writer gets the path before it
    // becomes current and is announced.
    Emit(mSaveFile, path);
    SelectFile(path);
    return true;
}

void MiniFileBrowser::AskDeleteCurrentFile()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kDelete);
    mMessagePopup->ShowMessage("Are you sure you want to remove this file?");
    // The question can outlive the browser, so its handler holds a SafePointer instead of this.
    juce::Component::SafePointer<MiniFileBrowser> self(this);
    mMessagePopup->SetButton(0, "Ok", [self] {
        if (self != nullptr)
            self->DeleteCurrentFile();
        return true;
    });
    mMessagePopup->SetButton(1, "Cancel", [] { return true; });
    mMessagePopup->GetComponent().Show();
}

void MiniFileBrowser::DeleteCurrentFile()
{
    // Only a file of a writable folder is ever offered for deletion.
    if (!mCurrentFile.empty() && IsInWritableFolder(mCurrentFile))
    {
        std::error_code error;
        // remove returns false without setting an error when the file was already gone, hence the
        // separate text for that case.
        if (!fs::remove(fs::path(mCurrentFile), error))
            CLOG("MiniFileBrowser", CLog::kError, "Failed to remove file", mCurrentFile, "Error code:",
                 error ? error.message() : std::string("no such file"));
    }
    OnCurrentFileDeleted();
}

void MiniFileBrowser::BrowseForFile()
{
    FileNavigator::Request request;
    request.title = "Find a file";
    std::string pattern;
    // Builds one pattern list, for example "*.wav;*.aif" from ".wav" and ".aif". An extension ""
    // adds a bare "*", and without extensions the pattern stays empty.
    for (const std::string& extension : mExtensions)
        pattern += (pattern.empty() ? "*" : ";*") + extension;
    request.patterns = pattern;
    juce::Component::SafePointer<MiniFileBrowser> self(this);
    FileNavigator::ShowChooser(
        request,
        [self](const juce::Array<juce::File>& results) {
            // An empty result means the chooser was cancelled, and the current file stays.
            if (self == nullptr || results.isEmpty())
                return;
            // Marks the file as the user's own, so Save is offered for it even outside the
            // writable folders.
            const UserChoice choice(*self);
            self->SelectFile(results.getFirst().getFullPathName().toStdString());
        },
        mDialog);
}

} // namespace Corvane::JuceCorvaneLib
