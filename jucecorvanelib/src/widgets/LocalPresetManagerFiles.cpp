// The local preset files: the preset folder, the sorted factory and user
// lists, opening and validating a file, writing a user preset, deleting one,
// and the error texts.
#include "jucecorvanelib/src/Samples/SamplesFolder.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlFiles.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
// Tests the entry itself, not what a link points to, so a dangling symbolic link still counts as a
// taken name when SavePreset asks. A failed query gives false instead of throwing.
bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Follows links, unlike Exists, and gives false for a folder, a missing file or a failed query.
bool IsRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Failure is logged and not reported, so callers carry on without the folder. Something that
// already exists at the path, even a plain file, is left as it is.
void CreateIfMissing(const fs::path& folder)
{
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // A missing path may also set the error code, depending on the library. create_directories
    // then overwrites it, so the check below reports only a failed creation.
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none || error)
        fs::create_directories(folder, error);
    if (error)
        CLOG_LOCATED(LocalPresetManager::kLogCategory, CLog::kError, " Could not create folder ", folder.string(),
                     " : ", error.message());
}

/** Whether `inner`, normalised, lies inside `outer` (both absolute). */
bool IsInside(const fs::path& inner, const fs::path& outer)
{
    // Normalising resolves ".." as text, without touching the disk: /p/User/a/../../x becomes /p/x
    // and is then found to be outside /p/User.
    const fs::path file = inner.lexically_normal();
    const fs::path folder = outer.lexically_normal();
    auto f = file.begin();
    // Comparing whole components, not characters, keeps /p/User2/a from passing as a child of
    // /p/User.
    for (auto o = folder.begin(); o != folder.end(); ++o)
    {
        if (o->empty())
            continue; // the trailing separator
        if (f == file.end() || *f != *o)
            return false;
        ++f;
    }
    // Something must remain after the folder's components, so the folder does not count as lying
    // inside itself.
    return f != file.end();
}

void SortFrom(std::vector<std::string>& list, std::size_t first)
{
    std::sort(list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
}
} // namespace

// Chooses the folder, creates what is missing and fills the lists. An empty path throws before any
// member changes.
void LocalPresetManager::SetPresetFolder(const std::string& basePath, const std::string& path, bool shared,
                                         const std::string& instrumentName)
{
    if (path.empty())
        CORVANE_THROW("Local Preset Manager : The preset path is empty.");
    fs::path folder = shared ? fs::path(Resources::GetInstance().GetSharedFolder()) / instrumentName / path
                             : fs::path(basePath) / "resources" / path;
    // This copy serves only to test for a trailing separator in either style; the folder itself
    // keeps its own form.
    std::string text = folder.generic_string();
    std::replace(text.begin(), text.end(), '\\', '/');
    // Appending an empty component adds just the separator: a/b becomes a/b/.
    if (text.empty() || text.back() != '/')
        folder /= "";
    mPresetFolder = folder;
    CreateIfMissing(mPresetFolder);
    CreateIfMissing(GetFactoryFolder());
    CreateIfMissing(GetUserFolder());
    RefreshPresetList();
}

// Rebuilds both lists from disk. Positions in them are the preset indexes, so an index kept from
// before a call may name another preset afterwards.
void LocalPresetManager::RefreshPresetList()
{
    mFactoryList.clear();
    mUserList.clear();
    const auto build = [this](const fs::path& folder, std::vector<std::string>& list, bool defaultFirst) {
        if (!Exists(folder))
            return;
        ScanFolder(folder, list, {});
        std::sort(list.begin(), list.end());
        if (defaultFirst)
        {
            // Rotating moves one entry and keeps the order of the rest: A, Default, Z becomes
            // Default, A, Z. The match is exact, including case.
            const auto found = std::find(list.begin(), list.end(), "Default");
            if (found != list.end())
                std::rotate(list.begin(), found, found + 1);
        }
        if (!mSettings.showSubfolders)
            return;
        // Entries from subfolders are sorted on their own behind this mark, so they never mix with
        // the top-level ones or displace "Default". Only one level of subfolders is scanned.
        const std::size_t topLevel = list.size();
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_directory(error))
                ScanFolder(it->path(), list, it->path().filename().string());
        SortFrom(list, topLevel);
    };
    build(GetFactoryFolder(), mFactoryList, true);
    build(GetUserFolder(), mUserList, false);
}

