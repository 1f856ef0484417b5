#pragma once

#include "platform/aax/AAX.h"

#include <cstddef>
#include <cstdint>

/** One saved chunk of a plug-in instance: a 56-byte header, then the data.

    In this layer fSize counts the whole record, header included: the host
    asks the plug-in for a chunk's size, allocates a record of that many
    bytes (at least the header) and sets fSize to it before asking for the
    chunk; the data area therefore holds fSize - 56 bytes. The plug-in may
    lower fSize to what it wrote. Fields are in the machine's byte order. */
struct AAX_SPlugInChunk
{
    std::int32_t fSize;
    std::int32_t fVersion;
    AAX_CTypeID fManufacturerID;
    AAX_CTypeID fProductID;
    AAX_CTypeID fPlugInID;
    AAX_CTypeID fChunkID;
    /** Zero-terminated name of the chunk. */
    unsigned char fName[32];
    /** The first byte of the data area. */
    char fData[1];
};

/** Bytes before the data area. */
constexpr std::int32_t AAX_cPlugInChunkHeaderSize = 56;

static_assert(offsetof(AAX_SPlugInChunk, fName) == 24, "chunk header layout");
static_assert(offsetof(AAX_SPlugInChunk, fData) == AAX_cPlugInChunkHeaderSize, "chunk header layout");
