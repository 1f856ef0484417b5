#pragma once

// The panels' tests: GUI files built into a 300 × 200 root whose first
// child "P" is a 200 × 200 container the panels open over.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

/** The colour a component's OpenGL pass lays over it. */
struct OverlayColour : DeclarativeUI::SmartComponent
{
    static juce::Colour Of(const DeclarativeUI::SmartComponent& component)
    {
        return component.*(&OverlayColour::mOpenGLOverlayColour);
    }
};

class PanelBuilderTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    /** Builds the panels inside "P"; false on a failed build. */
    bool BuildInParent(const std::string& children, const std::string& sections = {})
    {
        root.DeleteAllNamedChildren();
        builder.reset();
        return Build(DeclarativeUI::Test::Gui(
            "<smartcomponent title=\"P\" x=\"0\" y=\"0\" w=\"200\" h=\"200\">" + children + "</smartcomponent>",
            sections));
    }
    template <typename W>
    W* Get(const std::string& name) const
    {
        return dynamic_cast<W*>(Find(name));
    }
};

} // namespace Corvane::JuceCorvaneLib::Test
