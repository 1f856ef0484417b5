#pragma once

// The actions' tests: GUI files built by a builder whose parameters come from
// a recording table, and a recorder action that receives results on its
// slots and sends values on its signals.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class Recorder : public ISmartComponentListener, public Signals, public Slots
{
public:
    explicit Recorder(const std::string& name) : ISmartComponentListener(name)
    {
        RegisterSlot<void(int)>("Int", std::function<void(int)>([this](int v) { ints.push_back(v); }));
        RegisterSlot<void(double)>("Double", std::function<void(double)>([this](double v) { doubles.push_back(v); }));
        RegisterSlot<void(const std::string&)>(
            "Text", std::function<void(const std::string&)>([this](const std::string& v) { texts.push_back(v); }));
        RegisterSignal("SendInt", &sendInt);
        RegisterSignal("SendText", &sendText);
    }
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<std::string> texts;
    boost::signals2::signal<void(int)> sendInt;
    boost::signals2::signal<void(const std::string&)> sendText;
};

/** Builds GUI files whose actions section is given, with a recording builder. */
class ActionTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            RegisterTestCreators();
            UIBuilder::GetActionFactory().Register("recorder", [](XmlNode&, const std::string& name, UIBuilder&) {
                return std::make_unique<Recorder>(name);
            });
            return true;
        }();
        (void)registered;
        BuilderTest::SetUp();
    }
    void TearDown() override
    {
        recording.reset();
        BuilderTest::TearDown();
    }

    /** Builds a syntax-2 file with the constants and actions given. */
    bool BuildActions(const std::string& actions, const std::string& constants = {})
    {
        const std::string path =
            Write("gui_xml/actions.xml", "<gui syntax_version=\"2\"><constants>" + constants +
                                             "</constants><components x=\"0\" y=\"0\" w=\"300\" h=\"200\"/><actions>" +
                                             actions + "</actions></gui>");
        recording = std::make_unique<RecordingBuilder>(&presetManager, &midi, &root, 0, generator);
        recording->names = names;
        return recording->BuildUI(path);
    }
    /** The last error's message, after "<file> : ". */
    std::string BuildMessage() const
    {
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    template <typename T>
    T& Action(const std::string& name)
    {
        auto* action = dynamic_cast<T*>(recording->FindAction(name));
        if (action == nullptr)
            throw std::runtime_error("no action " + name);
        return *action;
    }
    template <typename Signature, typename... Arguments>
    void CallSlot(Slots& slots, const std::string& name, Arguments... arguments)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(slots.GetSlot(name, entry)) << name;
        SignalConnector::SlotFunction<Signature>(entry)(arguments...);
    }

    RecordingGenerator generator;
    std::map<std::string, int> names;
    std::unique_ptr<RecordingBuilder> recording;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
