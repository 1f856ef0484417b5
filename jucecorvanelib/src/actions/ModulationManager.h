#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <boost/signals2/signal.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
class ModulationManagerDest;
} // namespace DeclarativeUI

class ButtonControlled;
class SignalDispatcher;

using ModComponentPtr = juce::Component::SafePointer<DeclarativeUI::SmartComponent>;

struct ModDestination
{
    std::size_t index = 0;
    DeclarativeUI::SmartComponent* title = nullptr;
    DeclarativeUI::IViewControlled* view = nullptr;
    DeclarativeUI::ModulationManagerDest* display = nullptr;
    bool onlyOneSource = false;
    std::array<std::int32_t, 3> groups{0, 0, 0};
};

struct ModDestSelect
{
    std::size_t index = 0;
    DeclarativeUI::SmartComponent* component = nullptr;
};

struct ModSourceButton
{
    std::size_t source = 0;
    /** Watched only with "hover-on-src": held safely in every case. */
    juce::Component::SafePointer<ButtonControlled> button;
    /** The same component as a key: a deletion report comes when the button
        part is already gone. */
    DeclarativeUI::SmartComponent* component = nullptr;
    std::int32_t group = 0;
};

struct ModSourceAmount
{
    std::size_t source = 0;
    DeclarativeUI::SmartComponent* component = nullptr;
    DeclarativeUI::IViewControlled* view = nullptr;
};

/** A per-source widget the manager does not listen to: skipped once gone. */
struct ModSourceParamView
{
    std::size_t source = 0;
    ModComponentPtr component;
    DeclarativeUI::IViewControlled* view = nullptr;
    /** The binding entry rebound (sidechain amounts may name another). */
    int entry = 0;
};

struct ModSourceGroups
{
    std::size_t source = 0;
    std::vector<std::int32_t> groups;
};

struct ModMiscMember
{
    std::int32_t group = 0;
    ModComponentPtr component;
};

/** What the creator reads from the element and the constructor takes over. */
struct ModulationManagerAttributes
{
    static constexpr std::uint32_t kUnsetColour = 0x00FFFFFFu;

    bool hoverOnSources = false;
    bool signalAssignedToDestination = false;
    std::unordered_map<DeclarativeUI::SmartComponent*, ModDestination> destinations;
    std::unordered_map<DeclarativeUI::SmartComponent*, ModDestSelect> selects;
    std::vector<ModDestination*> destinationByIndex;
    std::vector<ModSourceButton> sourceButtons;
    std::vector<ModSourceAmount> amounts;
    std::vector<ModSourceParamView> sidechains;
    std::vector<ModSourceParamView> sidechainAmounts;
    std::vector<ModSourceParamView> activated;
    std::vector<ModSourceGroups> sourceGroups;
    std::vector<ModMiscMember> miscMembers;
    std::size_t destinationCount = 0;
    std::size_t sourceCount = 0;
    std::uint32_t assignedColour = kUnsetColour;
    std::uint32_t defaultColour = kUnsetColour;
    bool sourceColoursUsed = false;
    bool allowRemovePopup = false;
};

/** The action "modulationmanager": one block of pair parameters (amount,
    activation, sidechain selector, sidechain amount and activation for each
    source × destination, destination-major) edited as a modulation matrix.
    A current source rebinds every destination display to that source's
    amount there; a current destination rebinds every per-source widget to
    (its source, that destination). The two selections exclude each other.
    Hovering previews after a short delay; a right click on a select opens
    the remove menu. Message thread only; owned by the UI builder. */
class ModulationManager : public ModulationManagerAttributes,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlledWithParamList,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public juce::MultiTimer
{
public:
    enum Entry
    {
        kFirstAmount = 0,
        kCurrentSource = 1,
        kCurrentDestination = 2,
        kFirstActivated = 3,
        kFirstDestAssigned = 4,
        kFirstSidechain = 5,
        kFirstSidechainAmount = 6,
        kFirstSidechainActivated = 7,
    };
    enum TimerId
    {
        kSourceFocusTimer = 0,
        kDestinationViewTimer = 1,
        kPairFocusTimer = 2,
    };
    static constexpr int kDelayMs = 50;

    static std::unique_ptr<ModulationManager> Create(XmlNode& node, const std::string& title,
                                                     DeclarativeUI::SShared& context);

