#pragma once

// The preset actions' tests: a samples manager that only answers its root
// folder, a preset widget that records the names it is told, and builds
// whose context holds that samples manager.

#include "jucecorvanelib/src/actions/tests/BlockFixture.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

#include "basictools/xml/XmlFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** Answers its samples root; every sample operation is neutral. */
class RootOnlySamplesManager : public ISamplesManager
{
public:
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ResolveAndSendSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string&, std::uint32_t, bool) override { return 0; }
    std::int32_t SendSamplePath(const std::string&, std::uint32_t) override { return 0; }
    std::string GetFactorySamplesFolder() const override { return root; }
    std::string GetSamplesFolder() const override { return root; }
    AudioSample GetAudioSample(std::uint32_t) override { return {}; }
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return ids; }
    const std::vector<std::string>& GetSampleExtensions() const override { return extensions; }

    std::string root;
    std::vector<std::uint32_t> ids;
    std::vector<std::string> extensions;
};

/** A preset widget ("test_preset_handler") that keeps what it is told. */
class RecordingPresetHandler : public SmartComponent, public LocalPresetManager::GuiHandler
{
public:
    using SmartComponent::SmartComponent;
    void OnPresetNameChanged(std::uint64_t target, const std::string& name) override
    {
        told.emplace_back(target, name);
    }
    std::vector<std::pair<std::uint64_t, std::string>> told;
};

inline bool RegisterPresetDoubles()
{
    UIBuilder::GetWidgetFactory().Register("test_preset_handler",
                                           [](XmlNode&, const std::string& name, UIBuilder&, bool&) {
                                               return std::make_unique<RecordingPresetHandler>(name);
                                           });
    return true;
}

// Before the first build of the process freezes the tables.
inline const bool kPresetDoublesRegistered = RegisterPresetDoubles();

class PresetActionTest : public BlockTest
{
protected:
    /** BuildActions with the samples manager in the build context. */
    bool BuildWithSamples(const std::string& actions, const std::string& components = {})
    {
        const std::string path = Write("gui_xml/actions.xml",
                                       "<gui syntax_version=\"2\"><constants></constants><components x=\"0\" "
                                       "y=\"0\" w=\"600\" h=\"500\">" +
                                           components + "</components><actions>" + actions + "</actions></gui>");
        recording.reset();
        root.DeleteAllNamedChildren();
        root.setSize(600, 500);
        recording = std::make_unique<RecordingBuilder>(presets, &midi, &root, 0, *parameters);
        recording->names = names;
        recording->GetContext().samplesManager = &samples;
        return recording->BuildUI(path);
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /** The attributes of each "param" element of a written file, as
        "name=value" in written order. */
    static std::vector<std::vector<std::string>> ParamAttributes(const std::string& path)
    {
        std::vector<std::vector<std::string>> result;
        XmlDocument document;
        XmlNode* rootNode = GetXmlRootNode(path, document);
        if (rootNode == nullptr)
            return result;
        for (XmlNode* param = rootNode->first_node("param"); param != nullptr; param = param->next_sibling("param"))
        {
            std::vector<std::string> attributes;
            for (XmlAttribute* a = param->first_attribute(); a != nullptr; a = a->next_attribute())
                attributes.push_back(std::string(a->name(), a->name_size()) + "=" +
                                     std::string(a->value(), a->value_size()));
            result.push_back(std::move(attributes));
        }
        return result;
    }

    RootOnlySamplesManager samples;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