// Appends without sorting or clearing; RefreshPresetList does both. Entries are names without
// extension, with the subfolder in front if a prefix is given: Warm in Pads becomes "Pads/Warm".
void LocalPresetManager::ScanFolder(const fs::path& folder, std::vector<std::string>& list,
                                    const std::string& prefix) const
{
    // The setting holds the extension without its dot, while path::extension() returns it with
    // one. The comparison is case-sensitive.
    const std::string extension = "." + mSettings.extension;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        // An entry whose status cannot be read is skipped, and its error stays apart from the one
        // that ends the loop.
        std::error_code statusError;
        if (!it->is_regular_file(statusError) || it->path().extension().string() != extension)
            continue;
        const fs::path entry = prefix.empty() ? it->path().stem() : fs::path(prefix) / it->path().stem();
        // The generic form uses '/' on every platform, which GetPresetNameFromIdx relies on to
        // split off the subfolder.
        list.push_back(entry.generic_string());
    }
}

// One index runs through both lists, factory presets first. With 3 factory presets, index 2 is the
// last of them and index 4 is mUserList[1]. An empty result means failure, with the reason in
// mLastError; success leaves mLastError untouched.
std::string LocalPresetManager::GetPresetPathFromIdx(std::uint64_t index)
{
    // Neither list access below checks its bounds, so this test has to come first.
    if (index >= GetTotalCount())
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Preset idx out of bounds.");
        mLastError = kFileNotFound;
        return {};
    }
    const std::uint64_t factoryCount = mFactoryList.size();
    const fs::path file = index < factoryCount
                              ? GetFactoryFolder() / (mFactoryList[index] + "." + mSettings.extension)
                              : GetUserFolder() / (mUserList[index - factoryCount] + "." + mSettings.extension);
    // The lists are a snapshot, so a file may have gone since the last scan. That case reports
    // kCorrupted, not kFileNotFound.
    if (!IsRegularFile(file))
    {
        mLastError = kCorrupted;
        return {};
    }
    return file.string();
}

std::string LocalPresetManager::GetPresetNameFromIdx(std::uint64_t index)
{
    if (index >= GetTotalCount())
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Preset idx out of bounds.");
        mLastError = kFileNotFound;
        return {};
    }
    const std::uint64_t factoryCount = mFactoryList.size();
    const std::string& entry = index < factoryCount ? mFactoryList[index] : mUserList[index - factoryCount];
    // ScanFolder puts at most one subfolder in front, so cutting after the first slash leaves the
    // bare name: "Pads/Warm" gives "Warm".
    const auto slash = entry.find('/');
    if (mSettings.showSubfolders && slash != std::string::npos && slash != 0)
        return entry.substr(slash + 1);
    return entry;
}

// The returned node belongs to the caller's document, which must outlive every use of it. Null
// means failure.
XmlNode* LocalPresetManager::OpenPreset(const std::string& path, XmlDocument& document)
{
    // mLastError is left alone here, so a reason set by the call that produced the empty path
    // survives.
    if (path.empty())
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " OpenPreset : specified path is empty.");
        return nullptr;
    }
    XmlNode* root = GetXmlRootNode(path, document);
    if (root == nullptr)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Error on opening XML file (", path, ")");
        mLastError = kCannotOpen;
    }
    return root;
}

// Compares the number declared in the size node with the param nodes actually present:
// nb-params="3" with two param nodes is rejected. The count is written only on success, so after a
// failure the caller's value is unchanged.
bool LocalPresetManager::IsPresetValid(XmlNode& root, int& count)
{
    const XmlNode* size = root.first_node("size");
    if (size == nullptr)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Invalid preset : no size node found.");
        mLastError = kCorrupted;
        return false;
    }
    const XmlAttribute* attribute = size->first_attribute("nb-params");
    // A missing attribute and text that is not an integer both end up as nullopt and share one
    // error branch.
    const std::optional<int> declared =
        attribute != nullptr ? ReadIntegerText(std::string(XMLUtils::ValueOf(*attribute))) : std::nullopt;
    if (!declared)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Invalid preset : invalid size node format.");
        mLastError = kCorrupted;
        return false;
    }
    int found = 0;
    for (const XmlNode* param = root.first_node("param"); param != nullptr; param = param->next_sibling("param"))
        ++found;
    if (*declared != found)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError,
                     " Invalid preset : inconsistent nb of param between size node and param nodes.");
        mLastError = kCorrupted;
        return false;
    }
    count = *declared;
    return true;
}

