// Reading the tutorial files: the step table of each file, its category,
// the update tour's name and the parameters the steps set.
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SShared;

/** An integer expression attribute ("skip", "hide"); 0 when absent. */
int IntegerAttribute(const char* name, const XmlNode& node, SShared& context)
{
    // Callers use the result as a flag: a zone is kept only at exactly 0, while "skip" and the
    // "hide" of a body or signal take effect from 1 upwards.
    return XMLUtils::GetAttribute<int>(name, &node, nullptr, 0, context.GetDoubleConstants(), INT_MAX);
}

void LogError(const std::string& text)
{
    CLOG("gui", CLog::kError, text);
}

/** The state of reading one file. */
struct FileReading
{
    // One object serves one file. The last two references are the caller's outputs, written during
    // reading, so ids found before an error stay in the list even if the tutorial is rejected.
    const std::string& name;
    SShared& context;
    const std::string& presetsRoot;
    std::vector<int>& paramIds;
    std::string& newsTutoName;
    // Once set it stays set: a single error rejects the whole tutorial, while reading goes on as
    // far as it can so that further errors are logged too.
    bool error = false;

    void Fail(const std::string& text)
    {
        LogError(text);
        error = true;
    }

    TutoPreSignal ReadSignal(const XmlNode& node) const
    {
        TutoPreSignal signal;
        // A missing "dest" or "slot" is an attribute error of the context and does not go through
        // Fail. "value" may be absent and is then empty; constants are expanded in it.
        signal.dest = context.GetRequiredAttribute("dest", &node, nullptr, "set");
        signal.slot = context.GetRequiredAttribute("slot", &node, nullptr, "set");
        signal.value = context.ExpandConstants(XMLUtils::GetAttributeOr("value", &node, nullptr, ""));
        return signal;
    }

    // Fills the step that the following screen completes. Signals listed here come before those of
    // the screen, because both are appended to the same vector.
    void ReadSet(XmlNode& set, TutoStep& step)
    {
        DeclarativeUI::ForEachChildNode(
            set, context,
            [this, &step](XmlNode* child) {
                const std::string_view tag = XMLUtils::NameOf(*child);
                if (tag == "multiple_params")
                {
                    const auto param = DeclarativeUI::ParametersAttributes::ReadSingleParam(
                        *child, name, XMLUtils::FindAttribute("param", child, nullptr), context);
                    const std::string title = context.GetRequiredAttribute("title", child, nullptr, "title");
                    // An unresolved parameter is passed over without rejecting the tutorial.
                    if (param.paramIndex == -1)
                        return;
                    // Bound even when the title carries no value, so a title without a colon adds
                    // the parameter but no setting.
                    paramIds.push_back(param.paramIndex);
                    const auto colon = title.find(':');
                    if (colon == std::string::npos)
                        return;
                    TutoParamSet value;
                    value.paramId = param.paramIndex;
                    // "SetToMapped:440" has its colon at 11, the prefix matches and 440 is taken
                    // as mapped. "Set:0.25" is normalised, and "Set:440" is refused because it
                    // exceeds 1.
                    value.mapped = title.compare(0, colon, "SetToMapped") == 0;
                    // A plain value is the parameter's own, a normalised one from 0 to 1.
                    const float limit = value.mapped ? FLT_MAX : 1.0f;
                    const std::optional<float> number =
                        ReadFloatText(std::string_view(title).substr(colon + 1), value.mapped ? -FLT_MAX : 0.0f, limit);
                    if (!number)
                    {
                        Fail("Tutorials - attribute title has no number in range after ':': \"" + title + "\" " + name);
                        return;
                    }
                    value.value = *number;
                    // Settings keep the order of the file.
                    step.paramSets.push_back(value);
                }
                else if (tag == "signal")
                    step.preSignals.push_back(ReadSignal(*child));
            },
            0);
    }

