/*
 * Stands in for the hover help's displays and for a widget that has help, so that tests can check
 * what was shown, hidden or described without a desktop window or real time. The bubble and the
 * bars write down calls as they arrive, and most overrides then pass them on to the real class.
 * The bar recorder is a template, so the plain and the controlled bar share one log format. The
 * widget supplies fixed records, which makes the expected texts constant.
 */
#pragma once

// Recording displays of the hover help: a bubble with an injected clock that
// never goes to the desktop, and message bars that log every call.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/MessageManagerControlled.h"
#include "jucecorvanelib/src/widgets/Tooltip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

class RecordingBubble : public Tooltip
{
public:
    // The clock reads the member at call time, so a test moves time by assigning to it. The member
    // is initialised after the base, so 1000 is available only once construction is done.
    RecordingBubble() : Tooltip([this] { return now; }) {}

    // The base version is not called: the bubble just becomes visible where it is.
    void ShowAt(juce::Component* target, const std::string& text) override
    {
        shown.push_back(text);
        lastTarget = target;
        setVisible(true);
    }
    void HideAfter(int delayMs) override
    {
        hides.push_back(delayMs);
        // The real delay logic still runs, on the injected clock.
        Tooltip::HideAfter(delayMs);
    }

    std::uint32_t now = 1000;
    std::vector<std::string> shown;
    std::vector<int> hides;
    juce::Component* lastTarget = nullptr;
    int fades = 0;

protected:
    // Counts instead of fading, so the bubble's visibility stays as it was.
    void FadeOut() override { ++fades; }
};

/** Logs "text:<text>", "hide", "described:<name or none>" and
    "records:<count>" in call order. */
template <typename Bar>
class RecordingBarOf : public Bar
{
public:
    RecordingBarOf() : Bar("Message Manager") {}

    void SetDescriptionText(const std::string& text) override
    {
        calls.push_back("text:" + text);
        Bar::SetDescriptionText(text);
    }
    void SetDescriptionRecords(const std::vector<DeclarativeUI::ParamInfo>& records,
                               juce::Component* container) override
    {
        calls.push_back("records:" + std::to_string(records.size()));
        lastContainer = container;
        Bar::SetDescriptionRecords(records, container);
    }
    void HideDescription() override
    {
        calls.push_back("hide");
        Bar::HideDescription();
    }
    // Unlike the other overrides, this one does not forward to the bar; the call is just logged.
    void SetDescribedParameter(DeclarativeUI::IViewControlled* binding) override
    {
        calls.push_back("described:" +
                        (binding != nullptr ? binding->GetComponent()->getName().toStdString() : std::string("none")));
    }
    // Hands over the log and empties it, so the next check sees only later calls. The last
    // container is kept.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    juce::Component* lastContainer = nullptr;
};

using RecordingBar = RecordingBarOf<MessageManager>;
using RecordingControlledBar = RecordingBarOf<MessageManagerControlled>;

/** A bound widget whose help records are fixed: Cutoff = "1.20 kHz" and
    Amount = "50 %", with the alternative texts "alt1" and "alt2". */
class HelpWidget : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    HelpWidget(DeclarativeUI::IParameterControllerGenerator* generator, const std::string& name = "knob",
               int paramId = 0)
        : SmartComponent(name), IViewControlled(generator, paramId, this)
    {
    }
    void UpdateViewFromModel(int) override {}
    void AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const override
    {
        ++fills;
        // Replaces the list's content instead of appending to it.
        list.assign({Record("Cutoff", "1.20 kHz"), Record("Amount", "50 %")});
    }
    void AppendPlainParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const override
    {
        list.assign({Record("Cutoff", "alt1"), Record("Amount", "alt2")});
    }

    // Counts requests for the normal records, not the alternative ones; mutable because that
    // method is const.
    mutable int fills = 0;

private:
    static DeclarativeUI::ParamInfo Record(const std::string& name, const std::string& text)
    {
        DeclarativeUI::ParamInfo info;
        info.name = name;
        info.text = text;
        return info;
    }
};

} // namespace Corvane::JuceCorvaneLib::Test
