#pragma once

#include "wrapperlib/src/Midi/OutputAction.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib
{

/** Browsing options of a controller ("flags" elements). */
enum ControllerFlags : std::uint32_t
{
    kDisplayValues = 0x001,
    kCanSelectFilteringMode = 0x002,
    kFixBrowsingParams = 0x004,
    kLockInCategory = 0x008,
    kAddBackButtonInCategory = 0x010,
    kSelectFirstPresetOnCategoryChange = 0x020,
    kDontDisplayLikeAnimation = 0x040,
    kIncludeAllTypeSubtype = 0x080,
    kIncludeAllTypeSubtypeOnlyOnController = 0x100,
    kSingleInstanceLinkFlag = 0x200,
};

/** One keyboard controller of the controllers file. */
struct ControllerDefinition
{
    std::string mName;
    std::vector<std::string> mOutputNames;
    /** As many as output names, paired by position. */
    std::vector<std::string> mInputNames;
    std::unordered_map<std::int32_t, OutputAction> mParamActions;
    std::unordered_map<std::int32_t, OutputAction> mCCActions;
    /** The CC numbers of mCCActions in file order (the table's walking order). */
    std::vector<std::int32_t> mCCOrder;
    std::vector<OutputAction> mInitActions;
    std::vector<OutputAction> mCloseActions;
    bool mOpenOutput = true;
    bool mSynth = false;
    /** 0 off, 1 all, 2 parts. */
    std::int32_t mForwardMode = 0;
    bool mSubstringMatch = false;
    std::int32_t mPatchIdSetValues = 0;
    std::int32_t mPatchIdGlobal = 0;
    std::uint32_t mFlags = 0;
    bool mSleepBetweenMessages = true;
};

} // namespace Corvane::WrapperLib
