#pragma once

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane
{

/** Reads one product XML file and keeps its "rootnode" element. Failure is a
    flag, never an exception: a missing file logs " File not found : <path>",
    a syntax error is logged by ParseXmlFile, and a file without "rootnode"
    logs as well (category "description"); the reader then holds nothing. */
class XMLReader
{
public:
    /** Reads the file, refusing one above maxBytes (see XmlFiles.h). */
    explicit XMLReader(const std::string& path, std::size_t maxBytes = kDefaultMaxXmlBytes);

    bool IsValid() const { return mRoot != nullptr; }
    /** The "rootnode" element, whose children read in document order; nullptr
        when the file could not be read. */
    XmlNode* GetRootNode() const { return mRoot; }
    const std::string& GetPath() const { return mPath; }

private:
    std::string mPath;
    std::unique_ptr<XmlDocument> mDocument;
    XmlNode* mRoot = nullptr;
};

} // namespace Corvane
