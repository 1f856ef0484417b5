/*
 * Turns folders on disk into the browser's node tree, keeps the selection in step with bound
 * parameters, and handles saving and removing items. The constructor settles the root folders and
 * the extension filter; CreateDataTree then scans those roots and the user's own folders level by
 * level through ScanFolder, and OnDataTreeBuilt sorts the result. The flags ScanFolder copies from
 * parent to child, isFactory and isUserRoot, later decide what IsRemovable and RemoveNodeData
 * permit. The user folder list lives both in mUserFolders and in a JSON file that is reread at
 * each build, so a change must be written before the tree is rebuilt. GetInitialNode leaves
 * mInitialNodeIsFallback behind for UpdateViewFromModel to read.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowserTreeNode.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{

// Wraps the path in double quotes for log lines and uses an ampersand as the escape character, so
// an embedded quote or ampersand is preceded by one; backslashes in a path stay single.
std::string Quoted(const fs::path& path)
{
    std::ostringstream out;
    out << std::quoted(path.u8string(), '"', '&');
    return out.str();
}

std::string Where(const char* function, int line)
{
    return std::string("Corvane::JuceCorvaneLib::MCBFileBrowser::") + function + std::to_string(line);
}

// Tests for presence, not content: an attribute set to an empty text counts too, whether it stands
// on the node or on its style. The style may be null.
bool HasAttribute(const XmlNode& node, const XmlNode* style, const char* name)
{
    return node.first_attribute(name) != nullptr || (style != nullptr && style->first_attribute(name) != nullptr);
}

// Keeps the dot, which is why configured extensions need it as well: "kick.wav" gives ".wav",
// "a.tar.gz" gives ".gz", and a name without a dot gives an empty string. A name such as ".hidden"
// is returned whole, unlike with std::filesystem::path::extension.
std::string ExtensionOf(const std::string& name)
{
    if (name == "." || name == "..")
        return {};
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The size test must come first, because this form of std::equal reads as many characters from
    // b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, and bytes of UTF-8 names can be
               // negative as plain char, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Drops both folder and last extension: "/a/b/Lead.xyz" becomes "Lead".
std::string StemOf(const std::string& path)
{
    return fs::u8path(path).stem().u8string();
}

/** The path in canonical form; throws std::filesystem::filesystem_error
    when it does not exist. */
fs::path Canonical(const std::string& text)
{
    // Symbolic links and dot segments are resolved, so two spellings of one folder compare equal
    // afterwards. User folders are stored and looked up in this form.
    return fs::canonical(fs::u8path(text));
}

// Gives null for a null node as well as for a node of another type, so results of a lookup can be
// passed in directly and tested once.
MCBFileBrowserTreeNode* AsFileNode(MCBTreeNode* node)
{
    return dynamic_cast<MCBFileBrowserTreeNode*>(node);
}

} // namespace

// The two special names are tested before the leaf test, so a child displayed as "User" comes
// after plain files too, not just after other folders. OnDataTreeBuilt applies this order at each
// level of the tree, not just the top one.
bool FileNodeLess(const MCBTreeNode& a, const MCBTreeNode& b)
{
    const std::string_view an = a.GetDisplayName();
    const std::string_view bn = b.GetDisplayName();
    if (an == "Factory")
        return true;
    if (an == "User")
        return false;
    if (bn == "Factory")
        return false;
    if (bn == "User")
        return true;
    if (!a.IsLeaf() && b.IsLeaf())
        return true;
    if (a.IsLeaf() && !b.IsLeaf())
        return false;
    return NaturalLess(an, bn);
}

std::unique_ptr<DeclarativeUI::SmartComponent> MCBFileBrowser::Create(XmlNode& node, const std::string& name,
                                                                       DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<MCBFileBrowser>(node, name, builder);
}

