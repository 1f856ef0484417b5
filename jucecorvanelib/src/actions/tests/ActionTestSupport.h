#pragma once

// The actions' tests: GUI files built by a builder whose parameters come from
// a recording table, and a recorder action that receives results on its
// slots and sends values on its signals.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"

#include <boost/signals2/signal.hpp>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** Receives on slots of several signatures; every call is also written to
    calls as "<slot>(<arguments>)". Slots asked for as "Log_<label>" (int)
    and "LogVoid_<label>" are made on demand and write "<label> <value>" and
    "<label>". Sends on "SendInt" and "SendText". */
class Recorder : public ISmartComponentListener, public Signals, public Slots
{
public:
    explicit Recorder(const std::string& name) : ISmartComponentListener(name)
    {
        RegisterSlot<void(int)>("Int", std::function<void(int)>([this](int v) {
                                    ints.push_back(v);
                                    Call("Int", {std::to_string(v)});
                                }));
        RegisterSlot<void(double)>("Double", std::function<void(double)>([this](double v) {
                                       doubles.push_back(v);
                                       Call("Double", {Number(v)});
                                   }));
        RegisterSlot<void(const std::string&)>("Text", std::function<void(const std::string&)>([this](const std::string& v) {
                                                   texts.push_back(v);
                                                   Call("Text", {v});
                                               }));
        RegisterSlot<void()>("Void", std::function<void()>([this] { Call("Void", {}); }));
        RegisterSlot<void(int, int)>("IntInt", std::function<void(int, int)>([this](int a, int b) {
                                         Call("IntInt", {std::to_string(a), std::to_string(b)});
                                     }));
        RegisterSlot<void(int, int, int)>("IntIntInt", std::function<void(int, int, int)>([this](int a, int b, int c) {
                                              Call("IntIntInt", {std::to_string(a), std::to_string(b), std::to_string(c)});
                                          }));
        RegisterSlot<void(const std::string&, int)>(
            "TextInt", std::function<void(const std::string&, int)>(
                           [this](const std::string& a, int b) { Call("TextInt", {a, std::to_string(b)}); }));
        RegisterSlot<void(int, float)>("IntFloat", std::function<void(int, float)>([this](int a, float b) {
                                           Call("IntFloat", {std::to_string(a), Number(b)});
                                       }));
        RegisterSlot<void(double, int)>("DoubleInt", std::function<void(double, int)>([this](double a, int b) {
                                            Call("DoubleInt", {Number(a), std::to_string(b)});
                                        }));
        RegisterSlot<void(double, double)>("DoubleDouble", std::function<void(double, double)>([this](double a, double b) {
                                               Call("DoubleDouble", {Number(a), Number(b)});
                                           }));
        RegisterSignal("SendInt", &sendInt);
        RegisterSignal("SendText", &sendText);
    }
    bool TryRegisterSlot(const std::string& name) override
    {
        if (name.rfind("Log_", 0) == 0)
        {
            const std::string label = name.substr(4);
            RegisterSlot<void(int)>(name, std::function<void(int)>(
                                              [this, label](int v) { calls.push_back(label + " " + std::to_string(v)); }));
            return true;
        }
        if (name.rfind("LogVoid_", 0) == 0)
        {
            const std::string label = name.substr(8);
            RegisterSlot<void()>(name, std::function<void()>([this, label] { calls.push_back(label); }));
            return true;
        }
        return false;
    }

    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<std::string> texts;
    std::vector<std::string> calls;
    boost::signals2::signal<void(int)> sendInt;
    boost::signals2::signal<void(const std::string&)> sendText;

private:
    static std::string Number(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    void Call(const std::string& slot, const std::vector<std::string>& arguments)
    {
        std::string text = slot + "(";
        for (std::size_t i = 0; i < arguments.size(); ++i)
            text += (i == 0 ? "" : ",") + arguments[i];
        calls.push_back(text + ")");
    }
};

/** A toggle tab: like a toggle button it switches itself on release, before
    its listeners hear the click. */
class StubTab : public ButtonBase
{
public:
    using ButtonBase::ButtonBase;
    bool GetToggleState() const override { return mOn; }
    void SetToggleState(bool on) override { mOn = on; }
    void mouseUp(const juce::MouseEvent& e) override
    {
        mOn = !mOn;
        SmartComponent::mouseUp(e);
    }

private:
    bool mOn = false;
};

/** Counts the deletions it hears of the components it watches. */
class DeletionCounter : public ISmartComponentListener
{
public:
    using ISmartComponentListener::ISmartComponentListener;
    void onSmartComponentDeleted(SmartComponent*) override { ++deletions; }
    int deletions = 0;
};

/** A parameter of the recording table with item names. */
inline FakeParam DiscreteParam(const std::string& name, std::vector<std::string> items, float value = 0.0f)
{
    FakeParam param;
    param.name = name;
    param.items = std::move(items);
    param.value = value;
    return param;
}

/** Deletes the component as its parent would. */
inline void DeleteComponent(SmartComponent& component)
{
    dynamic_cast<SmartComponent&>(*component.getParentComponent()).DeleteNamedChild(&component);
}

/** A release on the component, as a click ends. */
inline void Click(SmartComponent& component)
{
    component.mouseUp(MakeMouseEvent({2.0f, 2.0f, &component}));
}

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
            UIBuilder::GetWidgetFactory().Register("tab", [](XmlNode&, const std::string& name, UIBuilder&, bool&) {
                return std::make_unique<StubTab>(name);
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

    /** Builds a file of the syntax version (2 unless given) with the
        constants, actions and components given, under the build flags. */
    bool BuildActions(const std::string& actions, const std::string& constants = {},
                      const std::string& components = {}, std::uint32_t flags = 0, int syntax = 2)
    {
        const std::string path = Write("gui_xml/actions.xml",
                                       "<gui syntax_version=\"" + std::to_string(syntax) + "\"><constants>" +
                                           constants +
                                           "</constants><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">" +
                                           components + "</components><actions>" + actions + "</actions></gui>");
        // Each build starts from an empty root: the previous GUI goes, actions first.
        recording.reset();
        root.DeleteAllNamedChildren();
        recording = std::make_unique<RecordingBuilder>(presets, &midi, &root, 0, *parameters);
        recording->names = names;
        recording->SetBuildFlags(flags);
        return recording->BuildUI(path);
    }
    SmartComponent& Component(const std::string& name) const
    {
        SmartComponent* component = recording->FindComponent(name);
        if (component == nullptr)
            throw std::runtime_error("no component " + name);
        return *component;
    }
    /** The last error's message, after "<file> : ". */
    std::string BuildMessage() const
    {
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    /** Whether the last build's message begins with the text. */
    ::testing::AssertionResult FailedWith(const std::string& text) const
    {
        const std::string message = BuildMessage();
        if (message.rfind(text, 0) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the build said: " << message;
    }
    template <typename T>
    T& Action(const std::string& name)
    {
        auto* action = dynamic_cast<T*>(recording->FindAction(name));
        if (action == nullptr)
            throw std::runtime_error("no action " + name);
        return *action;
    }
    /** A change made elsewhere (host, automation): the table's value, then
        the view told, as the plug-in's controllers tell it. */
    void Outside(IViewControlled& view, int paramId, float value)
    {
        generator.params[paramId].value = value;
        view.UpdateViewFromModel(paramId);
    }
    template <typename Signature, typename... Arguments>
    void CallSlot(Slots& slots, const std::string& name, Arguments... arguments)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(slots.GetSlot(name, entry)) << name;
        SignalConnector::SlotFunction<Signature>(entry)(arguments...);
    }

    RecordingGenerator generator;
    /** What the next builds use; a fixture may point them elsewhere. */
    RecordingGenerator* parameters = &generator;
    /** The builder's preset manager; a test may give one with an undo history. */
    IPresetManager* presets = &presetManager;
    std::map<std::string, int> names;
    std::unique_ptr<RecordingBuilder> recording;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
