#pragma once

#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/Params/VstParam.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

class EngineCache;
class IParamAction;
class ParamLinked;
class PolyLimiter;
class PresetParametersLock;
class SamplesManager;

/** One slot of a parameter set: the instrument it plays and that
    instrument's live parameters. Slot 0's VST parameters live in the
    parameter set's container the host sees; slots 1 and 2 keep theirs here. It
    owns the actions its instrument's actions file created (code using them
    includes the action headers). */
struct InstrumentSlot
{
    InstrumentSlot();
    ~InstrumentSlot();
    InstrumentSlot(const InstrumentSlot&) = delete;
    InstrumentSlot& operator=(const InstrumentSlot&) = delete;

    /** Destroys, in list order, what a new actions file of the slot replaces:
        the actions, the locks, the links and the samples manager. The poly
        limiter and the engine cache stay. */
    void ClearReloadedActions();
    /** Takes the actions of the loaded record (left with empty holders) and
        gives back the ones they replace, for the caller to destroy. The poly
        limiter and the engine cache are replaced only when the loaded record
        holds one: like a reload, an exchange keeps them otherwise. */
    std::vector<std::unique_ptr<IParamAction>> AdoptActionsOf(InstrumentSlot& loaded);

    /** 0: the slot is empty. */
    std::int32_t mInstrumentId = 0;
    std::string mInstrumentUI;
    /** In descriptor order; built with its final size reserved, so the
        parameters never move while the slot plays the instrument. */
    std::vector<InternalParam> mInternalParameters;
    /** Slots 1 and 2 only, in descriptor order. */
    std::vector<std::unique_ptr<VstParam>> mVstParameters;
    std::map<std::string, std::string> mStringValues;
    Preferences mPreferences;
    bool mRefreshNeeded = false;
    bool mEngineChangePending = false;
    /** The last instrument change gave the slot another instrument. */
    bool mInstrumentChanged = false;
    /** The mapping data of the slot waits for the exchange of the sets. */
    bool mMappingExchangePending = false;
    /** The slot takes part in a preset load. */
    bool mInPresetLoad = false;

    //--- Created from the actions file, in creation order.
    std::vector<std::unique_ptr<IParamAction>> mActions;
    std::vector<std::unique_ptr<PresetParametersLock>> mLocks;
    std::vector<std::unique_ptr<ParamLinked>> mLinked;
    std::unique_ptr<SamplesManager> mSamplesManager;
    /** The limiter serving this slot, whichever slot's file declared it. Its
        bound values go to the processor in place of the parameters' own. */
    std::unique_ptr<PolyLimiter> mPolyLimiter;
    std::unique_ptr<EngineCache> mEngineCache;
};

} // namespace Corvane::WrapperLib