MCBFileBrowser::MCBFileBrowser(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
    : IMCBBrowser(node, name, builder)
{
    // Accepts files, and folders with at least one child; a folder in which the scan found nothing
    // to list does not pass.
    SetNodeFilter([](MCBTreeNode* n) { return n->IsLeaf() || n->HasChildren(); });
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    // A missing attribute reads as empty text, and constants are expanded in whatever was found.
    const auto text = [&](const char* attribute) {
        return context.ExpandConstants(XMLUtils::GetAttributeOr(attribute, &node, style, ""));
    };
    mUsesSampleFolder = XMLUtils::GetBoolAttributeOr("uses-sample-folder", &node, style, false, constants);
    mUserFoldersFile = text("user-folders-file");

    const Resources& resources = Resources::GetInstance();
    mBaseFolder = fs::u8path(resources.GetResourcesFolder());
    if (mUsesSampleFolder && context.samplesManager != nullptr)
    {
        std::string samples = context.samplesManager->GetSamplesFolder();
        if (samples.empty())
            samples = context.samplesManager->GetFactorySamplesFolder();
        // The samples folder replaces the resources folder as base; the factory samples folder
        // steps in while no samples folder is set.
        mBaseFolder = fs::u8path(samples);
    }
    // The bundle is read-only: user content lives in the user's own folder.
    const std::string userData = resources.GetUserDataFolder();
    // Without a user data folder, user content falls back to the same base as the factory content.
    mUserBaseFolder = userData.empty() ? mBaseFolder : fs::u8path(userData);

    const std::string rootFolder = context.GetRequiredAttribute("root-folder", &node, style, "");
    if (mUsesFactoryUserPath)
    {
        // The two layouts nest in opposite order. With root-folder "Presets" the factory part is
        // "Presets/Factory" below the base, but "Factory/Presets" when the sample folder is used.
        const auto sub = [&](const char* part) {
            return mUsesSampleFolder ? fs::u8path(part) / fs::u8path(rootFolder)
                                     : fs::u8path(rootFolder) / fs::u8path(part);
        };
        // The order is relied on elsewhere: CreateDataTree treats index 1 as the user root, and
        // RemoveNodeData takes front() for factory and back() for user content.
        mRootFolders = {mBaseFolder / sub("Factory"), mUserBaseFolder / sub("User")};
    }
    else
        mRootFolders = {mBaseFolder / fs::u8path(rootFolder)};

    const std::string extensions = text("extensions");
    if (!extensions.empty())
        mExtensions = stlutils::Split(extensions, ";");
    else
    {
        CLOG("gui", CLog::kWarning, name,
             " MCBFileBrowser uses legacy attribute \"wildcards\", should be ported to \"extensions\" and format "
             "should be adapted.");
        // Converts the older notation by cutting the leading star: "*.wav;*.aif" becomes ".wav"
        // and ".aif". Parts that do not start with a star are dropped, and if none remain the list
        // stays empty, which ScanFolder takes as no filter.
        for (const std::string& part : stlutils::Split(text("wildcards"), ";"))
            if (!part.empty() && part.front() == '*')
                mExtensions.push_back(part.substr(1));
    }
    if (HasAttribute(node, style, "wildcards") && HasAttribute(node, style, "extensions"))
        CORVANE_THROW("[MCBFileBrowser] cannot use both attributes 'wildcards' and 'extensions' together, prefer "
                      "using attribute extensions");
    mIgnoredFolders = stlutils::Split(text("ignore-folder"), ";");
    // With "all" as the first entry, ScanFolder accepts subfolders directly below the tree root
    // and none further down. The entry itself matches no file, since the extensions it is compared
    // with start with a dot.
    mTopFoldersOnly = !mExtensions.empty() && mExtensions.front() == "all";

    if (XMLUtils::GetBoolAttributeOr("create-user-directory", &node, style, false, constants) && mUsesFactoryUserPath)
    {
        // Stays empty unless both the attribute and the factory and user layout are present;
        // OpenSaveAsPopup takes an empty path to mean that saving under a new name is unavailable.
        mUserSaveFolder = mRootFolders.back() / "User";
        std::error_code error;
        if (!fs::create_directories(mUserSaveFolder, error))
            CLOG("init", CLog::kDebug, "Could not create folder. Path is : ", Quoted(mUserSaveFolder));
    }
}

MCBFileBrowser::~MCBFileBrowser() = default;

fs::path MCBFileBrowser::GetUserFoldersFilePath() const
{
    // An empty result means no list file is configured; reading and writing the list then do
    // nothing with the disk.
    return mUserFoldersFile.empty() ? fs::path() : mUserBaseFolder / fs::u8path(mUserFoldersFile);
}

void MCBFileBrowser::InitAfterAllGUILoaded()
{
    // Becomes null if there is no such component or it has another type, so each use of the popup
    // in this class tests the pointer first.
    mMessagePopup = dynamic_cast<MessagePopup*>(mBuilder.FindComponent("MessagePopup"));
    ListenToGuiRoot();
    mTextInputPopup = mBuilder.GetContext().GetRequiredComponentAs<TextInputPopup>("TextInputPopup", "", "");
}

// -- Building -------------------------------------------------------------------------------------

void MCBFileBrowser::CreateDataTree()
{
    // Must run first: the check below and the loop over user folders both use the list, and
    // whatever mUserFolders held in memory is replaced by the content of the file.
    ReadUserFolderList();
    std::error_code error;
    const bool anyRoot = std::any_of(mRootFolders.begin(), mRootFolders.end(),
                                     [&error](const fs::path& root) { return fs::exists(root, error); });
    // Gives up just when the base folder, all roots and the user list are missing together.
    // Returning here leaves an earlier tree as it was, because its children are cleared further
    // down.
    if (!fs::exists(mBaseFolder, error) && !anyRoot && mUserFolders.empty())
    {
        CLOG("filesystem", CLog::kError, "Root folder ", Quoted(mBaseFolder),
             "not found on disk. Cannot create data tree", Where("CreateDataTree", __LINE__));
        return;
    }
    if (MCBTreeNode* old = GetDataTree())
        old->ClearChildren();
    const std::string baseText = mBaseFolder.u8string();
    auto root = std::make_unique<MCBFileBrowserTreeNode>(baseText, baseText, false);
    // Starting at -1 makes the first column depth 0, the value that ConfirmRemove and
    // RemoveNodeData test to recognise a top-level node.
    root->SetDepth(-1);
    root->hasAbsolutePath = true;

    // Holds the folders still to be scanned. The pointers do not own anything; the nodes belong to
    // their parents in the tree.
    std::vector<MCBFileBrowserTreeNode*> work;
    for (std::size_t r = 0; r < mRootFolders.size(); ++r)
    {
        const fs::path& folder = mRootFolders[r];
        // Origin decides: the user root (second with the factory and user
        // layout) holds the user's own files.
        const bool factory = !(mUsesFactoryUserPath && r == 1);
        if (!fs::is_directory(folder, error))
        {
            CLOG("filesystem", CLog::kError, "Folder ", folder.u8string(), " not found on disk. Cannot create data tree",
                 Where("CreateDataTree", __LINE__));
            continue;
        }
        // All roots share one parent node, so children of an earlier root are already attached. If
        // the factory root gave 3 children, before is 3 for the user root, and the loop below
        // marks children from index 3 on. This has to happen before the deeper scan, since
        // ScanFolder copies isFactory from the parent.
        const std::size_t before = root->GetChildCount();
        std::vector<MCBFileBrowserTreeNode*> found = ScanFolder(*root, folder, true, before);
        for (std::size_t i = before; i < root->GetChildCount(); ++i)
            if (MCBTreeNode* child = root->GetChild(i))
                child->isFactory = factory;
        work.insert(work.end(), found.begin(), found.end());
    }
    for (const fs::path& user : mUserFolders)
    {
        if (!fs::is_directory(user, error))
        {
            CLOG("filesystem", CLog::kWarning, "Folder ", Quoted(user), " not found on disk. Did not add it to the data-tree.",
                 Where("CreateDataTree", __LINE__));
            continue;
        }
        // A folder the user added shows its full path as its name and becomes a top-level node
        // itself, whereas of a root folder just the contents appear there.
        auto node = std::make_unique<MCBFileBrowserTreeNode>(user.u8string(), user.u8string(), false);
        node->hasAbsolutePath = true;
        node->isUserRoot = true;
        node->isFactory = false;
        work.push_back(static_cast<MCBFileBrowserTreeNode*>(root->AddChild(std::move(node))));
    }
    // Walks the disk breadth first: each pass scans the folders found by the previous one, and the
    // loop ends once a whole level contains no accepted folder.
    while (!work.empty())
    {
        std::vector<MCBFileBrowserTreeNode*> next;
        for (MCBFileBrowserTreeNode* node : work)
        {
            std::vector<MCBFileBrowserTreeNode*> found = ScanFolder(*node, fs::u8path(node->GetFullPath(false)), false, 0);
            next.insert(next.end(), found.begin(), found.end());
        }
        work.swap(next);
    }
    // The tree is handed over after the last scan, so the browser does not get a half-filled one.
    SetDataTree(std::move(root));
}

// Attaches the accepted entries of one folder to parent and returns those that are folders, for
// the caller to scan next. It does not descend by itself. If the folder cannot be opened, the
// result is empty and the build goes on with the others.
std::vector<MCBFileBrowserTreeNode*> MCBFileBrowser::ScanFolder(MCBTreeNode& parent, const fs::path& folder,
                                                                 bool topLevel, std::uint64_t firstIndex)
{
    (void)firstIndex; // AddChild numbers the children in attachment order
    std::vector<MCBFileBrowserTreeNode*> folders;
    const auto* fileParent = AsFileNode(&parent);
    // Passing this flag on to the children marks the whole content of a user-added folder, which
    // is how removal rules recognise files inside it.
    const bool userRoot = fileParent != nullptr && fileParent->isUserRoot;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    const auto fail = [&] {
        CLOG("filesystem", CLog::kError, "Folder ", Quoted(folder), " couldn't be read from the disk. Cannot create data tree",
             Where("CreateDataTree", __LINE__));
    };
    if (error)
    {
        fail();
        return folders;
    }
    for (; entries != fs::directory_iterator(); entries.increment(error))
    {
        if (error)
        {
            fail();
            break;
        }
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().u8string();
        std::error_code statusError;
        const bool isFolder = entry.is_directory(statusError);
        const bool isLink = entry.is_symlink(statusError);
        // An entry whose status cannot be read ends the scan of this folder; the entries attached
        // before it stay in the tree.
        if (statusError)
        {
            fail();
            break;
        }
        // Ignored names must match exactly, including case, and names that start with a dot are
        // refused. The last condition is false for the tree root, which has no parent, so its
        // direct subfolders still pass when only top folders are wanted.
        const bool acceptedFolder = isFolder &&
                                    std::find(mIgnoredFolders.begin(), mIgnoredFolders.end(), name) ==
                                        mIgnoredFolders.end() &&
                                    name.rfind('.', 0) != 0 && !(mTopFoldersOnly && parent.GetParent() != nullptr);
        const std::string extension = ExtensionOf(name);
        // Case does not matter here: "Kick.WAV" is listed for the extension ".wav".
        const bool listed = !extension.empty() && std::any_of(mExtensions.begin(), mExtensions.end(),
                                                              [&](const std::string& wanted) {
                                                                  return EqualsIgnoringCase(wanted, extension);
                                                              });
        // Symbolic links are skipped, so a link that points back to a parent folder cannot make
        // the scan run in circles. With an empty extension list the other entries are all kept.
        if (isLink || !(acceptedFolder || mExtensions.empty() || listed))
            continue;
        // Top-level nodes carry their absolute path, because their parent node does not say which
        // root they came from. Deeper nodes store just their own name, and the full path is put
        // together from the ancestors.
        auto node = std::make_unique<MCBFileBrowserTreeNode>(name, topLevel ? entry.path().u8string() : name, !isFolder);
        node->hasAbsolutePath = topLevel;
        node->isUserRoot = userRoot;
        node->isFactory = parent.isFactory;
        // Entries arrive in whatever order the file system delivers them; sorting is left to
        // OnDataTreeBuilt.
        auto* added = static_cast<MCBFileBrowserTreeNode*>(parent.AddChild(std::move(node)));
        if (isFolder)
            folders.push_back(added);
    }
    return folders;
}

void MCBFileBrowser::OnDataTreeBuilt()
{
    // There may be no tree at all, for instance when CreateDataTree gave up on the first build.
    if (MCBTreeNode* root = GetDataTree())
        root->ForEach([](MCBTreeNode* node) {
            if (!node->IsLeaf())
                node->SortChildren(&FileNodeLess);
        });
}

// -- Initial node and parameters ---------------------------------------------------------------------

MCBTreeNode* MCBFileBrowser::FirstLeafOfTree() const
{
    MCBTreeNode* root = GetDataTree();
    if (root == nullptr)
        return nullptr;
    if (root->IsLeaf())
        return root;
    // Children without any file below them yield null and are passed over, so the result is null
    // only if the whole tree holds no leaf.
    for (const auto& child : root->GetChildren())
        if (child)
            if (MCBTreeNode* leaf = child->FirstLeaf())
                return leaf;
    return nullptr;
}

// The bound path takes precedence over the bound name. When the path matches nothing, the first
// leaf stands in and mInitialNodeIsFallback is set, so that UpdateViewFromModel can tell a real
// match from a substitute.
MCBTreeNode* MCBFileBrowser::GetInitialNode()
{
    const bool p0 = IsBound(kSelectedPath);
    const bool p2 = IsBound(kSelectedName);
    MCBTreeNode* root = GetDataTree();
    if (!p0 && !p2 && mDefaultItem.empty())
    {
        mInitialNodeIsFallback = true;
        return FirstLeafOfTree();
    }
    if (p0)
    {
        const std::string value = GetParameterController(ids[kSelectedPath]).GetDataText();
        fs::path target;
        // An empty path parameter is resolved in order: the node marked as default if a default
        // path rule exists, then the default item below the base folder, and the first leaf if
        // neither is configured.
        if (!value.empty())
            target = fs::u8path(value);
        else if (!GetRules().defaultPath.empty() && root != nullptr)
        {
            mInitialNodeIsFallback = false;
            return root->FindFirstIf([root](MCBTreeNode* n) { return n != root && n->isDefault; });
        }
        else if (mDefaultItem.empty())
        {
            mInitialNodeIsFallback = true;
            return FirstLeafOfTree();
        }
        else
            target = mBaseFolder / fs::u8path(mDefaultItem);
        // Normalises the text without touching the disk, so "/s/./Bass/../Lead.wav" equals
        // "/s/Lead.wav". Node paths get the same treatment below; otherwise equal files could
        // compare as different.
        target = target.lexically_normal();
        MCBTreeNode* found = nullptr;
        // Starts at the children, so the root node itself can never be the match.
        if (root != nullptr)
            for (const auto& child : root->GetChildren())
                if (child && (found = child->FindFirstIf([&target](MCBTreeNode* n) {
                                  return fs::u8path(n->GetFullPath(false)).lexically_normal() == target;
                              })) != nullptr)
                    break;
        mInitialNodeIsFallback = found == nullptr;
        return found != nullptr ? found : FirstLeafOfTree();
    }
    MCBTreeNode* node = root;
    if (p2)
        node = root != nullptr ? root->FindLeafByName(GetParameterController(ids[kSelectedName]).GetDataText()) : nullptr;
    if (node == nullptr)
        node = FirstLeafOfTree();
    mInitialNodeIsFallback = false;
    return node;
}

void MCBFileBrowser::UpdateViewFromModel(int paramId)
{
    if (IsBound(kSelectedPath) && paramId == ids[kSelectedPath] && GetDataTree() != nullptr)
    {
        // Has to come before the signals below, which depend on the new selection and on
        // mInitialNodeIsFallback.
        InitSelection();
        MCBTreeNode* selected = GetSelectedNode();
        if (selected != nullptr && selected->GetParent() != nullptr && selected->GetIndexInParent())
        {
            // One row index per column: {2, 0, 5} selects row 2 in the first column, row 0 in the
            // second and row 5 in the third.
            std::vector<std::uint64_t> path = selected->GetIndexPath();
            for (std::size_t i = 0; i < path.size(); ++i)
            {
                MCBBrowserListContainer* column = GetOrCreateList(i);
                column->SelectRow(static_cast<std::int64_t>(path[i]), true);
                column->PreselectRow(static_cast<std::int64_t>(path[i]));
            }
        }
        if (selected != nullptr && selected->GetParent() != nullptr)
        {
            if (mInitialNodeIsFallback)
            {
                // The parameter refers to a file that is not in the tree. Path and parent names
                // are cleared, but the name of the absent file is still announced, "Lead" for
                // "/old/Lead.wav", unless legacy items are hidden.
                const std::string old = GetParameterController(ids[kSelectedPath]).GetDataText();
                EmitNameSignal("ItemPathChanged", "");
                EmitNameSignal("ItemNameChanged", IsHideLegacy() ? std::string() : StemOf(old));
                EmitNameSignal("ParentItemNameChanged", "");
                EmitNameSignal("FirstColumnItemNameChanged", "");
            }
            else
            {
                EmitNameSignal("ItemPathChanged", std::string(selected->GetName()));
                EmitNameSignal("ItemNameChanged", std::string(selected->GetDisplayName()));
                EmitNameSignal("ParentItemNameChanged", std::string(selected->GetParent()->GetDisplayName()));
                EmitNameSignal("FirstColumnItemNameChanged",
                               std::string(selected->GetTopLevelAncestor()->GetDisplayName()));
            }
        }
        UpdateLists();
    }
    if (IsBound(kHideLegacy) && paramId == ids[kHideLegacy] && GetDataTree() != nullptr)
        IMCBBrowser::UpdateViewFromModel(paramId);
}

// -- Removal ----------------------------------------------------------------------------------------

bool MCBFileBrowser::IsSoundDesignModeOn() const
{
    return IPresetManager::ReadSoundDesignModeFlags().modeOn;
}

// A user-added folder can be taken off the list from the first column, but nothing inside it can
// be removed, since the contents inherit isUserRoot. Other items are removable if they are the
// user's, or in sound design mode.
bool MCBFileBrowser::IsRemovable(const MCBFileBrowserTreeNode& node, std::uint64_t column) const
{
    if (node.isUserRoot)
        return column == 0;
    return !node.isFactory || IsSoundDesignModeOn();
}

MCBItemInfo MCBFileBrowser::GetItemInfo(std::uint64_t column, std::uint64_t row)
{
    MCBItemInfo info = IMCBBrowser::GetItemInfo(column, row);
    if (const MCBFileBrowserTreeNode* node = AsFileNode(FindNode(column, row)))
        info.isRemovable = IsRemovable(*node, column);
    return info;
}

void MCBFileBrowser::ConfirmRemove(MCBTreeNode* node)
{
    MCBFileBrowserTreeNode* file = AsFileNode(node);
    if (file == nullptr)
        return;
    if (!file->isUserRoot)
    {
        IMCBBrowser::ConfirmRemove(node);
        return;
    }
    // Beyond this point just the listed folder itself qualifies; a file or subfolder inside it
    // ends here without a dialog.
    const fs::path path = fs::u8path(file->GetFullPath(false));
    if (file->GetDepth() != 0 || std::find(mUserFolders.begin(), mUserFolders.end(), path) == mUserFolders.end() ||
        mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kDelete);
    mMessagePopup->SetTitleText("Remove Folder");
    mMessagePopup->IMessagePopup::ShowMessage(
        "Are you sure you want to remove this folder (it will not be deleted from the disk) ?");
    const std::string text = path.u8string();
    // The popup can outlive this browser; the safe pointer turns null then and the button does
    // nothing.
    juce::Component::SafePointer<MCBFileBrowser> self(this);
    mMessagePopup->SetButton(0, "Ok", [self, text] {
        if (self == nullptr)
            return true;
        MCBTreeNode* root = self->GetDataTree();
        // Searches for the node again by its path instead of capturing the pointer, because a
        // rebuild while the popup is open would have destroyed the old node.
        MCBTreeNode* again = root == nullptr ? nullptr : root->FindFirstIf([&text](MCBTreeNode* n) {
            const auto* f = AsFileNode(n);
            return f != nullptr && f->isUserRoot && f->GetDepth() == 0 && f->GetFullPath(false) == text;
        });
        // The refresh belongs here because RemoveNodeData takes the folder off the list without
        // refreshing.
        if (again != nullptr && self->RemoveNode(again))
            self->RefreshData();
        return true;
    });
    mMessagePopup->SetButton(1, "Cancel", [] { return true; });
    mMessagePopup->Show();
}

// Compares whole path components, not text. For the folder "/u/User", "/u/User/a.wav" is under it,
// "/u/User2/a.wav" is not, and "/u/User" itself is not either, which keeps a root folder from
// being removed as an item.
bool MCBFileBrowser::IsUnder(const fs::path& path, const fs::path& folder) const
{
    const fs::path p = path.lexically_normal();
    const fs::path f = folder.lexically_normal();
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi)
    {
        if (fi->empty())
            continue;
        if (pi == p.end() || *pi != *fi)
            return false;
    }
    return pi != p.end();
}

