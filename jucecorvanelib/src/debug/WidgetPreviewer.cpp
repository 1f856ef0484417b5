#include "jucecorvanelib/src/debug/WidgetPreviewer.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/debug/IWidgetPreviewSource.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/ConstantExpansion.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{

constexpr const char* kOpening = "<components title=\"GUI\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">";
constexpr const char* kClosing =
    "<smartcomponent title=\"Toolbar_bottom_BG\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\" hide=\"1\" /> </components>";
constexpr const char* kCheckBounds = " check-bounds=\"0\"";
// The builder evaluates these geometry macros itself.
const std::array<std::string, 5> kGeometryMacros = {"PW", "PH", "PXE", "PYE", "FILL"};
constexpr const char* kNoWidget = "No widget to show";
constexpr const char* kNotAvailable = "Preview not available";

std::string StyleName(const std::string& styleText)
{
    return GetAttributeFromText(styleText, "title", true);
}

void Rename(XmlDocument& document, XmlAttribute& attribute, const char* name, const char* value)
{
    auto& tree = document.Tree();
    attribute.name(tree.allocate_string(name), std::strlen(name));
    attribute.value(tree.allocate_string(value), std::strlen(value));
}

} // namespace

WidgetPreviewer::WidgetPreviewer(IWidgetPreviewSource* source, DeclarativeUI::SmartComponent* host)
    : mProductGuiName(Resources::GetInstance().GetModuleBaseName() + "_gui"), mSource(source), mHost(host)
{
}

WidgetPreviewer::~WidgetPreviewer()
{
    // The built components point at the builder's context: they go first.
    if (mHost != nullptr && mBuilder != nullptr)
        mHost->DeleteAllNamedChildren();
}

void WidgetPreviewer::Clear()
{
    if (mHost == nullptr)
        return;
    mHost->DeleteAllNamedChildren();
    mBuilder.reset();
    mHost->SetText(kNoWidget);
}

std::string WidgetPreviewer::GetMainGuiPath() const
{
    std::string folder = Resources::GetInstance().GetResourcesFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + mProductGuiName + ".xml";
}

void WidgetPreviewer::Preview(const std::string& component, const std::vector<std::string>& styles,
                              const Aliases& aliases)
{
    if (component.empty() || mHost == nullptr)
        return;
    mHost->DeleteAllNamedChildren();
    mHost->SetText({});

    // The old builder is kept until its successor exists (it holds the shared
    // managers alive), but after any failure it goes: its component map
    // names the components just deleted.
    std::unique_ptr<XmlDocument> document;
    try
    {
        const BasicShared* constants = mSource != nullptr ? mSource->GetUIBuilderData() : nullptr;
        document = ParsePreviewXml(BuildPreviewXml(component, styles, aliases, constants));
    }
    catch (const CException& error)
    {
        mBuilder.reset();
        mHost->SetText(error.Message().empty() ? kNoWidget : error.Message());
        return;
    }
    catch (const std::exception& error)
    {
        mBuilder.reset();
        mHost->SetText(*error.what() == '\0' ? kNoWidget : error.what());
        return;
    }
    XmlNode* root = document->Root();
    if (root == nullptr)
    {
        mBuilder.reset();
        mHost->SetText(kNoWidget);
        return;
    }
    CentreFirstComponent(*document, *root);

    bool built = false;
    try
    {
        std::unique_ptr<DeclarativeUI::UIBuilder> builder =
            mSource != nullptr ? mSource->CreateUIBuilder(0, mHost) : nullptr;
        if (builder != nullptr)
        {
            mBuilder = std::move(builder);
            built = mBuilder->BuildUI(GetMainGuiPath(), {}, {}, true, root);
        }
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "Widget preview failed: ", error.what());
    }
    if (!built)
    {
        mHost->DeleteAllNamedChildren();
        mBuilder.reset();
        mHost->SetText(kNotAvailable);
    }
}

std::string WidgetPreviewer::BuildPreviewXml(const std::string& component, const std::vector<std::string>& styles,
                                             const Aliases& aliases, const BasicShared* constants)
{
    std::string text = component;
    const std::size_t close = text.find('>');
    const std::size_t empty = text.find("/>");
    const std::size_t insertAt = std::min(close, empty);
    if (insertAt != std::string::npos)
        text.insert(insertAt, kCheckBounds);

    for (const std::string& style : styles)
    {
        const std::string name = StyleName(style);
        const std::string replacement = ExpandPredefinedStyle(name, styles);
        const std::string reference = "predefined-style=\"" + name + "\"";
        // Scanning resumes after the inserted text: a style that refers to
        // itself must not expand for ever.
        for (std::size_t at = text.find(reference); at != std::string::npos;
             at = text.find(reference, at + replacement.size()))
            text.replace(at, reference.size(), replacement);
    }

    if (constants != nullptr)
        text = ReplaceDoubleConstants(text, constants->GetDoubleConstants(), kGeometryMacros);

    const bool braced = constants == nullptr || constants->IsBracedSyntax();
    text = braced ? stlutils::ExpandConstants(text, aliases) : stlutils::ReplaceAliases(text, aliases);
    return kOpening + text + kClosing;
}

std::unique_ptr<XmlDocument> WidgetPreviewer::ParsePreviewXml(const std::string& text)
{
    return ParseXmlString(text);
}

void WidgetPreviewer::CentreFirstComponent(XmlDocument& document, XmlNode& root)
{
    XmlNode* first = root.first_node();
    if (first == nullptr || first->first_attribute() == nullptr)
        return;
    const auto centre = [&](const char* from, const char* to, const char* value) {
        for (XmlAttribute* attribute = first->first_attribute()->next_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
            if (std::string_view(attribute->name(), attribute->name_size()) == from)
            {
                Rename(document, *attribute, to, value);
                return;
            }
    };
    centre("x", "center-x", "PW/2");
    centre("y", "center-y", "PH/2");
}

std::string WidgetPreviewer::ExpandPredefinedStyle(const std::string& name, const std::vector<std::string>& styles)
{
    std::set<std::string> chain;
    return ExpandPredefinedStyle(name, styles, chain);
}

std::string WidgetPreviewer::ExpandPredefinedStyle(const std::string& name, const std::vector<std::string>& styles,
                                                   std::set<std::string>& chain)
{
    if (!chain.insert(name).second)
        return {};
    std::string result;
    for (const std::string& style : styles)
    {
        if (StyleName(style) != name)
            continue;
        result += StripPredefinedStyleText(style);
        const std::string title = GetAttributeFromText(style, "title", false);
        const std::size_t colon = title.find(':');
        if (colon != std::string::npos)
            result += ExpandPredefinedStyle(title.substr(colon + 1), styles, chain);
    }
    chain.erase(name);
    return result;
}

std::string WidgetPreviewer::StripPredefinedStyleText(const std::string& text)
{
    std::string result = text.size() > 18 ? text.substr(18) : std::string();
    for (const char* spelling : {"title=\"", "title =\"", "title= \"", "title = \""})
    {
        const std::size_t start = result.find(spelling);
        if (start == std::string::npos)
            continue;
        const std::size_t open = start + std::strlen(spelling) - 1;
        const std::size_t closing = result.find('"', open + 1);
        result.erase(start, closing == std::string::npos ? std::string::npos : closing + 1 - start);
        break;
    }
    const std::size_t end = result.find("/>");
    if (end != std::string::npos)
        result.erase(end, 2);
    return result;
}

} // namespace Corvane::JuceCorvaneLib::Debug
