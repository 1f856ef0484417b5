#pragma once

// The envelope editor's tests: a UI builder whose controllers record their
// writes over a parameter table with linear mappings, GUI files written into
// a temporary resources tree, envelopes made in memory, painted into images,
// and a pointer control that records instead of moving the pointer.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/IShaderUniforms.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::Test::FakeMidiConfig;
using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingGenerator;
using DeclarativeUI::Test::TestPresetManager;
using DeclarativeUI::Test::ValueWrite;

/** Parameter controllers from the generator's table. */
class RecordingBuilder : public DeclarativeUI::UIBuilder
{
public:
    RecordingBuilder(IPresetManager* presets, IMidiConfigManager* midi, DeclarativeUI::SmartComponent* root,
                     RecordingGenerator& generator)
        : UIBuilder(presets, midi, root, 0), mGenerator(generator)
    {
    }
    std::unique_ptr<IParameterController> CreateParameterController(
        int id, DeclarativeUI::SmartComponent* component, DeclarativeUI::IViewControlled* view) override
    {
        return mGenerator.CreateParameterController(id, component, view);
    }
    void ChangeControllerParamId(IParameterController& controller, int id,
                                 DeclarativeUI::IViewControlled* view) override
    {
        mGenerator.ChangeControllerParamId(controller, id, view);
    }

private:
    RecordingGenerator& mGenerator;
};

/** The titles' parameters: id = title index + 1, linear over 0..1, value 0. */
inline void AddEnvelopeParams(RecordingGenerator& generator)
{
    for (int title = 0; title < ADSREnvelope::kTitleCount; ++title)
    {
        FakeParam& param = generator.params[title + 1];
        param.name = ADSREnvelope::Titles()[static_cast<std::size_t>(title)];
        generator.mappings[title + 1] = WrapperLib::ParamValueMapping();
    }
}

/** A temporary resources tree and user home, a 600 × 400 root and a builder
    over the recording generator. */
class BuilderFixture
{
public:
    /** The builder builds into root, or into rootOverride when given. */
    explicit BuilderFixture(DeclarativeUI::SmartComponent* rootOverride = nullptr)
    {
        mSavedHome = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (mFolder / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
        Resources::GetInstance().SetSharedDataRoot(mFolder / "shared");
        root.setSize(600, 400);
        AddEnvelopeParams(generator);
        builder = std::make_unique<RecordingBuilder>(&presets, &midi, rootOverride != nullptr ? rootOverride : &root,
                                                     generator);
    }
    ~BuilderFixture()
    {
        builder.reset();
        Resources::GetInstance().SetResourcesFolder("");
        if (mSavedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
    }

    DeclarativeUI::SShared& Context() { return builder->GetContext(); }
    std::string Write(const std::string& relative, const std::string& text) { return mFolder.WriteFile(relative, text); }

    /** Builds the components into the root; true on success. */
    bool Build(const std::string& components, int w = 600, int h = 400)
    {
        const std::string path =
            Write("gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"" + std::to_string(w) +
                                          "\" h=\"" + std::to_string(h) + "\">" + components + "</components></gui>");
        return builder->BuildUI(path);
    }
    /** The last build error after "<file> : ". */
    std::string Message() const
    {
        const std::string& text = builder->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    template <typename T>
    T* Find(const std::string& name) const
    {
        return dynamic_cast<T*>(builder->FindComponent(name));
    }

    Corvane::Test::TempFolder mFolder;
    std::string mSavedHome;
    FakeMidiConfig midi;
    TestPresetManager presets;
    DeclarativeUI::SmartComponent root{"root"};
    RecordingGenerator generator;
    std::unique_ptr<RecordingBuilder> builder;
};

/** The "multiple_params" children binding the titles to their ids. */
inline std::string ParamChildren(const std::vector<int>& titles)
{
    std::string text;
    for (const int title : titles)
        text += "<multiple_params title=\"" + ADSREnvelope::Titles()[static_cast<std::size_t>(title)] +
                "\" param=\"" + std::to_string(title + 1) + "\"/>";
    return text;
}

/** Records the uniforms a frame sets. */
class RecordingUniforms : public IShaderUniforms
{
public:
    void SetInt(const char* name, int value) override { ints[name] = value; }
    void SetFloat(const char* name, float value) override { floats[name] = value; }
    void SetFloat4(const char* name, float x, float y, float z, float w) override
    {
        colours[name] = {x, y, z, w};
    }
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::array<float, 4>> colours;
};

/** Installed while it lives: records pointer requests instead of moving the pointer. */
class RecordingPointer : public PointerControl
{
public:
    RecordingPointer() { PointerControl::Install(this); }
    ~RecordingPointer() override { PointerControl::Install(nullptr); }
    void SetUnboundedMovement(const juce::MouseEvent&, bool unbounded) override
    {
        calls.push_back(unbounded ? "unbounded on" : "unbounded off");
    }
    void RestorePosition(DeclarativeUI::SmartComponent&, const juce::MouseEvent&, juce::Point<int> position) override
    {
        calls.push_back("restore " + std::to_string(position.x) + "," + std::to_string(position.y));
    }
    std::vector<std::string> calls;
};

/** Envelopes made in memory inside a panel, with the recording controllers
    (writes reach the envelope back, as in the plug-in). */
class EnvelopeFixture
{
public:
    EnvelopeFixture()
    {
        AddEnvelopeParams(generator);
        generator.notifyBack = true;
        panel.setSize(400, 200);
    }

    /** An envelope of the titles, set up by configure before its children
        load, laid out at w × h. */
    ADSREnvelope& Make(const std::vector<int>& titles, const std::function<void(ADSREnvelope&)>& configure = {},
                       int w = 400, int h = 200, const std::string& name = "E")
    {
        std::vector<std::string> names;
        std::vector<std::int32_t> ids;
        for (const int title : titles)
        {
            names.push_back(ADSREnvelope::Titles()[static_cast<std::size_t>(title)]);
            ids.push_back(title + 1);
        }
        auto envelope = std::make_unique<ADSREnvelope>(name, &generator, DeclarativeUI::ParamListInfo(names, ids),
                                                       false);
        envelope->pointSize = 20.0f;
        if (configure)
            configure(*envelope);
        panel.setSize(std::max(panel.getWidth(), w), std::max(panel.getHeight(), h));
        panel.addAndMakeVisible(*envelope);
        envelope->setBounds(0, 0, w, h);
        envelope->UpdateAfterChildrenLoading();
        envelopes.push_back(std::move(envelope));
        return *envelopes.back();
    }

    void SetValue(int title, float value) { generator.params[title + 1].value = value; }
    /** The writes since the last call, as "title=value/notify". */
    std::vector<ValueWrite> TakeWrites()
    {
        std::vector<ValueWrite> writes = generator.values;
        generator.values.clear();
        return writes;
    }

    juce::Image Paint(ADSREnvelope& envelope, int w, int h)
    {
        juce::Image image(juce::Image::ARGB, w, h, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        envelope.paintEntireComponent(g, false);
        return image;
    }

    RecordingGenerator generator;
    DeclarativeUI::SmartComponent panel{"panel"};
    std::vector<std::unique_ptr<ADSREnvelope>> envelopes;
};

inline juce::MouseEvent EventOn(juce::Component& component, float x, float y, int mods = 0)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &component, x, y, mods});
}

} // namespace Corvane::JuceCorvaneLib::Test
