// Look-and-feel descriptions: the entries of a "lookandfeel" element and the
// description files they include.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Turns a failed lookup into an exception, so that callers can use the returned reference without
// a null check.
const XmlAttribute& RequireAttribute(const XmlAttribute* attribute, std::string_view name)
{
    if (attribute == nullptr)
        CORVANE_THROW(XMLUtils::RequiredAttributeMessage(name, ""));
    return *attribute;
}

/** The setting a "constants" or "string" entry names; a look-and-feel
    description may only change settings the look and feel declares. */
template <typename Settings>
typename Settings::mapped_type& DeclaredSetting(Settings& settings, const XmlAttribute& name, const char* kind)
{
    // Uses find because operator[] would silently add a misspelled name as a new setting. The
    // reference returned is the stored value itself, which the caller assigns to.
    const auto found = settings.find(XMLUtils::ValueOf(name));
    if (found == settings.end())
        CORVANE_THROW("Attribute " + std::string(XMLUtils::ValueOf(name)) + " not initialized on lookandfeel " + kind);
    return found->second;
}

/** Takes the innermost file off the stack when its reading ends, also by an exception. */
struct FileBeingRead
{
    // Refers to the look and feel's own stack and pops it unconditionally, so it may only be
    // created right after a push.
    std::vector<std::string>& files;
    ~FileBeingRead() { files.pop_back(); }
};

/** The form two spellings of one file share, so that an include cycle is
    seen however the files name each other. */
std::string ComparablePath(const std::string& path)
{
    // The error_code overload reports failures without throwing; the path is then compared as it
    // was spelled.
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}
} // namespace

// Colours go to SetCustomisableColour here; the setter is handed on to included files, so their
// colours end up in the same place.
bool BaseLookAndFeel::ReadLookAndFeelNode(const XmlNode* node, const BasicShared& shared)
{
    return InitFromXML(node, shared,
                       [this](const std::string& name, juce::Colour colour) { SetCustomisableColour(name, colour); });
}

// Applies the entries in document order, an included file's entries at the place of its element,
// so a later constant or string replaces an earlier one. The result is always true, also for a
// null node. Errors come as exceptions, and entries read before the error stay applied.
bool BaseLookAndFeel::InitFromXML(const XmlNode* node, const BasicShared& shared, const ColourSetter& setColour)
{
    if (node == nullptr)
        return true;
    for (const XmlNode* entry = XMLUtils::FirstChildElement(*node); entry != nullptr;
         entry = XMLUtils::NextSiblingElement(*entry))
    {
        // Both lookups may give null here; each branch demands only the attributes it needs.
        const XmlAttribute* name = XMLUtils::FindAttribute("name", entry, nullptr);
        const XmlAttribute* value = XMLUtils::FindAttribute("value", entry, nullptr);
        const std::string_view element = XMLUtils::NameOf(*entry);
        if (element == LookAndFeelNames::kXmlFileElement)
        {
            LoadFromFile(entry, shared, setColour);
        }
        else if (element == LookAndFeelNames::kUserToggleButtonElement)
        {
            // The element's presence alone is the switch; its attributes are not looked at.
            mUseToolkitToggleButtons = false;
        }
        else if (element == LookAndFeelNames::kColourElement)
        {
            const std::string key(XMLUtils::ValueOf(RequireAttribute(name, "name")));
            const XmlAttribute& colourText = RequireAttribute(value, "value");
            setColour(key, ZColour::GetColourFromAttribute(&colourText, shared));
        }
        else if (element == LookAndFeelNames::kConstantsElement)
        {
            const XmlAttribute& key = RequireAttribute(name, "name");
            DeclaredSetting(mNumericConstants, key, "CTOR") =
                XMLUtils::ReadAttributeInRange<float>(RequireAttribute(value, "value"), -FLT_MAX, FLT_MAX);
        }
        else if (element == LookAndFeelNames::kStringElement)
        {
            const XmlAttribute& key = RequireAttribute(name, "name");
            const std::string text(XMLUtils::ValueOf(RequireAttribute(value, "value")));
            DeclaredSetting(mTextConstants, key, "<string>") = text;
        }
        else
        {
            // Unknown elements are refused, so a misspelled entry cannot go unnoticed.
            CORVANE_THROW("[XML] Invalid Node in LookAndFeel: " + std::string(element));
        }
    }
    return true;
}

void BaseLookAndFeel::LoadFromFile(const XmlNode* xmlfileNode, const BasicShared& shared,
                                   const ColourSetter& setColour)
{
    const XmlAttribute& filename = RequireAttribute(XMLUtils::FindAttribute("filename", xmlfileNode, nullptr),
                                                    "filename");
    // String constants are expanded before the search, so a file name may contain them.
    const std::string name = shared.ExpandStringConstants(XMLUtils::ValueOf(filename));
    std::string folder;
    const bool found = Resources::GetInstance().FindFile(name, folder);
    // No separator is added between the two, so the folder has to end with its own.
    const std::string path = found ? folder + name : std::string();
    CLOG_LOCATED("gui", CLog::kInfo, "Read xmlfilecomponent ", path);
    // A file that is not found is skipped, leaving only the log line with an empty path, whereas
    // one that is found but yields no root node throws below.
    if (!found)
        return;

    const std::string comparable = ComparablePath(path);
    // Only files still open are compared, not all files ever read. Two entries may include the
    // same file one after the other, but a file A that includes B that includes A throws.
    if (std::find(mFilesBeingRead.begin(), mFilesBeingRead.end(), comparable) != mFilesBeingRead.end())
        CORVANE_THROW("lookandfeel xmlfile includes itself: " + path);

    XmlDocument document;
    const XmlNode* root = ParseXmlFile(path, document) ? document.RootNode() : nullptr;
    if (root == nullptr)
        CORVANE_THROW("Node (rootnode in file " + path + ") required not defined ");
    const XmlNode* lookAndFeel = FindXmlChild(root, LookAndFeelNames::kLookAndFeelElement);
    // A file without a look-and-feel element contributes nothing and is no error.
    if (lookAndFeel == nullptr)
        return;

    // The push comes before the guard: if the push throws, no guard exists and nothing is popped.
    // While the entries are read, nested includes find this file on the stack.
    mFilesBeingRead.push_back(comparable);
    const FileBeingRead scope{mFilesBeingRead};
    InitFromXML(lookAndFeel, shared, setColour);
}

void BaseLookAndFeel::SetCustomisableColour(const std::string& name, juce::Colour colour)
{
    // One name can stand for several colour ids, and all of them get the same colour.
    const auto found = LookAndFeelColourKeys.find(name);
    if (found == LookAndFeelColourKeys.end())
        CORVANE_THROW("Colour " + name + " is not a part of the colors available for look'n'feel customization.");
    for (const int id : found->second)
        setColour(id, colour);
}

} // namespace Corvane::JuceCorvaneLib
