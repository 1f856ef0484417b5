/*
 * Drives a parameter through a waveform, one step for each timer callback. Create validates the
 * element and the constructor derives the number of steps in a period, then starts the timer. Each
 * callback runs Tick, which rereads the period if a second parameter sets it, computes a value
 * from the step counter and writes it to the first parameter. The last value is kept between ticks
 * because the square function works from it, and the step count must be set before a value is
 * computed.
 */
#include "jucecorvanelib/src/actions/FunctionGenerator.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ActionParameters.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
// Indexed by FunctionType, so the order here must stay that of the enum; a new function needs its
// entry at the same position in both.
constexpr const char* kFunctionNames[] = {"square",    "linear",    "exponential", "sine",
                                          "cosine",    "pure-sine", "pure-cosine", "random"};

std::string RequiredText(const XmlNode& node, const char* name)
{
    return XMLUtils::GetRequiredAttribute(name, &node, nullptr, {});
}

const XmlAttribute& Required(const XmlNode& node, const char* name)
{
    return XMLUtils::GetRequiredXmlAttribute(name, &node, nullptr, {});
}

int RequiredInt(const XmlNode& node, const char* name)
{
    return XMLUtils::ReadAttributeInRange<int>(Required(node, name), INT_MIN, INT_MAX);
}

float FloatOf(const XmlAttribute& attribute)
{
    return XMLUtils::ReadAttributeInRange<float>(attribute, -FLT_MAX, FLT_MAX);
}
} // namespace

int FunctionGenerator::GetFunctionType(const std::string& name)
{
    // The loop bounds are the first and last enumerators, so a type added after kRandom would not
    // be found until the bound is moved.
    for (int type = kSquare; type <= kRandom; ++type)
        if (name == kFunctionNames[type])
            return type;
    CORVANE_THROW("Invalid function type : " + name);
}

FunctionGeneratorAttributes FunctionGenerator::ReadAttributes(const XmlNode& node)
{
    FunctionGeneratorAttributes attributes;
    attributes.incrementTime = RequiredInt(node, "increment-time");
    attributes.functionTime = RequiredInt(node, "function-time");
    // A period needs two ticks, and an increment of 0 would divide by zero.
    if (attributes.incrementTime <= 0 || attributes.incrementTime >= attributes.functionTime / 2)
        CORVANE_THROW("Invalid increment time for this action");
    attributes.functionType = GetFunctionType(RequiredText(node, "function-type"));
    attributes.reverse = XMLUtils::GetXmlBoolAttributeOr("reverse", &node, nullptr, false);
    if (const XmlAttribute* maxTime = XMLUtils::FindAttribute("max-time", &node, nullptr))
        attributes.maxTime = XMLUtils::ReadAttributeInRange<int>(*maxTime, INT_MIN, INT_MAX);
    // "min-val" makes "max-val" mandatory; without "min-val" the other is not read and the range
    // stays 0 to 1. The order is checked on the values as written, then the ends are clipped, so
    // −0.5 to 0.8 becomes 0 to 0.8.
    if (const XmlAttribute* minimum = XMLUtils::FindAttribute("min-val", &node, nullptr))
    {
        const float low = FloatOf(*minimum);
        const float high = FloatOf(Required(node, "max-val"));
        if (high < low)
            CORVANE_THROW("Invalid range : min is higher than max");
        attributes.minimum = std::max(low, 0.0f);
        attributes.maximum = std::min(high, 1.0f);
    }
    return attributes;
}

std::unique_ptr<FunctionGenerator> FunctionGenerator::Create(XmlNode& node, const std::string& title,
                                                             DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const std::vector<int> ids = ActionParamList(parameters);
    const FunctionGeneratorAttributes attributes = ReadAttributes(node);
    return std::make_unique<FunctionGenerator>(title, context.controllerGenerator, ids, attributes);
}

namespace
{
// Runs inside the base class initialiser, so a bad list throws before IViewControlled is given the
// ids. It returns the list it was handed so that it can stand in that expression.
const std::vector<int>& CheckedIds(const std::string& title, const std::vector<int>& ids)
{
    if (ids.size() > 2)
        CORVANE_THROW("Too many parameters attached to this function, only 2 parameters can be used");
    if (ids.empty() || ids.front() == -1)
        CORVANE_THROW("Function generator " + title + " needs a parameter to write");
    return ids;
}
} // namespace

