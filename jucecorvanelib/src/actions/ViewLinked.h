#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
namespace DeclarativeUI
{
class SShared;
}

/** The action "view_linked": while active, a change of one linked parameter
    moves the others: to the same value ("notified"), or so that the group
    stays in non-decreasing order ("increasing", "discrete-increasing" by
    item index). Linking can first bring the group together (affinity "min",
    "max" or "reset") and unlinking can reset chosen parameters. A link can
    stand aside while another party reports a condition for it ("CheckLink").
    Nothing follows while a preset loads. Slots "ToggleLinkedViewActive"
    (on), "Parameter_NotifyIdx" (index, on), "CheckLink" (index, met); signal
    "IsLinkedAlready" (index). Message thread only. */
class ViewLinked : public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled,
                   public DeclarativeUI::Slots,
                   public DeclarativeUI::Signals
{
public:
    enum Mode
    {
        kNotified,
        kIncreasing,
        kDiscreteIncreasing
    };
    enum Affinity
    {
        kMin,
        kMax,
        kReset,
        kNone
    };

    /** The creator of "view_linked" (controlled false) and
        "view_linked_controlled". Throws CException or std::runtime_error. */
    static std::unique_ptr<ViewLinked> CreateVL(XmlNode& node, const std::string& title,
                                                DeclarativeUI::SShared& context, bool controlled);
    /** "mode": "notified" (also when absent), "increasing" or
        "discrete-increasing"; another value throws. */
    static Mode GetSynchronousModeFromXml(const XmlNode& node);

    ViewLinked(const std::string& title, IPresetManager* presets, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<int>& paramIds, Mode mode);

    /** Switches the link on (on > 0) or off, applying the affinity and the
        resets of unlinking. */
    void SetActive(int on);
    bool IsActive() const { return mActive; }
    /** Moves the group after a change of paramId. */
    void Sync(int paramId);

    void UpdateViewFromModel(int paramId) override;

protected:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    /** Reads the attributes after "mode" and "start-as-unlinked". */
    void ReadLinkAttributes(const XmlNode& node);
    void RemoveLinkedId(int paramId);
    bool IsUpdating() const { return mUpdating; }

private:
    /** The bound entry of the id notifies. */
    bool Notifies(int paramId) const;
    float ValueOf(int paramId) const { return GetParameterController(paramId).GetValue(); }
    void WriteDefaults(bool notify);

    bool mUpdating = false;
    std::vector<int> mLinkedIds;
    Affinity mAffinity = kNone;
    std::vector<bool> mResetOnUnlink;
    IPresetManager* mPresets;
    Mode mMode;
    bool mActive = true;
    bool mIgnoreUpdatesCondition = false;
    bool mConditionMet = false;
    int mConditionIndex = 0;
    boost::signals2::signal<void(int)> mIsLinkedAlready;
};

/** The action "view_linked_controlled": a ViewLinked switched by a control
    parameter (linked while its value is above 0). The control parameter is
    bound after the linked ones and is not linked itself; a switch starts a
    new undo step. */
class ViewLinkedControlled : public ViewLinked
{
public:
    ViewLinkedControlled(const std::string& title, IPresetManager* presets,
                         DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds,
                         Mode mode, int controlId);

    void UpdateViewFromModel(int paramId) override;

private:
    int mControlId;
};

} // namespace Corvane::JuceCorvaneLib
