#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A busy indicator: turns its text drawable (an icon glyph) one full turn
    per period while spinning and showing. Other widgets switch it through
    the slot "SetSpinning". Message thread only. */
class Spinner : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    static constexpr int kTickMs = 20;

    /** periodSeconds must be positive; throws CException otherwise. */
    Spinner(const std::string& name, double periodSeconds);
    ~Spinner() override;

    /** Reads "period" (an expression, required) and "spinning". */
    static std::unique_ptr<Spinner> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    /** Off stops and puts the glyph upright; on starts turning when visible. */
    void SetSpinning(bool spinning);
    bool IsSpinning() const { return mSpinning; }
    double GetPeriod() const { return mPeriod; }
    /** Radians added every tick. */
    float GetStep() const { return mStep; }

    bool TryRegisterSlot(const std::string& name) override;
    void visibilityChanged() override;
    void timerCallback() override;

private:
    double mPeriod;
    float mStep;
    bool mSpinning = true;
};

} // namespace Corvane::JuceCorvaneLib