    void ReadBody(const XmlNode& body, TutoScreen& screen)
    {
        const XmlAttribute* styleAttribute = XMLUtils::FindAttribute("style", &body, nullptr);
        // A body without a style is looked up with an empty one, and FindTutoTextStyle decides
        // whether that is valid.
        const std::string style = styleAttribute != nullptr ? std::string(XMLUtils::ValueOf(*styleAttribute)) : "";
        const int index = FindTutoTextStyle(style);
        if (index < 0)
        {
            Fail("Tutorials - Style doesn't exists  : " + style + " " + name);
            return;
        }
        // An image names its file in "path", where all other styles carry their words in "text".
        const char* textAttribute = index == kTutoStyleImage ? "path" : "text";
        screen.items.push_back({index, context.GetRequiredAttribute(textAttribute, &body, nullptr, "")});
    }

    /** False when a mandatory coordinate is missing. */
    bool ReadZone(const XmlNode& node, TutoScreen& screen)
    {
        const XmlAttribute* x = XMLUtils::FindAttribute("x", &node, nullptr);
        const XmlAttribute* y = XMLUtils::FindAttribute("y", &node, nullptr);
        const XmlAttribute* w = XMLUtils::FindAttribute("w", &node, nullptr);
        const XmlAttribute* h = XMLUtils::FindAttribute("h", &node, nullptr);
        // All four are needed; none has a default. The message can name the step because
        // ReadScreen sets the title before it reads zones.
        if (x == nullptr || y == nullptr || w == nullptr || h == nullptr)
        {
            Fail("Tutorials - A zone is missing a mandatory argument for step " + screen.title + " " + name);
            return false;
        }
        TutoZone zone;
        zone.rect = {IntOf(*x), IntOf(*y), IntOf(*w), IntOf(*h)};
        zone.id = XMLUtils::GetAttributeOr("id", &node, nullptr, "");
        // "offset-y" counts only together with a parent; without one it is ignored.
        if (const XmlAttribute* parent = XMLUtils::FindAttribute("parent", &node, nullptr))
        {
            zone.parent = std::string(XMLUtils::ValueOf(*parent));
            if (const XmlAttribute* offset = XMLUtils::FindAttribute("offset-y", &node, nullptr))
                zone.offsetY = IntOf(*offset);
        }
        // A hidden zone is checked like the others before it is dropped, so a missing coordinate
        // in it still rejects the tutorial.
        if (IntegerAttribute("hide", node, context) == 0)
            screen.zones.push_back(std::move(zone));
        return true;
    }

    /** False when a mandatory attribute is missing. */
    bool ReadTooltip(const XmlNode& node, TutoScreen& screen)
    {
        const XmlAttribute* id = XMLUtils::FindAttribute("id", &node, nullptr);
        const XmlAttribute* text = XMLUtils::FindAttribute("text", &node, nullptr);
        if (id == nullptr || text == nullptr)
        {
            Fail("Tutorials - A tooltip is missing a mandatory argument for step " + screen.title + " " + name);
            return false;
        }
        TutoTooltip tooltip;
        tooltip.id = std::string(XMLUtils::ValueOf(*id));
        // The XML holds a backslash followed by an n, which becomes a real line break here.
        tooltip.text = stlutils::ReplaceAll(std::string(XMLUtils::ValueOf(*text)), "\\n", "\n");
        const XmlAttribute* x = XMLUtils::FindAttribute("x", &node, nullptr);
        const XmlAttribute* y = XMLUtils::FindAttribute("y", &node, nullptr);
        const XmlAttribute* w = XMLUtils::FindAttribute("w", &node, nullptr);
        // A position needs x, y and w together. If one is missing the others are ignored and the
        // tooltip counts as unpositioned; the height is fixed at 1.
        if (x != nullptr && y != nullptr && w != nullptr)
            tooltip.rect = {IntOf(*x), IntOf(*y), IntOf(*w), 1};
        else
            tooltip.noPosition = true;
        // Tooltips with the same id form a group, created by the first of them. At most one in a
        // group may lack a position.
        std::vector<TutoTooltip>& group = screen.tooltips[tooltip.id];
        // Asked before the tooltip joins the group, or an unpositioned one would find itself and
        // be refused.
        const bool unpositionedBefore =
            std::any_of(group.begin(), group.end(), [](const TutoTooltip& t) { return t.noPosition; });
        if (tooltip.noPosition && unpositionedBefore)
            Fail("Tutorials - This tooltip already has empty coords " + screen.title + " " + name);
        group.push_back(std::move(tooltip));
        return true;
    }

