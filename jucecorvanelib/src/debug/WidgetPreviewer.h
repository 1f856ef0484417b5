#pragma once

#include "basictools/xml/XmlDocument.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class BasicShared;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SmartComponent;
class UIBuilder;
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

namespace Corvane::JuceCorvaneLib::Debug
{

class IWidgetPreviewSource;

/** Renders one component definition, with the predefined styles it uses,
    into a host component as the running product's builder would build it,
    centred and without the rest of the GUI. Owns the builder of its last
    preview, whose components stay in the host until the next preview.
    Message thread only; not copyable. */
class WidgetPreviewer
{
public:
    using Aliases = std::map<std::string, std::string>;

    WidgetPreviewer(IWidgetPreviewSource* source, DeclarativeUI::SmartComponent* host);
    ~WidgetPreviewer();

    WidgetPreviewer(const WidgetPreviewer&) = delete;
    WidgetPreviewer& operator=(const WidgetPreviewer&) = delete;

    /** An empty text changes nothing. Otherwise the host's last preview goes,
        and the host shows either the new build or a message. */
    void Preview(const std::string& component, const std::vector<std::string>& styles, const Aliases& aliases);

    /** Deletes the last preview with its builder; the host says "No widget
        to show". */
    void Clear();

    /** "<product module>_gui.xml" in the resources folder. */
    std::string GetMainGuiPath() const;
    DeclarativeUI::UIBuilder* GetBuilder() const { return mBuilder.get(); }

    // -- Text steps (public so they can be checked on plain strings) ---------
    /** The preview document's text: the component with check-bounds off, its
        style references expanded, the number constants of constants (all but
        the geometry macros) substituted and the aliases expanded in the
        file's syntax, wrapped in a components element. Throws CException for
        an alias the map lacks. */
    static std::string BuildPreviewXml(const std::string& component, const std::vector<std::string>& styles,
                                       const Aliases& aliases, const BasicShared* constants);
    /** Throws CException "Failed to parse file: <string>…" on a syntax error. */
    static std::unique_ptr<XmlDocument> ParsePreviewXml(const std::string& text);
    /** The root's first child gets center-x PW/2 and center-y PH/2 in place of
        its x and y (its first attribute, the title, is never one of them). */
    static void CentreFirstComponent(XmlDocument& document, XmlNode& root);
    /** The attributes of every style titled name, then of its parents; a name
        already met on the chain ends it. */
    static std::string ExpandPredefinedStyle(const std::string& name, const std::vector<std::string>& styles);
    /** A predefined-style element's attribute text without its tag, title
        and closing. */
    static std::string StripPredefinedStyleText(const std::string& text);

private:
    static std::string ExpandPredefinedStyle(const std::string& name, const std::vector<std::string>& styles,
                                             std::set<std::string>& chain);

    std::string mProductGuiName;
    IWidgetPreviewSource* mSource;
    std::unique_ptr<DeclarativeUI::UIBuilder> mBuilder;
    DeclarativeUI::SmartComponent* mHost;
};

} // namespace Corvane::JuceCorvaneLib::Debug
