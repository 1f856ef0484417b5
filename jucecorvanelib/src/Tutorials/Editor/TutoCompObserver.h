#pragma once

namespace Corvane::JuceCorvaneLib::TutoEditor
{

/** Told when the edited tutorial, its current step or the selection changed. */
class TutoCompObserver
{
public:
    virtual ~TutoCompObserver() = default;
    virtual void OnTutoChanged() = 0;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
