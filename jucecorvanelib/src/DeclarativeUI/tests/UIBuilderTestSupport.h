#pragma once

// The UI builder's tests: GUI files written into a temporary resources tree
// and built into a bare root, a builder whose parameter controllers come
// from a table, and stand-ins for the widget and action classes of other
// libraries, registered once before the first build.

#include "jucecorvanelib/src/DeclarativeUI/IButtonBase.h"
#include "jucecorvanelib/src/DeclarativeUI/IMidiConfigManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ITabbedGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SharedComponentCreators.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <boost/signals2/signal.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class FakeMidiConfig : public IMidiConfigManager
{
public:
    explicit FakeMidiConfig(int channels = 16, int controllers = 130) : mChannels(channels), mControllers(controllers) {}
    bool CheckConfig(int channels, int controllers) const override
    {
        return channels == mChannels && controllers == mControllers;
    }

private:
    int mChannels;
    int mControllers;
};

/** Keeps slot strings in a map; the instrument list and its parameters are
    the test's (none known by default). */
class TestPresetManager : public IPresetManager
{
public:
    TestPresetManager() : IPresetManager(nullptr) {}
    std::vector<std::uint32_t> GetParamIds(std::int32_t) const override { return paramIds; }
    bool GetSlotStringValue(const std::string& key, std::string& value, std::uint32_t slot) const override
    {
        const auto found = values.find({key, slot});
        if (found == values.end())
            return false;
        value = found->second;
        return true;
    }
    void SetSlotStringValue(const std::string& key, std::string value, bool, std::uint32_t slot) override
    {
        values[{key, slot}] = std::move(value);
    }
    std::map<std::pair<std::string, std::uint32_t>, std::string> values;
    std::vector<std::uint32_t> paramIds;
};

/** Controllers whose items come from a table by parameter id. */
class TestBuilder : public UIBuilder
{
public:
    using UIBuilder::UIBuilder;
    std::unique_ptr<IParameterController> CreateParameterController(int id, SmartComponent*, IViewControlled*) override
    {
        const auto found = items.find(id);
        return std::make_unique<FakeController>(found == items.end() ? std::vector<std::string>{} : found->second);
    }
    void ChangeControllerParamId(IParameterController&, int, IViewControlled*) override {}
    std::map<int, std::vector<std::string>> items;
};

/** A widget that reads its own children. */
class OwnChildrenWidget : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
};

class FakeButton : public SmartComponent, public IButtonBase
{
public:
    using SmartComponent::SmartComponent;
};

/** An action with a signal "Fire" and a slot "Count" that counts its calls. */
class CountingAction : public ISmartComponentListener, public Signals, public Slots
{
public:
    explicit CountingAction(const std::string& name) : ISmartComponentListener(name)
    {
        RegisterSignal("Fire", &fire);
        RegisterSlot<void()>("Count", std::function<void()>([this] { ++count; }));
    }
    boost::signals2::signal<void()> fire;
    int count = 0;
};

/** An action with neither signals nor slots. */
class SilentAction : public ISmartComponentListener
{
public:
    using ISmartComponentListener::ISmartComponentListener;
};

class FakeTabbedGroup : public ISmartComponentListener, public ITabbedGroup
{
public:
    using ISmartComponentListener::ISmartComponentListener;
    void AddController(SmartComponent*, std::vector<SmartComponent*> components, SmartComponent*) override
    {
        controllers.push_back(std::move(components));
    }
    int GetControllerCount() const override { return static_cast<int>(controllers.size()); }
    const std::vector<SmartComponent*>& GetControllerComponents(int index) const override
    {
        return controllers[static_cast<std::size_t>(index)];
    }
    SmartComponent* GetOffComponent() const override { return nullptr; }
    void SwitchSingleController(bool) override {}
    bool KeepsSelection() const override { return true; }
    void SelectTab(int index, bool notify) override { selections.emplace_back(index, notify); }
    void CheckParamItemCount() override {}
    std::vector<std::vector<SmartComponent*>> controllers;
    std::vector<std::pair<int, bool>> selections;
};

