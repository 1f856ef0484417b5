#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** A paragraph of rich text written as child markup of the widget
    ("text-layout"): runs of their own colour, font and size, line breaks
    and the live value texts of parameters, laid out with word wrap in the
    text area and rebuilt when a shown parameter changes. Message thread
    only. */
class TextLayout : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct TextRun
    {
        enum Kind
        {
            kEmpty,
            kText,
            kParam
        };
        Kind kind = kEmpty;
        std::string text;
        /** Index into the bound parameter ids. */
        std::size_t param = 0;
        std::optional<juce::Colour> colour;
        std::optional<juce::Font> font;
        /** Points before the display scale. */
        std::optional<float> fontSize;
    };

    TextLayout(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<int>& paramIds, std::vector<TextRun> runs);
    ~TextLayout() override;

    /** Throws CException on markup it does not know. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);
    /** The XML source's indentation and line ends removed; leading spaces kept. */
    static std::string Reflow(const std::string& text);

    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;

    void Rebuild();
    const std::vector<TextRun>& GetRuns() const { return mRuns; }
    const juce::AttributedString& GetAttributedString() const { return mString; }
    const juce::TextLayout& GetLayout() const { return mLayout; }

private:
    std::string RunText(const TextRun& run) const;

    std::vector<TextRun> mRuns;
    juce::AttributedString mString;
    juce::TextLayout mLayout;
};

} // namespace Corvane::JuceCorvaneLib
