#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include <boost/signals2/signal.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class MCBFileBrowserTreeNode;
class TextInputPopup;

/** Factory first, user last, folders before files, then natural name order. */
bool FileNodeLess(const MCBTreeNode& a, const MCBTreeNode& b);

/** The multi-column browser over folders on disk: a factory root below the
    resources (or samples) folder, a user root below the user data folder,
    and folders the user added, kept in a JSON list file. Files are filtered
    by extension; "Save As" asks for a name and announces the target through
    "SaveFile", whose owner writes it. Message thread only; every build scans
    the disk synchronously. */
class MCBFileBrowser : public IMCBBrowser
{
public:
    /** Throws CException without "root-folder" or with both "wildcards" and
        "extensions". */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    MCBFileBrowser(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    ~MCBFileBrowser() override;

    void InitAfterAllGUILoaded() override;
    MCBItemInfo GetItemInfo(std::uint64_t column, std::uint64_t row) override;
    void ConfirmRemove(MCBTreeNode* node) override;
    bool RemoveNodeData(MCBTreeNode* node) override;
    void SaveSelection() override;
    void OnDataTreeBuilt() override;
    MCBTreeNode* GetInitialNode() override;
    void CreateDataTree() override;
    void UpdateViewFromModel(int paramId) override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;

    void SaveImpl(const std::string& path);
    void OpenSaveAsPopup();
    bool OnSaveAsConfirmed(const std::string& name);
    void AddUserFolder(const std::string& text);
    void RemoveUserFolder(const std::string& text, bool refresh);

    const std::vector<std::string>& GetExtensions() const { return mExtensions; }
    const std::vector<std::filesystem::path>& GetUserFolders() const { return mUserFolders; }
    const std::vector<std::filesystem::path>& GetRootFolders() const { return mRootFolders; }
    const std::filesystem::path& GetUserSaveFolder() const { return mUserSaveFolder; }
    std::filesystem::path GetUserFoldersFilePath() const;
    bool IsInitialNodeFallback() const { return mInitialNodeIsFallback; }

private:
    std::vector<MCBFileBrowserTreeNode*> ScanFolder(MCBTreeNode& parent, const std::filesystem::path& folder,
                                                    bool topLevel, std::uint64_t firstIndex);
    void ReadUserFolderList();
    void WriteUserFolderList();
    bool IsSoundDesignModeOn() const;
    bool IsRemovable(const MCBFileBrowserTreeNode& node, std::uint64_t column) const;
    bool IsUnder(const std::filesystem::path& path, const std::filesystem::path& folder) const;
    void ShowUserFolderError();
    MCBTreeNode* FirstLeafOfTree() const;

    bool mInitialNodeIsFallback = false;
    std::filesystem::path mBaseFolder;
    std::filesystem::path mUserBaseFolder;
    std::filesystem::path mUserSaveFolder;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mIgnoredFolders;
    bool mTopFoldersOnly = false;
    bool mUsesSampleFolder = false;
    std::string mUserFoldersFile;
    TextInputPopup* mTextInputPopup = nullptr;
    /** Absolute folders whose contents make the top level; with the factory
        and user layout, the factory root first and the user root second. */
    std::vector<std::filesystem::path> mRootFolders;
    std::vector<std::filesystem::path> mUserFolders;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mSaveFileSignal;
};

} // namespace Corvane::JuceCorvaneLib
