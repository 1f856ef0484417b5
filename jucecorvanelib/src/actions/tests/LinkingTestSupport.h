/*
 * Records what parameter links do to their parameters and plays back the view update that follows
 * a notified write. The generator hands out controllers that share its byte map, so data written
 * through one controller can be read through another for the same parameter. LinkingTest puts its
 * own generator, preset manager and undo recorder in place during SetUp, so a GUI has to be built
 * after that. A test then declares parameters by id and name, changes them from outside with Edit
 * and drains the recorded writes with TakeWrites before its next step.
 */
#pragma once

// The parameter links' tests: controllers that call their behaviour back
// after a notified write, as the plug-in's do, and hold data bytes per
// parameter; a preset manager with loading flags and a recording undo
// history; a drop-down stand-in with excluded-item flags ("flag_combobox",
// "items" flags).

#include "jucecorvanelib/src/Undo/tests/RecordingUndo.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"
#include "jucecorvanelib/src/widgets/IExcludedItemFlags.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class ReportingGenerator;

class ReportingController : public RecordingController
{
public:
    ReportingController(RecordingGenerator& generator, std::map<int, std::vector<std::uint8_t>>& bytes)
        : RecordingController(generator), mBytes(bytes)
    {
    }
    DataBytes GetDataValue() const override
    {
        // The lookup uses find rather than the index operator, so asking for data that was not
        // written adds no empty entry to the shared map. Such a parameter gives an empty value.
        const auto found = mBytes.find(mParamId);
        if (found == mBytes.end())
            return {};
        return {found->second.data(), found->second.size()};
    }
    bool OnGuiValueChanged(float value, bool notify) override
    {
        RecordingController::OnGuiValueChanged(value, notify);
        // The callback comes after the base has taken the write, and only for a notified one. A
        // controller without a view just records.
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(mParamId);
        return true;
    }
    bool SetData(const std::uint8_t* data, std::size_t size, bool notify) override
    {
        RecordingController::SetData(data, size, notify);
        // The bytes go in before the callback, because a view updated by it may read them straight
        // back through GetDataValue. assign replaces the old content, so a shorter write leaves no
        // tail of a longer one.
        mBytes[mParamId].assign(data, data + size);
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(mParamId);
        return true;
    }

private:
    // Belongs to the ReportingGenerator that made this controller, which therefore has to outlive
    // it.
    std::map<int, std::vector<std::uint8_t>>& mBytes;
};

class ReportingGenerator : public RecordingGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        created.push_back(paramId);
        auto controller = std::make_unique<ReportingController>(*this, bytes);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }

    std::map<int, std::vector<std::uint8_t>> bytes;
};

class LoadingPresetManager : public TestPresetManager
{
public:
    bool IsPresetLoading() const override { return presetLoading; }
    bool IsBusyLoading() const override { return presetLoading || busyLoading; }
    IUndoSystem* GetUndoSystem() const override { return undo; }

    bool presetLoading = false;
    bool busyLoading = false;
    // Not owned. It stays null until LinkingTest::SetUp points it at the recording history.
    IUndoSystem* undo = nullptr;
};

class FlagCombobox : public SmartComponent, public IExcludedItemFlags
{
public:
    FlagCombobox(const std::string& name, int items) : SmartComponent(name), flags(static_cast<std::size_t>(items)) {}
    std::vector<bool>& GetExcludedItemFlags() override { return flags; }
    std::vector<bool> flags;
};

/** Registered before any test builds, as the tag tables require. */
inline const bool kFlagComboboxRegistered = [] {
    UIBuilder::GetWidgetFactory().Register("flag_combobox", [](XmlNode& node, const std::string& name, UIBuilder&, bool&) {
        return std::make_unique<FlagCombobox>(name, XMLUtils::GetAttribute<int>("items", &node, nullptr, 0, 64));
    });
    return true;
}();

class LinkingTest : public ActionTest
{
protected:
    void SetUp() override
    {
        // The base goes first, so that the pointers assigned after it are the ones in force when a
        // test builds its GUI.
        ActionTest::SetUp();
        parameters = &reporting;
        presets = &loading;
        loading.undo = &undo;
    }

    /** A parameter of the table, continuous unless it has items. */
    void Param(int id, const std::string& name, float value = 0.0f, std::vector<std::string> items = {},
               float defaultValue = 0.0f)
    {
        // Declaring an id again replaces its whole entry, with its value and default.
        FakeParam param = DiscreteParam(name, std::move(items), value);
        param.defaultValue = defaultValue;
        reporting.params[id] = param;
        names[name] = id;
    }
    float Value(int id) { return reporting.params[id].value; }
    /** The parameter changes from outside and the binding hears it. */
    void Edit(IViewControlled& view, int id, float value)
    {
        reporting.params[id].value = value;
        view.UpdateViewFromModel(id);
    }
    /** The value writes so far as "<id>=<value>", then forgets them. */
    std::vector<std::string> TakeWrites()
    {
        // Only edits with an equals sign are value writes. The others are left out of the result
        // but cleared with the rest, so the next call starts from nothing.
        std::vector<std::string> writes;
        for (const std::string& edit : reporting.edits)
            if (edit.find('=') != std::string::npos)
                writes.push_back(edit);
        reporting.edits.clear();
        reporting.values.clear();
        reporting.data.clear();
        return writes;
    }

    ReportingGenerator reporting;
    LoadingPresetManager loading;
    ::Corvane::JuceCorvaneLib::Test::RecordingUndo undo;
};

using Writes = std::vector<std::string>;

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
