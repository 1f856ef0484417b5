#pragma once

#include "jucecorvanelib/src/Utils/BasicShared.h"

#include "basictools/xml/XmlDocument.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Where a built component or predefined style was defined. */
struct ComponentDefinitionMatch
{
    /** The defining element, inside the document holder's document; null when
        nothing was found. */
    XmlNode* node = nullptr;
    /** The file holding it, relative to the searched folder; "" when nothing
        was found. */
    std::string fileName;
    /** For an element inside a <for> loop, each loop variable's value when
        its title matched. */
    std::map<std::string, std::string> loopValues;
};

namespace XMLUtils
{

/** Finds the element whose title (constants expanded, cut before its first
    ":") equals title, in the section named sectionName ("components",
    "predefined-styles") of folder + fileName: directly, then under every
    <for> loop of the section iterated with its variables in force, then in
    the files the section includes (<xmlfile_component>), first those files
    themselves and then the files they include. Every file read replaces the
    document in documentHolder, which keeps the last one; the match's node
    lives there. Callers pass false and true for the two flags. The loop
    variables are constants of the context while a loop is tried. A missing
    or empty file gives no match; a file that does not parse, or one that
    includes a file the search is inside of, throws. */
ComponentDefinitionMatch FindComponentDefinition(const std::string& folder, const std::string& fileName,
                                                 std::string_view title, std::string_view sectionName,
                                                 std::unique_ptr<XmlDocument>& documentHolder, BasicShared& context,
                                                 bool skipOwnTitles = false, bool searchIncludes = true);

/** Depth-first, a node before its children: the first element whose title
    matches as above, or null. */
XmlNode* FindNodeByTitle(XmlNode* node, std::string_view title, const BasicShared& context);

/** Every element of that name in the subtree of node (node included), in
    document order. */
std::vector<XmlNode*> CollectNodesByName(XmlNode* node, std::string_view name);

} // namespace XMLUtils

} // namespace Corvane::JuceCorvaneLib
