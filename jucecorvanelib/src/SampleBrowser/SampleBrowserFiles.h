#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The file work of the sample browser, apart from its views: the user
    folders file, the listings of banks, samples and explorer folders, the
    numbered names of imports and the checks that guard deletions. Paths are
    UTF-8 texts joined with "/"; "\" is an ordinary character. Nothing here
    throws: failures are logged and give the empty or false result. */

/** "folder_explorer_path.xml" */
extern const char* const kUserFoldersFileName;

/** root + "/" + kUserFoldersFileName */
std::string UserFoldersFilePath(const std::string& root);

/** Appends a "folderpath" entry for the folder unless one holds that exact
    path; a file that does not parse or has no "rootnode" is left alone. */
void AddUserFolder(const std::string& root, const std::string& folder);

/** Removes the first entry holding that exact path; true when one was
    removed (the file is then written back, a failed write being logged). */
bool RemoveUserFolder(const std::string& root, const std::string& folder);

/** The folders the file lists, in file order: from the first "folderpath"
    child of "rootnode", that element and every later sibling element; an
    element without "path" is skipped. */
std::vector<std::string> ReadUserFolders(const std::string& root);

/** The extensions of a pattern list such as "*.WAV;*.aif": lower case, with
    their dot. */
std::vector<std::string> ParseSampleWildcard(const std::string& wildcard);

/** Whether the file name's extension, lower-cased, is one of the list. */
bool HasAcceptedExtension(const std::string& fileName, const std::vector<std::string>& extensions);

/** The sub-folder names of a folder without the ignored ones, in byte order;
    none (and a log line) when the folder cannot be listed. */
std::vector<std::string> ListBankNames(const std::string& folder, const std::vector<std::string>& ignored);

/** The full paths of the regular files of a folder with an accepted
    extension, in byte order; sub-folders are not entered. */
std::vector<std::string> ListSampleFiles(const std::string& folder, const std::vector<std::string>& extensions);

/** One folder level of the explorer: its sub-folders (every name) and its
    accepted files, full paths, each group in byte order. */
struct FolderContents
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
};
FolderContents ListFolderContents(const std::string& folder, const std::vector<std::string>& extensions);

/** The first free path among folder/stem+ext, folder/stem(1)+ext, … */
std::string FreeNumberedPath(const std::string& folder, const std::string& stem, const std::string& extension);

/** What an import could not do, for the user: why nothing was made, or how
    many of a folder's samples were not copied. */
struct ImportFailure
{
    std::string reason;
    std::size_t samples = 0;
    std::size_t failedCopies = 0;
};

/** Copies a file to the first free numbered name in the folder, creating the
    folder; the target's path, or "" after a logged failure, whose reason
    goes to failure when given. */
std::string ImportSampleFile(const std::string& source, const std::string& folder,
                             ImportFailure* failure = nullptr);

/** Makes a new bank folder named after the source folder below the
    category folder (numbered when taken) and copies the source's top-level
    accepted files into it; the new bank's name, or "" when the source is no
    folder or the bank cannot be created (both logged). failure, when given,
    gets the reason or the count of samples not copied. */
std::string ImportFolderAsBank(const std::string& source, const std::string& categoryFolder,
                               const std::vector<std::string>& extensions, ImportFailure* failure = nullptr);

/** The message that tells the user what an import of source failed to do;
    "" when it did everything. */
std::string ImportFailureMessage(const std::string& source, const ImportFailure& failure);

/** Whether the value's first root.size() characters, ending at a separator,
    name the same folder on disk as root; false when either is missing or
    root is empty. */
bool IsInsideRoot(const std::string& value, const std::string& root);

/** Whether the path is a regular file below "<userRoot>/User" once links and
    dots are resolved. Logs the refusal otherwise. */
bool IsDeletableUserSample(const std::string& path, const std::string& userRoot);

/** "<userRoot>/User<subfolder>/<name>" when the name is one path element
    other than "." and ".." and that folder exists; "" (logged) otherwise.
    subfolder is "" or "/" + the bank subfolder. */
std::string DeletableUserBankFolder(const std::string& userRoot, const std::string& subfolder,
                                    const std::string& name);

/** Deletes a checked path (with everything inside a folder); true when
    something was removed. */
bool DeleteCheckedPath(const std::string& path);

} // namespace Corvane::JuceCorvaneLib
