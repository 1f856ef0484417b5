#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include <string>

namespace Corvane::WrapperLib
{

struct SysexShared;

/** A non-visual element of a screen UI file (a tab group), owned by the
    build context. */
class ISysexAction : public JuceCorvaneLib::DeclarativeUI::Signals, public JuceCorvaneLib::DeclarativeUI::Slots
{
public:
    explicit ISysexAction(std::string title) : mTitle(std::move(title)) {}
    ~ISysexAction() override = default;

    /** Once after the whole UI file is built. */
    virtual void OnUIBuilt(SysexShared& /*context*/) {}

    const std::string& GetTitle() const { return mTitle; }

protected:
    std::string mTitle;
};

} // namespace Corvane::WrapperLib
