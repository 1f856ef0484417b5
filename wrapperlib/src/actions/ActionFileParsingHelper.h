#pragma once

#include "basictools/xml/XmlDocument.h"

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

/** Reading of the actions files outside the element dispatch: the constants
    block, the root of a file, and the files being read on a thread (so an
    include cycle ends). Failures throw CException. */
class ActionFileParsingHelper
{
public:
    /** Reads the first "constants" child of root into the context: "string"
        and "double" (an expression over the numbers defined so far) with
        "name", "value" and "ignore-if-exists" (set by exactly "1"), and
        "xmlfile" (folder + "/" + "filename": the constants block of that
        file's root element, whose own "xmlfile" entries resolve against the
        same folder). True when the block was read to its end or is absent;
        false, with an error logged under "gui", when it stopped at an element
        of another name. */
    static bool ParseActionConstants(XmlNode& root, JuceCorvaneLib::DeclarativeUI::SShared& context,
                                     const std::string& folder);

    /** Parses the file ("\" read as "/") into the document and returns its
        first top-level "rootnode" element. A file that does not parse (the
        parser logs why) or has no such element throws "Node (rootnode)
        required not defined ". */
    static XmlNode& ReadActionsRoot(const std::string& path, XmlDocument& document);

    /** Marks a file as being read on the calling thread while it lives. A
        file already marked (an include of a file that includes it) is
        recursive: nothing is marked and the caller skips it. */
    class ReadingScope
    {
    public:
        explicit ReadingScope(const std::string& path);
        ~ReadingScope();
        ReadingScope(const ReadingScope&) = delete;
        ReadingScope& operator=(const ReadingScope&) = delete;

        bool IsRecursive() const { return mRecursive; }

    private:
        // The marked files form a chain through the scopes on the thread's
        // stack: the thread keeps only a plain pointer, which, unlike a
        // thread-local container, does not hold the module loaded until the
        // thread ends.
        std::string mPath;
        const ReadingScope* mOuter = nullptr;
        bool mRecursive = false;
    };

    /** Logs the skip of a recursive include under "description". */
    static void LogRecursiveInclude(const std::string& fileName);

    /** Reads an included actions file at path (named fileName in the
        including file): unless the thread is reading it already (the skip
        is logged), parses it (no "rootnode" throws as ReadActionsRoot does),
        reads its constants into the context with constantsFolder for their
        own files, then hands its root to read, all while it is marked as
        being read. */
    static void ReadIncludedFile(const std::string& path, const std::string& fileName,
                                 JuceCorvaneLib::DeclarativeUI::SShared& context, const std::string& constantsFolder,
                                 const std::function<void(XmlNode& root)>& read);

    /** The C library's decimal conversion in the "C" locale: the longest
        number at the start of the text, 0 when there is none. Hosts may
        change the process's numeric locale; product files write a point. */
    static double ParseDecimalPrefix(const std::string& text);
};

} // namespace Corvane::WrapperLib
