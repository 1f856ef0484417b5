#pragma once

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/graphics/CableSimulationSettings.h"
#include "jucecorvanelib/src/widgets/cables/CableRope.h"
#include "jucecorvanelib/src/widgets/cables/CableSubMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class CableInput;
class CableOutput;
class ICablePointer;
class IUndoSystem;

/** The patch cables of the rack ("cablemanager"). Every cable input is one
    discrete parameter whose value index selects the output it is plugged
    into; the manager keeps no connection of its own. It draws one hanging
    cable per connected input from the parameters, and writes them when the
    user patches with the mouse or the jack menus, so patches follow
    presets, automation and undo.

    Its jacks ("<name> In i", "<name> Out j") are descendants in the
    component tree; it only refers to them and listens to each.

    Once it has shown, a manager off the screen (its editor closed, its
    page hidden) draws no cable: value and visibility changes wait, and it
    draws every cable once when it shows again.

    The cables swing and fade under the pointer: while they move, the
    simulation steps on the view's frame clock (at most one frame a frame
    period), outside a view on a timer of its own.

    Sources: CableManager.cpp (loading, jack discovery, drawing, timer,
    visibility), CableManagerShowing.cpp (work put off while hidden),
    CableManagerPatching.cpp (mouse patching), CableManagerMenus.cpp
    (sub-menus, jack menus and their slots).

    GUI thread only. */
class CableManager : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     private juce::Timer,
                     private DeclarativeUI::FrameClock::IClient
{
public:
    static constexpr int kTimerPeriodMs = 25;
    /** Ticks with every shown cable at rest and the pointer still before the
        timer pauses; a mouse event or a cable change starts it again. */
    static constexpr int kRestTicksBeforePause = 8;
    static constexpr std::uint32_t kUnconnectedColour = 0xFF808080u;

    enum DragState : int
    {
        kIdle = 0,
        kFromUnconnectedInput = 1,
        kLiftedInput = 2,
        kFromOutput = 3
    };

    enum MenuItem : int
    {
        kBypassItem = 1,
        kRemoveItem = 2,
        kEntryItemBase = 10
    };

    /** Throws CException when the ids do not match nbInputs, a parameter is
        continuous or has another value count than the first. */
    CableManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds, int nbInputs, int nbOutputs, int noneIndex,
                 const CableSimulationSettings& settings);
    ~CableManager() override;

    /** Reads the element (parameters, counts, simulation settings and its
        sub-menu children); throws CException. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

    /** Replaces the clock and pointer (tests); the reference must outlive
        the manager. */
    void SetPointer(ICablePointer& pointer) { mPointer = &pointer; }

    // -- Widget life cycle ------------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    void NotifyVisibilityChanged(bool showing) override;
    /** Draws or hides the cable of input k from its parameter. */
    void UpdateCable(int k);
    /** One step of the simulation (the frame clock's or the timer's callback). */
    void Tick();
    /** Whether the cables are stepped; false while everything rests. */
    bool IsSimulating() const { return isTimerRunning() || GetFrameClock() != nullptr; }
    /** Starts the stepping again after a pause. */
    void WakeSimulation();
    /** Cables drawn or hidden from their parameters so far. */
    int GetCableUpdateCount() const { return mCableUpdates; }
    /** Times the manager drew its cables on showing again after changes
        it put off while hidden. */
    int GetRefreshCount() const { return mRefreshes; }

    // -- Listener callbacks -------------------------------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* jack, bool showing) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* jack) override;

    // -- Sub-menus and jack menus (CableManagerMenus.cpp) ------------------------------------
    void AddInputSubMenu(const std::string& title, const std::string& displayOrder);
    void AddOutputSubMenu(const std::string& title, const std::string& displayOrder);
    void SetInputMenuItemEnabled(int index, int enabled);
    void SetInputSubMenuEnabled(int index, int enabled);
    void SetOutputMenuItemEnabled(int index, int enabled);
    void SetOutputSubMenuEnabled(int index, int enabled);
    /** The menu of the output at table position p / of input k. */
    juce::PopupMenu BuildOutputMenu(int p) const;
    juce::PopupMenu BuildInputMenu(int k) const;
    void ApplyOutputMenuResult(int p, int result);
    void ApplyInputMenuResult(int k, int result);
    /** What a closed menu of the jack does; nothing once the manager or the
        jack is gone. */
    std::function<void(int)> MakeMenuCallback(DeclarativeUI::SmartComponent* jack);

    // -- State ------------------------------------------------------------------------------
    int GetDragState() const { return mDragState; }
    int GetDragSourceIndex() const { return mDragSourceIndex; }
    int GetNoneIndex() const { return mNoneIndex; }
    /** The current value index of input k. */
    int GetCurrentIndex(int k) const;
    /** Position of the jack in the input table / output table, −1 when none. */
    int FindInputIndex(const juce::Component* jack) const;
    int FindOutputIndex(const juce::Component* jack) const;
    CableInput* GetInput(int k) const;
    CableOutput* GetOutput(int p) const;
    CableRope* GetCable(int k) const;
    CableRope& GetCurrentCable() { return *mCurrentCable; }
    const CableSimulationSettings& GetSettings() const { return mSettings; }
    const std::vector<CableSubMenu>& GetInputSubMenus() const { return mInputSubMenus; }
    const std::vector<CableSubMenu>& GetOutputSubMenus() const { return mOutputSubMenus; }
    /** A jack's centre in this component's coordinates, through screen
        positions (halves truncated). */
    juce::Point<int> CentreOf(const juce::Component& jack) const;

