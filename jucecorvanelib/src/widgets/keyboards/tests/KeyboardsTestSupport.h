#pragma once

// The keyboards' fixture: GUI files built by a UI builder whose parameter
// controllers record their writes, over a root wide enough for a keyboard,
// and mouse events on a component.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** A left-button event on the component at (x, y). */
inline juce::MouseEvent MouseAt(juce::Component& component, float x, float y)
{
    return DeclarativeUI::MakeMouseEvent(
        DeclarativeUI::MouseState{x, y, &component, x, y, juce::ModifierKeys::leftButtonModifier});
}

class KeyboardBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        root.setSize(1600, 300);
        for (int id = 0; id < 40; ++id)
            generator.params[id].name = "p" + std::to_string(id);
    }
    /** Builds the components into a new GUI file; false and the builder's
        error when the build failed. */
    bool BuildComponents(const std::string& components)
    {
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        recording->names = paramNames;
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="1600" h="300">)" +
                                          components + "</components></gui>");
        return recording->BuildUI(path);
    }
    template <typename T>
    T* BuildOne(const std::string& components, const std::string& name)
    {
        EXPECT_TRUE(BuildComponents(components)) << recording->GetLastError();
        return dynamic_cast<T*>(recording->FindComponent(name));
    }
    /** The message of the last build error, after "<file> : ". */
    std::string BuildError() const
    {
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    std::vector<DeclarativeUI::Test::ValueWrite> TakeWrites() { return std::exchange(generator.values, {}); }
    std::vector<std::string> TakeEdits() { return std::exchange(generator.edits, {}); }

    DeclarativeUI::Test::RecordingGenerator generator;
    /** The parameter names the builder resolves. */
    std::map<std::string, int> paramNames;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

} // namespace Corvane::JuceCorvaneLib::Test
