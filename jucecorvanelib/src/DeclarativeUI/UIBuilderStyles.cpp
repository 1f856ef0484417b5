// Predefined styles: the styles sections of a GUI file and of the files it
// includes, definitions merged with their parent style, and the removal of
// an included component file's styles.
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilderScopes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/AliasMap.h"
#include "jucecorvanelib/src/Utils/ForVariable.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/math/ArithmeticExpression.h"
#include "basictools/resources/Resources.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Copies a text into the document's memory pool. rapidxml nodes store only pointers to their
// texts, so a text from a temporary string or another document must be copied first. The copy is
// not given a terminator, hence the explicit lengths callers pass along.
char* Keep(XmlDocument& document, std::string_view text)
{
    return document.Tree().allocate_string(text.data(), text.size());
}

/** A deep copy of an element and its element children whose texts live in
    the target document, attribute values passed through transform. */
XmlNode* CopyElement(XmlDocument& target, const XmlNode& source,
                     const std::function<std::string(std::string_view)>& transform)
{
    auto& tree = target.Tree();
    const std::string_view name = XMLUtils::NameOf(source);
    // The node is created without a value: only attributes and child elements are copied, not text
    // content.
    XmlNode* copy = tree.allocate_node(rapidxml::node_element, Keep(target, name), nullptr, name.size());
    for (XmlAttribute* attribute = source.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string_view attributeName = XMLUtils::NameOf(*attribute);
        // The transform applies to attribute values only; element and attribute names are copied
        // as they are. The result is a local string, so it has to go through Keep.
        const std::string value = transform(XMLUtils::ValueOf(*attribute));
        copy->append_attribute(tree.allocate_attribute(Keep(target, attributeName), Keep(target, value),
                                                       attributeName.size(), value.size()));
    }
    for (XmlNode* child = XMLUtils::FirstChildElement(source); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
        copy->append_node(CopyElement(target, *child, transform));
    // The copy is not yet attached to the document's tree; the caller appends it.
    return copy;
}

// The transform for copies that must keep their attribute values as written.
std::string Unchanged(std::string_view text)
{
    return std::string(text);
}

[[noreturn]] void ThrowUnknownChild(const XmlNode& child)
{
    CORVANE_THROW("predefined-styles    - Node not existing    " + std::string(XMLUtils::NameOf(child)));
}
} // namespace

// Handles the elements in document order and calls itself for the bodies of array, for and if. The
// order matters, because a style can inherit only from one that has already been added.
bool UIBuilder::BuildPredefinedStylesNode(XmlNode* node)
{
    if (node == nullptr)
        return true;
    for (XmlNode* child = XMLUtils::FirstChildElement(*node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        const std::string_view kind = XMLUtils::NameOf(*child);
        if (kind == "predef-xml-file")
            LoadPredefinedStylesFile(*child);
        else if (kind == "predefined-style")
            AddPredefinedStyle(*child);
        else if (kind == "array")
        {
            // Each alias map stands for one pass over the styles. Its constants are set first and
            // then written into a copy, because the style map keeps node pointers that are read
            // after the constants have moved on to the next pass.
            for (const AliasMap& aliases : ReplaceNodeGetListOfAliasMap(*child, mContext))
            {
                aliases.ApplyToStringConstants(mContext);
                XmlNode* styles = aliases.node != nullptr ? aliases.node->first_node("predefined-styles") : nullptr;
                if (styles == nullptr)
                    CORVANE_THROW("Node (predefined-styles) required not defined ");
                auto copy = std::make_unique<XmlDocument>();
                XmlNode* substituted = CopyElement(*copy, *styles, [this](std::string_view text) {
                    return mContext.ExpandKnownConstants(text);
                });
                copy->Tree().append_node(substituted);
                // The copy is stored before its styles are added, since the style map will point
                // into it.
                mNodeCopies.push_back(std::move(copy));
                BuildPredefinedStylesNode(substituted);
            }
        }
        else if (kind == "for")
        {
            std::vector<ForVariable> variables = ReadForNode(*child, mContext);
            while (StepTogether(variables, mContext, true))
            {
                auto copy = std::make_unique<XmlDocument>();
                // The whole for element is copied, but the recursive call looks only at its
                // children, so the loop is not run again. A loop over two values gives two copies;
                // their style titles must differ after substitution, or AddPredefinedStyle throws
                // on the second.
                XmlNode* substituted = CopyElement(*copy, *child, [this](std::string_view text) {
                    return mContext.ExpandKnownConstants(text);
                });
                copy->Tree().append_node(substituted);
                mNodeCopies.push_back(std::move(copy));
                BuildPredefinedStylesNode(substituted);
            }
        }
        else if (kind == "if")
        {
            const XmlAttribute* constant = XMLUtils::FindAttribute("constant", child, nullptr);
            if (constant == nullptr)
                CORVANE_THROW("if: Attribute (constant) required not defined");
            // The value is truncated before it is tested, so 0.9 counts as 0 and the body is
            // skipped.
            const int value = XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(
                mContext.ExpandConstants(XMLUtils::ValueOf(*constant)), mContext.GetDoubleConstants()));
            // Only the presence of the attribute counts; its value is not read. With it a constant
            // of 3 builds the body, without it 3 is an error.
            const bool signOnly = XMLUtils::FindAttribute("positive_or_negative", child, nullptr) != nullptr;
            if ((signOnly && value > 0) || value == 1)
                BuildPredefinedStylesNode(child);
            else if (value != 0)
                CORVANE_THROW("<if>: constant must evaluate to 0 or 1.");
        }
        else
            ThrowUnknownChild(*child);
    }
    return true;
}