    /** Throws CException on any declaration fault. */
    ModulationManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                      DeclarativeUI::ParamListInfo info, ModulationManagerAttributes attributes);
    ~ModulationManager() override;

    /** first + destination × S + source; −1 for an unset first id or a pair out of range. */
    int GetParamIndex(int first, std::ptrdiff_t source, std::ptrdiff_t destination) const;
    float ReadAmount(std::size_t source, std::size_t destination);
    void ShowSourceOnDestinations(std::ptrdiff_t source, std::ptrdiff_t destinationFilter);
    void ShowDestinationOnSources(std::ptrdiff_t destination);
    bool IsSourceAllowed(std::size_t source, const ModDestination& destination);
    void UpdateAssignedSignals(std::size_t destination, float neutral);
    /** The display's neutral amount, 0.5 when the destination has none. */
    float GetNeutral(std::ptrdiff_t destination) const;
    void ShowRemoveMenu(const ModDestSelect& select);

    std::ptrdiff_t GetCurrentSource() const { return mCurrentSource; }
    std::ptrdiff_t GetCurrentDestination() const { return mCurrentDestination; }

    void UpdateViewFromModel(int paramId) override;
    void timerCallback(int timerId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /** A "slot" node: the member slot called on every member of the groups. */
    void AddGroupSlot(const std::string& name, const std::vector<std::int32_t>& groups, const std::string& memberSlot,
                      const std::string& kind);
    /** A "signal" node: the members' (int) signals combined into one. */
    void AddGroupSignal(const std::string& name, const std::vector<std::int32_t>& groups,
                        const std::string& memberSignal, const std::string& combine);

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    /** Whether the pointer over the title shows its destination. */
    bool IsPointerWatched(const ModDestination& title) const;
    bool IsDeclared(Entry entry) const;
    int FirstOf(Entry entry) const;
    /** Points the working entry at the parameter; false for −1. */
    bool BindWorking(Entry entry, int paramId);
    float ReadWorking(Entry entry, int paramId);
    void WriteWorking(Entry entry, int paramId, float value, bool notify);
    static void Rebind(DeclarativeUI::IViewControlled& view, int entry, int paramId);
    std::ptrdiff_t Selection(Entry entry);
    void Colour(ButtonControlled& button, std::uint32_t argb);
    void ColourSource(std::size_t source, bool assigned);
    /** Source and destination of the id in the family, false when outside it. */
    bool Decode(int first, int paramId, std::size_t& source, std::size_t& destination) const;
    void OnSidechainChanged(int first, int paramId);
    void RemoveSource(std::size_t source, std::size_t destination, float neutral);
    void ApplyMenuChoice(std::size_t destination, const std::vector<std::size_t>& listed, int choice);
    void Lock(int source, int locked);
    std::vector<DeclarativeUI::SmartComponent*> GroupMembers(const std::vector<std::int32_t>& groups) const;
    void EmitFocused(std::ptrdiff_t source) { mFocusedSrc(static_cast<int>(source + 1)); }

    int mFirstAmount = -1;
    int mFirstActivated = -1;
    int mFirstSidechain = -1;
    int mFirstSidechainAmount = -1;
    int mFirstSidechainActivated = -1;
    std::ptrdiff_t mHoveredSource = -1;
    std::ptrdiff_t mExternalHoveredSource = -1;
    std::ptrdiff_t mHoveredDestination = -1;
    std::ptrdiff_t mCurrentSource = -1;
    std::ptrdiff_t mCurrentDestination = -1;
    boost::signals2::signal<void(int)> mFocusedSrc;
    boost::signals2::signal<void(int)> mHoveredDest;
    boost::signals2::signal<void(int, int)> mSrcAssignedToCurrentDst;
    boost::signals2::signal<void(int)> mAtLeastOneSrcAssignedToCurrentDst;
    std::deque<std::unique_ptr<SignalDispatcher>> mDispatchers;
    std::unordered_map<std::string, std::unique_ptr<boost::signals2::signal<void(int)>>> mGroupSignals;
    std::vector<std::uint8_t> mLocked;
    bool mRestrictionsActive = false;
    /** Menu answers arrive after the menu closed: they check this first. */
    std::shared_ptr<bool> mLifetime = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
