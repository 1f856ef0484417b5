#pragma once

#include "jucecorvanelib/src/widgets/inputs/ComboboxView.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IMessagePopup;
class ITextInputPopup;
namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

/** A drop-down showing the current file's name ("mini_file_browser"). Its
    menu, made from the element's sub-nodes, lists the files of its folders
    (filtered by extension, "Default" first) and offers Save, Save As, Delete
    and Open. It announces every change of the current file through
    signals and never writes a file itself: "SaveFile" carries the path to
    write. Paths are UTF-8 with '/' separators.

    Only files the user chose in this editor, or that lie in a writable
    folder, are offered for saving: a path recalled from elsewhere must not
    make the connected writer overwrite an arbitrary file. File-system
    errors are logged and skip the folder or the action. GUI thread only. */
class MiniFileBrowser : public ComboboxView
{
public:
    enum class EntryType : std::int32_t
    {
        Folder,
        Separator,
        Save,
        SaveAs,
        Delete,
        Open
    };
    enum EntryFlags : std::uint32_t
    {
        kReadOnly = 1u << 0,
        kCreateIfMissing = 1u << 1,
        kHiddenFromList = 1u << 2
    };
    struct MenuEntry
    {
        EntryType type = EntryType::Separator;
        /** The item's text; a folder's full path. */
        std::string text;
        /** Save As: the extension of new files, lower case with its '.'. */
        std::string extension;
        std::uint32_t flags = 0;
    };

    static constexpr int kMaxNameLength = 32;
    static constexpr const char* kNameCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

    MiniFileBrowser(const std::string& name, std::vector<MenuEntry> entries, std::vector<std::string> extensions,
                    DeclarativeUI::SShared& shared);
    ~MiniFileBrowser() override;

    /** The creator of "mini_file_browser", which reads its own sub-nodes:
        the parameter-bound browser when the node declares parameters.
        Throws CException. */
    static std::unique_ptr<MiniFileBrowser> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    // -- Path texts --------------------------------------------------------------------
    /** The last component without its extension ("" for ".txt"). */
    static std::string NameOf(const std::string& path);
    static std::string NameWithExtensionOf(const std::string& path);
    /** From the last '.' of the last component, '.' included; "" without one. */
    static std::string ExtensionOf(const std::string& path);
    /** A declared extension: ".wav", "*.wav" and "take.wav" give ".wav",
        "wav" gives "" (files without extension); ASCII lower case. */
    static std::string ReduceExtension(const std::string& declared);

    // -- Operations --------------------------------------------------------------------
    /** Makes the path current and announces it; "" empties everything. */
    void ApplyFile(const std::string& path);
    virtual void SelectFile(const std::string& path);
    virtual void DisplayFileName(const std::string& name);
    virtual void SaveCurrentFile();
    virtual void AskSaveAs(const std::string& extension);
    virtual void AskDeleteCurrentFile();
    virtual void BrowseForFile();
    /** The Save As popup's confirm handler: false keeps the popup open. */
    bool ValidateSaveAsName(const std::string& name, const std::string& extension, const std::string& folder);
    /** "prev", "next", or a file name with its extension in the folders. */
    void SetFile(const std::string& text);
    void SetFilePath(const std::string& path);
    void ResetFileName();
    /** Lists every folder entry, hidden ones included, into the known files. */
    void RefreshKnownFiles();
    /** The menu as it would be shown now, with the action of each item id. */
    juce::PopupMenu BuildMenu(std::vector<std::function<void()>>& actions);

    const std::string& GetCurrentFile() const { return mCurrentFile; }
    const std::set<std::string>& GetKnownFiles() const { return mKnownFiles; }
    const std::vector<MenuEntry>& GetEntries() const { return mEntries; }
    const std::vector<std::string>& GetExtensions() const { return mExtensions; }
    void SetEmptySelectionText(const std::string& text) { mEmptySelectionText = text; }
    const std::string& GetEmptySelectionText() const { return mEmptySelectionText; }

    void mouseDown(const juce::MouseEvent& e) override;
    void InitAfterAllGUILoaded() override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;

protected:
    void PaintOverlay(juce::Graphics&) override {}
    /** After the current file was removed from disk. */
    virtual void OnCurrentFileDeleted() { ApplyFile({}); }
    /** Whether the file's folder is one of the folder entries that are not
        read-only (the same directory on disk). */
    bool IsInWritableFolder(const std::string& path) const;
    void Emit(std::unique_ptr<boost::signals2::signal<void(const std::string&)>>& signal, const std::string& text);
    /** Selections made while this lives are the user's own. */
    struct UserChoice
    {
        explicit UserChoice(MiniFileBrowser& owner) : mOwner(owner) { mOwner.mChoosing = true; }
        ~UserChoice() { mOwner.mChoosing = false; }
        MiniFileBrowser& mOwner;
    };

private:
    void ListFolder(const std::string& folder, juce::PopupMenu* menu, std::vector<std::function<void()>>* actions);
    void AddFolderToMenu(const MenuEntry& entry, juce::PopupMenu& menu, std::vector<std::function<void()>>& actions);
    void StepThroughKnownFiles(bool next);
    void DeleteCurrentFile();
    bool IsSaveOffered() const;

    std::vector<MenuEntry> mEntries;
    std::set<std::string> mKnownFiles;
    std::vector<std::string> mExtensions;
    ITextInputPopup* mTextInputPopup = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    std::string mCurrentFile;
    std::string mEmptySelectionText;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mFileNameChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mFileNameWithExtensionChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mFilePathChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mSaveFile;
    DeclarativeUI::SShared* mShared;
    std::unique_ptr<juce::FileChooser> mDialog;
    bool mChoosing = false;
    /** The current file was chosen by the user here (menu, Open, Save As). */
    bool mChosenHere = false;
};

} // namespace Corvane::JuceCorvaneLib
