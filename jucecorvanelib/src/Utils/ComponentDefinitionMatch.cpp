/*
 * Looks up a titled element in a GUI XML file and, failing that, in the files it includes. Search
 * opens a file, tries the titles as they stand, then replays each loop so that titles built from
 * loop variables can match, and last recurses into the includes. The recursion shares one document
 * holder, so loading a file ends the life of nodes found in the one before, and one list of open
 * names, which stops circular includes.
 */
#include "jucecorvanelib/src/Utils/ComponentDefinitionMatch.h"

#include "jucecorvanelib/src/Utils/ForVariable.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::XMLUtils
{

namespace
{
void Collect(XmlNode* node, std::string_view name, std::vector<XmlNode*>& found)
{
    if (NameOf(*node) == name)
        found.push_back(node);
    for (XmlNode* child = FirstChildElement(*node); child != nullptr; child = NextSiblingElement(*child))
        Collect(child, name, found);
}

/** Tries one loop: steps its variables together and searches the whole
    section in every iteration. The variables end either way. */
bool FindInLoop(XmlNode& loop, XmlNode* section, std::string_view title, BasicShared& context,
                ComponentDefinitionMatch& match)
{
    std::vector<ForVariable> variables = ReadForNode(loop, context);
    bool found = false;
    while (StepTogether(variables, context, true))
    {
        // The variables are constants of the context at this point, so a title written "Knob${i}"
        // in the braced syntax compares as "Knob3" in the iteration where i is 3.
        if (XmlNode* node = FindNodeByTitle(section, title, context))
        {
            match.node = node;
            // The index counter is one of the variables, so its value is recorded as well.
            for (const ForVariable& variable : variables)
                match.loopValues[variable.GetName()] = variable.GetCurrent();
            found = true;
            break;
        }
    }
    // A match leaves the loop midway with its constants still registered, and the next loop using
    // the same name would throw on its first step. For variables that have already ended, End does
    // nothing.
    for (ForVariable& variable : variables)
        variable.End(context);
    return found;
}
} // namespace

std::vector<XmlNode*> CollectNodesByName(XmlNode* node, std::string_view name)
{
    std::vector<XmlNode*> found;
    if (node != nullptr)
        Collect(node, name, found);
    return found;
}

XmlNode* FindNodeByTitle(XmlNode* node, std::string_view title, const BasicShared& context)
{
    if (node == nullptr)
        return nullptr;
    // An empty title matches an element without the attribute, and also one whose title has
    // nothing before its colon.
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("title", node, nullptr))
    {
        // Titles made by loops name variables that are not constants here;
        // they stay as written and so match nothing.
        std::string expanded = context.ExpandKnownConstants(ValueOf(*attribute));
        // The cut follows the expansion, so a colon that comes from a constant counts too.
        // "Knob:big" is compared as "Knob".
        const std::size_t colon = expanded.find(':');
        if (colon != std::string::npos)
            expanded.resize(colon);
        if (expanded == title)
            return node;
    }
    else if (title.empty())
        return node;
    for (XmlNode* child = FirstChildElement(*node); child != nullptr; child = NextSiblingElement(*child))
    {
        if (XmlNode* match = FindNodeByTitle(child, title, context))
            return match;
    }
    return nullptr;
}

namespace
{
/** fileName searched with the files that include it open around it. */
ComponentDefinitionMatch Search(const std::string& folder, const std::string& fileName, std::string_view title,
                                std::string_view sectionName, std::unique_ptr<XmlDocument>& documentHolder,
                                BasicShared& context, bool skipOwnTitles, bool searchIncludes,
                                std::vector<std::string>& openFiles)
{
    // Files that include each other would be searched without end.
    const auto open = std::find(openFiles.begin(), openFiles.end(), fileName);
    if (open != openFiles.end())
    {
        // The chain begins where the file was first opened, not at the start of the search: with
        // main, a and b open, asking for a again reports "a -> b -> a".
        std::string chain;
        for (auto it = open; it != openFiles.end(); ++it)
            chain += *it + " -> ";
        CORVANE_THROW("GUI files include each other: " + chain + fileName);
    }
    openFiles.push_back(fileName);
    // The destructor removes the name on every way out, exceptions included, so the list holds
    // just the files on the current path. Two files may therefore include the same third one
    // without being taken for a cycle.
    struct Close
    {
        std::vector<std::string>& files;
        ~Close() { files.pop_back(); }
    } close{openFiles};

    ComponentDefinitionMatch match;
    if (!LoadXmlDocument(folder + fileName, documentHolder))
        return match;
    XmlNode* root = documentHolder->RootNode();
    if (root == nullptr)
        return match;
    // Without a section name, or in a file lacking that section, the search covers the whole
    // document.
    XmlNode* section = sectionName.empty() ? nullptr : root->first_node(sectionName.data(), sectionName.size());
    if (section == nullptr)
        section = root;

    if (!skipOwnTitles)
    {
        if (XmlNode* node = FindNodeByTitle(section, title, context))
        {
            match.node = node;
            match.fileName = fileName;
            return match;
        }
        for (XmlNode* loop : CollectNodesByName(section, "for"))
        {
            if (FindInLoop(*loop, section, title, context, match))
            {
                match.fileName = fileName;
                return match;
            }
        }
    }
    if (!searchIncludes)
        return match;

    // Includes are listed under "components" even when another section is searched. The result may
    // be null, for which CollectNodesByName gives an empty list.
    XmlNode* components = sectionName == "components" ? section : root->first_node("components");
    // Loading an include replaces the document, so the names are copied first.
    std::vector<std::string> includes;
    for (XmlNode* include : CollectNodesByName(components, "xmlfile_component"))
    {
        if (const XmlAttribute* name = XMLUtils::FindAttribute("filename", include, nullptr))
            includes.emplace_back(ValueOf(*name));
    }
    // This pass tries the own titles of each direct include; the next one skips those and
    // descends. A definition in a direct include thus wins over one nested deeper, whichever
    // include comes first.
    for (const std::string& include : includes)
    {
        match = Search(folder, include, title, sectionName, documentHolder, context, false, false, openFiles);
        // Returning at once keeps the document that owns the node; another Search would replace
        // it.
        if (match.node != nullptr)
            return match;
    }
    for (const std::string& include : includes)
    {
        match = Search(folder, include, title, sectionName, documentHolder, context, true, true, openFiles);
        if (match.node != nullptr)
            return match;
    }
    return match;
}

} // namespace

ComponentDefinitionMatch FindComponentDefinition(const std::string& folder, const std::string& fileName,
                                                 std::string_view title, std::string_view sectionName,
                                                 std::unique_ptr<XmlDocument>& documentHolder, BasicShared& context,
                                                 bool skipOwnTitles, bool searchIncludes)
{
    std::vector<std::string> openFiles;
    return Search(folder, fileName, title, sectionName, documentHolder, context, skipOwnTitles, searchIncludes,
                  openFiles);
}

} // namespace Corvane::JuceCorvaneLib::XMLUtils
