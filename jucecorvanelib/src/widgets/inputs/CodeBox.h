#pragma once

#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <memory>
#include <set>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A text box ("codebox") that shows XML-like code in colours: quoted
    strings dark orange, the tag punctuation grey, the rest light blue.
    Editing is the text box's. GUI thread only. */
class CodeBox : public TextBox
{
public:
    static constexpr juce::uint32 kStringColour = 0xFFFF8C00u;
    static constexpr juce::uint32 kTextColour = 0xFFADD8E6u;
    static constexpr juce::uint32 kDelimiterColour = 0xFF808080u;

    CodeBox(const std::string& name, const TextBoxAttribute& attributes);

    /** The "codebox" creator; a "param" attribute has no effect here. */
    static std::unique_ptr<CodeBox> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    /** Replaces the shown code. */
    void SetCode(const std::string& text);

protected:
    /** Adds a run of text in a colour at the end of the editor's text. */
    virtual void AppendRun(const std::string& text, juce::Colour colour);

private:
    std::set<char> mDelimiters{'<', '>', '/', '='};
};

} // namespace Corvane::JuceCorvaneLib
