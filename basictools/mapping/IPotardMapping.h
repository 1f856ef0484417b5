#pragma once

namespace Corvane::MappingTools
{

/** A potentiometer curve: turns a normalised value (0..1) into a curve value
    and back. The curve value lies in 0..1 and the owner scales it to the
    parameter's range, except for curves that give plain values (tables),
    whose output already is the plain value.

    Every call except SetRange is real-time safe: no allocation, no lock, no
    exception. Inputs outside the domain are clamped into it. */
class IPotardMapping
{
public:
    virtual ~IPotardMapping() = default;

    virtual float NormalizedToPlain(float normalized) const = 0;
    virtual float PlainToNormalized(float plain) const = 0;

    /** True only for table curves. */
    virtual bool GivesPlainValues() const { return false; }

    /** The two numbers the curve was built from (0 for kinds without them). */
    virtual float GetFirstParameter() const { return 0.0f; }
    virtual float GetSecondParameter() const { return 0.0f; }

    /** Tells the curve the plain range it is used with. Only curves whose shape
        depends on it use it; they may throw CException for a range they refuse. */
    virtual void SetRange(float min, float max)
    {
        (void)min;
        (void)max;
    }

protected:
    IPotardMapping() = default;
    IPotardMapping(const IPotardMapping&) = default;
    IPotardMapping& operator=(const IPotardMapping&) = default;
};

} // namespace Corvane::MappingTools
