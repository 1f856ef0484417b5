#pragma once

#include "basictools/xml/XmlDocument.h"

#include <string>
#include <string_view>

namespace Corvane
{

/** ReplaceNodeInXmlFile (XmlFiles.h), the old element being searched only
    inside the section element of that name ("components",
    "predefined-styles") directly under the file's "rootnode": a style and a
    component may share a title. False, with the file untouched, also when
    the file has no such section. */
bool ReplaceNodeInXmlFile(const std::string& path, std::string_view section, const XmlNode* element,
                          std::size_t maxBytes = kDefaultMaxXmlBytes);

} // namespace Corvane
