#pragma once

// Parameter controllers for tests whose answers come from a table of
// parameters by id (read at every call, so a test may change a parameter
// after binding) and whose writes, creations and rebindings are recorded.

#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

struct FakeParam
{
    std::string name;
    std::vector<std::string> items;
    float value = 0.0f;
    float defaultValue = 0.0f;
    float plainValue = 0.0f;
    bool data = false;
    int dataSize = 0;
    std::string dataText;
    std::string valueText;
    std::string title;
    std::string infoText;
    std::string unit;
    bool resetable = false;
    bool savedInPreset = true;
    bool excludedFromAB = false;
    /** A data parameter's bytes; data writes replace them. */
    std::vector<std::uint8_t> bytes;
    /** A data parameter holding a sample path. */
    bool filePath = false;
    /** The plug-in is applying a preset. */
    bool presetLoading = false;
    /** Changes told to views are a widget's edits (else the host's). */
    bool edit = true;
};

class RecordingGenerator;

/** One write that reached a controller. */
struct ValueWrite
{
    int paramId;
    float value;
    bool notify;
};

struct DataWrite
{
    int paramId;
    std::vector<std::uint8_t> bytes;
    bool notify;
};

/** Answers from its parameter's row of the generator's table; the other
    operations keep the neutral answers of FakeController. */
class RecordingController : public FakeController
{
public:
    explicit RecordingController(RecordingGenerator& generator) : FakeController({}), mGenerator(generator) {}

    float GetValue() const override { return Param().value; }
    std::string GetDataText() const override { return Param().dataText; }
    bool IsDiscrete() const override { return !Param().items.empty(); }
    int GetNbItems() const override { return static_cast<int>(Param().items.size()); }
    int GetDiscreteIndex() const override
    {
        const int n = GetNbItems();
        if (n < 1)
            return 0;
        const int index = static_cast<int>(static_cast<float>(n) * GetValue());
        return index < 0 ? 0 : (index > n - 1 ? n - 1 : index);
    }
    float GetPlainValue() const override { return Param().plainValue; }
    int GetEngineBinding() const override { return mParamId + 1000; }
    const std::string& GetName() const override { return Param().name; }
    std::string GetTitle() const override { return Param().title; }
    std::string GetValueText() const override { return Param().valueText; }
    const std::string& GetInfoText() const override { return Param().infoText; }
    const std::string& GetUnit() const override { return Param().unit; }
    const std::vector<std::string>& GetItems() const override { return Param().items; }
    bool IsData() const override { return Param().data; }
    int GetDataSize() const override { return Param().dataSize; }
    float GetDefaultValue() const override { return Param().defaultValue; }
    DataBytes GetDataValue() const override { return {Param().bytes.data(), Param().bytes.size()}; }
    /** Only parameters of the table exist. */
    bool IsDefined() const override;
    bool IsResetable() const override { return Param().resetable; }
    bool IsSavedInPreset() const override { return Param().savedInPreset; }
    bool IsExcludedFromAB() const override { return Param().excludedFromAB; }
    bool IsFilePathData() const override { return Param().filePath; }
    bool IsPresetLoading() const override { return Param().presetLoading; }
    bool IsTellingAnEdit() const override { return Param().edit; }
    const WrapperLib::ParamValueMapping& GetMapping() const override;
    bool BeginEdit() override;
    bool EndEdit() override;
    bool SelectForMidiAssignment(bool first, bool second) override;
    bool OnGuiValueChanged(float value, bool notify) override;
    bool SetData(const std::uint8_t* data, std::size_t size, bool notify) override;

private:
    const FakeParam& Param() const;
    FakeParam& MutableParam();
    void Echo();

    RecordingGenerator& mGenerator;
};

/** Makes RecordingControllers over its parameter table and records every
    call; a value write also changes the table. */
class RecordingGenerator : public IParameterControllerGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        created.push_back(paramId);
        auto controller = std::make_unique<RecordingController>(*this);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }
    void ChangeControllerParamId(IParameterController& controller, int paramId, IViewControlled*) override
    {
        moved.emplace_back(&controller, paramId);
        controller.mParamId = paramId;
    }
    IPresetManager* GetPresetManager() override { return nullptr; }

    std::map<int, FakeParam> params;
    std::vector<int> created;
    std::vector<std::pair<IParameterController*, int>> moved;
    std::vector<ValueWrite> values;
    /** Gestures and value writes in order: "begin <id>", "<id>=<value>", "end <id>". */
    std::vector<std::string> edits;
    std::vector<DataWrite> data;
    std::vector<std::pair<bool, bool>> selections;
    /** Every write calls the controller's view back, as the plug-in's
        parameter changes do, notified or not. */
    bool echo = false;
    /** Value mappings by id; a parameter without one throws from GetMapping
        as the neutral fake does. */
    std::map<int, WrapperLib::ParamValueMapping> mappings;
    /** As the plug-in's controller does: a write with notify set reaches the
        writing widget's UpdateViewFromModel. */
    bool notifyBack = false;
};

inline const FakeParam& RecordingController::Param() const
{
    static const FakeParam kAbsent;
    const auto found = mGenerator.params.find(mParamId);
    return found != mGenerator.params.end() ? found->second : kAbsent;
}

inline bool RecordingController::IsDefined() const
{
    return mGenerator.params.count(mParamId) != 0;
}

inline void RecordingController::Echo()
{
    if (mGenerator.echo && mView != nullptr)
        mView->UpdateViewFromModel(mParamId);
}

inline const WrapperLib::ParamValueMapping& RecordingController::GetMapping() const
{
    const auto found = mGenerator.mappings.find(mParamId);
    return found != mGenerator.mappings.end() ? found->second : FakeController::GetMapping();
}

inline FakeParam& RecordingController::MutableParam()
{
    return mGenerator.params[mParamId];
}

inline bool RecordingController::SelectForMidiAssignment(bool first, bool second)
{
    mGenerator.selections.emplace_back(first, second);
    return true;
}

inline bool RecordingController::BeginEdit()
{
    mGenerator.edits.push_back("begin " + std::to_string(mParamId));
    return true;
}

inline bool RecordingController::EndEdit()
{
    mGenerator.edits.push_back("end " + std::to_string(mParamId));
    return true;
}

inline bool RecordingController::OnGuiValueChanged(float value, bool notify)
{
    mGenerator.values.push_back({mParamId, value, notify});
    char text[32];
    std::snprintf(text, sizeof text, "%d=%g", mParamId, static_cast<double>(value));
    mGenerator.edits.emplace_back(text);
    MutableParam().value = value;
    Echo();
    if (notify && mGenerator.notifyBack && mView != nullptr)
        mView->UpdateViewFromModel(mParamId);
    return true;
}

inline bool RecordingController::SetData(const std::uint8_t* bytes, std::size_t size, bool notify)
{
    mGenerator.data.push_back({mParamId, std::vector<std::uint8_t>(bytes, bytes + size), notify});
    MutableParam().bytes.assign(bytes, bytes + size);
    Echo();
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
