/*
 * Turns one path text into the four display strings and sends them out as signals. Create reads
 * the XML element and hands the constructor either a parameter index or −1. With a parameter, the
 * text comes from its controller once the GUI is loaded and again on each model update. Without
 * one, the text comes through the slot. Both ways end in Format, which uses the texts and the
 * check flag set by Create, so those setters must run before the first emission.
 */
#include "jucecorvanelib/src/actions/FilePathFormatter.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{
namespace
{
// Outside Windows std::filesystem takes a backslash for an ordinary character, so "a\b.wav" would
// count as one file name without this step.
std::string ForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}
} // namespace

std::unique_ptr<FilePathFormatter> FilePathFormatter::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::SShared& context)
{
    // −1 means no "param" attribute; the constructor then passes an empty id list and registers
    // the slot instead.
    int paramIndex = -1;
    if (const XmlAttribute* param = XMLUtils::FindAttribute("param", &node, nullptr))
        paramIndex = DeclarativeUI::ParametersAttributes::ReadSingleParam(node, name, param, context).paramIndex;
    auto formatter = std::make_unique<FilePathFormatter>(name, context.controllerGenerator, paramIndex);
    if (const XmlAttribute* text = XMLUtils::FindAttribute("empty-path-file-name", &node, nullptr))
        formatter->SetEmptyPathFileName(context.ExpandConstants(XMLUtils::ValueOf(*text)));
    if (const XmlAttribute* text = XMLUtils::FindAttribute("empty-path-parent-folder-name", &node, nullptr))
        formatter->SetEmptyPathParentFolderName(context.ExpandConstants(XMLUtils::ValueOf(*text)));
    if (const XmlAttribute* check = XMLUtils::FindAttribute("check-if-path-exists", &node, nullptr))
        formatter->SetCheckIfPathExists(
            XMLUtils::ReadAttributeInRange<int>(*check, context.GetDoubleConstants(), INT_MIN, INT_MAX) != 0);
    return formatter;
}

FilePathFormatter::FilePathFormatter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                     int paramId)
    : DeclarativeUI::ISmartComponentListener(name),
      DeclarativeUI::IViewControlled(generator, paramId == -1 ? std::vector<int>{} : std::vector<int>{paramId},
                                     nullptr),
      mBound(paramId != -1)
{
    if (mBound)
    {
        // Only a data parameter has a text to read as a path, so a wrong binding fails at
        // construction and not at the first update.
        const IParameterController& controller = GetParameterControllerAt(0);
        if (!controller.IsData())
            CORVANE_THROW("[FilePathFormatter] Parameter " + controller.GetName() + " is not a data.");
    }
    else
        RegisterSlot<void(const std::string&)>("FormatFilePath", [this](const std::string& path) { Format(path); });
    RegisterSignal("FilePath", &mFilePathSignal);
    RegisterSignal("FileNameWithExt", &mFileNameWithExtSignal);
    RegisterSignal("FileName", &mFileNameSignal);
    RegisterSignal("ParentFolderName", &mParentFolderNameSignal);
}

void FilePathFormatter::Format(const std::string& text)
{
    // Paths written on Windows reach us with backslashes: both separate.
    std::string path = ForwardSlashes(text);
    if (mCheckIfPathExists && !path.empty())
    {
        // With the error_code overload a failed query does not throw; it is treated like a missing
        // file and empties the path.
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(std::filesystem::u8path(path), error);
        if (error || !std::filesystem::exists(status))
            path.clear();
    }
    mFilePathSignal(path);
    const std::filesystem::path decomposed = std::filesystem::u8path(path);
    // "/a/b/kick.tar.gz" gives "kick.tar.gz", stem "kick.tar" and parent "b". A path ending in a
    // slash has an empty filename, so both name signals carry the replacement text.
    const std::string fileName = decomposed.filename().u8string();
    mFileNameWithExtSignal(fileName.empty() ? mEmptyPathFileName : fileName);
    mFileNameSignal(fileName.empty() ? mEmptyPathFileName : decomposed.stem().u8string());
    // A bare name such as "kick.wav" has no parent path and gets the replacement text, as an empty
    // path does.
    const std::filesystem::path parent = decomposed.parent_path();
    mParentFolderNameSignal(parent.empty() ? mEmptyPathParentFolderName : parent.filename().u8string());
}

void FilePathFormatter::FormatParameter()
{
    Format(GetParameterControllerAt(0).GetDataText());
}

void FilePathFormatter::onAllGUILoaded()
{
    // An unbound formatter has no controller at index 0, so it must not reach FormatParameter.
    if (mBound)
        FormatParameter();
}

void FilePathFormatter::UpdateViewFromModel(int)
{
    if (mBound)
        FormatParameter();
}

} // namespace Corvane::JuceCorvaneLib
