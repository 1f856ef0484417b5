#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace juce
{
class Random;
}

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** What a "function-generator" element declares. */
struct FunctionGeneratorAttributes
{
    int functionTime = 0;
    int incrementTime = 0;
    int maxTime = 10000;
    int functionType = 0;
    bool reverse = false;
    float minimum = 0.0f;
    float maximum = 1.0f;
};

/** The action "function-generator": on a timer of "increment-time" ms it
    writes the next value of a periodic (or random) function to its first
    parameter, as a user edit; an optional second parameter sets the period
    (its value times "max-time"). Values are written within 0..1. Runs from
    creation to destruction. Message thread only. */
class FunctionGenerator : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots,
                          public juce::Timer
{
public:
    enum FunctionType
    {
        kSquare,
        kLinear,
        kExponential,
        kSine,
        kCosine,
        kPureSine,
        kPureCosine,
        kRandom
    };

    /** Throws CException on a bad element. */
    static std::unique_ptr<FunctionGenerator> Create(XmlNode& node, const std::string& title,
                                                     DeclarativeUI::SShared& context);
    /** Throws CException for another name than the eight (case matters). */
    static int GetFunctionType(const std::string& name);
    static FunctionGeneratorAttributes ReadAttributes(const XmlNode& node);

    /** Starts the timer; throws CException without a parameter or with more
        than two. */
    FunctionGenerator(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<int>& paramIds, const FunctionGeneratorAttributes& attributes);
    ~FunctionGenerator() override;

    /** The source of "random"; the toolkit's shared generator by default. */
    void SetRandom(juce::Random& random) { mRandom = &random; }
    float GetValue() const { return mValue; }
    int GetStepCount() const { return mStepCount; }
    int GetFunctionTypeInUse() const { return mFunctionType; }

    void UpdateViewFromModel(int) override {}
    void timerCallback() override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Slots::TryRegisterSlot;

    /** The period from the second parameter, and the function it allows. */
    void ReadPeriodParameter();
    float ComputeNextValue(int counter);
    void Tick();

    float mValue;
    int mCounter = 0;
    int mIncrementTime;
    int mFunctionTime;
    int mMaxTime;
    bool mReverse;
    float mMinimum;
    float mMaximum;
    int mStepCount = 0;
    int mFunctionType;
    int mConfiguredFunctionType;
    std::vector<int> mParamIds;
    juce::Random* mRandom;
};

} // namespace Corvane::JuceCorvaneLib
