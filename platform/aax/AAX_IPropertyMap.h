#pragma once

#include "platform/aax/AAX.h"

/** The properties of one process procedure (ids, stem formats, ...), owned
    by the host. */
class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;

    virtual AAX_Result AddProperty(AAX_CPropertyID id, AAX_CPropertyValue value) = 0;
};
