#pragma once

// A cable manager "CM" over recording parameter controllers that call the
// view back on every notified write, a recording undo history and an
// injected clock and pointer. Four inputs (ids 101-104) on 5-value
// parameters ("None", "Osc", "Noise", "LFO", "Env"; none index 0) sit in a
// nested panel, three outputs ("Osc", "Noise", "LFO") in another; "Env"
// has no output. Jacks are 21 × 21.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Undo/tests/RecordingUndo.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "jucecorvanelib/src/widgets/cables/ICablePointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingController;
using DeclarativeUI::Test::RecordingGenerator;

class CableUndoPresetManager : public IPresetManager
{
public:
    explicit CableUndoPresetManager(IUndoSystem* undo) : IPresetManager(nullptr), mUndo(undo) {}
    IUndoSystem* GetUndoSystem() const override { return mUndo; }

private:
    IUndoSystem* mUndo;
};

class NotifyingGenerator;

/** A recording controller that tells its view about notified writes, as
    the plug-in's controllers do, and answers the generator's busy flag. */
class NotifyingController : public RecordingController
{
public:
    NotifyingController(RecordingGenerator& generator, const bool& busy, const bool& editTold)
        : RecordingController(generator), mBusy(busy), mEditTold(editTold)
    {
    }
    bool OnGuiValueChanged(float value, bool notify) override
    {
        RecordingController::OnGuiValueChanged(value, notify);
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(mParamId);
        return true;
    }
    bool IsControllerBusy() const override { return mBusy; }
    bool IsAnEditBeingTold() const override { return mEditTold; }

private:
    const bool& mBusy;
    const bool& mEditTold;
};

class NotifyingGenerator : public RecordingGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParameterController(
        int paramId, SmartComponent*, DeclarativeUI::IViewControlled* view) override
    {
        auto controller = std::make_unique<NotifyingController>(*this, busy, editTold);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }
    IPresetManager* GetPresetManager() override { return withUndo ? &presets : nullptr; }

    RecordingUndo undo;
    CableUndoPresetManager presets{&undo};
    bool busy = false;
    /** What the test does happens inside a user's edit (a module taken out). */
    bool editTold = true;
    bool withUndo = true;
};

class FakePointer : public ICablePointer
{
public:
    std::uint32_t GetMilliseconds() const override { return now; }
    juce::Point<float> GetScreenPosition() const override { return position; }
    bool IsButtonDown() const override { return buttonDown; }

    std::uint32_t now = 1000;
    juce::Point<float> position{-500.0f, -500.0f};
    bool buttonDown = false;
};

inline FakeParam MakeParam(const std::string& name, const std::vector<std::string>& items)
{
    FakeParam param;
    param.name = name;
    param.items = items;
    return param;
}

inline const std::vector<std::string> kCableValues{"None", "Osc", "Noise", "LFO", "Env"};
inline const std::vector<juce::Colour> kOutputColours{juce::Colour(0xFFFF0000u), juce::Colour(0xFF00FF00u),
                                                     juce::Colour(0xFF0000FFu)};

/** The component tree of the fixture, owned by a root. */
class CableFixture : public ::testing::Test
{
protected:
    static constexpr int kJack = 21;

    void SetUp() override
    {
        for (int id : {101, 102, 103, 104})
            generator.params[id] = MakeParam("Input " + std::to_string(id - 100), kCableValues);
        root = std::make_unique<SmartComponent>("Root");
        root->setBounds(0, 0, 600, 400);
    }

    /** Makes the manager with the standard jacks; extra steps may change
        the tree before the children are loaded. */
    void Build(const std::vector<int>& ids = {101, 102, 103, 104})
    {
        manager = new CableManager("CM", &generator, ids, 4, 3, 0, settings);
        manager->SetPointer(pointer);
        manager->setBounds(5, 7, 580, 380);
        Add(*root, manager);
        inputsPanel = Add(*manager, new SmartComponent("Inputs"), {30, 40, 200, 300});
        auto* inner = Add(*inputsPanel, new SmartComponent("Inner"), {10, 10, 180, 280});
        for (int i = 1; i <= 4; ++i)
        {
            auto* jack = new CableInput("CM In " + std::to_string(i));
            jack->SetParamId(100 + i);
            jack->SetNoneIndex(0);
            inputs.push_back(Add(*inner, jack, {20, 10 + 50 * (i - 1), kJack, kJack}));
        }
        outputsPanel = Add(*manager, new SmartComponent("Outputs"), {330, 40, 200, 300});
        for (int j = 1; j <= 3; ++j)
        {
            auto* jack = new CableOutput("CM Out " + std::to_string(j), kCableValues[static_cast<std::size_t>(j)]);
            jack->SetCableColour(kOutputColours[static_cast<std::size_t>(j - 1)]);
            outputs.push_back(Add(*outputsPanel, jack, {40, 20 + 60 * (j - 1), kJack, kJack}));
        }
    }

    void Load()
    {
        manager->UpdateAfterChildrenLoading();
        generator.values.clear();
    }

    template <typename T>
    static T* Add(SmartComponent& parent, T* child, juce::Rectangle<int> bounds = {})
    {
        if (!bounds.isEmpty())
            child->setBounds(bounds);
        parent.addAndMakeVisible(child);
        parent.AddNamedChild(child);
        return child;
    }

    /** Sets input k's parameter to value index i without notifying. */
    void Connect(int k, int index)
    {
        generator.params[101 + k].value = static_cast<float>(index) / 4.0f;
        manager->UpdateCable(k);
    }
    int IndexOf(int k) { return manager->GetCurrentIndex(k); }

    /** A point of the manager as a position of the jack. */
    juce::Point<float> OnJack(const juce::Component& jack, juce::Point<int> managerPoint) const
    {
        return (managerPoint + manager->getScreenPosition() - jack.getScreenPosition()).toFloat();
    }
    juce::MouseEvent Event(SmartComponent& jack, juce::Point<int> managerPoint, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        const juce::Point<float> at = OnJack(jack, managerPoint);
        const juce::Point<int> centre(kJack / 2, kJack / 2);
        return DeclarativeUI::MakeMouseEvent({at.x, at.y, &jack, static_cast<float>(centre.x),
                                              static_cast<float>(centre.y), mods});
    }
    void Drag(SmartComponent& jack, juce::Point<int> managerPoint, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        jack.mouseDrag(Event(jack, managerPoint, mods));
    }
    void Release(SmartComponent& jack, juce::Point<int> managerPoint, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        jack.mouseUp(Event(jack, managerPoint, mods));
    }
    juce::Point<int> Centre(const juce::Component& jack) const { return manager->CentreOf(jack); }

    /** Writes recorded since the last clear, as (id, value). */
    std::vector<std::pair<int, float>> Writes() const
    {
        std::vector<std::pair<int, float>> writes;
        for (const auto& write : generator.values)
            writes.emplace_back(write.paramId, write.value);
        return writes;
    }

    NotifyingGenerator generator;
    FakePointer pointer;
    CableSimulationSettings settings;
    std::unique_ptr<SmartComponent> root;
    CableManager* manager = nullptr;
    SmartComponent* inputsPanel = nullptr;
    SmartComponent* outputsPanel = nullptr;
    std::vector<CableInput*> inputs;
    std::vector<CableOutput*> outputs;
};

} // namespace Corvane::JuceCorvaneLib::Test
