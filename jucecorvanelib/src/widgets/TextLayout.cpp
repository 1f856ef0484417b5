/*
 * Turns child markup into a list of styled runs and lays them out as one wrapped paragraph.
 * RunReader walks the markup once, at creation, and gathers the runs with the ids of the
 * parameters they show. Rebuild then resolves each run's text, font and colour against the
 * widget's text drawable and stores a finished layout, which Draw only paints. Anything that
 * changes the bounds or a bound parameter's value must therefore lead to Rebuild before the next
 * paint.
 */
#include "jucecorvanelib/src/widgets/TextLayout.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/TextDrawable.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{

const std::string kContext = "TextLayout";

/** Reads the markup of "content" elements into runs. */
class RunReader
{
public:
    explicit RunReader(DeclarativeUI::SShared& context) : mContext(context) {}

    void ReadContent(XmlNode& content) { ReadChildren(content, TextLayout::TextRun{}); }

    std::vector<TextLayout::TextRun> runs;
    // The position of an id here is what TextRun::param stores, so the order must reach the
    // constructor unchanged.
    std::vector<int> ids;

private:
    // Any child counts, plain text included; the exception quotes the child's element name or its
    // text.
    static void RefuseChildren(const XmlNode& element)
    {
        const XmlNode* child = element.first_node();
        if (child == nullptr)
            return;
        const std::string found =
            child->type() == rapidxml::node_element ? std::string(XMLUtils::NameOf(*child)) : std::string(child->value(), child->value_size());
        CORVANE_THROW("[TextLayout] node <" + std::string(XMLUtils::NameOf(element)) + "> can't have child nodes ! (Found " +
                      found + ")");
    }

    // Overwrites only the properties declared on the span or in its named style; the others keep
    // what the enclosing markup set. An unknown style name throws.
    void ReadSpanStyle(const XmlNode& span, TextLayout::TextRun& style)
    {
        const XmlNode* predefined = nullptr;
        if (const XmlAttribute* name = XMLUtils::FindAttribute("style", &span, nullptr))
        {
            const auto found = mContext.styles.find(std::string(XMLUtils::ValueOf(*name)));
            if (found == mContext.styles.end())
                CORVANE_THROW("Style " + std::string(XMLUtils::ValueOf(*name)) + " not existing");
            predefined = found->second;
        }
        if (const XmlAttribute* colour = XMLUtils::FindAttribute("text-color", &span, predefined))
            style.colour = ZColour::GetColourFromAttribute(colour, mContext);
        if (const XmlAttribute* font = XMLUtils::FindAttribute("font", &span, predefined))
            style.font = ZFont::GetInstance().GetFont(mContext.ExpandConstants(XMLUtils::ValueOf(*font)));
        if (XMLUtils::FindAttribute("fontsize", &span, predefined) != nullptr)
            style.fontSize = static_cast<float>(XMLUtils::GetComputedAttribute(
                "fontsize", &span, predefined, mContext.GetDoubleConstants(), kContext,
                std::numeric_limits<float>::max()));
    }

    // Gives each distinct id one index, in order of first use. The ids 12, 40 and 12 yield the
    // indices 0, 1 and 0, so a parameter shown twice is bound once.
    std::size_t ParamIndex(int id)
    {
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found != ids.end())
            return static_cast<std::size_t>(found - ids.begin());
        ids.push_back(id);
        return ids.size() - 1;
    }

    // Recurses depth first, so runs end up in reading order. Each child works on its own copy of
    // the style, and text after a closing font element returns to the outer style.
    void ReadChildren(XmlNode& parent, const TextLayout::TextRun& style)
    {
        for (XmlNode* child = parent.first_node(); child != nullptr; child = child->next_sibling())
        {
            const rapidxml::node_type type = child->type();
            if (type == rapidxml::node_data || type == rapidxml::node_cdata)
            {
                TextLayout::TextRun run = style;
                run.kind = TextLayout::TextRun::kText;
                // Reflow runs before the constants are expanded, so line breaks that come from a
                // constant's value are kept.
                run.text = mContext.ExpandConstants(
                    TextLayout::Reflow(std::string(child->value(), child->value_size())));
                runs.push_back(std::move(run));
                continue;
            }
            if (type != rapidxml::node_element)
                continue;
            const std::string name(XMLUtils::NameOf(*child));
            if (name == "font")
            {
                TextLayout::TextRun span = style;
                ReadSpanStyle(*child, span);
                ReadChildren(*child, span);
            }
            else if (name == "br")
            {
                RefuseChildren(*child);
                TextLayout::TextRun run = style;
                run.kind = TextLayout::TextRun::kText;
                // Added as a run of its own, so the line break never passes through Reflow, which
                // would remove it.
                run.text = "\n";
                runs.push_back(std::move(run));
            }
            else if (name == "param")
            {
                RefuseChildren(*child);
                const std::string text =
                    mContext.ExpandConstants(XMLUtils::GetRequiredAttribute("param", child, nullptr, kContext));
                bool internal = false;
                const int id = DeclarativeUI::ParametersAttributes::ResolveParamIndex(kContext, mContext, text, internal);
                TextLayout::TextRun run = style;
                run.kind = TextLayout::TextRun::kParam;
                run.param = ParamIndex(id);
                runs.push_back(std::move(run));
            }
            else
                CORVANE_THROW("[TextLayout] found unknown node <" + name + "> !");
        }
    }

    DeclarativeUI::SShared& mContext;
};

} // namespace

