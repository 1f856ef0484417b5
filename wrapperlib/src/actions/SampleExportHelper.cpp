#include "wrapperlib/src/actions/SampleExportHelper.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Samples/SamplesFolder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"

#include <limits>
#include <memory>
#include <sstream>

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::DeclarativeUI::SShared;
using JuceCorvaneLib::XMLUtils::NameOf;

constexpr const char* kSampleExportHelperCategory = "description";
constexpr int kExpandFlags = JuceCorvaneLib::DeclarativeUI::ExpandFlags::RefuseLegacyArrays |
                             JuceCorvaneLib::DeclarativeUI::ExpandFlags::NumericLoopConstants;

std::string AttributeText(const XmlNode& node, const char* name)
{
    const XmlAttribute* attribute = node.first_attribute(name);
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

/** Walks the children of a file's root with the handler. */
void ReadChildren(XmlNode& root, SShared& context, SampleExportHelper& helper)
{
    JuceCorvaneLib::DeclarativeUI::ForEachChildNode(
        root, context, [&](XmlNode* child) { helper.ReadActionsNode(*child); }, kExpandFlags);
}
} // namespace

std::vector<std::string> SampleExportHelper::SplitList(const std::string& text)
{
    std::vector<std::string> items;
    std::istringstream stream(text);
    for (std::string item; std::getline(stream, item, ';');)
        items.push_back(item);
    return items;
}

void SampleExportHelper::ReadElement(XmlNode& element, SShared& context, const std::string& instrumentFullName,
                                     ElementLists& lists, const SampleVisitor& visit)
{
    lists.factoryFolder = ToForwardSlashes(JuceCorvaneLib::FindSamplesFolder(instrumentFullName));
    for (const std::string& item : SplitList(AttributeText(element, "extension")))
        lists.extensions.push_back(context.ExpandConstants(item));
    lists.ignoredExtensions = SplitList(AttributeText(element, "ignore-export-ext"));
    lists.ignoredFolders = SplitList(AttributeText(element, "ignore-export-folders"));

    for (XmlNode* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(NameOf(*child));
        if (name != "sample")
            CORVANE_THROW("[SAMPLES MANAGER] unknown tag name " + name);
        const XmlAttribute* param = child->first_attribute("param");
        const XmlAttribute* processor = child->first_attribute("processor_param");
        if (param == nullptr || processor == nullptr)
            CORVANE_THROW("[SAMPLES MANAGER] missing param id for sample and/or processor path " + name);
        const std::string sampleName = context.ExpandConstants(AttributeText(*child, "param"));
        const std::string processorName = context.ExpandConstants(AttributeText(*child, "processor_param"));
        visit(sampleName, processorName);
        lists.exportSubfolders.push_back(context.ExpandConstants(AttributeText(*child, "export-subfolder")));
    }
}

SampleExportHelper::SampleExportHelper(SShared& context, std::uint32_t instrumentType)
    : mContext(context), mInstrumentType(instrumentType)
{
}

void SampleExportHelper::ReadActionsNode(XmlNode& node)
{
    const std::string_view name = NameOf(node);
    if (name == "xmlfile_actions")
    {
        if (!mResult)
            IncludeFile(node);
        return;
    }
    if (name != "samplesmanager")
        return;

    SampleExportSettings settings;
    ElementLists lists;
    const std::function<std::string(const std::string&)> keepName = [](const std::string& text) { return text; };
    GetAllParametersAndExtensions(node, mContext, settings.sampleParams, settings.processorParams, lists, keepName,
                                  JuceCorvaneLib::GetInstrumentFullName(mInstrumentType, true));
    settings.ignoredExtensions = std::move(lists.ignoredExtensions);
    settings.ignoredFolders = std::move(lists.ignoredFolders);
    settings.exportSubfolders = std::move(lists.exportSubfolders);
    settings.factoryFolder = std::move(lists.factoryFolder);
    settings.extensions = lists.extensions.empty() ? std::vector<std::string>{".wav"} : std::move(lists.extensions);
    mResult = std::move(settings);
}

void SampleExportHelper::IncludeFile(XmlNode& node)
{
    const std::string fileName = GetRequiredXmlAttribute(&node, "filename");
    std::string folder;
    if (!Resources::GetInstance().FindFile(fileName, folder))
    {
        CLOG(kSampleExportHelperCategory, CLog::kError, "[XML] Could not get file: ", fileName);
        return;
    }
    const std::string path = ToForwardSlashes(folder + fileName);
    // The included file's own constants files lie beside it.
    ActionFileParsingHelper::ReadIncludedFile(path, fileName, mContext, GetDirectoryOfPath(path), [&](XmlNode& root) {
        SampleExportHelper included(mContext, mInstrumentType);
        ReadChildren(root, mContext, included);
        mResult = included.mResult;
    });
}

bool SampleExportHelper::ReadActionsFile(std::uint32_t instrumentType, SampleExportSettings& settings)
{
    const std::string fileName = JuceCorvaneLib::GetInstrumentFullName(instrumentType, true) + "_actions.xml";
    std::string folder;
    if (!Resources::GetInstance().FindFile(fileName, folder))
        return false;
    const std::string path = ToForwardSlashes(folder + fileName);
    try
    {
        const auto document = std::make_unique<XmlDocument>();
        XmlNode* root = GetXmlRootNode(path, *document);
        if (root == nullptr)
            return false;
        const ActionFileParsingHelper::ReadingScope reading(path);
        SShared context;
        context.resourcesFolder = Resources::GetInstance().GetResourcesFolder();
        context.SetSyntaxVersion(JuceCorvaneLib::XMLUtils::GetAttribute<int>("syntax_version", root, nullptr, 1,
                                                                             std::numeric_limits<int>::max()));
        ActionFileParsingHelper::ParseActionConstants(*root, context, GetDirectoryOfPath(path));
        SampleExportHelper helper(context, instrumentType);
        ReadChildren(*root, context, helper);
        if (!helper.mResult)
            return false;
        settings = std::move(*helper.mResult);
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG(kSampleExportHelperCategory, CLog::kError, "[XML] Error on parse file ", path, " : ", e.what());
    }
    catch (...)
    {
        CLOG(kSampleExportHelperCategory, CLog::kError, "[XML] Error on parse file ", path);
    }
    return false;
}

} // namespace Corvane::WrapperLib
