/*
 * Builds real parameter controllers on top of the fake manager and records what they send to their
 * view. A test fills the descriptor table, gives it to the generator together with the manager,
 * and constructs the widget with the generator and its parameter ids. The generator hands each
 * controller a pointer into the table, so table and manager must outlive the widget. Updates that
 * arrive through the message loop are awaited with PumpUntil.
 */
#pragma once

// A parameter-bound widget over the fake parameter manager: its controllers
// are the plug-in's, their descriptors come from a table.

#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/GUI/tests/FakeParamManager.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Test
{

using JuceCorvaneLib::IParameterController;
using JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator;
using JuceCorvaneLib::DeclarativeUI::IViewControlled;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

/** Descriptors by id; items lists live here too. */
class DescriptorTable
{
public:
    // Writes just these four fields; on an id used before, the rest of the descriptor keeps its
    // contents.
    ParamDescriptor& Plain(int id, const std::string& name = "P", const std::string& unit = {})
    {
        ParamDescriptor& d = descriptors[id];
        d.mName = name;
        d.mUnit = unit;
        d.mFlags = 0;
        d.mVstFlags = 0;
        return d;
    }
    ParamDescriptor& WithItems(int id, std::vector<std::string> items, const std::string& unit = {})
    {
        ParamDescriptor& d = Plain(id, "L", unit);
        lists[id].mItems = std::move(items);
        // Points into this table's own map, whose elements stay in place as lists are added. A
        // copied table would still refer to the lists of the one it was copied from.
        d.mItemList = &lists[id];
        d.mIsList = true;
        return d;
    }
    std::map<int, ParamDescriptor> descriptors;
    std::map<int, ItemList> lists;
};

class TestGenerator : public IParameterControllerGenerator
{
public:
    TestGenerator(FakeParamManager& manager, DescriptorTable& table) : mManager(manager), mTable(table) {}
    std::unique_ptr<IParameterController> CreateParameterController(int id, SmartComponent* component,
                                                                    IViewControlled* view) override
    {
        // operator[] gives an id missing from the table a default descriptor, so creation doesn't
        // depend on the id having been described.
        return std::make_unique<JucedGuiParamController>(mManager, id, component, view, &mTable.descriptors[id],
                                                         nullptr, presetManager);
    }
    void ChangeControllerParamId(IParameterController&, int, IViewControlled*) override {}
    JuceCorvaneLib::IPresetManager* GetPresetManager() override { return presetManager; }

    /** Handed to the controllers made next; not owned. */
    JuceCorvaneLib::IPresetManager* presetManager = nullptr;

private:
    FakeParamManager& mManager;
    DescriptorTable& mTable;
};

class TestWidget : public SmartComponent, public IViewControlled
{
public:
    // The widget is both component and view. SmartComponent is the first base, so it is already
    // constructed when IViewControlled receives the pointer.
    TestWidget(IParameterControllerGenerator& generator, std::vector<int> ids)
        : SmartComponent("widget"), IViewControlled(&generator, ids, this)
    {
    }
    void UpdateViewFromModel(int id) override
    {
        updates.push_back(id);
        // Kept in step with updates: entry i is the thread that delivered updates[i].
        updateThreads.push_back(std::this_thread::get_id());
    }
    void OnParamValueNotified(int id, float value) override { notified.emplace_back(id, value); }
    std::string GetParamValueText(int) const override { return text; }
    JucedGuiParamController& Controller(std::size_t index = 0)
    {
        // Casting to a reference throws std::bad_cast if the controller is of another type, rather
        // than giving null.
        return dynamic_cast<JucedGuiParamController&>(*GetParam(index).controller);
    }

    // Returned as the value text for every id; set by the test.
    std::string text;
    std::vector<int> updates;
    std::vector<std::thread::id> updateThreads;
    std::vector<std::pair<int, float>> notified;
};

/** Runs the message loop of the calling thread until the predicate holds,
    30 s at most (a bound for a loaded machine, not a timing check). */
template <typename Predicate>
bool PumpUntil(Predicate predicate)
{
    const double end = juce::Time::getMillisecondCounterHiRes() + 30000.0;
    // Tested before any dispatching, so a condition that already holds returns true without
    // running a message.
    while (!predicate())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        // Short slices let the predicate and the deadline be checked again about every 10 ms; a
        // slow message handler can still carry the wait past the deadline.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}

} // namespace Corvane::WrapperLib::Test
