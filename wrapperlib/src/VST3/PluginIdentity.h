#pragma once

#include "platform/vst2/Vst2Types.h"

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

// What the module registers and how hosts know the instrument.

inline constexpr const char* kVendorName = "Corvane";
inline constexpr const char* kVendorUrl = "https://www.corvane.com";
inline constexpr const char* kVendorEmail = "mailto:support@corvane.com";
inline constexpr const char* kProductName = "Trellion 3";
inline constexpr const char* kAudioModuleCategory = "Audio Module Class";
inline constexpr const char* kSubCategories = "Instrument|Synth";
/** Written in every class record. */
inline constexpr const char* kSdkVersionText = "VST 3.7.5";

/** The instrument's class id: these 16 ASCII characters, byte for byte. */
inline constexpr Steinberg::TUID kAudioModuleClassId = {'q', 'n', 'v', 'C', 'X', 'E', 'W', 'O',
                                                        'T', 'R', 'L', '3', 'P', 'r', 'o', 'c'};

/** The VST2 unique id 'TRL3'. */
inline constexpr std::int32_t kVst2UniqueId = Vst2::FourCharCode('T', 'R', 'L', '3');

} // namespace Corvane::WrapperLib
