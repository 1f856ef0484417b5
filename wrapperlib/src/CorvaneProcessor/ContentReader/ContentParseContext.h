#pragma once

#include "basictools/xml/XmlDocument.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvane::WrapperLib
{

class ContentLoader;
class InstrumentParamDesc;
struct ItemList;

/** The largest content description, or file it includes, that is read. */
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{32} << 20;

/** FNV-1a (64-bit) over the bytes of a text. */
struct Fnv1aHash
{
    std::size_t operator()(std::string_view text) const noexcept;
};

/** The state every reader of a content description shares while one file is
    read: the constants, the named item lists, the included documents and the
    file being read. The parameter actions build their own, without
    descriptor set and without loader. */
struct ContentParseContext
{
    ContentParseContext();

    /** Named and generated item lists; the descriptor set owns them. */
    std::unordered_map<std::string, ItemList*, Fnv1aHash> mItemLists;
    std::unordered_map<std::string, double> mNumericConstants;
    /** Ordered by name: string constants are substituted in this order. */
    std::map<std::string, std::string> mStringConstants;
    /** Included files by canonical path, each parsed at most once per read. */
    std::map<std::string, std::unique_ptr<XmlDocument>> mIncludedDocuments;
    /** The file whose nodes are being read; includes resolve against its folder. */
    std::string mCurrentFile;
    InstrumentParamDesc* mDescriptors = nullptr;
    ContentLoader* mLoader = nullptr;
};

/** An included file: its root element and its canonical path. */
struct IncludedFile
{
    XmlNode* mRoot = nullptr;
    std::string mPath;
};

/** The file named by the node's "filename", resolved against the folder of
    the current file, read and parsed once per read (later calls get the
    cached document). Throws CException when it is missing, empty or has no
    element. */
IncludedFile ReadIncludedFile(const XmlNode& node, ContentParseContext& context);

/** Makes a file the current one while it lives, restoring the previous one. */
class CurrentFileScope
{
public:
    CurrentFileScope(ContentParseContext& context, std::string path);
    ~CurrentFileScope();

    CurrentFileScope(const CurrentFileScope&) = delete;
    CurrentFileScope& operator=(const CurrentFileScope&) = delete;

private:
    ContentParseContext& mContext;
    std::string mPrevious;
};

} // namespace Corvane::WrapperLib
