#pragma once

// Stand-ins for GUI components in the signal tests: owners of signal and slot
// tables, and a reader of what the tables and the connector logged.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include "testsupport/CapturingLogSink.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** An object with both tables. Signals are made and registered by AddSignal;
    the on-demand hooks count their calls and answer through onTry*. */
class Owner : public Signals, public Slots
{
public:
    template <typename Signature>
    boost::signals2::signal<Signature>& AddSignal(const std::string& name)
    {
        auto signal = std::make_shared<boost::signals2::signal<Signature>>();
        mSignalObjects.push_back(signal);
        RegisterSignal(name, signal.get());
        return *signal;
    }

    template <typename Signature>
    void AddSlot(const std::string& name, std::function<Signature> callable)
    {
        RegisterSlot<Signature>(name, callable);
    }

    bool TryRegisterSignal(const std::string& name) override
    {
        ++trySignalCalls;
        return onTrySignal ? onTrySignal(name) : false;
    }
    bool TryRegisterSlot(const std::string& name) override
    {
        ++trySlotCalls;
        return onTrySlot ? onTrySlot(name) : false;
    }

    std::function<bool(const std::string&)> onTrySignal;
    std::function<bool(const std::string&)> onTrySlot;
    int trySignalCalls = 0;
    int trySlotCalls = 0;

private:
    std::vector<std::shared_ptr<void>> mSignalObjects;
};

/** Log lines as "category | level | message", a located prefix shortened to
    "[Function] " (file and line dropped). */
class LogReader
{
public:
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (std::string line : mSink.Lines())
        {
            // elapsed | thread | category | level | message
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            const std::size_t category = line.find(" | ", line.find(" | ") + 3) + 3;
            const std::size_t message = line.find(" | ", line.find(" | ", category) + 3) + 3;
            std::string text = line.substr(message);
            // "File.cpp:12 [Function] text" -> "[Function] text"
            const std::size_t blank = text.find(' ');
            const std::size_t colon = text.rfind(':', blank);
            if (blank != std::string::npos && colon != std::string::npos && colon + 1 < blank &&
                text.compare(blank, 2, " [") == 0 &&
                text.find_first_not_of("0123456789", colon + 1) == blank)
                text.erase(0, blank + 1);
            lines.push_back(line.substr(category, message - category) + text);
        }
        return lines;
    }
    void Clear() { mSink.Clear(); }

private:
    Corvane::Test::CapturingLogSink mSink;
};

/** One text per call: "<name>(<arguments>)", strings between angle brackets. */
class CallRecorder
{
public:
    template <typename Signature>
    std::function<Signature> Slot(const std::string& name)
    {
        return MakeSlot(name, static_cast<Signature*>(nullptr));
    }

    std::vector<std::string> calls;

private:
    template <typename... Arguments>
    std::function<void(Arguments...)> MakeSlot(const std::string& name, void (*)(Arguments...))
    {
        return [this, name](Arguments... arguments) {
            std::ostringstream text;
            text << name << "(";
            [[maybe_unused]] const char* separator = "";
            ((text << separator << Format(arguments), separator = ", "), ...);
            text << ")";
            calls.push_back(text.str());
        };
    }

    static std::string Format(const std::string& s) { return "<" + s + ">"; }
    template <typename Number>
    static std::string Format(Number value)
    {
        std::ostringstream text;
        text << value;
        return text.str();
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
