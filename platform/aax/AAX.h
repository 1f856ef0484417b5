#pragma once

// Basic types of the AAX layer: results, ids, sample rate, stem formats.
// The bridge is written against these; on a platform with the AAX library
// this layer is replaced by it.

#include <cstdint>

/** Result of an AAX call: 0 on success, a negative code otherwise. */
using AAX_Result = std::int32_t;

enum AAX_EError : AAX_Result
{
    AAX_SUCCESS = 0
};

/** A four-character code or other 32-bit type id. */
using AAX_CTypeID = std::uint32_t;

/** A parameter id as the host sees it: a zero-terminated text. */
using AAX_CParamID = const char*;

using AAX_CSampleRate = float;

/** Channel layout of an input or output stem: the channel count in the low
    16 bits, an index that tells layouts of one count apart above them. */
enum AAX_EStemFormat : std::int32_t
{
    AAX_eStemFormat_None = 0,
    AAX_eStemFormat_Mono = 0x00000001,
    AAX_eStemFormat_Stereo = 0x00010002
};