// Registers a style under the part of its title before the colon. A style without a parent is
// stored as the very node passed in, so the document of that node must stay alive as long as the
// style map uses it.
void UIBuilder::AddPredefinedStyle(XmlNode& styleNode)
{
    const std::string title = mContext.GetRequiredAttribute("title", &styleNode, nullptr, {});
    // The title "big:base" defines "big" with the parent "base". Only the first colon splits, so
    // "a:b:c" has the parent "b:c". Without a colon the whole title is the name.
    const std::size_t colon = title.find(':');
    const std::string name = title.substr(0, colon);
    XmlNode* style = &styleNode;
    if (colon != std::string::npos)
    {
        const std::string parentName = title.substr(colon + 1);
        const auto parent = mContext.styles.find(parentName);
        if (parent == mContext.styles.end())
            CORVANE_THROW("Style    " + parentName + " not found in predefined styles so " + title +
                          " can't inherits from");
        // The merged style owns its texts: it may outlive the file that defined it.
        auto document = std::make_unique<XmlDocument>();
        // Starts from a full copy of the parent, leaving the parent itself untouched for other
        // styles that inherit from it.
        style = CopyElement(*document, *parent->second, Unchanged);
        document->Tree().append_node(style);
        for (XmlAttribute* attribute = styleNode.first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            const std::string_view attributeName = XMLUtils::NameOf(*attribute);
            const std::string key(attributeName);
            // The inherited attribute is removed first, as rapidxml would accept a second one of
            // the same name and a lookup would still find the parent's. A parent with w=10 and
            // h=20 and a child with w=15 give h=20 and w=15.
            if (XmlAttribute* existing = style->first_attribute(key.c_str()))
                style->remove_attribute(existing);
            const std::string_view value = XMLUtils::ValueOf(*attribute);
            style->append_attribute(document->Tree().allocate_attribute(
                Keep(*document, attributeName), Keep(*document, value), attributeName.size(), value.size()));
        }
        // Child elements are added after the inherited ones and replace none of them, even if the
        // names are equal.
        for (XmlNode* child = XMLUtils::FirstChildElement(styleNode); child != nullptr;
             child = XMLUtils::NextSiblingElement(*child))
            style->append_node(CopyElement(*document, *child, Unchanged));
        // The loop above has copied the definition's own title, such as "big:base"; the merged
        // style carries none.
        if (XmlAttribute* titleAttribute = style->first_attribute("title"))
            style->remove_attribute(titleAttribute);
        // Only the ownership moves, so the style pointer stays valid for the map entry below.
        AddStyleDocument(std::move(document));
    }
    // emplace never overwrites, so a second style of the same name is an error and the first
    // definition stays in place.
    if (!mContext.styles.emplace(name, style).second)
        CORVANE_THROW("Style    " + name + " already found    in predefined styles");
}

// Serves both the shared components and the styles section. Nested files come back here through
// BuildPredefinedStylesNode while the scope is open, so a cycle of includes is refused.
void UIBuilder::LoadPredefinedStylesFile(XmlNode& node)
{
    const std::string filename = mContext.GetRequiredAttribute("filename", &node, nullptr, {});
    std::unique_ptr<XmlDocument> document = LoadGUIFile(filename);
    XmlNode* root = document->Root();
    std::string folder;
    Resources::GetInstance().FindFile(filename, folder);
    FileScope scope(*this, folder + filename);
    // Must happen before the styles are read, because plain styles are stored as pointers into
    // this document.
    AddStyleDocument(std::move(document));
    // Constants come first so that the styles of the file can use them. Either section may be
    // absent.
    BuildConstantsAndMacrosNode(root->first_node("constants"), true);
    BuildPredefinedStylesNode(root->first_node("predefined-styles"));
}

// Takes back one definition. An included styles file is passed over, so its styles stay. Other
// elements throw, including the array, for and if that BuildPredefinedStylesNode accepts. Removing
// a name that is not in the map has no effect.
void UIBuilder::RemovePredefinedStyle(XmlNode& styleNode)
{
    const std::string_view kind = XMLUtils::NameOf(styleNode);
    if (kind == "predef-xml-file")
        return;
    if (kind != "predefined-style")
        ThrowUnknownChild(styleNode);
    const std::string title = mContext.GetRequiredAttribute("title", &styleNode, nullptr, {});
    // An inheriting definition is keyed by its name alone.
    mContext.styles.erase(title.substr(0, title.find(':')));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