bool MCBFileBrowser::RemoveNodeData(MCBTreeNode* node)
{
    MCBFileBrowserTreeNode* file = AsFileNode(node);
    if (file == nullptr)
        return false;
    const std::string text = file->GetFullPath(false);
    const fs::path path = fs::u8path(text);
    // A listed user folder is just forgotten, never deleted from the disk, so this case must be
    // handled before the deletion further down.
    if (file->GetDepth() == 0 && !file->IsLeaf() &&
        std::find(mUserFolders.begin(), mUserFolders.end(), path) != mUserFolders.end())
    {
        RemoveUserFolder(text, false);
        return true;
    }
    // Asked again here: rows only apply the rule when they are drawn.
    bool allowed = false;
    // User items must lie below the user root, and factory items below the factory root with sound
    // design mode on. Contents of user-added folders match neither branch and stay refused.
    if (!file->isUserRoot && mUsesFactoryUserPath)
    {
        if (!file->isFactory)
            allowed = IsUnder(path, mRootFolders.back());
        else
            allowed = IsSoundDesignModeOn() && IsUnder(path, mRootFolders.front());
    }
    else if (!file->isUserRoot)
        allowed = (!file->isFactory || IsSoundDesignModeOn()) && IsUnder(path, mRootFolders.front());
    std::error_code error;
    std::uintmax_t removed = 0;
    // Deletes a folder together with its contents. The result is the number of removed entries, 0
    // if the path did not exist, or the largest value of the type on an error.
    if (allowed)
        removed = fs::remove_all(path, error);
    else
        error = std::make_error_code(std::errc::permission_denied);
    if (removed == 0 || removed == static_cast<std::uintmax_t>(-1))
    {
        // Removing nothing is not an error for remove_all, so one is supplied here to give the log
        // a reason.
        if (!error)
            error = std::make_error_code(std::errc::no_such_file_or_directory);
        CLOG("MCBFileBrowser", CLog::kError, "Failed to remove file", text, "Error code:", error.message());
        return false;
    }
    return true;
}

