#pragma once

// The input widgets' tests: a builder whose controllers answer from a
// parameter table, record every call in one log and refresh their widget
// after a notified write (as the plug-in's controller does); a log of the
// signals a test listens to; a menu runner that records the menu and
// answers when the test says.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::SmartComponent;

inline DeclarativeUI::Test::FakeParam Discrete(std::string name, std::vector<std::string> items, float value = 0.0f)
{
    DeclarativeUI::Test::FakeParam param;
    param.name = std::move(name);
    param.items = std::move(items);
    param.value = value;
    return param;
}

inline DeclarativeUI::Test::FakeParam Data(std::string name, int size, std::string bytes = {})
{
    DeclarativeUI::Test::FakeParam param;
    param.name = std::move(name);
    param.data = true;
    param.dataSize = size;
    param.dataText = std::move(bytes);
    return param;
}

/** The parameter table with one log of the controllers' calls. */
struct ParamTable : DeclarativeUI::Test::RecordingGenerator
{
    std::vector<std::string> log;
    bool pressExclusive = false;
};

class LoggingController : public DeclarativeUI::Test::RecordingController
{
public:
    explicit LoggingController(ParamTable& table) : RecordingController(table), mTable(table)
    {
        pressExclusive = table.pressExclusive;
    }
    std::string GetDataText() const override { return mTable.params[mParamId].dataText; }
    bool BeginEdit() override
    {
        mTable.log.push_back("begin " + std::to_string(mParamId));
        return true;
    }
    bool EndEdit() override
    {
        mTable.log.push_back("end " + std::to_string(mParamId));
        return true;
    }
    bool OnGuiValueChanged(float value, bool notify) override
    {
        std::ostringstream text;
        text << "value " << mParamId << " " << value << (notify ? " notify" : "");
        mTable.log.push_back(text.str());
        RecordingController::OnGuiValueChanged(value, notify);
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(mParamId);
        return true;
    }
    bool SetData(const std::uint8_t* data, std::size_t size, bool notify) override
    {
        mTable.log.push_back("data " + std::to_string(mParamId) + " " + std::to_string(size));
        RecordingController::SetData(data, size, notify);
        mTable.params[mParamId].dataText.assign(reinterpret_cast<const char*>(data), size);
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(mParamId);
        return true;
    }

private:
    ParamTable& mTable;
};

class InputBuilder : public DeclarativeUI::Test::TestBuilder
{
public:
    InputBuilder(ParamTable& table, IPresetManager* presets, IMidiConfigManager* midi, SmartComponent* root)
        : TestBuilder(presets, midi, root, 0), mTable(table)
    {
    }
    std::unique_ptr<IParameterController> CreateParameterController(int id, SmartComponent*,
                                                                    DeclarativeUI::IViewControlled* view) override
    {
        auto controller = std::make_unique<LoggingController>(mTable);
        controller->mParamId = id;
        controller->mView = view;
        return controller;
    }

private:
    ParamTable& mTable;
};

/** Builds GUI files whose widgets bind to the table. */
class InputBuilderTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
    }

    /** Builds one element covering 200 × 30 of a fresh root; null on failure. */
    template <typename W>
    W* BuildOne(const std::string& element)
    {
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        if (!Build(DeclarativeUI::Test::Gui(element)))
            return nullptr;
        return dynamic_cast<W*>(Find("C"));
    }
    template <typename W>
    std::string Failure(const std::string& element)
    {
        EXPECT_EQ(BuildOne<W>(element), nullptr);
        return Message();
    }

    ParamTable table;
};

/** One log of the signals a test listens to: "Name" or "Name:arguments". */
class SignalLog : public DeclarativeUI::Slots
{
public:
    void Listen(DeclarativeUI::Signals& source, const std::string& signal)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!source.GetSignal(signal, entry))
            throw std::runtime_error("no signal " + signal);
        const std::string slot = "Record" + std::to_string(mSlots++);
        auto* log = &entries;
        switch (entry.type)
        {
        case DeclarativeUI::e_void_void:
            RegisterSlot<void()>(slot, [log, signal] { log->push_back(signal); });
            break;
        case DeclarativeUI::e_void_int:
            RegisterSlot<void(int)>(slot, [log, signal](int v) { log->push_back(signal + ":" + std::to_string(v)); });
            break;
        case DeclarativeUI::e_void_string_int_int:
            RegisterSlot<void(const std::string&, int, int)>(slot, [log, signal](const std::string& t, int x, int y) {
                log->push_back(signal + ":" + t + "," + std::to_string(x) + "," + std::to_string(y));
            });
            break;
        default:
            RegisterSlot<void(const std::string&)>(
                slot, [log, signal](const std::string& v) { log->push_back(signal + ":" + v); });
        }
        if (!DeclarativeUI::SignalConnector(&source, this).Connect(signal, slot))
            throw std::runtime_error("cannot listen to " + signal);
    }
    std::vector<std::string> Take() { return std::exchange(entries, {}); }

    std::vector<std::string> entries;

private:
    int mSlots = 0;
};

/** One menu entry as the runner saw it. */
struct MenuEntry
{
    int id = 0;
    std::string text;
    bool enabled = true;
    bool ticked = false;
    bool header = false;
    bool separator = false;
    /** The sub-menu's title, "" in the main menu. */
    std::string subMenu;
    juce::PopupMenu::CustomComponent* custom = nullptr;
};

/** Stands in for the toolkit's menus while alive: records each menu and
    keeps its callback until Answer. */
class MenuCapture
{
public:
    MenuCapture()
    {
        MenuRunner::SetRunner([this](juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                     MenuRunner::Callback done) {
            std::vector<MenuEntry> entries;
            Describe(menu, {}, entries);
            menus.push_back(std::move(entries));
            targets.push_back(options.getTargetComponent());
            itemHeights.push_back(options.getStandardItemHeight());
            areas.push_back(options.getTargetScreenArea());
            parents.push_back(options.getParentComponent());
            mMenus.push_back(menu);
            mPending = std::move(done);
        });
    }
    ~MenuCapture() { MenuRunner::SetRunner({}); }
    MenuCapture(const MenuCapture&) = delete;
    MenuCapture& operator=(const MenuCapture&) = delete;

    void Answer(int result)
    {
        auto done = std::move(mPending);
        mPending = nullptr;
        if (done)
            done(result);
    }
    bool Pending() const { return mPending != nullptr; }
    /** The items of the last menu that carry an id. */
    std::vector<MenuEntry> Items() const
    {
        std::vector<MenuEntry> items;
        for (const MenuEntry& entry : menus.back())
            if (entry.id != 0)
                items.push_back(entry);
        return items;
    }

    std::vector<std::vector<MenuEntry>> menus;
    std::vector<juce::Component*> targets;
    std::vector<int> itemHeights;
    std::vector<juce::Rectangle<int>> areas;
    /** The component each menu is shown inside; null for its own window. */
    std::vector<juce::Component*> parents;

private:
    static void Describe(const juce::PopupMenu& menu, const std::string& title, std::vector<MenuEntry>& entries)
    {
        for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();)
        {
            const juce::PopupMenu::Item& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                Describe(*item.subMenu, item.text.toStdString(), entries);
                continue;
            }
            entries.push_back({item.itemID, item.text.toStdString(), item.isEnabled, item.isTicked,
                               item.isSectionHeader, item.isSeparator, title, item.customComponent.get()});
        }
    }

    MenuRunner::Callback mPending;
    // The menus stay alive so that their custom items can be inspected.
    std::vector<juce::PopupMenu> mMenus;
};

} // namespace Corvane::JuceCorvaneLib::Test
