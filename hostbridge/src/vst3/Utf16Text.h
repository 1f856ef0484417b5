#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <cstddef>
#include <string>

namespace Corvane::HostBridge
{

/** A zero-terminated UTF-16 text of at most `capacity` units as UTF-8; a
    unit that is no valid UTF-16 becomes U+FFFD. */
std::string Utf16ToUtf8(const Steinberg::Vst::TChar* text, std::size_t capacity);

/** Copies a UTF-8 text into a UTF-16 buffer of `capacity` units, cut to fit
    and always terminated. */
void Utf8ToUtf16(const std::string& text, Steinberg::Vst::TChar* buffer, std::size_t capacity);

} // namespace Corvane::HostBridge