// Only the exact flag "Factory" gives true. A missing protection node or flag counts as a user
// preset without a log line, an unknown flag with one.
bool LocalPresetManager::IsFactory(XmlNode& root) const
{
    const XmlNode* protection = root.first_node("protection");
    const XmlAttribute* flag = protection != nullptr ? protection->first_attribute("flag") : nullptr;
    if (flag == nullptr)
        return false;
    // Built from pointer and length, so it does not depend on a terminating zero after the value.
    const std::string text(flag->value(), flag->value_size());
    if (text == "Factory")
        return true;
    if (text != "User")
        CLOG_LOCATED(kLogCategory, CLog::kError, " Unkonwn protection flag. Set to User by default");
    return false;
}

// Decides whether a name may become a file under the user folder. A subfolder is allowed, as in
// "Pads/Warm".
bool LocalPresetManager::IsValidSaveName(const std::string& name) const
{
    // A leading '/' would make the name absolute, and joining it would then replace the user
    // folder instead of extending it. Backslashes are refused on every platform, so a name means
    // the same everywhere.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    const fs::path relative(name);
    // Only a whole ".." component is refused; a name such as "a..b" passes.
    for (const fs::path& part : relative)
        if (part == "..")
            return false;
    // Checks the joined result too, since on Windows a drive prefix can also replace the folder in
    // a join.
    return IsInside(GetUserFolder() / (name + "." + mSettings.extension), GetUserFolder());
}

std::string LocalPresetManager::PathToFileValue(const std::string& path) const
{
    return SamplePathRelativeToRoot(path, mSamplesRoot, kLogCategory);
}

// Gives the text for a param's "value" attribute in one of three forms: a number with six decimals
// (0.5 becomes "0.500000"), a file path passed through PathToFileValue, or Base64 for other data.
std::string LocalPresetManager::ValueText(IParameterController& controller) const
{
    if (!controller.IsData())
        return FormatC("%f", static_cast<double>(controller.GetValue()));
    const IParameterController::DataBytes bytes = controller.GetDataValue();
    const auto* begin = reinterpret_cast<const char*>(bytes.data);
    if (controller.IsFilePathData())
    {
        const std::string text = begin != nullptr ? std::string(begin, bytes.size) : std::string();
        // The path ends at the first zero byte; without one, find returns npos and the whole text
        // is kept.
        return PathToFileValue(text.substr(0, text.find('\0')));
    }
    if (begin == nullptr || bytes.size == 0)
        return {};
    return juce::Base64::toBase64(begin, bytes.size).toStdString();
}

