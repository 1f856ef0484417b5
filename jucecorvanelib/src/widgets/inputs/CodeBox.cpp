/*
 * Splits code into coloured runs and appends them one by one to the text box's editor. SetCode
 * scans the text once from front to back and hands the finished pieces to AppendRun, which adds
 * them at the end. The runs joined together are the input text again.
 */
#include "jucecorvanelib/src/widgets/inputs/CodeBox.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

CodeBox::CodeBox(const std::string& name, const TextBoxAttribute& attributes) : TextBox(name, attributes) {}

std::unique_ptr<CodeBox> CodeBox::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<CodeBox>(name, GetTextBoxAttribute(node, builder.GetContext()));
}

void CodeBox::AppendRun(const std::string& text, juce::Colour colour)
{
    juce::TextEditor& editor = GetEditor();
    editor.moveCaretToEnd(false);
    // The editor gives inserted text its current text colour, so the colour is set before the
    // insertion.
    editor.setColour(juce::TextEditor::textColourId, colour);
    editor.insertTextAtCaret(juce::String::fromUTF8(text.c_str()));
}

void CodeBox::SetCode(const std::string& text)
{
    GetEditor().clear();
    // pending is the start of the text not yet shown. For x="a/b" the runs are x, = and "a/b"; the
    // slash inside the quotes stays part of the string.
    std::size_t pending = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '"')
        {
            const std::size_t close = text.find('"', i + 1);
            if (pending < i)
                AppendRun(text.substr(pending, i - pending), juce::Colour(kTextColour));
            // An unclosed quote colours the rest of the text as a string.
            if (close == std::string::npos)
            {
                AppendRun(text.substr(i), juce::Colour(kStringColour));
                pending = i = text.size();
                break;
            }
            AppendRun(text.substr(i, close + 1 - i), juce::Colour(kStringColour));
            pending = i = close + 1;
        }
        else if (mDelimiters.count(c) != 0)
        {
            if (pending < i)
                AppendRun(text.substr(pending, i - pending), juce::Colour(kTextColour));
            AppendRun(std::string(1, c), juce::Colour(kDelimiterColour));
            pending = i = i + 1;
        }
        else
            ++i;
    }
    // The text after the last delimiter or string is shown too.
    if (pending < text.size())
        AppendRun(text.substr(pending), juce::Colour(kTextColour));
    ZDrawable::SetText(text);
    // The last run may have left another colour, which text typed afterwards would take.
    GetEditor().setColour(juce::TextEditor::textColourId, juce::Colour(kTextColour));
}

} // namespace Corvane::JuceCorvaneLib
