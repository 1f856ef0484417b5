#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

SmartComponentMouseGroup::SmartComponentMouseGroup(const std::string& name)
    : SmartComponent(name), MouseEnterGroup(static_cast<SmartComponent&>(*this))
{
}

SmartComponentMouseGroup::~SmartComponentMouseGroup()
{
    mOverSignal.reset();
    mExitSignal.reset();
    mEnterSignal.reset();
}

void SmartComponentMouseGroup::InitAfterAllGUILoaded()
{
    if (mOverSignal != nullptr)
        (*mOverSignal)(0);
}

bool SmartComponentMouseGroup::TryRegisterSignal(const std::string& name)
{
    if (name == "MouseEnterVoid" || name == "MouseExitVoid")
    {
        auto& holder = name == "MouseEnterVoid" ? mEnterSignal : mExitSignal;
        // The table keeps its first entry: a holder it points to must stay.
        if (holder != nullptr)
            return true;
        holder = std::make_unique<boost::signals2::signal<void()>>();
        RegisterSignal(name, holder.get());
        return true;
    }
    if (name == "MouseIsOverGroup")
    {
        if (mOverSignal != nullptr)
            return true;
        mOverSignal = std::make_unique<boost::signals2::signal<void(int)>>();
        RegisterSignal(name, mOverSignal.get());
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

bool SmartComponentMouseGroup::TryRegisterSlot(const std::string& name)
{
    if (name == "DisableMouseEvents")
    {
        RegisterSlot<void(int)>(name, [this](int v) { mMouseEventsEnabled = v == 0; });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

void SmartComponentMouseGroup::OnMouseEnterGroup(const juce::MouseEvent&)
{
    if (!mMouseEventsEnabled)
        return;
    if (mEnterSignal != nullptr)
        (*mEnterSignal)();
    if (mOverSignal != nullptr)
        (*mOverSignal)(1);
}

void SmartComponentMouseGroup::OnMouseExitGroup(const juce::MouseEvent&)
{
    if (!mMouseEventsEnabled)
        return;
    if (mExitSignal != nullptr)
        (*mExitSignal)();
    if (mOverSignal != nullptr)
        (*mOverSignal)(0);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
