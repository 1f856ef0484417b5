#pragma once

// The editors' tests: GUI snippets built by the real UI builder over a table
// of recording parameter controllers, and synthesised mouse events.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingGenerator;

inline juce::MouseEvent MouseOn(juce::Component& component, float x, float y, float downX = 0.0f,
                                float downY = 0.0f, int mods = juce::ModifierKeys::leftButtonModifier)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &component, downX, downY, mods});
}

/** "multiple_params" children binding each role to the parameter of that name. */
inline std::string ParamChildren(const std::vector<std::pair<std::string, std::string>>& roles)
{
    std::string text;
    for (const auto& [title, param] : roles)
        text += "<multiple_params title=\"" + title + "\" param=\"" + param + "\"/>";
    return text;
}

/** Builds GUI snippets through the real UI builder over the recording
    controllers; the parameters are looked up by their names. */
class EditorBuilderTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void TearDown() override
    {
        recording.reset();
        BuilderTest::TearDown();
    }
    FakeParam& AddParam(int id, const std::string& name, int items = 0, float value = 0.0f)
    {
        FakeParam& param = generator.params[id];
        param.name = name;
        param.items.assign(static_cast<std::size_t>(items), "v");
        param.value = value;
        generator.mappings[id] = WrapperLib::ParamValueMapping();
        return param;
    }
    bool BuildGui(const std::string& components)
    {
        recording.reset();
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        for (const auto& [id, param] : generator.params)
            recording->names[param.name] = id;
        root.setSize(800, 400);
        return recording->BuildUI(Write("gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" "
                                                            "w=\"800\" h=\"400\">" +
                                                                components + "</components></gui>"));
    }
    std::string Error() const { return recording->GetLastError(); }
    template <typename W>
    W* Find(const std::string& name) const
    {
        return dynamic_cast<W*>(recording->FindComponent(name));
    }
    /** The value writes to one parameter, in order. */
    std::vector<DeclarativeUI::Test::ValueWrite> WritesTo(int id) const
    {
        std::vector<DeclarativeUI::Test::ValueWrite> found;
        for (const auto& write : generator.values)
            if (write.paramId == id)
                found.push_back(write);
        return found;
    }

    RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

} // namespace Corvane::JuceCorvaneLib::Test
