/*
 * Loads a file into an owned XmlDocument and keeps a pointer to its "rootnode". Each failure path
 * leaves that pointer null, which is what IsValid tests.
 */
#include "basictools/xml/XMLReader.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/xml/XmlFiles.h"

namespace Corvane
{

XMLReader::XMLReader(const std::string& path, std::size_t maxBytes)
    : mPath(path), mDocument(std::make_unique<XmlDocument>())
{
    if (GetPathStatus(path) != PathStatus::kFile)
    {
        CLOG("description", CLog::kError, " File not found : ", path);
        return;
    }
    if (!ParseXmlFile(path, *mDocument, nullptr, maxBytes))
        return;
    // The node belongs to mDocument, so it must not be used after the reader is destroyed.
    mRoot = mDocument->RootNode();
    if (mRoot == nullptr)
        CLOG("description", CLog::kError, "Node (rootnode) required not defined in ", path);
}

} // namespace Corvane
