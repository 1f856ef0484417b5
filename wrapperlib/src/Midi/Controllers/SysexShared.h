#pragma once

#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "wrapperlib/src/Midi/Controllers/ISysexAction.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::WrapperLib
{

class IOutputHWManager;
class IOutputHWOwner;
class SysexComponent;

/** The build context of one screen UI: its constants and every component
    and action by title, with their signal and slot tables. The hardware
    manager keeps it as long as the tree lives; it owns the actions only. */
struct SysexShared : public JuceCorvaneLib::BasicShared
{
    SysexShared() = default;
    ~SysexShared() override;

    /** Throw "[SYXML] '<name>' not found in components and actions." */
    virtual JuceCorvaneLib::DeclarativeUI::Signals* GetSignals(const std::string& name);
    virtual JuceCorvaneLib::DeclarativeUI::Slots* GetSlots(const std::string& name);

    JuceCorvaneLib::DeclarativeUI::Signals* FindConnectorSource(std::string_view name) override;
    JuceCorvaneLib::DeclarativeUI::Slots* FindConnectorDestination(std::string_view name) override;

    std::map<std::string, SysexComponent*> mComponents;
    std::map<std::string, ISysexAction*> mActions;
    std::map<std::string, JuceCorvaneLib::DeclarativeUI::Signals*> mSignals;
    std::map<std::string, JuceCorvaneLib::DeclarativeUI::Slots*> mSlots;
    std::vector<std::unique_ptr<ISysexAction>> mOwnedActions;
    IOutputHWManager* mHardwareManager = nullptr;
    IOutputHWOwner* mOwner = nullptr;
    SysexComponent* mRoot = nullptr;
};

} // namespace Corvane::WrapperLib