// -- Saving --------------------------------------------------------------------------------------------

void MCBFileBrowser::SaveSelection()
{
    if (MCBTreeNode* selected = GetSelectedNode())
        SaveImpl(selected->GetFullPath(false));
}

void MCBFileBrowser::SaveImpl(const std::string& path)
{
    // Set before the rebuild, so that with just a name bound GetInitialNode looks for the saved
    // item.
    if (!IsBound(kSelectedPath) && IsBound(kSelectedName))
        SetParamText(ids[kSelectedName], StemOf(path), true);
    // Handlers run within this call, so a file they write is on disk before the build below scans
    // the folders. The signal is null until something has asked for "SaveFile".
    if (mSaveFileSignal)
        (*mSaveFileSignal)(path);
    try
    {
        BuildDataTree();
    }
    catch (const std::exception& e)
    {
        // A failed build is logged and not passed on; the selection is still initialised
        // afterwards.
        const std::string what = e.what();
        CLOG("filesystem", CLog::kError, "Folder ", what.empty() ? std::string("Unknown exception") : what,
             Where("SaveImpl", __LINE__));
    }
    InitSelection();
}

void MCBFileBrowser::OpenSaveAsPopup()
{
    if (mUserSaveFolder.empty())
    {
        CLOG("init", CLog::kDebug, "User folder is none. Can't save file.");
        return;
    }
    if (mTextInputPopup == nullptr)
        return;
    mTextInputPopup->SetTitle("Save As");
    mTextInputPopup->SetIconText("");
    MCBTreeNode* selected = GetSelectedNode();
    mTextInputPopup->SetText(selected != nullptr ? std::string(selected->GetDisplayName()) : std::string());
    // The permitted characters include no slash, backslash or colon, so what is typed names a file
    // and not a path.
    mTextInputPopup->SetInputRestrictions(
        32, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'");
    mTextInputPopup->SetOkCallback([this](const std::string& name) { return OnSaveAsConfirmed(name); });
    mTextInputPopup->SetCancelCallback(nullptr);
    mTextInputPopup->Show();
}

bool MCBFileBrowser::OnSaveAsConfirmed(const std::string& name)
{
    if (name.empty())
        return false;
    if (mExtensions.empty())
    {
        // No extension to give the file: nothing sensible to write.
        CLOG("gui", CLog::kError, getName().toStdString(), " cannot save: no extension listed");
        return false;
    }
    if (ValidateItemName(name) != 0)
        return false;
    // The first listed extension is the one used for saving: with ".wav;.aif" the name "Lead"
    // becomes "Lead.wav" in the user save folder.
    const std::string target = (mUserSaveFolder / fs::u8path(name + mExtensions.front())).u8string();
    std::error_code error;
    if (fs::exists(fs::u8path(target), error) && mMessagePopup != nullptr)
    {
        mMessagePopup->SetKind(IMessagePopup::kSave);
        mMessagePopup->IMessagePopup::ShowMessage("File '" + name + "' already exists. Do you want to replace it?");
        // The target is captured by value because this function has returned by the time the
        // button is pressed.
        mMessagePopup->SetButton(0, "Ok", [this, target] {
            SaveImpl(target);
            return true;
        });
        mMessagePopup->SetButton(1, "Cancel", [] { return true; });
        mMessagePopup->Show();
        return true;
    }
    SaveImpl(target);
    EmitNameSignal("ItemNameChanged", name);
    return true;
}

// -- User folders ------------------------------------------------------------------------------------------

void MCBFileBrowser::ReadUserFolderList()
{
    mUserFolders.clear();
    const fs::path file = GetUserFoldersFilePath();
    std::error_code error;
    if (file.empty() || !fs::exists(file, error))
        return;
    const juce::var parsed = juce::JSON::parse(juce::File(juce::String::fromUTF8(file.u8string().c_str())));
    // Expects an object such as {"user-folders": ["/a", "/b"]}. Text that does not parse gives no
    // object, and the list stays empty, as it does when the file is absent.
    const juce::var* list = parsed.getDynamicObject() != nullptr
                                ? parsed.getDynamicObject()->getProperties().getVarPointer("user-folders")
                                : nullptr;
    if (list == nullptr || !list->isArray())
        return;
    for (const juce::var& item : *list->getArray())
        if (item.isString())
        {
            const fs::path path = fs::u8path(item.toString().toStdString());
            // Duplicates are dropped, so a folder listed twice gets one node; the order of the
            // file is kept.
            if (std::find(mUserFolders.begin(), mUserFolders.end(), path) == mUserFolders.end())
                mUserFolders.push_back(path);
        }
}

void MCBFileBrowser::WriteUserFolderList()
{
    const fs::path file = GetUserFoldersFilePath();
    if (file.empty())
        return;
    std::error_code error;
    // Before the first save the containing folder may not exist yet, and opening the stream would
    // fail without it.
    if (!fs::exists(file, error))
        fs::create_directories(file.parent_path(), error);
    juce::Array<juce::var> list;
    for (const fs::path& path : mUserFolders)
        list.add(juce::String::fromUTF8(path.u8string().c_str()));
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty("user-folders", list);
    // DynamicObject is reference counted: release() gives it to the var, which deletes it with its
    // last reference.
    const juce::var document(object.release());
    // The file is rewritten as a whole each time, so mUserFolders must hold the complete list.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        CLOG("gui", CLog::kError, "Could not open user folder list JSON file ", mUserFoldersFile, " for saving");
        return;
    }
    out << juce::JSON::toString(document, false).toStdString();
}