private:
    /** Wakes the paused simulation on any mouse event of the process. */
    class PointerWatch : public juce::MouseListener
    {
    public:
        explicit PointerWatch(CableManager& manager) : mManager(manager) {}
        void mouseMove(const juce::MouseEvent&) override { mManager.WakeSimulation(); }
        void mouseEnter(const juce::MouseEvent&) override { mManager.WakeSimulation(); }
        void mouseExit(const juce::MouseEvent&) override { mManager.WakeSimulation(); }
        void mouseDown(const juce::MouseEvent&) override { mManager.WakeSimulation(); }
        void mouseDrag(const juce::MouseEvent&) override { mManager.WakeSimulation(); }
        void mouseUp(const juce::MouseEvent&) override { mManager.WakeSimulation(); }

    private:
        CableManager& mManager;
    };

    /** Tells the manager when it starts or stops showing, whichever of its
        parents was hidden, shown or taken off the desktop. */
    class ShowingWatch : public juce::ComponentMovementWatcher
    {
    public:
        explicit ShowingWatch(CableManager& manager) : juce::ComponentMovementWatcher(&manager), mManager(manager) {}
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        void componentMovedOrResized(bool, bool) override {}
        void componentPeerChanged() override {}
        void componentVisibilityChanged() override { mManager.ShowingChanged(); }

    private:
        CableManager& mManager;
    };

    void timerCallback() override { Tick(); }
    void OnFrame() override { Tick(); }
    void StopSimulation();
    // -- Showing (CableManagerShowing.cpp) ----------------------------------------------------
    void ShowingChanged();
    /** True while a manager that showed is hidden: the cables are drawn
        when it shows again. */
    bool PutOffWhileHidden();

    int ValueCount() const;
    /** Writes value index to input k (index / (n − 1), notified); an index
        outside the parameter's values writes nothing. */
    void WriteIndex(int k, int index);
    void WriteNone(int k) { WriteIndex(k, mNoneIndex); }
    bool IsVisibleInside(const juce::Component* jack) const;
    void SetJackBorders(bool inputs, bool outputs);
    void UpdateAllCables();
    void Unregister();
    IUndoSystem* GetUndoSystem() const;
    /** Ends a drag: closes the undo transaction, clears the highlight and
        hides the current cable. */
    void EndGesture();
    juce::Point<int> ToManager(const DeclarativeUI::SmartComponent& jack, const juce::MouseEvent& e) const;
    /** The first jack of this manager from the deepest visible component
        under the point up its parents; null when none. */
    juce::Component* FindDropTarget(juce::Point<int> point);
    void StartDrag(DeclarativeUI::SmartComponent* jack, juce::Point<int> mouse);
    void FollowMouse(juce::Point<int> mouse);
    std::int32_t ReadSubMenuPart(const std::string& part) const;

    int mNbInputs = 0;
    int mNbOutputs = 0;
    int mNoneIndex = 0;
    int mDragSourceIndex = 0;
    CableSimulationSettings mSettings;
    std::vector<std::unique_ptr<CableRope>> mCables;
    std::unique_ptr<CableRope> mCurrentCable;
    std::vector<CableInput*> mInputs;
    std::vector<CableOutput*> mOutputs;
    int mDragState = kIdle;
    bool mUndoGestureOpen = false;
    DeclarativeUI::SmartComponent* mDragJack = nullptr;
    std::vector<CableSubMenu> mInputSubMenus;
    std::vector<CableSubMenu> mOutputSubMenus;
    ICablePointer* mPointer = nullptr;
    bool mCablesCreated = false;
    PointerWatch mPointerWatch{*this};
    int mRestTicks = 0;
    bool mHidden = false;
    bool mRefreshPending = false;
    int mCableUpdates = 0;
    int mRefreshes = 0;
    ShowingWatch mShowingWatch{*this};
};

} // namespace Corvane::JuceCorvaneLib
