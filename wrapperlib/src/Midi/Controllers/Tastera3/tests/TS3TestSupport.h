#pragma once

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <boost/any.hpp>

#include <cstdio>
#include <map>
#include <set>

namespace Corvane::WrapperLib::Test
{

/** The owner with a few named float parameters whose listeners hear every
    write, as the plug-in object's parameter model does. */
class ParamOwner : public FakeHWOwner
{
public:
    std::optional<std::uint32_t> ResolveParamName(const std::string& name) const override
    {
        const auto found = mIds.find(name);
        return found == mIds.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }
    bool AddParamListener(std::uint32_t id, IParamListener* listener) override
    {
        mListeners[id].insert(listener);
        return true;
    }
    void RemoveParamListener(std::uint32_t id, IParamListener* listener) override { mListeners[id].erase(listener); }
    float GetNormalizedValue(std::uint32_t id) const override
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? 0.0f : found->second;
    }
    void WriteFloatParam(std::uint32_t id, float value) override
    {
        mFloatWrites.emplace_back(id, value);
        Set(id, value);
    }
    void StepParam(std::uint32_t id, std::int32_t steps) override { mSteps.emplace_back(id, steps); }
    std::string GetParamValueText(std::uint32_t, float value, bool withUnit) const override
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
        return std::string(text) + (withUnit ? " dB" : "");
    }
    float GetParamDefault(std::uint32_t) const override { return 0.25f; }

    /** A change from elsewhere (the host, the GUI). */
    void Set(std::uint32_t id, float value)
    {
        mValues[id] = value;
        const auto listeners = mListeners[id];
        for (IParamListener* listener : listeners)
            listener->OnParamChanged(id, ParamValue(value), 0);
    }

    std::map<std::string, std::uint32_t> mIds{{"Cutoff", 7}, {"Mute", 8}};
    std::map<std::uint32_t, float> mValues;
    std::map<std::uint32_t, std::set<IParamListener*>> mListeners;
    std::vector<std::pair<std::uint32_t, float>> mFloatWrites;
    std::vector<std::pair<std::uint32_t, std::int32_t>> mSteps;
};

/** A UI file snippet built under a browser, as the bridge builds the
    keyboard's file; the display messages are read back from the owner. */
struct TS3Rig
{
    juce::ScopedJuceInitialiser_GUI mJuce;
    FakeHardware mHardware;
    ParamOwner mOwner;
    std::unique_ptr<SysexShared> mContext = std::make_unique<SysexShared>();
    std::unique_ptr<SysexComponent> mRoot = std::make_unique<SysexComponent>("Tastera mk3");

    TS3Rig()
    {
        RegisterTestTags();
        mContext->mHardwareManager = &mHardware;
        mContext->mOwner = &mOwner;
        mContext->mRoot = mRoot.get();
    }
    ~TS3Rig()
    {
        mRoot.reset();
        mContext.reset();
    }
    /** The children go under a browser of the given tag. */
    bool Build(const std::string& children, const std::string& browserTag = "test_browser")
    {
        return SysexUIBuilder::BuildSysexBrowserFromXML(
            *mContext,
            "<rootnode><syxcomponents><" + browserTag + " title=\"browser\">" + children + "</" + browserTag +
                "></syxcomponents></rootnode>",
            "test.xml");
    }
    template <typename T = SysexComponent>
    T* Find(const std::string& title)
    {
        const auto found = mContext->mComponents.find(title);
        return found == mContext->mComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
    }
    /** Ends every component's display window, drawing what was held back. */
    void Flush()
    {
        for (auto& [title, component] : mContext->mComponents)
            if (component->isTimerRunning(SysexComponent::kRefreshTimer))
                component->timerCallback(SysexComponent::kRefreshTimer);
    }
    void ClearMessages()
    {
        Flush();
        mOwner.mWrites.clear();
    }
    std::vector<std::uint8_t> Last() const
    {
        return mOwner.mWrites.empty() ? std::vector<std::uint8_t>() : mOwner.mWrites.back();
    }
    bool Dispatch(const ControllerEvent& event) { return mRoot->DispatchEvent(event); }
};

inline std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    char byte[4];
    for (const auto b : bytes)
    {
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

/** The bytes of field n of a display message (id, then number data 00 …);
    only a byte field holds a 00. Absent when the message has no such field. */
inline std::optional<std::vector<std::uint8_t>> Field(const std::vector<std::uint8_t>& message, std::uint8_t number)
{
    std::size_t i = 1;
    while (i < message.size())
    {
        const std::uint8_t n = message[i++];
        std::vector<std::uint8_t> data;
        // Field numbers rise, so 00 after a field's end is a byte field of 0.
        if (i + 1 < message.size() && message[i] == 0 && message[i + 1] == 0)
        {
            data.push_back(0);
            ++i;
        }
        else
            while (i < message.size() && message[i] != 0)
                data.push_back(message[i++]);
        ++i;
        if (n == number)
            return data;
    }
    return std::nullopt;
}
inline std::string FieldText(const std::vector<std::uint8_t>& message, std::uint8_t number)
{
    const auto data = Field(message, number);
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
}
inline int FieldByte(const std::vector<std::uint8_t>& message, std::uint8_t number)
{
    const auto data = Field(message, number);
    return data && data->size() == 1 ? (*data)[0] : -1;
}

/** Calls a registered slot as the UI file's connections would. */
template <typename Signature, typename... Arguments>
void CallSlot(JuceCorvaneLib::DeclarativeUI::Slots& slots, const std::string& name, Arguments&&... arguments)
{
    JuceCorvaneLib::DeclarativeUI::SignalSlotEntry entry;
    if (!slots.GetSlot(name, entry))
        throw std::runtime_error("no slot " + name);
    boost::any_cast<std::function<Signature>>(entry.holder)(std::forward<Arguments>(arguments)...);
}

} // namespace Corvane::WrapperLib::Test
