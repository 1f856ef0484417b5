/*
 * Rotates the text drawable by a fixed angle on a 20 ms timer. The constructor derives the angle
 * from the period and timerCallback adds it. The wish to spin is kept in mSpinning, apart from
 * whether the timer runs, so hiding only pauses the turn and visibilityChanged resumes it.
 */
#include "jucecorvanelib/src/widgets/Spinner.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr double kTwoPi = 6.283185307179586;
} // namespace

// The step is a full turn times 20 ms over the period, so the 40 is twice kTickMs and has to
// change with it. A period of 1 s gives about 0.126 radians, or 50 ticks a turn.
Spinner::Spinner(const std::string& name, double periodSeconds)
    : SmartComponent(name), mPeriod(periodSeconds),
      mStep(static_cast<float>(40.0 * juce::MathConstants<double>::pi / (periodSeconds * 1000.0)))
{
    // A zero or negative period would make the step infinite and the angle NaN.
    if (!(periodSeconds > 0.0) || !std::isfinite(mStep))
        CORVANE_THROW("spinner " + name + ": period must be positive.");
}

Spinner::~Spinner()
{
    stopTimer();
}

std::unique_ptr<Spinner> Spinner::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    if (XMLUtils::FindAttribute("period", &node, style) == nullptr)
        CORVANE_THROW(XMLUtils::RequiredAttributeMessage("period", ""));
    const double period = XMLUtils::GetComputedAttribute("period", &node, style, context.GetDoubleConstants(), name,
                                                         std::numeric_limits<double>::max());
    auto spinner = std::make_unique<Spinner>(name, period);
    spinner->SetSpinning(XMLUtils::GetXmlBoolAttributeOr("spinning", &node, style, true));
    return spinner;
}

void Spinner::SetSpinning(bool spinning)
{
    mSpinning = spinning;
    if (!spinning)
    {
        stopTimer();
        TextDrawable& text = GetTextDrawable();
        text.SetRotation(0.0f);
        text.SetRotationStyle(TextDrawable::kAboutCentre);
        Repaint();
        return;
    }
    // A running timer is left alone, since starting it again would restart the current interval.
    if (isVisible() && !isTimerRunning())
        startTimer(kTickMs);
}

bool Spinner::TryRegisterSlot(const std::string& name)
{
    if (name == "SetSpinning")
    {
        RegisterSlot<void(int)>(name, [this](int value) { SetSpinning(value != 0); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

void Spinner::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (mSpinning && isVisible() && isShowing())
        startTimer(kTickMs);
    else
        stopTimer();
}

void Spinner::timerCallback()
{
    TextDrawable& text = GetTextDrawable();
    // fmod keeps the angle below one full turn, so it does not grow and lose float precision: 6.25
    // + 0.126 wraps to about 0.093.
    text.SetRotation(static_cast<float>(std::fmod(static_cast<double>(text.GetInheritedRotation() + mStep), kTwoPi)));
    text.SetRotationStyle(TextDrawable::kAboutCentre);
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
