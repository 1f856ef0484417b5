#pragma once

// Build-time constants of the bridge module: the wrapped plug-in's name and
// format, the maker, the four-character ids and the version texts.

#include "platform/aax/AAX.h"

#include <cstdint>

namespace Corvane::HostBridge
{

/** A four-character code as a 32-bit number, first character in the most
    significant byte. */
constexpr AAX_CTypeID FourCharCode(const char (&code)[5])
{
    return (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[3]));
}

/** Effect name, package name, MIDI node names, base name of the plug-in module. */
constexpr const char* VST_PLUGIN_NAME = "Trellion 3";
/** Module file extension and kind of in-process host ("vst3" or "vst"). */
constexpr const char* kPluginFormat = "vst3";
/** The plug-in's bundle folder is this name + ".vst3"; its library (for
    both formats) is Contents/<arch>-linux/ + this name + ".so". */
constexpr const char* kPluginBundleName = "trellion_plugin";
constexpr const char* kAAXBundleIdentifier = "com.corvane.aax.trellion3";
constexpr const char* kMakerName = "Corvane";
constexpr AAX_CTypeID cManufacturerID = FourCharCode("Corv");
/** Product id, native plug-in id, chunk id of the plug-in state and the
    accepted unique id of a VST2 plug-in. */
constexpr AAX_CTypeID cWrapper_ProductID = FourCharCode("TRL3");
/** The host application name the hosted plug-in sees. */
constexpr const char* kHostApplicationName = "Corvane ZAD Ezuvoda";

/** The folder of a VST3 bundle's library for this machine (Contents/<this>/). */
#if defined(__x86_64__)
constexpr const char* kBundleArchitecture = "x86_64-linux";
#elif defined(__aarch64__)
constexpr const char* kBundleArchitecture = "aarch64-linux";
#elif defined(__i386__)
constexpr const char* kBundleArchitecture = "i386-linux";
#else
#error "no VST3 bundle folder name for this architecture"
#endif

/** Build metadata: the bridge's version (three numbers) and the source revision. */
const char* GetWrapperVersion();
const char* GetSourceRevision();

} // namespace Corvane::HostBridge
