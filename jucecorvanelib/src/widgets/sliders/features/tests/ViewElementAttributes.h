#pragma once

// What a view's element needs besides its parameters, for tests that build
// every composition on every view.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** The view's required attributes, with the images they name written below
    the tree; empty for views that need none. */
inline std::string ViewElementAttributes(const std::string& view, const Corvane::JuceCorvaneLib::Test::ProductTree& tree)
{
    using Corvane::JuceCorvaneLib::Test::PngBytes;
    using Corvane::JuceCorvaneLib::Test::StripOf;
    if (view == "softimageknob")
        return " center-image=\"" + tree.Write("c.png", PngBytes(juce::Colours::red, 20, 10)) + "\"";
    // Image views: a strip of 4 frames, or the 13 frames of a digit row.
    if (view == "imageslider")
        return " image=\"" + tree.Write("s_4.zstr", StripOf(std::vector<juce::Colour>(4, juce::Colours::red))) + "\"";
    if (view == "imagetextslider")
        return " image=\"" + tree.Write("d.zstr", StripOf(std::vector<juce::Colour>(13, juce::Colours::red))) +
               "\" nb-digits=\"2\"";
    return {};
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
