#pragma once

// What a view's element needs besides its parameters, for tests that build
// every composition on every view.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** The view's required attributes, with the images they name written below
    the tree; empty for views that need none. */
inline std::string ViewElementAttributes(const std::string& view, const Corvane::JuceCorvaneLib::Test::ProductTree& tree)
{
    using Corvane::JuceCorvaneLib::Test::PngBytes;
    if (view == "softimageknob")
        return " center-image=\"" + tree.Write("c.png", PngBytes(juce::Colours::red, 20, 10)) + "\"";
    if (view == "imageslider" || view == "imagetextslider")
        return " image=\"" + tree.Write("strip_2.png", PngBytes(juce::Colours::red, 4, 8)) + "\"";
    return {};
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
