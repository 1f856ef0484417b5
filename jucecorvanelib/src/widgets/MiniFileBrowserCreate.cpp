// The mini file browser's creator: the element's attributes and sub-nodes.
#include "jucecorvanelib/src/widgets/MiniFileBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/TagHash.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/MiniFileBrowserControlled.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Adds a slash only where neither side brings one, then drops trailing slashes. "/a" and "b/" give
// "/a/b", and "/a" with an empty path gives "/a" again. An empty base adds nothing in front of the
// path, and the size test keeps a lone "/" from being cut to nothing.
std::string Joined(const std::string& base, const std::string& path)
{
    std::string joined = base;
    if (!joined.empty() && joined.back() != '/' && (path.empty() || path.front() != '/'))
        joined += '/';
    joined += path;
    while (joined.size() > 1 && joined.back() == '/')
        joined.pop_back();
    return joined;
}

// Turns a folder child into a menu entry whose text is the full path. It throws when the path
// names something other than a directory, or names nothing and creation was not asked for. Nothing
// is created here: kCreateIfMissing only travels with the entry.
MiniFileBrowser::MenuEntry ReadFolder(XmlNode& child, DeclarativeUI::SShared& context,
                                      const std::string& samplesFolder)
{
    const auto& constants = context.GetDoubleConstants();
    const auto flag = [&](const char* name) {
        return XMLUtils::GetBoolAttributeOr(name, &child, nullptr, false, constants);
    };
    MiniFileBrowser::MenuEntry entry;
    entry.type = MiniFileBrowser::EntryType::Folder;
    const std::string path = context.ExpandConstants(XMLUtils::GetRequiredAttribute("path", &child, nullptr, ""));
    const bool samplePath = flag("is-sample-path");
    if (flag("create-if-doesnt-exist"))
        entry.flags |= MiniFileBrowser::kCreateIfMissing;
    if (flag("dont-show-in-list"))
        entry.flags |= MiniFileBrowser::kHiddenFromList;
    if (flag("is-read-only"))
        entry.flags |= MiniFileBrowser::kReadOnly;
    entry.text = Joined(samplePath ? samplesFolder : context.resourcesFolder, path);
    // With the error code, status does not throw by itself. A path whose state can't be
    // determined, for example for lack of permission, is neither not_found nor directory and so
    // ends in the second throw below. Links are followed, so a link to a directory is accepted.
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(entry.text), error);
    if (status.type() == std::filesystem::file_type::not_found)
    {
        if ((entry.flags & MiniFileBrowser::kCreateIfMissing) == 0)
            CORVANE_THROW("MiniFileBrowser : folder path " + entry.text +
                          " doesn't exist. Add create-if-doesnt-exist=\"1\" to this node to force creating the "
                          "folder at runtime.");
    }
    else if (status.type() != std::filesystem::file_type::directory)
        CORVANE_THROW("MiniFileBrowser : folder path " + entry.text + " is not a directory.");
    return entry;
}

// The default serves only when the attribute is absent; an attribute that is present wins even if
// it is empty.
std::string TextOr(XmlNode& child, DeclarativeUI::SShared& context, const char* defaultText)
{
    const XmlAttribute* text = XMLUtils::FindAttribute("text", &child, nullptr);
    return text == nullptr ? std::string(defaultText) : context.ExpandConstants(XMLUtils::ValueOf(*text));
}
} // namespace

// Reads all the children before any browser is made, so an invalid node throws without leaving a
// half-built browser. The entries keep the order of the children.
std::unique_ptr<MiniFileBrowser> MiniFileBrowser::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    // Without a samples manager this is empty, and Joined then leaves a sample path without any
    // prefix.
    const std::string samplesFolder =
        context.samplesManager != nullptr ? context.samplesManager->GetSamplesFolder() : std::string();

    // The extensions must be read before the children, because a save_as child depends on how many
    // there are. "wav;aif" is split into two parts.
    std::vector<std::string> extensions;
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("extension", &node, style))
        for (const std::string& part : stlutils::Split(context.ExpandConstants(XMLUtils::ValueOf(*attribute)), ";"))
            extensions.push_back(ReduceExtension(part));

    std::vector<MenuEntry> entries;
    DeclarativeUI::ForEachChildNode(
        node, context,
        [&](XmlNode* child) {
            const std::string childName(XMLUtils::NameOf(*child));
            // This child is no menu entry; without the early return it would reach the default
            // case and throw.
            if (childName == "multiple_params")
                return;
            MenuEntry entry;
            // Case labels must be constant, so the tags are hashed at compile time and only the
            // child's name at run time. Two tags with the same hash would not compile, as
            // duplicate labels.
            switch (DeclarativeUI::TagHash(childName))
            {
            case DeclarativeUI::TagHash("folder"):
                // ReadFolder delivers a finished entry, so this case leaves the lambda at once.
                // The others break out of the switch to the shared push_back, which would add a
                // blank second entry here.
                entries.push_back(ReadFolder(*child, context, samplesFolder));
                return;
            case DeclarativeUI::TagHash("separator"):
                entry.type = EntryType::Separator;
                break;
            case DeclarativeUI::TagHash("save"):
                entry.type = EntryType::Save;
                entry.text = TextOr(*child, context, "Save");
                break;
            case DeclarativeUI::TagHash("save_as"):
                entry.type = EntryType::SaveAs;
                entry.text = TextOr(*child, context, "Save as...");
                // A single extension on the element settles the matter, and the child's own
                // attribute is not looked at. With none, or with two as in "wav;aif", the choice
                // is open and the child has to name its extension.
                entry.extension = extensions.size() == 1
                                      ? extensions.front()
                                      : ReduceExtension(context.ExpandConstants(
                                            XMLUtils::GetRequiredAttribute("extension", child, nullptr, "")));
                break;
            case DeclarativeUI::TagHash("delete"):
                entry.type = EntryType::Delete;
                entry.text = TextOr(*child, context, "Delete");
                break;
            case DeclarativeUI::TagHash("open"):
                entry.type = EntryType::Open;
                entry.text = TextOr(*child, context, "Open...");
                break;
            default:
                CORVANE_THROW("MiniFileBrowser : invalid sub-node " + childName);
            }
            entries.push_back(std::move(entry));
        },
        DeclarativeUI::ExpandFlags::NumericLoopConstants);

    DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::unique_ptr<MiniFileBrowser> browser;
    // A list of named parameters comes first, then a single "param", which is bound to the file
    // path alone, and with neither the plain browser is made. The moves are harmless to the later
    // branches because only one branch runs: paramIndex is read from params only when params has
    // not been moved from.
    if (!params.entries.empty())
        browser = std::make_unique<MiniFileBrowserControlled>(name, &builder, DeclarativeUI::ParamListInfo(std::move(params)),
                                                              std::move(entries), std::move(extensions), context);
    else if (params.paramIndex >= 0)
        browser = std::make_unique<MiniFileBrowserControlled>(
            name, &builder, DeclarativeUI::ParamListInfo({"file-path"}, {params.paramIndex}), std::move(entries),
            std::move(extensions), context);
    else
        browser = std::make_unique<MiniFileBrowser>(name, std::move(entries), std::move(extensions), context);
    // Set through the base class after construction, so the plain and the controlled browser are
    // treated alike.
    if (const XmlAttribute* empty = XMLUtils::FindAttribute("empty-selection-text", &node, style))
        browser->SetEmptySelectionText(context.ExpandConstants(XMLUtils::ValueOf(*empty)));
    browser->SetComboboxViewAttributes(node, context);
    return browser;
}

} // namespace Corvane::JuceCorvaneLib
