#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>

class AAX_IComponentDescriptor;

/** The AAX software-generator (instrument) category bit. */
constexpr std::uint32_t AAX_ePlugInCategory_SoftwareGenerator = 0x800;

/** One effect of a module: names, categories, its algorithm components and
    the factories of its per-instance objects. Owned by the host. */
class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;

    /** A new component descriptor, or null. */
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddCategory(std::uint32_t categoryBits) = 0;
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
    /** A factory procedure; `id` (AAX_EProcPtrID) gives its signature. */
    virtual AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID id) = 0;
};