FunctionGenerator::FunctionGenerator(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& paramIds, const FunctionGeneratorAttributes& attributes)
    : IViewControlled(generator, CheckedIds(title, paramIds), nullptr), ISmartComponentListener(title),
      mValue(attributes.reverse ? attributes.maximum : attributes.minimum), mIncrementTime(attributes.incrementTime),
      mFunctionTime(attributes.functionTime), mMaxTime(attributes.maxTime), mReverse(attributes.reverse),
      mMinimum(attributes.minimum), mMaximum(attributes.maximum), mFunctionType(attributes.functionType),
      mConfiguredFunctionType(attributes.functionType), mParamIds(paramIds), mRandom(&juce::Random::getSystemRandom())
{
    // With two parameters the declared function time is replaced by the one read from the second.
    // Either way the step count is known before the timer starts.
    if (mParamIds.size() == 2)
        ReadPeriodParameter();
    else
        mStepCount = mFunctionTime / mIncrementTime;
    startTimer(mIncrementTime);
}

FunctionGenerator::~FunctionGenerator()
{
    stopTimer();
}

void FunctionGenerator::ReadPeriodParameter()
{
    // A value of 0.25 with a maximum of 10000 and an increment of 100 gives 2500 ms and 25 steps.
    const float v = GetParameterController(mParamIds[1]).GetValue();
    mFunctionTime = static_cast<int>(std::trunc(v * static_cast<float>(mMaxTime)));
    mStepCount = mFunctionTime / mIncrementTime;
    // A very short period can leave 0 steps, and the other periodic functions divide by the step
    // count. Square does not, so it stands in below 2 steps; the configured function returns once
    // the period is long enough.
    mFunctionType = mStepCount < 2 ? static_cast<int>(kSquare) : mConfiguredFunctionType;
}

float FunctionGenerator::ComputeNextValue(int counter)
{
    const float t = static_cast<float>(counter);
    const float n = static_cast<float>(mStepCount);
    const float lo = mMinimum;
    const float hi = mMaximum;
    switch (mFunctionType)
    {
        case kSquare:
            // Flips on each call whatever the counter is. The exact comparison holds because lo is
            // stored unchanged; a value left by another function goes to lo unless it already
            // equals it.
            return mValue == lo ? hi : lo;
        case kLinear:
        {
            // Over 0 to 1 with 4 steps, counter 1 gives 0.25, or 0.75 in reverse.
            const float d = t / n * (hi - lo);
            return mReverse ? hi - d : lo + d;
        }
        case kExponential:
        {
            // At the last step e is exp(−5), about 0.007, so the curve comes within one percent of
            // its end without reaching it.
            const float e = std::exp(-5.0f * t / n);
            return std::clamp(mReverse ? e * (hi - lo) + lo : (1.0f - e) * (hi - lo) + lo, lo, hi);
        }
        case kSine:
            // Scaled around the middle of the range: for 0 to 1 with 4 steps, counter 0 gives 0.5,
            // counter 1 gives 1 and counter 3 gives 0.
            return (std::sin(kTwoPi * t / n) * (hi - lo) + (hi + lo)) / 2.0f;
        case kCosine:
            return (std::cos(kTwoPi * t / n) * (hi - lo) + (hi + lo)) / 2.0f;
        case kPureSine:
            // The range sets only the amplitude here; the swing is centred on 0, and Tick clamps
            // the negative half when writing.
            return std::sin(kTwoPi * t / n) * (hi - lo);
        case kPureCosine:
            return std::cos(kTwoPi * t / n) * (hi - lo);
        default:
            return lo + (hi - lo) * mRandom->nextFloat();
    }
}

void FunctionGenerator::Tick()
{
    if (mParamIds.size() == 2)
        ReadPeriodParameter();
    // The counter runs from 0 to the step count inclusive. The tick after that writes a start
    // value in place of counter 0 and leaves the counter at 1. A period shortened in mid-cycle can
    // pass the limit at once and restart early.
    if (mCounter > mStepCount)
    {
        mCounter = 0;
        if (mFunctionType == kSquare)
            mValue = ComputeNextValue(0);
        else if (mFunctionType == kSine)
            mValue = mMinimum + (mMaximum - mMinimum) / 2.0f;
        else if (mFunctionType == kCosine)
            mValue = mMaximum;
        else
            mValue = mReverse ? mMaximum : mMinimum;
    }
    else
        mValue = ComputeNextValue(mCounter);
    ++mCounter;
    // The pure functions swing below 0; the host takes normalised values only.
    SetParamNormValue(mParamIds.front(), std::clamp(mValue, 0.0f, 1.0f), true);
}

void FunctionGenerator::timerCallback()
{
    // Keeps an exception from escaping into the JUCE timer dispatch. The timer is not stopped, so
    // the next tick tries again.
    try
    {
        Tick();
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "Function generator ", GetListenerName(), ": ", e.what());
    }
}

} // namespace Corvane::JuceCorvaneLib
