/*
 * Runs sliders without a real parameter back end: the generator hands out controllers that look up
 * mapping, unit and reset flag by parameter id, count the edit brackets and pass writes on to the
 * recording base. A test fills params and extras, makes a slider through the fixture, sends it
 * hand-made mouse events and reads the value back from the generator. The controllers hold a
 * reference to the generator, so it has to outlive the sliders. Slots are called by name, and a
 * scripted feature can take the place of a real one to steer or log what the slider asks.
 */
#pragma once

// Sliders over recording parameter controllers that also answer a mapping,
// a unit and the reset flag, and mouse events at chosen places and times.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

// An id that a test never mentions gets these defaults: a default mapping, resetable and no unit.
struct SliderParamExtras
{
    WrapperLib::ParamValueMapping mapping;
    bool resetable = true;
    std::string unit;
};

class SliderGenerator;

class SliderController : public RecordingController
{
public:
    explicit SliderController(SliderGenerator& generator);
    const WrapperLib::ParamValueMapping& GetMapping() const override;
    bool IsResetable() const override;
    const std::string& GetUnit() const override;
    bool BeginEdit() override;
    bool EndEdit() override;
    bool OnGuiValueChanged(float value, bool notify) override;

private:
    SliderGenerator& mSliderGenerator;
};

class SliderGenerator : public RecordingGenerator
{
public:
    // The id is assigned after construction, and the lookups in extras depend on it, so
    // GetMapping, IsResetable and GetUnit are meaningful only on a controller that has passed
    // through here. The order of creation is kept in created.
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        created.push_back(paramId);
        auto controller = std::make_unique<SliderController>(*this);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }

    /** The last value written to the parameter. */
    float Value(int paramId) { return params[paramId].value; }

    // GetMapping and GetUnit return references into this map. A std::map keeps them valid when
    // entries for other ids are added later, which a vector would not.
    std::map<int, SliderParamExtras> extras;
    // The edit counts are totals over all controllers of this generator, not per parameter.
    int begins = 0;
    int ends = 0;
    /** Writes fail with an exception. */
    bool failWrites = false;
};

// The bodies stand here because they use members of SliderGenerator, which is only declared, not
// defined, where the controller class is written.
inline SliderController::SliderController(SliderGenerator& generator)
    : RecordingController(generator), mSliderGenerator(generator)
{
}
inline const WrapperLib::ParamValueMapping& SliderController::GetMapping() const
{
    // The index operator adds a default entry for an unknown id, so the lookup does not fail. It
    // compiles in a const method because the map belongs to the generator, reached through a
    // non-const reference.
    return mSliderGenerator.extras[mParamId].mapping;
}
inline bool SliderController::IsResetable() const
{
    return mSliderGenerator.extras[mParamId].resetable;
}
inline const std::string& SliderController::GetUnit() const
{
    return mSliderGenerator.extras[mParamId].unit;
}
inline bool SliderController::BeginEdit()
{
    ++mSliderGenerator.begins;
    return true;
}
inline bool SliderController::OnGuiValueChanged(float value, bool notify)
{
    // The exception leaves before the base class is reached, so a refused write is not passed on
    // for recording.
    if (mSliderGenerator.failWrites)
        throw std::runtime_error("write refused");
    return RecordingController::OnGuiValueChanged(value, notify);
}
inline bool SliderController::EndEdit()
{
    ++mSliderGenerator.ends;
    return true;
}

/** A mouse event on the component at (x, y), pressed at (downX, downY). */
inline juce::MouseEvent MouseAt(juce::Component& component, float x, float y, int mods = 0, float downX = 50.0f,
                                float downY = 50.0f, juce::int64 timeMs = 0)
{
    // The press time equals the event time, so the event appears to have no duration. It counts as
    // a single click and as not dragged, whatever the distance between the two positions.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, juce::ModifierKeys(mods),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            juce::Time(timeMs), {downX, downY}, juce::Time(timeMs), 1, false);
}

