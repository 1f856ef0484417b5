#pragma once

// Basic types of the AAX layer: results, ids, sample rate, stem formats.
// The bridge is written against these; on a platform with the AAX library
// this layer is replaced by it.

#include <cstdint>

/** Result of an AAX call: 0 on success, a negative code otherwise. */
using AAX_Result = std::int32_t;

enum AAX_EError : AAX_Result
{
    AAX_SUCCESS = 0,
    /** No parameter has that id. */
    AAX_ERROR_INVALID_PARAMETER_ID = -20001,
    /** An object the call needs (descriptor, record, pointer) is missing. */
    AAX_ERROR_NULL_OBJECT = -20004,
    /** No chunk has that index. */
    AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
    /** No chunk has that id. */
    AAX_ERROR_INVALID_CHUNK_ID = -20007,
    /** A chunk's size does not match its contents (or a record is too small for them). */
    AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008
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

/** Index of a field of an algorithm context. */
using AAX_CFieldIndex = std::int32_t;

using AAX_CPropertyID = std::int32_t;
using AAX_CPropertyValue = std::int32_t;
using AAX_CProcPtrID = std::int32_t;

/** Which procedure an AddProcPtr call hands over. */
enum AAX_EProcPtrID : std::int32_t
{
    /** AAX_IEffectParameters* (*)(): one instance's parameters object. */
    AAX_ProcPtrID_Create_EffectParameters = 0,
    /** AAX_IEffectGUI* (*)(): one instance's GUI object. */
    AAX_ProcPtrID_Create_EffectGUI = 1
};

enum AAX_EParameterType : std::int32_t
{
    AAX_eParameterType_Continuous = 0,
    AAX_eParameterType_Discrete = 1
};

/** Who asks for a parameter update; the plug-in may ignore it. */
enum AAX_EUpdateSource : std::int32_t
{
    AAX_eUpdateSource_Unspecified = 0,
    /** The host (automation, a control surface, the host's own view). */
    AAX_eUpdateSource_Host = 1,
    /** A chunk being restored. */
    AAX_eUpdateSource_Chunk = 2
};
