#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IUndoSystem;

namespace DeclarativeUI
{
class SShared;
}

/** The action "abcomparison": two versions, A and B, of every parameter
    presets store. The live values are the shown version; the other one is
    kept here. "SwitchStates" writes the hidden version and keeps the live
    one as the new hidden version; "DuplicateState" copies the live version
    into the hidden one. Both are undo steps; undoing or redoing a switch
    also flips the "ABView" parameter that tells the GUI which version is
    shown. Message thread only; owned by the UI builder. */
class ABComparison : public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    static std::unique_ptr<ABComparison> Create(XmlNode& node, const std::string& title,
                                                DeclarativeUI::SShared& context);

    /** The compared ids of 0 .. lastPlugin and 0x80000000 .. lastInternal:
        those with a controller that presets save and A/B does not exclude. */
    static std::vector<int> ComparedIds(DeclarativeUI::IParameterControllerGenerator& generator, int lastPlugin,
                                        int lastInternal);

    /** paramIds: the compared ids, ascending as unsigned, then the view parameter. */
    ABComparison(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds);
    ~ABComparison() override;

    void SwitchStates();
    void DuplicateState();

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    /** One compared ordinary parameter. */
    struct Value
    {
        std::size_t index = 0;
        float current = 0.0f;
        float hidden = 0.0f;
    };
    /** One compared data parameter; each version keeps its own length. */
    struct Data
    {
        std::size_t index = 0;
        std::vector<std::uint8_t> current;
        std::vector<std::uint8_t> hidden;
        /** The live bytes again: the source when the hidden version is
            refreshed or exchanged, safe from the switch's own writes. */
        std::vector<std::uint8_t> currentCopy;
    };
    struct Snapshot
    {
        std::vector<float> values;
        std::vector<std::vector<std::uint8_t>> data;
    };

    IUndoSystem* FindUndo() const;
    void Duplicate();
    void RestoreHidden(const Snapshot& snapshot);
    void FlipView();
    /** The position of a bound id in the list, −1 for none. */
    int IndexOf(int paramId) const;

    std::vector<Value> mValues;
    std::vector<Data> mData;
    /** Bound ids in list order (ascending as unsigned), the view parameter excluded. */
    std::vector<std::uint32_t> mIds;
    /** Per list position: its entry in mValues (≥ 0) or in mData (−1 − i). */
    std::vector<int> mSlots;
    int mViewParamId = -1;
    /** Points back here until destruction; the history's steps hold it weakly. */
    std::shared_ptr<ABComparison*> mAlive;
    bool mSwitching = false;
    boost::signals2::signal<void(int)> mStartSwitchingStates;
};

} // namespace Corvane::JuceCorvaneLib
