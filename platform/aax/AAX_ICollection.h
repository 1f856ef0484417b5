#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>

class AAX_IEffectDescriptor;

/** What a module describes to the host when it is registered: its effects
    and its package. Owned by the host. */
class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() = default;

    /** A new effect descriptor, or null. */
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    /** Adds the described effect under a reverse-domain identifier. */
    virtual AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(std::uint32_t version) = 0;
};
