#pragma once

// The rack widgets' fixture: GUI files built by a UI builder whose parameter
// controllers record their writes, over a root wide enough for a rack.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** A mouse event on the component at (x, y) with toolkit modifier flags. */
inline juce::MouseEvent MouseAt(juce::Component& component, float x, float y, int mods = 0)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &component, x, y, mods});
}

inline int LeftButton() { return juce::ModifierKeys::leftButtonModifier; }

class RackBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        root.setSize(1600, 200);
    }

    /** Builds the components into a new GUI file; false and the builder's
        error when the build failed. */
    bool BuildComponents(const std::string& components)
    {
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="1600" h="200">)" +
                                          components + "</components></gui>");
        return recording->BuildUI(path);
    }
    template <typename T>
    T* BuildOne(const std::string& components, const std::string& name)
    {
        EXPECT_TRUE(BuildComponents(components)) << recording->GetLastError();
        return dynamic_cast<T*>(recording->FindComponent(name));
    }
    std::vector<DeclarativeUI::Test::ValueWrite> TakeWrites() { return std::exchange(generator.values, {}); }

    DeclarativeUI::Test::RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

} // namespace Corvane::JuceCorvaneLib::Test
