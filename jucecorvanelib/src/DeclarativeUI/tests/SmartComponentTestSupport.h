#pragma once

// Helpers of the widget base's tests: attributes by name, counters of base
// signals, a listener that counts its calls, and painting into an image.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

inline void SetAttribute(SmartComponent& component, const std::string& name, const AttributeValue& value)
{
    component.GetAttributesDescription().GetAttribute(name).setter(static_cast<ZDrawable&>(component), value);
}

inline AttributeValue GetAttribute(const SmartComponent& component, const std::string& name)
{
    return component.GetAttributesDescription().GetAttribute(name).getter(static_cast<const ZDrawable&>(component));
}

/** Calls the component's slot of that name (registered on demand). */
template <typename Signature, typename... Arguments>
void SlotFunctionCall(SmartComponent& component, const std::string& name, Arguments&&... arguments)
{
    SignalSlotEntry entry;
    if (!component.GetSlot(name, entry))
        throw std::runtime_error("no slot " + name);
    boost::any_cast<std::function<Signature>>(entry.holder)(std::forward<Arguments>(arguments)...);
}

/** Records every emission of one signal of a component, arguments as text
    ("" for a signal without arguments), through a slot of its own joined by
    the signal connector. */
class SignalRecorder : public Slots
{
public:
    SignalRecorder(SmartComponent& component, const std::string& name)
    {
        SignalSlotEntry entry;
        if (!component.GetSignal(name, entry))
            throw std::runtime_error("no signal " + name);
        auto* values = &mValues;
        switch (entry.type)
        {
        case e_void_void:
            RegisterSlot<void()>("Record", [values] { values->push_back(""); });
            break;
        case e_void_int:
            RegisterSlot<void(int)>("Record", [values](int v) { values->push_back(std::to_string(v)); });
            break;
        default:
            RegisterSlot<void(const std::string&)>("Record",
                                                   [values](const std::string& v) { values->push_back(v); });
            break;
        }
        if (!SignalConnector(&component, this).Connect(name, "Record"))
            throw std::runtime_error("cannot record " + name);
    }

    const std::vector<std::string>& Values() const { return mValues; }
    std::size_t Count() const { return mValues.size(); }

private:
    std::vector<std::string> mValues;
};

/** Counts every call by its operation name. */
class CountingListener : public ISmartComponentListener
{
public:
    explicit CountingListener(std::string name = "counter") : ISmartComponentListener(std::move(name)) {}

    int Count(const std::string& call) const
    {
        const auto found = calls.find(call);
        return found == calls.end() ? 0 : found->second;
    }

    void onSmartComponentClicked(SmartComponent* c, const juce::MouseEvent&) override
    {
        ++calls["clicked"];
        if (onClicked)
            onClicked(c);
    }
    void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) override { ++calls["down"]; }
    void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) override { ++calls["up"]; }
    void onSmartComponentReturnKey(SmartComponent*) override { ++calls["return"]; }
    bool onSmartComponentEscapeKey(SmartComponent*) override
    {
        ++calls["escape"];
        return escapeAnswer;
    }
    bool onSmartComponentSetVisible(SmartComponent*, bool) override
    {
        ++calls["setVisible"];
        return visibleAnswer;
    }
    void onSmartComponentDeleted(SmartComponent*) override { ++calls["deleted"]; }

    std::map<std::string, int> calls;
    bool escapeAnswer = false;
    bool visibleAnswer = true;
    std::function<void(SmartComponent*)> onClicked;
};

/** The component and its children painted into an ARGB image of its size. */
inline juce::Image PaintOf(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, true);
    return image;
}

/** A default mouse event on the component. */
inline juce::MouseEvent EventOn(juce::Component& component, float x = 1.0f, float y = 1.0f)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, juce::ModifierKeys(), 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time(), {x, y}, juce::Time(), 1,
                            false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