TextLayout::TextLayout(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& paramIds, std::vector<TextRun> runs)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mRuns(std::move(runs))
{
}

TextLayout::~TextLayout() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> TextLayout::Create(XmlNode& node, const std::string& name,
                                                                  DeclarativeUI::SShared& context)
{
    RunReader reader(context);
    DeclarativeUI::ExpandChildNodes(
        node, context, "content", [&reader](XmlNode* content) { reader.ReadContent(*content); }, 0);
    return std::make_unique<TextLayout>(name, context.controllerGenerator, reader.ids, std::move(reader.runs));
}

// Joins the lines after stripping the white space at the start of each, and adds no space of its
// own. "Hello \n  world" becomes "Hello world" only because of the space before the line end;
// without it the words would touch. Blank lines vanish, and text without a line end is returned as
// it is.
std::string TextLayout::Reflow(const std::string& text)
{
    if (text.find('\n') == std::string::npos)
        return text;
    const std::size_t lead = text.find_first_not_of(' ');
    if (lead == std::string::npos)
        return text;
    std::string result = text.substr(0, lead);
    std::size_t start = lead;
    while (start <= text.size())
    {
        // With no further line end, find returns npos and the minimum takes the rest of the text;
        // start then passes the size and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string piece = text.substr(start, end - start);
        const std::size_t first = piece.find_first_not_of(" \t\r\n");
        if (first != std::string::npos)
            result += piece.substr(first);
        start = end + 1;
    }
    return result;
}

void TextLayout::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    SetTextDisplay(false);
    Rebuild();
}

void TextLayout::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    Rebuild();
}

// The parameter id is ignored: all runs share one attributed string, so any change rebuilds the
// whole of it.
void TextLayout::UpdateViewFromModel(int)
{
    Rebuild();
    repaint();
}

std::string TextLayout::RunText(const TextRun& run) const
{
    if (run.kind == TextRun::kText)
        return run.text;
    // Empty runs and indices past the bound parameters give no text instead of failing.
    if (run.kind != TextRun::kParam || run.param >= GetParamCount())
        return {};
    const IParameterController& controller = GetParameterControllerAt(run.param);
    if (!controller.IsData())
        return controller.GetValueText();
    // The bytes up to the first zero, never past the block.
    const IParameterController::DataBytes bytes = controller.GetDataValue();
    if (bytes.data == nullptr)
        return {};
    const auto* begin = reinterpret_cast<const char*>(bytes.data);
    return std::string(begin, std::find(begin, begin + bytes.size, '\0'));
}

// Starts from an empty string each time and reads the parameter values afresh, so it can be called
// at any moment after the children are loaded.
void TextLayout::Rebuild()
{
    const TextDrawable& drawable = GetTextDrawable();
    const juce::Colour baseColour = drawable.GetInheritedTextColour();
    const juce::Font baseFont = drawable.GetFont();
    const float baseSize = baseFont.getHeightInPoints();
    const float scale = GetScale();

    mString = juce::AttributedString();
    mString.setLineSpacing(0.0f);
    mString.setWordWrap(juce::AttributedString::byWord);
    mString.setReadingDirection(juce::AttributedString::natural);
    for (const TextRun& run : mRuns)
    {
        // Only a size given in the markup is scaled: 12 points at a scale of 1.5 become 18. The
        // drawable's own size is used as it is, also for a run that names a font but no size.
        const float size = run.fontSize.has_value() ? *run.fontSize * scale : baseSize;
        const juce::Font font = (run.font.has_value() ? *run.font : baseFont).withPointHeight(size);
        mString.append(juce::String::fromUTF8(RunText(run).c_str()), font, run.colour.value_or(baseColour));
    }
    mString.setJustification(juce::Justification(drawable.GetInheritedJustification()));
    const juce::Rectangle<float> area = drawable.GetDrawingBounds();
    // Wrapping depends on this width, which is why UpdateChildrenBounds rebuilds as well.
    mLayout.createLayout(mString, area.getWidth(), area.getHeight());
}

void TextLayout::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    // Uses the same bounds that Rebuild laid the text out for.
    mLayout.draw(g, GetTextDrawable().GetDrawingBounds());
}

} // namespace Corvane::JuceCorvaneLib