// Reached from any exception in AddUserFolder, so a folder that does not exist gives the same
// message as a drive root.
void MCBFileBrowser::ShowUserFolderError()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kSave);
    mMessagePopup->SetTitleText("User Folder Error");
    mMessagePopup->IMessagePopup::ShowMessage(
        "Hard drives cannot be added as a user folder.\nOnly folders containing audio files can be added.");
    mMessagePopup->SetButton(0, "Ok", [] { return true; });
    mMessagePopup->Show();
}

void MCBFileBrowser::AddUserFolder(const std::string& text)
{
    try
    {
        const fs::path path = Canonical(text);
        // A drive root or the home folder would make every build walk the
        // whole disk on the message thread.
        const char* home = std::getenv("HOME");
        // The home folder is made canonical too, as the comparison would otherwise miss it when
        // HOME goes through a link. The exception leads to the same handler as a path that cannot
        // be resolved.
        if (path == path.root_path() || (home != nullptr && *home != '\0' && path == fs::canonical(fs::u8path(home))))
            throw std::runtime_error("unsupported folder");
        // A folder that is already listed is no error, and neither the file nor the tree is
        // touched.
        if (std::find(mUserFolders.begin(), mUserFolders.end(), path) != mUserFolders.end())
            return;
        mUserFolders.push_back(path);
        // Must precede the refresh: a build reads the list back from this file and would lose the
        // new entry.
        WriteUserFolderList();
        RefreshData();
    }
    catch (const std::exception&)
    {
        CLOG("filesystem", CLog::kError, "Tried to add unsupported user path to MCB : ", getName().toStdString(),
             ". Error path is : ", text);
        ShowUserFolderError();
    }
}