inline juce::MouseWheelDetails Wheel(float deltaY, bool smooth = false, bool inertial = false)
{
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = smooth;
    wheel.isInertial = inertial;
    return wheel;
}

/** A 100 × 100 slider bound to parameter 1 (and the further ids). */
class SliderTest : public ::testing::Test
{
protected:
    std::unique_ptr<ISlider> Make(const ISliderAttribute& settings = {}, std::vector<int> ids = {1})
    {
        // The slider keeps using the generator of the fixture, so it must not outlive the test.
        // Tests that need another size call setBounds again afterwards.
        auto slider = std::make_unique<ISlider>("s", settings, &generator, ids);
        slider->setBounds(0, 0, 100, 100);
        return slider;
    }

    /** Press at (50, 50) and drag to (50, 50 - up). */
    float DragUp(ISlider& slider, float up, int mods = 0)
    {
        // Screen y grows downwards, so moving up by 10 means going from y = 50 to y = 40. No
        // mouseUp follows, so the press is still open on return. The result is read from parameter
        // 1 whatever ids the slider was made with.
        slider.mouseDown(MouseAt(slider, 50.0f, 50.0f, mods));
        slider.mouseDrag(MouseAt(slider, 50.0f, 50.0f - up, mods));
        return generator.Value(1);
    }

    // Unbounded dragging is on by default; these settings turn it off and leave the rest at the
    // defaults.
    static ISliderAttribute Bounded()
    {
        ISliderAttribute settings;
        settings.mUnboundedDrag = false;
        return settings;
    }

    SliderGenerator generator;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

// Signature cannot be deduced and has to be written at the call, as in CallSlot<void(int)>. A
// missing slot fails the test and returns before the call; ASSERT_TRUE allows that only because
// the function returns void. The calling test itself goes on.
template <typename Signature, typename... Arguments>
void CallSlot(SmartComponent& component, const std::string& name, Arguments... arguments)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    SignalConnector::SlotFunction<Signature>(entry)(arguments...);
}

/** A feature whose answers a test chooses; it records what it is asked. */
class ScriptedFeature : public SliderFeature
{
public:
    // The log is borrowed and may be null, which turns recording off. Several features can share
    // one log, as each entry starts with the name of its feature.
    explicit ScriptedFeature(std::string name, std::vector<std::string>* log = nullptr)
        : mName(std::move(name)), mLog(log)
    {
    }

    bool HandleMouseEvent(int kind, const juce::MouseEvent&, int& paramId) override
    {
        // Redirecting and consuming are independent. With redirectTo = 5 and consumeKind = 2, an
        // event of kind 1 changes paramId to 5 and returns false; kind 2 changes it as well and
        // returns true.
        Note("mouse" + std::to_string(kind));
        if (redirectTo != -1)
            paramId = redirectTo;
        return consumeKind == kind;
    }
    float GetDragSensitivity(const juce::MouseEvent&, int) override { return sensitivity; }
    DraggedValue ComputeDraggedValue(float, float delta, int) override
    {
        // std::to_string writes six decimals, so a delta of 0.5 is logged as "dragged0.500000"
        // after the name and colon.
        Note("dragged" + std::to_string(delta));
        return {dragged, false};
    }
    juce::Point<int> GetPopupPosition() const override { return popup; }
    void Draw(juce::Graphics&) override { Note("draw"); }
    bool HitTest(int, int) override { return hit; }
    const std::string& Name() const { return mName; }

    float sensitivity = 1000.0f;
    float dragged = -1.0f;
    int consumeKind = -1;
    int redirectTo = -1;
    bool hit = true;
    juce::Point<int> popup{kNoPosition, kNoPosition};

private:
    void Note(const std::string& what)
    {
        if (mLog != nullptr)
            mLog->push_back(mName + ":" + what);
    }

    std::string mName;
    std::vector<std::string>* mLog;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