    /** False when the screen is not stored (unknown condition, missing preset). */
    bool ReadScreen(XmlNode& node, TutoStep& step)
    {
        // The screen is built apart and moved into the step at the end, so an early return leaves
        // step.screen as it was.
        TutoScreen screen;
        if (const XmlAttribute* cond = XMLUtils::FindAttribute("cond", &node, nullptr))
        {
            const std::string_view value = XMLUtils::ValueOf(*cond);
            if (value == "next")
                screen.cond = kTutoConditionNext;
            else if (value.empty())
                screen.cond = kTutoConditionNone;
            else
            {
                Fail("Tutorials - The specified condition is unknown" + std::string(value) + " " + name);
                return false;
            }
        }
        // The tutorial's name stands in for a missing title in error messages, but only a title
        // given in the file becomes a displayed item.
        screen.title = name;
        if (const XmlAttribute* title = XMLUtils::FindAttribute("title", &node, nullptr))
        {
            screen.title = context.ExpandConstants(XMLUtils::ValueOf(*title));
            screen.items.push_back({kTutoStyleTitle, screen.title});
        }
        // Each flagged screen overwrites the name, so with several the last file in sorted order
        // wins.
        if (XMLUtils::GetXmlBoolAttributeOr("is-news-tuto", &node, nullptr, false))
            newsTutoName = name;
        if (const XmlAttribute* preset = XMLUtils::FindAttribute("preset", &node, nullptr))
        {
            const std::string value = context.ExpandConstants(XMLUtils::ValueOf(*preset));
            // Resolving serves as a check that the preset exists; the step stores the expanded
            // text, not the path found.
            if (ResolveTutorialPreset(presetsRoot, value).empty())
            {
                Fail("Tutorials - Preset not found  : " + value + " " + name);
                return false;
            }
            step.preset = value;
        }
        // Items are stored as title, then this text, then the bodies in file order.
        if (const XmlAttribute* text = XMLUtils::FindAttribute("text", &node, nullptr))
            screen.items.push_back({kTutoStyleBody, context.ExpandConstants(XMLUtils::ValueOf(*text))});
        screen.components = XMLUtils::GetAttributeOr("components", &node, nullptr, "");

        // Bodies and signals share one pass. Zones and tooltips have their own loops below, so
        // where they stand among the other nodes makes no difference.
        for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
             child = XMLUtils::NextSiblingElement(*child))
        {
            const std::string_view tag = XMLUtils::NameOf(*child);
            if ((tag != "body" && tag != "signal") || IntegerAttribute("hide", *child, context) >= 1)
                continue;
            if (tag == "body")
                ReadBody(*child, screen);
            else
                step.preSignals.push_back(ReadSignal(*child));
        }
        // The first incomplete zone ends the loop: the tutorial is already rejected. The tooltips
        // are still read, and their errors logged.
        for (XmlNode* child = node.first_node("zone"); child != nullptr; child = child->next_sibling("zone"))
            if (!ReadZone(*child, screen))
                break;
        for (XmlNode* child = node.first_node("tooltip"); child != nullptr; child = child->next_sibling("tooltip"))
            if (!ReadTooltip(*child, screen))
                break;
        // An empty "cond" gets through the parsing above but is refused here, once the other
        // contents have been read and their errors logged.
        if (screen.cond != kTutoConditionNext)
            Fail("Tutorials - No condition has been specified to go to the next step : " + screen.title + " " + name);
        step.screen = std::move(screen);
        return true;
    }

    int IntOf(const XmlAttribute& attribute) const
    {
        // Coordinates may be expressions with the context's constants and may use the full range
        // of int, negative values included.
        return XMLUtils::ReadAttributeInRange<int>(attribute, context.GetDoubleConstants(), INT_MIN, INT_MAX);
    }
};
} // namespace

