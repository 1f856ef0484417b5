#pragma once

#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/Params/VstParam.h"

#include <base/source/fobject.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** One slot of a parameter set: the instrument it plays and that
    instrument's live parameters. Slot 0's VST parameters live in the SDK
    parameter container the host sees; slots 1 and 2 keep theirs here. */
struct InstrumentSlot
{
    /** A value sent to the processor in place of the parameter's own. */
    struct ValueOverride
    {
        std::uint32_t mId = kNoParamId;
        float mValue = 0.0f;
    };

    /** 0: the slot is empty. */
    std::int32_t mInstrumentId = 0;
    std::string mInstrumentUI;
    /** In descriptor order; built with its final size reserved, so the
        parameters never move while the slot plays the instrument. */
    std::vector<InternalParam> mInternalParameters;
    /** Slots 1 and 2 only, in descriptor order. */
    std::vector<Steinberg::IPtr<VstParam>> mVstParameters;
    std::map<std::string, std::string> mStringValues;
    Preferences mPreferences;
    bool mRefreshNeeded = false;
    bool mEngineChangePending = false;
    /** The mapping data of the slot waits for the exchange of the sets. */
    bool mMappingExchangePending = false;
    /** The slot takes part in a preset load. */
    bool mPresetLoading = false;
    std::array<ValueOverride, 3> mValueOverrides{};
};

} // namespace Corvane::WrapperLib
