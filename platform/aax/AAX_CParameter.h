/*
 * Stores a parameter's value in normalised form only and derives the real value, its text and its
 * packet on demand. The taper converts in both directions, and the display formats the real value.
 * The normalised value is atomic, so other threads may read it while the main thread sets it; the
 * name, step count and type have no such protection.
 */
#pragma once

#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/AAX_ITaperDelegate.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <utility>

/** A parameter whose real values are of type T (bool or float), mapped to
    the normalised value by its taper and shown by its display. */
template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
    /* The taper must not be null, because the body calls it at once; a null display is allowed. */
    AAX_CParameter(std::string id, std::string name, T defaultValue, std::unique_ptr<AAX_ITaperDelegate<T>> taper,
                   std::unique_ptr<AAX_IDisplayDelegate<T>> display, bool automatable)
        : mId(std::move(id)), mName(std::move(name)), mTaper(std::move(taper)), mDisplay(std::move(display)),
          mAutomatable(automatable)
    {
        /* With a linear taper from 0 to 10, a default of 2.5 is kept as 0.25. */
        mDefault = mTaper->RealToNormalized(defaultValue);
        mValue.store(mDefault);
    }

    const std::string& Identifier() const override { return mId; }
    const std::string& Name() const override { return mName; }
    void SetName(const std::string& name) override { mName = name; }

    double GetNormalizedValue() const override { return mValue.load(std::memory_order_relaxed); }
    void UpdateNormalizedValue(double value) override
    {
        mValue.store(std::clamp(value, 0.0, 1.0), std::memory_order_relaxed);
    }
    double GetNormalizedDefaultValue() const override { return mDefault; }
    T GetValue() const { return mTaper->NormalizedToReal(GetNormalizedValue()); }
    bool GetValueString(std::string* text) const override
    {
        /* Without a display this returns false and leaves the text untouched. */
        return mDisplay != nullptr && mDisplay->ValueToString(GetValue(), text);
    }
    /* The cast drops the fraction: a real value of 2.7 is sent as 2, and true as 1. */
    std::int32_t GetPacketValue() const override { return static_cast<std::int32_t>(GetValue()); }

    std::int32_t GetNumberOfSteps() const override { return mSteps; }
    void SetNumberOfSteps(std::int32_t steps) override { mSteps = steps; }
    AAX_EParameterType GetType() const override { return mType; }
    void SetType(AAX_EParameterType type) override { mType = type; }
    bool Automatable() const override { return mAutomatable; }

private:
    std::string mId;
    std::string mName;
    std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
    std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
    bool mAutomatable;
    double mDefault = 0.0;
    std::atomic<double> mValue{0.0};
    std::int32_t mSteps = 128;
    AAX_EParameterType mType = AAX_eParameterType_Continuous;
};
