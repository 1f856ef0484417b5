/*
 * Gives each widget test its own temporary folder, points the data home and the resources
 * singleton at it, and builds GUI markup there into a 1000 by 800 root. Build starts from a new
 * builder each time, and that builder picks a controller type from the parameter id. What the
 * widgets do is read back from shared records: the manager lists selections, the builder owns the
 * data written by its controllers, and MenuAnswers keeps the menus shown. Controllers and
 * components refer to the builder and the managers, so they have to be destroyed first.
 */
#pragma once

// The MIDI assignment widgets' tests: a manager whose owner answers learn,
// selection and names, a builder whose controllers carry a title, a prefix,
// a unit and a 0..100 mapping, and GUI files built through the real builder.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/tests/MidiTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include "basictools/log/CLog.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::MidiTest
{

/** The manager with an owner answering what only the plug-in knows. */
class TestAssignmentManager : public IMidiAssignmentManager
{
public:
    // AssignmentBuilder returns a DataRecorder for this id, so ordinary test parameters need other
    // ids.
    static constexpr std::uint32_t kChangedParamId = 9000;

    // Aftertouch and pitch bend take the two numbers after the MIDI controllers 0 to 127.
    bool IsAftertouchController(std::int32_t controller) const override { return controller == 128; }
    bool IsPitchBendController(std::int32_t controller) const override { return controller == 129; }
    // Must agree with the two numbers above: controllers 0 to 127 plus 128 and 129 make 130.
    bool IsAssignmentTableSize(std::int32_t channels, std::int32_t controllers) const override
    {
        return channels == 16 && controllers == 130;
    }
    bool IsMidiLearnActive() const override { return learnMode; }
    void SetMidiLearnMode(bool on) override { learnMode = on; }
    std::uint32_t GetParamIdSelectedForMidiAssignment() override { return selected; }
    // The new id is stored before the listeners run, so a listener that asks for the selected
    // parameter gets this one. The unsigned form of -1 is recorded as -1.
    void SelectParamForMidiLearn(std::uint32_t id, bool fallback) override
    {
        selected = id;
        selections.push_back(static_cast<std::int32_t>(id));
        ForEachListener([&](IListener& l) { l.OnMidiSelectedParamChanged(static_cast<std::int32_t>(id), fallback); });
    }
    std::uint32_t GetMidiLearnParamId() const override { return 9001; }
    std::uint32_t GetAssignmentChangedParamId() const override { return kChangedParamId; }
    // Differs from TitledController's title on purpose of telling sources apart: id 12 is "P12"
    // here and "Param 12" there.
    std::string GetParamName(std::uint32_t id) const override { return "P" + std::to_string(id); }

    /** Installs the configuration as the current user one and rebuilds the listeners' rows. */
    void Install(MidiAssignmentConfig config)
    {
        // Factory and user configurations can share a name, so the key needs both parts. The
        // configuration is stored before it is made current, and listeners are told last, when
        // both are in place.
        const MidiConfigKey key{std::string(config.GetName()), config.IsFactory()};
        StoreMIDIConfig(key, config, false);
        SetCurrentMidiConfigName(key);
        NotifyMidiConfigChanged();
    }
    void InstallFallback(MidiAssignmentConfig config)
    {
        // The flag is forced so that it agrees with the factory key used below, whatever the
        // caller passed.
        config.SetFactory(true);
        const std::string name(config.GetName());
        StoreMIDIConfig(MidiConfigKey{name, true}, config, true);
        SetCurrentFallbackMidiConfigName(name);
        ForEachListener([](IListener& l) { l.OnFallbackMidiConfigChanged(); });
    }

    // Starts on, so a test of the inactive state has to switch it off first.
    bool learnMode = true;
    // Holds 4294967295 until the first selection.
    std::uint32_t selected = static_cast<std::uint32_t>(-1);
    std::vector<std::int32_t> selections;
};

/** A parameter "Param <id>" with the prefix "Osc ", a 0..100 mapping with
    one decimal and a unit from the table. */
class TitledController : public DeclarativeUI::Test::FakeController
{
public:
    TitledController(int id, std::string unit, bool assignable)
        : FakeController({}), mId(id), mUnit(std::move(unit)), mAssignable(assignable),
          mMapping(MappingTools::PotardMappingVariant{}, 0.0f, 100.0f)
    {
        mMapping.SetPrecisions(1, 2);
    }
    std::string GetTitle() const override { return "Param " + std::to_string(mId); }
    std::string GetPrefixName() const override { return "Osc "; }
    // Returned by reference, as the mapping is, so both are members and stay valid only as long as
    // the controller lives.
    const std::string& GetUnit() const override { return mUnit; }
    const WrapperLib::ParamValueMapping& GetMapping() const override { return mMapping; }
    bool IsMidiAssignable() const override { return mAssignable; }

private:
    int mId;
    std::string mUnit;
    bool mAssignable;
    WrapperLib::ParamValueMapping mMapping;
};

/** The data parameter the toolbar publishes through: every write kept. */
class DataRecorder : public DeclarativeUI::Test::FakeController
{
public:
    // Keeps a reference to the builder's list, so the writes can still be read once the controller
    // is gone; the list must outlive the controller.
    explicit DataRecorder(std::vector<std::vector<std::uint8_t>>& writes) : FakeController({}), mWrites(writes) {}
    bool SetData(const std::uint8_t* bytes, std::size_t size, bool) override
    {
        // The bytes are copied, as the caller's buffer need not live past the call. A write of
        // size 0 still adds an empty entry.
        mWrites.emplace_back(bytes, bytes + size);
        return true;
    }

private:
    std::vector<std::vector<std::uint8_t>>& mWrites;
};

/** A discrete parameter that keeps its value and tells its view, as the
    plug-in's parameters do. */
class ItemsController : public DeclarativeUI::Test::FakeController
{
public:
    ItemsController(int id, std::vector<std::string> items, DeclarativeUI::IViewControlled* view)
        : FakeController(std::move(items)), mId(id), mView(view)
    {
    }
    float GetValue() const override { return mValue; }
    int GetDiscreteIndex() const override
    {
        // Turns the 0..1 value into the nearest index: with 5 items, 0.3 * 4 = 1.2 gives 1. One
        // item or none gives 0, whatever the value.
        const auto n = static_cast<float>(GetItems().size());
        return n > 1 ? static_cast<int>(std::lround(mValue * (n - 1))) : 0;
    }
    bool OnGuiValueChanged(float value, bool) override
    {
        // Stored before the view is told, so a view that reads the value during the update gets
        // the new one. The view is told even if the value is unchanged.
        mValue = value;
        if (mView != nullptr)
            mView->UpdateViewFromModel(mId);
        return true;
    }

private:
    int mId;
    DeclarativeUI::IViewControlled* mView;
    float mValue = 0.0f;
};

// Chooses the controller in a fixed order: the changed-assignment id first, then ids listed in
// items, then a TitledController for the rest. An items entry for 9000 would therefore have no
// effect.
class AssignmentBuilder : public DeclarativeUI::Test::TestBuilder
{
public:
    using TestBuilder::TestBuilder;
    std::unique_ptr<IParameterController> CreateParameterController(int id, DeclarativeUI::SmartComponent*,
                                                                    DeclarativeUI::IViewControlled* view) override
    {
        if (id == static_cast<int>(TestAssignmentManager::kChangedParamId))
            return std::make_unique<DataRecorder>(data);
        if (const auto found = items.find(id); found != items.end())
            return std::make_unique<ItemsController>(id, found->second, view);
        const auto unit = units.find(id);
        // The default unit brings its own leading space. An empty string in units is still an
        // entry, so it gives a parameter without a unit.
        return std::make_unique<TitledController>(id, unit == units.end() ? " %" : unit->second,
                                                  notAssignable.count(id) == 0);
    }
    // Units and the non-assignable ids are copied when a controller is created; later changes do
    // not reach existing controllers.
    std::map<int, std::string> units;
    std::set<int> notAssignable;
    std::vector<std::vector<std::uint8_t>> data;
};

class PartPresetManager : public DeclarativeUI::Test::TestPresetManager
{
public:
    std::vector<std::uint32_t> GetParamIds(std::int32_t part) const override
    {
        // Parts other than 0 have no parameters.
        return part == 0 ? ids : std::vector<std::uint32_t>{};
    }
    std::vector<std::uint32_t> ids;
};

/** Menus answered from a queue of results (0 when empty); the texts of
    each menu shown are kept. */
struct MenuAnswers
{
    struct Item
    {
        int id;
        std::string text;
        bool enabled;
        bool ticked;
    };
    MenuAnswers()
    {
        // The runner is global and captures this object, so the object cannot be copied and must
        // live as long as menus are opened. The destructor clears whatever runner is set, so keep
        // one MenuAnswers at a time.
        MenuRunner::SetRunner([this](juce::PopupMenu& menu, const juce::PopupMenu::Options&,
                                     MenuRunner::Callback callback) {
            std::vector<Item> items;
            // Visits the top level only; entries inside submenus are not recorded.
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            {
                const juce::PopupMenu::Item& item = it.getItem();
                items.push_back({item.itemID, item.text.toStdString(), item.isEnabled, item.isTicked});
            }
            // The menu is recorded and its result taken before the callback runs, so a menu opened
            // from the callback comes next in both queues.
            menus.push_back(items);
            int result = 0;
            if (!results.empty())
            {
                result = results.front();
                results.pop_front();
            }
            callback(result);
        });
    }
    ~MenuAnswers() { MenuRunner::SetRunner({}); }
    MenuAnswers(const MenuAnswers&) = delete;
    MenuAnswers& operator=(const MenuAnswers&) = delete;

    // Searches the last menu shown for the exact text and returns the first match, or null. The
    // pointer can dangle once another menu is shown, because menus may then move its storage.
    const Item* Find(const std::string& text) const
    {
        if (menus.empty())
            return nullptr;
        for (const Item& item : menus.back())
        {
            if (item.text == text)
                return &item;
        }
        return nullptr;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        if (!menus.empty())
            for (const Item& item : menus.back())
                texts.push_back(item.text);
        return texts;
    }

    // With {3, 0} the first menu returns item 3 and the second returns 0, JUCE's result for a menu
    // closed without a choice.
    std::deque<int> results;
    std::vector<std::vector<Item>> menus;
};

// The colours all differ, so a test can tell which attribute was applied. There is no space at
// either end; the caller adds it between other attributes.
inline const std::string kListStyle =
    "font=\"DejaVu Sans\" title-color=\"ff000001\" header-color=\"ff000002\" bar-color=\"ff000003\" "
    "fontsize-title=\"14\" fontsize=\"12\" scrollbar-width=\"8\" row-height=\"30\" padding-x=\"0.05\" "
    "bg-hover-color=\"ff00ff00\" bg-active-color=\"ff0000ff\" text-hover-color=\"ffffff00\" "
    "text-active-color=\"ffffffff\" text-color-grey=\"ff808080\" text-color=\"ffeeeeee\"";

class MidiWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* home = std::getenv("XDG_DATA_HOME");
        // Copied at once, because setenv may invalidate the pointer. Unset and empty are both kept
        // as an empty string, and TearDown then unsets the variable.
        mSavedHome = home != nullptr ? home : "";
        setenv("XDG_DATA_HOME", (mResources / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mResources.Path() + "/");
        root.setSize(1000, 800);
    }
    void TearDown() override
    {
        // Components go before the builder, since a DataRecorder refers to the builder's data
        // list.
        root.DeleteAllNamedChildren();
        builder.reset();
        Resources::GetInstance().SetResourcesFolder("");
        if (mSavedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
    }
    /** Builds the components into the root; false on a failed build. */
    bool Build(const std::string& components, bool withManager = true)
    {
        // Clearing the old children lets a test call Build more than once; the old builder then
        // goes too, with the data it recorded.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<AssignmentBuilder>(&presetManager, &manager, &root, 0);
        if (withManager)
            builder->SetMidiAssignmentManager(&manager);
        const std::string path = mResources.WriteFile(
            "gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"1000\" h=\"800\">" +
                                    components + "</components></gui>");
        return builder->BuildUI(path);
    }
    template <typename W = DeclarativeUI::SmartComponent>
    W* Get(const std::string& name) const
    {
        // Null if the component is not a W. Build must have run, as there is no builder before it.
        return dynamic_cast<W*>(builder->FindComponent(name));
    }

    Corvane::Test::TempFolder mResources;
    std::string mSavedHome;
    TestAssignmentManager manager;
    PartPresetManager presetManager;
    DeclarativeUI::SmartComponent root{"root"};
    // Declared last and so destroyed first, while the managers and the root it points to still
    // exist.
    std::unique_ptr<AssignmentBuilder> builder;
};

/** A mouse release at (x, y) of the component with the flags. */
inline juce::MouseEvent MouseAt(juce::Component& component, float x, float y, int mods = 0)
{
    DeclarativeUI::MouseState state;
    state.component = &component;
    state.x = x;
    state.y = y;
    state.mods = mods;
    return DeclarativeUI::MakeMouseEvent(state);
}

} // namespace Corvane::JuceCorvaneLib::MidiTest