// Writes the target's shown parameters as a user preset. From the existence check on, each return
// clears mWorkingList, and a new early return there must do the same.
bool LocalPresetManager::SavePreset(const std::string& name, std::uint64_t target, bool failIfExisting)
{
    mLastError = kNoError;
    if (!IsValidSaveName(name))
    {
        mLastError = kInvalidName;
        return false;
    }
    if (!InitParamIdsFromTarget(target))
    {
        mLastError = kCannotCreate;
        return false;
    }
    // The folder may have been removed since SetPresetFolder created it.
    CreateIfMissing(GetUserFolder());
    const fs::path file = GetUserFolder() / (name + "." + mSettings.extension);
    if (failIfExisting && Exists(file))
    {
        mWorkingList.clear();
        mLastError = kAlreadyExisting;
        return false;
    }

    XmlDocument document;
    XmlNode* root = CreateXmlRootNode(&document);
    if (root == nullptr)
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Error on creating XML document.");
        mWorkingList.clear();
        mLastError = kCannotCreate;
        return false;
    }
    // This flag makes IsFactory return false, which DeletePreset requires before it removes a
    // file.
    AddXmlAttribute(document, AddXmlNode(document, root, "protection"), "flag", "User");
    const auto shown = std::count_if(mWorkingList.begin(), mWorkingList.end(),
                                     [](const ParamEntry& entry) { return entry.shown; });
    AddXmlAttribute(document, AddXmlNode(document, root, "size"), "nb-params", std::to_string(shown));
    for (std::size_t position = 0; position < mWorkingList.size(); ++position)
    {
        const ParamEntry& entry = mWorkingList[position];
        IParameterController* controller = ControllerOf(entry.paramId);
        if (!entry.shown || controller == nullptr)
            continue;
        XmlNode* param = AddXmlNode(document, root, "param");
        // The name and mapped value are additions; the "value" attribute is written with or
        // without them.
        if (mSettings.verboseSave)
        {
            AddXmlAttribute(document, param, "param-name", controller->GetName());
            if (!controller->IsData())
            {
                const std::string mapped =
                    controller->IsDiscrete()
                        ? controller->GetItems().at(static_cast<std::size_t>(controller->GetDiscreteIndex()))
                        : FormatC("%f", controller->GetMapping().NormalizedToPlain(controller->GetValue()));
                AddXmlAttribute(document, param, "mapped-value", mapped);
            }
        }
        // The id is the place in the whole working list, not a running number of written nodes. If
        // the second of three entries is hidden, the ids are 0 and 2.
        AddXmlAttribute(document, param, "id", std::to_string(position));
        AddXmlAttribute(document, param, "value", ValueText(*controller));
    }
    if (!SaveXmlFile(file.string(), &document))
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Failed to save preset ", file.string());
        mWorkingList.clear();
        mLastError = kCannotCreate;
        return false;
    }
    mWorkingList.clear();
    // The lists are rescanned before SetPresetName runs, so it does not work on the state from
    // before the save.
    RefreshPresetList();
    SetPresetName(target, name);
    return true;
}

// Removes a user preset by its combined index. The file must open as XML first, because its
// protection flag is read; a user file flagged "Factory" is refused as well.
bool LocalPresetManager::DeletePreset(std::uint64_t index)
{
    mLastError = kNoError;
    // On failure mLastError already holds the reason, so the early return adds none. The same goes
    // for OpenPreset below.
    const std::string path = GetPresetPathFromIdx(index);
    if (path.empty())
        return false;
    XmlDocument document;
    XmlNode* root = OpenPreset(path, document);
    if (root == nullptr)
        return false;
    // Factory files stay whatever their flag says: only the user folder is the user's.
    if (index < mFactoryList.size() || IsFactory(*root))
    {
        mLastError = kFactoryRemoval;
        return false;
    }
    std::string folder;
    if (!Resources::GetInstance().FindFile(path, folder))
        return false;
    std::error_code error;
    if (!fs::remove(folder + path, error))
    {
        CLOG_LOCATED(kLogCategory, CLog::kError, " Could not remove preset ", path, " : ", error.message());
        return false;
    }
    // Without the rescan the removed name would keep its index, and later indexes would be off by
    // one.
    RefreshPresetList();
    return true;
}

std::string LocalPresetManager::GetErrorText() const
{
    return GetErrorText(mLastError);
}

std::string LocalPresetManager::GetErrorText(int code)
{
    // The error code is the position in this table, so the order must match the codes: 0 gives "No
    // error." and 10 the factory text.
    static const char* const kTexts[] = {"No error.",
                                         "Could not load/save parameters.",
                                         "File not found.",
                                         "Could not open file.",
                                         "Corrupted file.",
                                         "Could not read file.",
                                         "Preset already existing. Please choose another name.",
                                         "Could not create file.",
                                         "Invalid file name.",
                                         "Could not write in file.",
                                         "Removing factory presets is not allowed."};
    // A code outside the table, such as -1 or 11, gives an empty string.
    if (code < 0 || code >= static_cast<int>(std::size(kTexts)))
        return {};
    return kTexts[code];
}

} // namespace Corvane::JuceCorvaneLib
