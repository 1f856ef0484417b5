/*
 * Reads actions files and the files they include, gathering constants in the shared context before
 * the caller sees the rest. ReadIncludedFile opens a ReadingScope, parses the document, takes its
 * constants and then hands the root to the callback. A constants block can name further files,
 * which ReadConstantsFile feeds back into ParseActionConstants. The open scopes form a chain per
 * thread, so a file that includes itself, directly or through others, is logged and skipped
 * instead of being read forever.
 */
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <locale.h>
#include <vector>

namespace Corvane::WrapperLib
{

namespace
{
/** The innermost file being read on this thread (canonical path). */
thread_local const ActionFileParsingHelper::ReadingScope* tInnermostFile = nullptr;

// Brings different spellings of one file to the same text, such as "x/../a.xml" and "a.xml", so
// that scopes can compare paths as strings. If the path cannot be resolved it is used as given,
// without an exception.
std::string CanonicalPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

std::string Attribute(const XmlNode& node, const char* name)
{
    return GetRequiredXmlAttribute(&node, name);
}

/** Reads one "xmlfile" entry of a constants block. */
void ReadConstantsFile(const XmlNode& entry, JuceCorvaneLib::DeclarativeUI::SShared& context,
                       const std::string& folder)
{
    const std::string fileName = Attribute(entry, "filename");
    // The same folder is passed on to nested files, so their names are relative to it and not to
    // the file that mentions them.
    const std::string path = ToForwardSlashes(folder + "/" + fileName);
    if (GetPathStatus(path) == PathStatus::kMissing)
        CORVANE_THROW("Could not find file " + path);
    // Has to stay alive until the nested ParseActionConstants returns, or a cycle would not be
    // noticed.
    const ActionFileParsingHelper::ReadingScope scope(path);
    if (scope.IsRecursive())
    {
        ActionFileParsingHelper::LogRecursiveInclude(fileName);
        return;
    }
    // A product file, bounded as every XML document is.
    std::string text = ReadFileToString(path, kDefaultMaxXmlBytes);
    // The reader's result is only the text, so an empty file is treated as a failed read.
    if (text.empty())
        CORVANE_THROW("Failed to read file " + path);
    XmlDocument document;
    XmlNode* root = ParseXmlText(document, std::move(text), XmlParseMode::kDefault, path);
    if (root == nullptr)
        CORVANE_THROW("File " + path + " has no root node.");
    // A block that stops early in the included file stops only there.
    ActionFileParsingHelper::ParseActionConstants(*root, context, folder);
}

// True for an empty name too, which ParseActionConstants therefore refuses along with "-x" and
// "2nd"; "x2" passes.
bool StartsLikeANumber(const std::string& name)
{
    return name.empty() || name.front() == '-' || (name.front() >= '0' && name.front() <= '9');
}
} // namespace

// True when the block was read to its end or there is none. An unsupported kind gives false and
// ends the block, but the constants before it stay in the context. Files that cannot be read and
// forbidden names throw.
bool ActionFileParsingHelper::ParseActionConstants(XmlNode& root, JuceCorvaneLib::DeclarativeUI::SShared& context,
                                                   const std::string& folder)
{
    const XmlNode* constants = FindXmlChild(&root, "constants");
    if (constants == nullptr)
        return true;
    for (const XmlNode* entry = JuceCorvaneLib::XMLUtils::FirstChildElement(*constants); entry != nullptr;
         entry = JuceCorvaneLib::XMLUtils::NextSiblingElement(*entry))
    {
        const std::string_view kind = JuceCorvaneLib::XMLUtils::NameOf(*entry);
        // Handled before the name is read, because a file entry needs no name attribute.
        if (kind == "xmlfile")
        {
            ReadConstantsFile(*entry, context, folder);
            continue;
        }
        const std::string name = Attribute(*entry, "name");
        if (StartsLikeANumber(name))
            CORVANE_THROW("Constants can't begin with a '-' or a number: " + name);
        const XmlAttribute* ignore = entry->first_attribute("ignore-if-exists");
        const bool ignoreIfExists = ignore != nullptr && JuceCorvaneLib::XMLUtils::ValueOf(*ignore) == "1";
        if (kind == "double")
        {
            // The value is computed with the double constants gathered so far, so the order of the
            // entries matters: one can build on those above it, not on those below.
            const double value = JuceCorvaneLib::XMLUtils::GetComputedAttribute(
                "value", entry, nullptr, context.GetDoubleConstants(), {}, std::numeric_limits<double>::infinity());
            context.AddDoubleConstant(name, value, ignoreIfExists);
        }
        else if (kind == "string")
        {
            context.AddStringConstant(name, Attribute(*entry, "value"), ignoreIfExists);
        }
        else
        {
            CLOG("gui", CLog::kError, "[XML] Constants Node not supported in param xml: ", kind, " title = ", name);
            return false;
        }
    }
    return true;
}

// The returned node lives inside document, so the caller must keep the document as long as it uses
// the root.
XmlNode& ActionFileParsingHelper::ReadActionsRoot(const std::string& path, XmlDocument& document)
{
    XmlNode* root = GetXmlRootNode(ToForwardSlashes(path), document);
    if (root == nullptr)
        CORVANE_THROW("Node (rootnode) required not defined ");
    return *root;
}

ActionFileParsingHelper::ReadingScope::ReadingScope(const std::string& path) : mPath(CanonicalPath(path))
{
    // Searches outward through all open files, not just the nearest, so A including B including A
    // is caught at the second A.
    for (const ReadingScope* scope = tInnermostFile; scope != nullptr && !mRecursive; scope = scope->mOuter)
        mRecursive = scope->mPath == mPath;
    if (!mRecursive)
    {
        // Only a scope that is not recursive joins the chain. In the case of A, B, A the innermost
        // file remains B.
        mOuter = tInnermostFile;
        tInnermostFile = this;
    }
}

ActionFileParsingHelper::ReadingScope::~ReadingScope()
{
    // Undoes only what the constructor did. Scopes must end in reverse order on the thread that
    // opened them, which local variables ensure.
    if (!mRecursive)
        tInnermostFile = mOuter;
}

void ActionFileParsingHelper::LogRecursiveInclude(const std::string& fileName)
{
    CLOG("description", CLog::kError, "[XML] Recursive include skipped: ", fileName);
}

void ActionFileParsingHelper::ReadIncludedFile(const std::string& path, const std::string& fileName,
                                               JuceCorvaneLib::DeclarativeUI::SShared& context,
                                               const std::string& constantsFolder,
                                               const std::function<void(XmlNode& root)>& read)
{
    const ReadingScope reading(path);
    if (reading.IsRecursive())
    {
        LogRecursiveInclude(fileName);
        return;
    }
    // Documents live on the heap: their first parser block is large.
    const auto document = std::make_unique<XmlDocument>();
    XmlNode& root = ReadActionsRoot(path, *document);
    // The constants come first so that the callback can already use them. The result is not looked
    // at: a block that stops early does not keep the file from being read.
    ParseActionConstants(root, context, constantsFolder);
    read(root);
}

double ActionFileParsingHelper::ParseDecimalPrefix(const std::string& text)
{
    // Plain strtod follows the process's locale, where the decimal sign may be a comma, and "0.5"
    // would then read as 0. The fixed C locale is created once and kept.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // Reads as far as the text is a number: "12.5 dB" gives 12.5, and text that does not begin
    // with a number gives 0.
    return strtod_l(text.c_str(), nullptr, cLocale);
}

} // namespace Corvane::WrapperLib
