#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** One element put into groups: its discrete parameter (index 0 for no
    group, 1 to 4 for a group) and the components that show its group. */
struct GroupNode
{
    int paramId = -1;
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> components;
};

/** The action "group_dispatcher": nodes put into four groups, shown by the
    colour and dash of their components' outline. In edit mode a click on a
    node's component moves the node into the current group or out of it.
    Signals "GroupChanged" (node, group), "SelectGroup", "GroupIsNonEmpty",
    "GroupIsEmpty"; slots "CurrentGroupNumberChanged", "ClearGroup",
    "ClearGroupInt", "EditModeChanged", "RefreshGroup", "RefreshEmptyness".
    A parameter index outside 0 to 4 counts as no group. Message thread
    only. */
class GroupDispatcher : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Signals,
                        public DeclarativeUI::Slots
{
public:
    static constexpr int kGroups = 5;
    static constexpr std::array<std::uint32_t, kGroups> kColours = {0xFF5E5E62u, 0xFF28C897u, 0xFFEC9CF9u,
                                                                    0xFF46C6F5u, 0xFFFF9187u};
    static constexpr std::uint32_t kEditColour = 0xFFFFFFFFu;
    static constexpr float kGroupedDash = -1.0f;
    static constexpr float kUngroupedDash = 2.0f;

    static std::unique_ptr<GroupDispatcher> Create(XmlNode& node, const std::string& title,
                                                   DeclarativeUI::SShared& context);

    GroupDispatcher(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& paramIds, std::vector<GroupNode> nodes);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void UpdateViewFromModel(int paramId) override;

    /** The node's group, 0 when its index is outside the groups. */
    int GetGroup(std::size_t node) const;
    int GetCurrentGroup() const { return mCurrentGroup; }
    bool IsEditMode() const { return mEditMode; }

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    void WriteGroup(std::size_t node, int group);
    void SetLook(DeclarativeUI::SmartComponent& component, int group);
    void RefreshAll();
    void Recount();
    void ClearGroup(int group);
    juce::Colour UngroupedColour() const { return juce::Colour(mEditMode ? kEditColour : kColours[0]); }

    std::vector<GroupNode> mNodes;
    std::array<int, kGroups> mCounts{};
    int mCurrentGroup = 0;
    bool mEditMode = false;
    boost::signals2::signal<void(int, int)> mGroupChanged;
    boost::signals2::signal<void(int)> mSelectGroup;
    boost::signals2::signal<void(int)> mGroupIsEmpty;
    boost::signals2::signal<void(int)> mGroupIsNonEmpty;
};

} // namespace Corvane::JuceCorvaneLib