class FakeSampleMemory : public ISampleMemory
{
public:
    FakeSampleMemory(std::string name, int index) : mName(std::move(name)), mIndex(index) {}
    const std::string& GetName() const override { return mName; }
    int GetMemoryIndex() const override { return mIndex; }
    Signals& GetSignals() override { return mSignals; }
    CountingAction& Owner() { return mSignals; }

private:
    std::string mName;
    int mIndex;
    CountingAction mSignals{"memory"};
};

/** Registers the stand-ins once, before any build. */
inline void RegisterTestCreators()
{
    static const bool done = [] {
        auto& widgets = UIBuilder::GetWidgetFactory();
        widgets.Register("own_children_widget", [](XmlNode&, const std::string& name, UIBuilder&, bool& buildChildren) {
            buildChildren = false;
            return std::make_unique<OwnChildrenWidget>(name);
        });
        auto& actions = UIBuilder::GetActionFactory();
        actions.Register("counting_action", [](XmlNode&, const std::string& name, UIBuilder&) {
            return std::make_unique<CountingAction>(name);
        });
        actions.Register("silent_action", [](XmlNode&, const std::string& name, UIBuilder&) {
            return std::make_unique<SilentAction>(name);
        });
        actions.Register("fake_tabbed_group", [](XmlNode&, const std::string& name, UIBuilder&) {
            return std::make_unique<FakeTabbedGroup>(name);
        });
        SharedComponentCreators::Get().sampleMemory = [](XmlNode& element, SShared& context, bool) {
            return std::make_unique<FakeSampleMemory>(
                context.GetRequiredAttribute("title", &element, nullptr, {}),
                XMLUtils::GetAttribute<int>("memory-index", &element, nullptr, 0, 1000));
        };
        return true;
    }();
    (void)done;
}

/** A temporary resources tree (also the shared data root and the user's
    data home) and a 300 × 200 root built by a fresh builder per build. */
class BuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestCreators();
        mSavedHome = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (mFolder / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
        Resources::GetInstance().SetSharedDataRoot(mFolder / "shared");
        root.setSize(300, 200);
    }
    void TearDown() override
    {
        builder.reset();
        Resources::GetInstance().SetResourcesFolder("");
        if (mSavedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
    }

    /** Writes a file of the resources tree; returns its absolute path. */
    std::string Write(const std::string& relative, const std::string& text) { return mFolder.WriteFile(relative, text); }

    TestBuilder& MakeBuilder(int slotIndex = 0)
    {
        builder = std::make_unique<TestBuilder>(&presetManager, &midi, &root, slotIndex);
        return *builder;
    }

    /** Writes gui_xml/main.xml and builds it with a new builder (unless one
        exists); returns BuildUI's result. */
    bool Build(const std::string& text, std::uint32_t flags = 0)
    {
        const std::string path = Write("gui_xml/main.xml", text);
        if (builder == nullptr)
            MakeBuilder();
        builder->SetBuildFlags(flags);
        return builder->BuildUI(path);
    }

    const std::string& Error() const { return builder->GetLastError(); }

    /** The message of the last error, after "<file> : ". */
    std::string Message() const
    {
        const std::string& text = builder->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }

    SmartComponent* Find(const std::string& name) const { return builder->FindComponent(name); }

    Corvane::Test::TempFolder mFolder;
    std::string mSavedHome;
    FakeMidiConfig midi;
    TestPresetManager presetManager;
    SmartComponent root{"root"};
    std::unique_ptr<TestBuilder> builder;
};

/** A GUI file of syntax version 2 around the given sections; the components
    section covers the root. */
inline std::string Gui(const std::string& components, const std::string& sections = {}, int version = 2)
{
    return "<gui syntax_version=\"" + std::to_string(version) + "\">" + sections +
           "<components x=\"0\" y=\"0\" w=\"300\" h=\"200\">" + components + "</components></gui>";
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