// The text is made canonical first, since entries were stored that way and would not match
// otherwise. Pass false for refresh when the caller refreshes itself, as on the way through
// RemoveNodeData.
void MCBFileBrowser::RemoveUserFolder(const std::string& text, bool refresh)
{
    try
    {
        const fs::path path = Canonical(text);
        mUserFolders.erase(std::remove(mUserFolders.begin(), mUserFolders.end(), path), mUserFolders.end());
        WriteUserFolderList();
        if (refresh)
            RefreshData();
    }
    catch (const std::exception&)
    {
        CLOG("filesystem", CLog::kError, "Tried to delete unsupported user path to MCB : ", getName().toStdString(),
             ". Error path is : ", text);
    }
}

// -- Signals and slots -------------------------------------------------------------------------------------------

bool MCBFileBrowser::TryRegisterSignal(const std::string& name)
{
    if (name == "SaveFile")
    {
        // Created on first request and reused after that, so several connections to "SaveFile"
        // share one signal. This object keeps ownership; the registry gets a plain pointer.
        if (!mSaveFileSignal)
        {
            mSaveFileSignal = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
            RegisterSignal(name, mSaveFileSignal.get());
        }
        return true;
    }
    return IMCBBrowser::TryRegisterSignal(name);
}

bool MCBFileBrowser::TryRegisterSlot(const std::string& name)
{
    // Names handled here take precedence over the base class, which is asked about the rest. The
    // "RemoveUserFolder" slot requests a refresh because, unlike in ConfirmRemove, no caller does
    // it afterwards.
    if (name == "SaveAs")
        RegisterSlot<void()>(name, [this] { OpenSaveAsPopup(); });
    else if (name == "Save")
        RegisterSlot<void()>(name, [this] { SaveSelection(); });
    else if (name == "DeletePreSelected")
        RegisterSlot<void()>(name, [] {});
    else if (name == "AddUserFolder")
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) { AddUserFolder(text); });
    else if (name == "RemoveUserFolder")
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) { RemoveUserFolder(text, true); });
    else
        return IMCBBrowser::TryRegisterSlot(name);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
