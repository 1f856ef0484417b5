/*
 * Does the disk work behind the browser: it edits an XML list of folders, lists banks and samples,
 * copies imports under free names and checks paths before they are deleted. The functions share no
 * state; each reads the disk afresh, so a result holds only for the moment it was taken. File
 * system calls use their std::error_code forms, so one failed entry or copy is logged or skipped
 * instead of ending the whole operation by an exception. Deletion takes two steps: a guard judges
 * the path first, then DeleteCheckedPath removes it without judging it again.
 */
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"

#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib
{

// A const at namespace scope has internal linkage by default; the extern declaration in the
// included header is what lets other source files link to this one.
const char* const kUserFoldersFileName = "folder_explorer_path.xml";

namespace
{

void LogCorruptFoldersFile()
{
    CLOG("internal", CLog::kError, "Cannot parse ", kUserFoldersFileName, " file. File is corupted.");
}

/** The entry elements of the folders file: the first "folderpath" child of
    "rootnode" and every later sibling element. */
template <typename Visit>
void ForEachEntry(XmlNode* rootNode, Visit&& visit)
{
    // Only the first lookup goes by name. next_sibling() without a name returns any following
    // node, comments included, hence the type test below. Children "other", "folderpath", "extra"
    // give two visits, the first of the three being passed over.
    for (XmlNode* node = rootNode->first_node("folderpath"); node != nullptr; node = node->next_sibling())
    {
        if (node->type() != rapidxml::node_element)
            continue;
        // A visitor returns false to end the walk. After true the loop still reads this node's
        // sibling link, so a visitor that continues must not remove the node.
        if (!visit(node))
            return;
    }
}

const XmlAttribute* PathAttribute(const XmlNode* node)
{
    return node->first_attribute("path");
}

bool PathIs(const XmlNode* node, const std::string& folder)
{
    const XmlAttribute* attribute = PathAttribute(node);
    // Pointer and length are used together, so the value needs no terminating zero. The comparison
    // is byte for byte: "/a/b" and "/a/b/" are different entries.
    return attribute != nullptr && std::string(attribute->value(), attribute->value_size()) == folder;
}

void WriteFoldersFile(const std::string& file, const XmlDocument& document)
{
    if (!SaveXmlFile(file, &document))
        CLOG("internal", CLog::kError, "Cannot write ", kUserFoldersFileName, " file.");
}

std::string ToLower(std::string text)
{
    // Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for the
    // negative values a plain char can have in UTF-8 text.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsFolder(const fs::path& path)
{
    // The error_code form turns an unreadable or absent path into false instead of an exception.
    // Links are followed, so a link to a folder counts as a folder.
    std::error_code error;
    return fs::is_directory(path, error);
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and its name is not given out as free.
    return fs::exists(fs::symlink_status(path, error));
}

/** Whether inner lies below outer, element by element. */
bool IsBelow(const fs::path& inner, const fs::path& outer)
{
    // Comparing whole elements keeps "/u/UserX/a.wav" from passing as below "/u/User", which a
    // text prefix test would allow.
    auto innerIt = inner.begin();
    for (auto outerIt = outer.begin(); outerIt != outer.end(); ++outerIt, ++innerIt)
    {
        if (outerIt->empty() && std::next(outerIt) == outer.end())
            break; // a trailing separator
        if (innerIt == inner.end() || *innerIt != *outerIt)
            return false;
    }
    // Something must remain after outer is used up: "/u/User/a.wav" leaves "a.wav" and is below
    // "/u/User", while "/u/User" itself leaves nothing and "/u/User/" only the empty element of
    // its trailing separator.
    return innerIt != inner.end() && !innerIt->empty();
}

void LogRefusedDeletion(const std::string& path)
{
    CLOG("sample", CLog::kError, "[SampleBrowser] refused to delete ", path);
}

} // namespace

//--- The user folders file -----------------------------------------------------

std::string UserFoldersFilePath(const std::string& root)
{
    return root + "/" + kUserFoldersFileName;
}

void AddUserFolder(const std::string& root, const std::string& folder)
{
    const std::string file = UserFoldersFilePath(root);
    try
    {
        XmlDocument document;
        XmlNode* rootNode = nullptr;
        // An absent file is the normal first use and starts a new document. An existing file must
        // parse and have a root, otherwise the function leaves before the write and the contents
        // on disk stay as they are.
        if (!Exists(file))
        {
            rootNode = CreateXmlDocumentRoot(&document);
            if (rootNode == nullptr)
            {
                CLOG("internal", CLog::kError, "Error on creating ", kUserFoldersFileName, " file.");
                return;
            }
        }
        else
        {
            if (!ParseXmlFile(file, document))
                return;
            rootNode = document.RootNode();
            if (rootNode == nullptr)
                return;
        }
        bool listed = false;
        ForEachEntry(rootNode, [&](XmlNode* node) {
            // Returning false at the match matters: if the walk went on, the next entry would set
            // listed back to false and the folder would be added twice.
            listed = PathIs(node, folder);
            return !listed;
        });
        if (listed)
            return;
        XmlNode* entry = AddXmlNode(document, rootNode, "folderpath");
        AddXmlAttribute(document, entry, "path", folder);
        WriteFoldersFile(file, document);
    }
    catch (const std::exception&)
    {
        // std::exception is also the base of rapidxml's parse_error, so a malformed document ends
        // here, before anything was written.
        LogCorruptFoldersFile();
    }
}

bool RemoveUserFolder(const std::string& root, const std::string& folder)
{
    const std::string file = UserFoldersFilePath(root);
    try
    {
        if (!Exists(file))
            return false;
        XmlDocument document;
        if (!ParseXmlFile(file, document))
            return false;
        XmlNode* rootNode = document.RootNode();
        if (rootNode == nullptr)
            return false;
        XmlNode* match = nullptr;
        ForEachEntry(rootNode, [&](XmlNode* node) {
            if (PathIs(node, folder))
                match = node;
            // Stops at the first match, so when a path is listed twice one call removes the
            // earlier entry and the later one stays.
            return match == nullptr;
        });
        if (match == nullptr)
            return false;
        // The node is unlinked only after the walk has ended, because ForEachEntry would otherwise
        // follow the sibling link of a removed node.
        rootNode->remove_node(match);
        WriteFoldersFile(file, document);
        return true;
    }
    catch (const std::exception&)
    {
        LogCorruptFoldersFile();
        return false;
    }
}

std::vector<std::string> ReadUserFolders(const std::string& root)
{
    std::vector<std::string> folders;
    const std::string file = UserFoldersFilePath(root);
    try
    {
        if (!Exists(file))
            return folders;
        XmlDocument document;
        if (!ParseXmlFile(file, document))
            return folders;
        XmlNode* rootNode = document.RootNode();
        if (rootNode == nullptr)
            return folders;
        ForEachEntry(rootNode, [&](XmlNode* node) {
            // An entry without a folder has nothing to show.
            if (const XmlAttribute* attribute = PathAttribute(node))
                folders.emplace_back(attribute->value(), attribute->value_size());
            // Every entry is wanted, so the walk is never cut short; duplicates come out as often
            // as they are listed.
            return true;
        });
    }
    catch (const std::exception&)
    {
        LogCorruptFoldersFile();
    }
    return folders;
}

//--- Listings ------------------------------------------------------------------

std::vector<std::string> ParseSampleWildcard(const std::string& wildcard)
{
    std::string text = wildcard;
    // "*.WAV;*.aif" becomes ".WAV;.aif" here, and the next line lowers and splits it into ".wav"
    // and ".aif". Only the stars are dropped, so the patterns have to be separated by a bare ";".
    text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
    return stlutils::Split(ToLower(text), ";");
}

bool HasAcceptedExtension(const std::string& fileName, const std::vector<std::string>& extensions)
{
    const std::string extension = ToLower(GetExtension(fileName));
    // A name without an extension is refused first, so an empty element in the list cannot make it
    // match.
    return !extension.empty() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::vector<std::string> ListBankNames(const std::string& folder, const std::vector<std::string>& ignored)
{
    std::vector<std::string> names;
    std::error_code error;
    // Both the constructor and increment() report through error, where a plain ++ would throw. A
    // failure halfway ends the loop, and the names gathered so far are still returned.
    for (fs::directory_iterator it(fs::u8path(folder), error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        std::string name = ToForwardSlashes(it->path().filename().u8string());
        if (std::find(ignored.begin(), ignored.end(), name) == ignored.end())
            names.push_back(std::move(name));
    }
    if (error)
        CLOG("sample", CLog::kError, "Cannot list the banks of ", folder, ": ", error.message());
    // Directory iteration has no defined order, so the sort is what makes the list the same on
    // each call.
    std::sort(names.begin(), names.end());
    return names;
}

FolderContents ListFolderContents(const std::string& folder, const std::vector<std::string>& extensions)
{
    FolderContents contents;
    std::error_code error;
    for (fs::directory_iterator it(fs::u8path(folder), error), end; !error && it != end; it.increment(error))
    {
        // Kept apart from error, which controls the loop: an entry whose type cannot be read is
        // just passed over and the listing goes on.
        std::error_code typeError;
        const std::string name = it->path().filename().u8string();
        // Folders are tested first and without the extension filter, so a folder named "loops.wav"
        // is listed as a folder.
        if (it->is_directory(typeError))
            contents.folders.push_back(ToForwardSlashes(it->path().u8string()));
        else if (it->is_regular_file(typeError) && HasAcceptedExtension(name, extensions))
            contents.files.push_back(it->path().u8string());
    }
    if (error)
        CLOG("sample", CLog::kError, "Cannot list the samples of ", folder, ": ", error.message());
    std::sort(contents.folders.begin(), contents.folders.end());
    std::sort(contents.files.begin(), contents.files.end());
    return contents;
}

std::vector<std::string> ListSampleFiles(const std::string& folder, const std::vector<std::string>& extensions)
{
    return ListFolderContents(folder, extensions).files;
}

//--- Imports -------------------------------------------------------------------

std::string FreeNumberedPath(const std::string& folder, const std::string& stem, const std::string& extension)
{
    std::string candidate = folder + "/" + stem + extension;
    // Tries numbers upwards until a name is free: with "kick.wav" and "kick(1).wav" present, the
    // result is "kick(2).wav". Nothing is created here, so the name is not reserved for the
    // caller.
    for (int number = 1; Exists(fs::u8path(candidate)); ++number)
        candidate = folder + "/" + stem + "(" + std::to_string(number) + ")" + extension;
    return candidate;
}

std::string ImportSampleFile(const std::string& source, const std::string& folder, ImportFailure* failure)
{
    ImportFailure ignored;
    // Lets the code below write its report without testing for null; without a caller's object it
    // goes into the local one and is dropped.
    ImportFailure& report = failure != nullptr ? *failure : ignored;
    std::error_code error;
    if (!IsFolder(fs::u8path(folder)))
    {
        fs::create_directories(fs::u8path(folder), error);
        if (error)
        {
            CLOG("sample", CLog::kError, "Cannot create directory ", folder, ": ", error.message());
            // No return here: the copy below is still tried, and if it fails this reason is the
            // one the user gets to see.
            report.reason = error.message();
        }
    }
    const std::string name = GetFileNameOfPath(source);
    const std::string extension = GetExtension(name);
    // The stem is the name without the length of its extension: "kick.wav" has 8 characters,
    // ".wav" 4, so the first 4, "kick", remain. This relies on the extension including its dot.
    const std::string target = FreeNumberedPath(folder, name.substr(0, name.size() - extension.size()), extension);
    error.clear();
    // copy_options::none refuses to overwrite, so a file that took the target name since the check
    // above makes the copy fail and is not replaced.
    if (!fs::copy_file(fs::u8path(source), fs::u8path(target), fs::copy_options::none, error) || error)
    {
        CLOG("sample", CLog::kError, "Cannot copy file ", source, " to ", target, ": ", error.message());
        // The folder's failure, when there was one, is the cause.
        if (report.reason.empty())
            report.reason = error ? error.message() : std::string("the copy failed");
        return {};
    }
    // Success has to leave the reason empty, because ImportFailureMessage treats any text there as
    // a failed import.
    report.reason.clear();
    return target;
}

std::string ImportFolderAsBank(const std::string& source, const std::string& categoryFolder,
                               const std::vector<std::string>& extensions, ImportFailure* failure)
{
    ImportFailure ignored;
    ImportFailure& report = failure != nullptr ? *failure : ignored;
    const fs::path sourcePath = fs::u8path(source);
    if (!IsFolder(sourcePath))
    {
        CLOG("sample", CLog::kError, source, " is not a valid folder path.");
        report.reason = "not a folder";
        return {};
    }
    std::string name = GetFileNameOfPath(source);
    // A path ending in a separator has no last element, so the name is taken from its directory
    // part: "/x/Drums/" still gives "Drums".
    if (name.empty())
        name = GetFileNameOfPath(GetDirectoryOfPath(source));
    std::string target = categoryFolder + "/" + name;
    // Merging into an existing bank is avoided by numbering: when "Drums" is taken, the new bank
    // becomes "Drums(1)".
    for (int number = 1; Exists(fs::u8path(target)); ++number)
        target = categoryFolder + "/" + name + "(" + std::to_string(number) + ")";
    std::error_code error;
    fs::create_directories(fs::u8path(target), error);
    if (error || !IsFolder(fs::u8path(target)))
    {
        // The bank stays unmade; the user's folder is untouched.
        report.reason = error ? error.message() : std::string("not a folder");
        CLOG("sample", CLog::kError, "Cannot create directory ", target, ": ", report.reason);
        return {};
    }
    for (fs::directory_iterator it(sourcePath, error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        const std::string fileName = it->path().filename().u8string();
        if (!it->is_regular_file(typeError) || !HasAcceptedExtension(fileName, extensions))
            continue;
        // Counted before the copy, so samples is the total of accepted files and failedCopies a
        // part of it. Sub-folders and files of other types are in neither count.
        ++report.samples;
        const std::string destination = target + "/" + fileName;
        // A separate code for each copy, so one file that fails does not set error and end the
        // loop for those after it.
        std::error_code copyError;
        if (!fs::copy_file(it->path(), fs::u8path(destination), fs::copy_options::none, copyError) || copyError)
        {
            ++report.failedCopies;
            CLOG("sample", CLog::kError, "Cannot copy ", it->path().u8string(), " to ", destination, ": ",
                 copyError.message());
        }
    }
    if (error)
    {
        CLOG("sample", CLog::kError, "Cannot list the samples of ", source, ": ", error.message());
        // The bank exists by now, so its name is still returned with whatever was copied; the
        // reason alone tells the caller that the listing broke off.
        report.reason = error.message();
    }
    return GetFileNameOfPath(target);
}

std::string ImportFailureMessage(const std::string& source, const ImportFailure& failure)
{
    // A reason outranks the count. Without one, 10 samples with 2 failed copies give "2 of 10
    // samples couldn't be copied."
    if (!failure.reason.empty())
    {
        std::string name = GetFileNameOfPath(source);
        if (name.empty())
            name = GetFileNameOfPath(GetDirectoryOfPath(source));
        return "Couldn't import " + name + ": " + failure.reason + ".";
    }
    if (failure.failedCopies > 0)
        return std::to_string(failure.failedCopies) + " of " + std::to_string(failure.samples) +
               " samples couldn't be copied.";
    return {};
}

//--- Guards --------------------------------------------------------------------

bool IsInsideRoot(const std::string& value, const std::string& root)
{
    if (root.empty() || value.size() < root.size())
        return false;
    // "/a/rooted" is not inside "/a/root": the prefix must end at a separator.
    if (root.back() != '/' && value.size() > root.size() && value[root.size()] != '/')
        return false;
    std::error_code error;
    // Asks the disk whether both paths are the same folder, not whether the texts match. For root
    // "/a/root" and value "/a/root/b/c.wav" the first 7 characters, "/a/root", are compared; both
    // must exist.
    const bool same = fs::equivalent(fs::u8path(value.substr(0, root.size())), fs::u8path(root), error);
    return same && !error;
}

bool IsDeletableUserSample(const std::string& path, const std::string& userRoot)
{
    if (path.empty() || userRoot.empty())
    {
        LogRefusedDeletion(path);
        return false;
    }
    std::error_code error;
    // Links and ".." are resolved before the comparison: "/u/User/../x.wav" becomes "/u/x.wav" and
    // is no longer below "/u/User". The user folder gets the same treatment, so a root reached
    // through a link still matches its own files.
    const fs::path file = fs::weakly_canonical(fs::u8path(path), error);
    std::error_code userError;
    const fs::path userFolder = fs::weakly_canonical(fs::u8path(userRoot) / "User", userError);
    std::error_code typeError;
    if (error || userError || !IsBelow(file, userFolder) || !fs::is_regular_file(fs::symlink_status(file, typeError)))
    {
        LogRefusedDeletion(path);
        return false;
    }
    return true;
}

std::string DeletableUserBankFolder(const std::string& userRoot, const std::string& subfolder,
                                    const std::string& name)
{
    const std::string folder = userRoot + "/User" + subfolder + "/" + name;
    // The name must stay one element: ".." would lead to the folder above, "." or an empty name to
    // the folder that holds the banks, and "a/b" to something inside a bank.
    if (userRoot.empty() || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    {
        LogRefusedDeletion(folder);
        return {};
    }
    std::error_code error;
    // The link itself is examined, so a link that points to a folder is not accepted as a bank
    // folder.
    if (!fs::is_directory(fs::symlink_status(fs::u8path(folder), error)))
        return {};
    return folder;
}

bool DeleteCheckedPath(const std::string& path)
{
    std::error_code error;
    // Makes no check of its own, so the path must have come through one of the guards above. A
    // link is removed as a link; its target stays.
    const auto removed = fs::remove_all(fs::u8path(path), error);
    if (error)
        CLOG("sample", CLog::kError, "Cannot delete ", path, ": ", error.message());
    // Both tests are needed: on an error remove_all returns the largest unsigned value, which is
    // above 0, and for an absent path it returns 0 without an error.
    return !error && removed > 0;
}

} // namespace Corvane::JuceCorvaneLib