void TutorialAction::GetTutosAndParams(std::vector<TutorialFile> files, std::vector<Tutorial>& tutorials,
                                       bool& hasCategories, std::vector<int>& paramIds, std::string& newsTutoName,
                                       DeclarativeUI::SShared& context, const std::string& presetsRoot)
{
    CLOG("gui", CLog::kNotice, "Parsing tutorials");
    hasCategories = false;
    // The parameter is taken by value, so the sort leaves the caller's list alone. The order
    // matters beyond display: the inherited category depends on it.
    std::sort(files.begin(), files.end());
    std::string defaultCategory;
    for (const auto& [name, path] : files)
    {
        XmlDocument document;
        std::string parseError;
        // An unreadable file is passed over and the others are still read. It does not reach the
        // code below, so it leaves the inherited category unchanged.
        if (!ParseXmlFile(path, document, &parseError))
        {
            if (!parseError.empty())
                LogError("Tutorials - Error parsing the XML document " + name + "\n" + parseError);
            continue;
        }
        XmlNode* root = document.RootNode();
        if (root == nullptr)
            continue;

        Tutorial tutorial;
        tutorial.name = name;
        tutorial.path = path;
        FileReading reading{name, context, presetsRoot, paramIds, newsTutoName};
        // Counts the finished screens and is at the same time the index of the step being filled.
        std::size_t completed = 0;
        std::string previous;
        for (XmlNode* child = XMLUtils::FirstChildElement(*root); child != nullptr;
             child = XMLUtils::NextSiblingElement(*child))
        {
            // A skipped node does not touch previous, so it may stand between a set and its
            // screen.
            if (IntegerAttribute("skip", *child, context) >= 1)
                continue;
            const std::string tag(XMLUtils::NameOf(*child));
            // The node after a set must be its screen. Anything else, a second set included,
            // rejects the tutorial and is not read itself.
            if (previous == "set" && tag != "screen")
            {
                reading.Fail("Tutorials - The node 'Set' isn't followed by a node 'Screen'" + name);
                previous = tag;
                continue;
            }
            // For set, screen, screen the sizes are 1, 1, 2: the second resize changes nothing, so
            // the first screen joins the values of its set, and the last one gets a fresh step.
            tutorial.steps.resize(completed + 1);
            // Taken anew for each node, because a resize can move the steps in memory.
            TutoStep& step = tutorial.steps[completed];
            if (tag == "set")
                reading.ReadSet(*child, step);
            else if (tag == "category")
            {
                // A category without a title names nothing: it is ignored.
                if (const XmlAttribute* title = XMLUtils::FindAttribute("title", child, nullptr))
                {
                    tutorial.category = std::string(XMLUtils::ValueOf(*title));
                    hasCategories = true;
                }
            }
            else if (tag == "screen")
            {
                // A refused screen does not advance the count, so the next node would work on the
                // same step.
                if (reading.ReadScreen(*child, step))
                    ++completed;
            }
            // Reached by nodes that were read, whatever their tag; the check for a dangling set
            // relies on it.
            previous = tag;
        }
        // The check in the loop needs a following node, so a set at the very end of the file is
        // caught here.
        if (previous == "set")
            reading.Fail("Tutorials - The node 'Set' isn't followed by a node 'Screen'" + name);
        // The table ends with the last completed screen: no step without content.
        tutorial.steps.resize(completed);
        // A tutorial without a category takes that of the file before it: after one in "Mixer" it
        // lands in "Mixer" too. With nothing to inherit it gets "Main Panel".
        if (tutorial.category.empty())
            tutorial.category = defaultCategory.empty() ? "Main Panel" : defaultCategory;
        // Kept before the error test, so a rejected tutorial still hands its category on to the
        // next file.
        defaultCategory = tutorial.category;
        if (!reading.error)
            tutorials.push_back(std::move(tutorial));
    }
}

} // namespace Corvane::JuceCorvaneLib
