#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** A copy/paste icon of a row that a copy selector drives: its 1-based
    index, its status (3 keeps an icon that hides when idle shown), its
    paste mode and its blink. Implemented by SmartComponents. */
class ICopyIcon
{
public:
    /** The status that keeps an icon shown and that offers cancelling. */
    static constexpr int kKeepShownStatus = 3;

    virtual ~ICopyIcon() = default;

    virtual SmartComponent& GetIconComponent() = 0;
    virtual int GetCopyIndex() const = 0;
    virtual int GetCopyStatus() const = 0;
    virtual bool HidesWhenIdle() const = 0;
    virtual bool IsInPasteMode() const = 0;
    /** Shows the paste tooltip (or the cancel one at status 3) while on. */
    virtual void SetPasteMode(bool on) = 0;
    virtual const std::string& GetIdleTooltip() const = 0;
    /** Back to status 0: its colours and its idle tooltip. */
    virtual void ResetStatus() = 0;
    /** A short blink. */
    virtual void Flash() = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
