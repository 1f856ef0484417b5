// The text box's attribute reader, its creators and its run-time attributes.

#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/inputs/TextBoxControlled.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace TextBoxNames = WidgetNames::TextBox;

/** The data types as the GUI files spell them, in the order they are tried. */
constexpr std::array<std::pair<std::string_view, TextBoxDataType>, 5> kDataTypes{{
    {"dec", TextBoxDataType::kDec},
    {"string", TextBoxDataType::kString},
    {"filename", TextBoxDataType::kFilename},
    {"limited-string", TextBoxDataType::kLimitedString},
    {"hex", TextBoxDataType::kHex},
}};

juce::Colour ReadSetColour(const NodeReader& r, std::string_view name)
{
    const std::optional<juce::Colour> colour = r.Colour(name);
    if (!colour)
        return juce::Colour(kUnsetColourArgb);
    if (colour->getARGB() == kUnsetColourArgb)
        CORVANE_THROW("Cannot use transparentwhite colour for attribute " + std::string(name) + " on component " +
                      r.Element() + " as it is the default value");
    return *colour;
}
} // namespace

TextBoxAttribute TextBox::GetTextBoxAttribute(const XmlNode& node, DeclarativeUI::SShared& context)
{
    const NodeReader r = NodeReader::For(node, context);
    TextBoxAttribute a;
    if (const XmlAttribute* type = r.Find(TextBoxNames::kDataType))
    {
        const std::string_view value = XMLUtils::ValueOf(*type);
        const auto found = std::find_if(kDataTypes.begin(), kDataTypes.end(),
                                        [value](const auto& entry) { return entry.first == value; });
        if (found == kDataTypes.end())
            CORVANE_THROW(r.Element() + ": unknown data type '" + std::string(value) + "'");
        a.dataType = found->second;
    }
    if (const auto password = r.Expanded(TextBoxNames::kPasswordChar))
    {
        const juce::String text = juce::String::fromUTF8(password->c_str());
        const juce::CharPointer_UTF16 units = text.toUTF16();
        if (units.sizeInBytes() != 2 * sizeof(juce::CharPointer_UTF16::CharType))
            CORVANE_THROW(r.Element() + ": password-char: must be only one unicode character.");
        a.passwordChar = static_cast<std::uint16_t>(*units.getAddress());
    }
    a.editable = r.Bool(TextBoxNames::kEditable, false);
    if (a.editable)
        a.useIBeamCursor = r.Bool(TextBoxNames::kUseIBeamCursor, false);
    a.fitToText = r.Bool(TextBoxNames::kFitToText, false);
    a.showScrollbar = r.Bool(TextBoxNames::kShowScrollbar, false);
    a.scrollbarWidth = r.Expression(TextBoxNames::kScrollbarWidth, -1);
    a.maxLength = r.Expression(TextBoxNames::kMaxLength, 0);
    if (r.Has(TextBoxNames::kMultiline))
    {
        a.multiline = r.Bool(TextBoxNames::kMultiline, false);
        a.returnStartsNewLine = r.Bool(TextBoxNames::kReturnStartsNewLine, false);
    }
    a.immediateTextUpdate = r.Bool(TextBoxNames::kImmediateTextUpdate, true);
    a.highlightColour = ReadSetColour(r, TextBoxNames::kHighlightColor);
    a.highlightedTextColour = ReadSetColour(r, TextBoxNames::kHighlightedTextColor);
    a.focusedBorderColour = ReadSetColour(r, TextBoxNames::kFocusedBorderColor);
    a.emptyText = r.Text(TextBoxNames::kEmptyText);
    a.dontEditOnSimpleClick = r.Bool(TextBoxNames::kDontEditOnSimpleClick, false);
    a.discreteOffset = r.Int(TextBoxNames::kDiscreteOffset, 0);
    a.justifyTextEditor = r.Bool(TextBoxNames::kJustifyTextEditor, false);
    a.hideEditorIfNotFocused = r.Bool(TextBoxNames::kHideEditorIfNotFocused, false);
    a.forceEmptyText = r.Bool(TextBoxNames::kForceEmptyText, false);
    return a;
}

std::unique_ptr<TextBox> TextBox::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    const TextBoxAttribute attributes = GetTextBoxAttribute(node, builder.GetContext());
    if (XMLUtils::FindAttribute("param", &node, nullptr) != nullptr)
        return TextBoxControlled::Create(node, name, attributes, builder);
    return std::make_unique<TextBox>(name, attributes);
}

const AttributesDescription& TextBox::GetAttributesDescription() const
{
    return TextBoxDescription();
}

const AttributesDescription& TextBox::TextBoxDescription()
{
    using namespace DrawableAttributes;
    using T = TextBox;
    static const AttributesDescription description = [] {
        AttributesDescription d = SmartComponentDescription();
        d.name = "textbox";
        const juce::Colour unset(kUnsetColourArgb);
        AddBool<T>(
            d, std::string(TextBoxNames::kEditable), false, [](const T& t) { return t.IsUsable(); },
            [](T& t, bool v) { t.SetEditable(v); });
        AddBool<T>(
            d, std::string(TextBoxNames::kShowScrollbar), false, [](const T& t) { return t.mWheelToEditor; },
            [](T& t, bool v) { t.mWheelToEditor = v; });
        AddColour<T>(
            d, std::string(TextBoxNames::kHighlightColor), unset,
            [](const T& t) { return t.mEditor->findColour(juce::TextEditor::highlightColourId); },
            [](T& t, juce::Colour c) { t.mEditor->setColour(juce::TextEditor::highlightColourId, c); });
        AddColour<T>(
            d, std::string(TextBoxNames::kHighlightedTextColor), unset,
            [](const T& t) { return t.mEditor->findColour(juce::TextEditor::highlightedTextColourId); },
            [](T& t, juce::Colour c) { t.mEditor->setColour(juce::TextEditor::highlightedTextColourId, c); });
        AddColour<T>(
            d, std::string(TextBoxNames::kFocusedBorderColor), unset, [](const T& t) { return t.mFocusedBorderColour; },
            [](T& t, juce::Colour c) { t.mFocusedBorderColour = c; });
        AddBool<T>(
            d, std::string(TextBoxNames::kMultiline), false, [](const T& t) { return t.mEditor->isMultiLine(); },
            [](T& t, bool v) { t.mEditor->setMultiLine(v, true); });
        AddBool<T>(
            d, std::string(TextBoxNames::kReturnStartsNewLine), false,
            [](const T& t) { return t.mEditor->getReturnKeyStartsNewLine(); },
            [](T& t, bool v) { t.mEditor->setReturnKeyStartsNewLine(v); });
        AddBool<T>(
            d, std::string(TextBoxNames::kImmediateTextUpdate), true, [](const T& t) { return t.mImmediateTextUpdate; },
            [](T& t, bool v) { t.mImmediateTextUpdate = v; });
        AddString<T>(
            d, std::string(TextBoxNames::kEmptyText), "", [](const T& t) { return t.mEmptyText; },
            [](T& t, const std::string& text) { t.SetEmptyText(text); });
        AddInt<T>(
            d, std::string(TextBoxNames::kDiscreteOffset), 0, [](const T& t) { return t.mDiscreteOffset; },
            [](T& t, int v) { t.mDiscreteOffset = v; });
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib
