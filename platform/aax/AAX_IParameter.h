#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>
#include <string>

/** One parameter of a plug-in instance: id, name, normalised value and how
    the host presents it. The value may be read from any thread; it is set
    on the host's main thread. */
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;

    virtual const std::string& Identifier() const = 0;
    virtual const std::string& Name() const = 0;
    virtual void SetName(const std::string& name) = 0;

    virtual double GetNormalizedValue() const = 0;
    /** Stores a normalised value (clamped to 0..1) without telling anyone. */
    virtual void UpdateNormalizedValue(double value) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    /** The value through the parameter's display. */
    virtual bool GetValueString(std::string* text) const = 0;
    /** The value as the 32-bit packet a data-in port carries. */
    virtual std::int32_t GetPacketValue() const = 0;

    virtual std::int32_t GetNumberOfSteps() const = 0;
    virtual void SetNumberOfSteps(std::int32_t steps) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual void SetType(AAX_EParameterType type) = 0;
    virtual bool Automatable() const = 0;
};
