#pragma once

#include "engine/dsp/effects/Chorus.h"
#include "engine/dsp/effects/Phaser.h"
#include "engine/dsp/effects/StereoDelay.h"

namespace Corvane::Processor::Test
{

/** The settings of the output-path effects as the parameter layer sends them
    (engine units), with values that make the effect plainly audible. */
struct ChorusSettings
{
    float wetDb = 0.0f;
    float dryDb = -100.0f;
    int type = 0;
    float delayMs = 10.0f;
    float depth = 0.5f;
    float rateHz = 0.5f;
    float stereoRateHz = 0.2f;
    float stereoAmount = 0.0f;
};

inline void Send(Chorus& chorus, const ChorusSettings& s)
{
    EngineMessage message;
    message.f[Chorus::kWetDb] = s.wetDb;
    message.f[Chorus::kDryDb] = s.dryDb;
    message.i[Chorus::kType] = s.type;
    message.f[Chorus::kDelayMs] = s.delayMs;
    message.f[Chorus::kDepth] = s.depth;
    message.f[Chorus::kRateHz] = s.rateHz;
    message.f[Chorus::kStereoRateHz] = s.stereoRateHz;
    message.f[Chorus::kStereoAmount] = s.stereoAmount;
    chorus.Update(message, Chorus::kCodePath1);
}

struct PhaserSettings
{
    float wetDb = 0.0f;
    float dryDb = -100.0f;
    float sweepHz = 1000.0f;
    float depth = 0.0f;
    float feedback = 0.0f;
    int stages = 6;
    float rateHz = 0.5f;
    float stereo = 0.0f;
};

inline void Send(Phaser& phaser, const PhaserSettings& s)
{
    EngineMessage message;
    message.f[Phaser::kWetDb] = s.wetDb;
    message.f[Phaser::kDryDb] = s.dryDb;
    message.f[Phaser::kSweepHz] = s.sweepHz;
    message.f[Phaser::kDepth] = s.depth;
    message.f[Phaser::kFeedback] = s.feedback;
    message.i[Phaser::kStages] = s.stages;
    message.f[Phaser::kRateHz] = s.rateHz;
    message.f[Phaser::kStereo] = s.stereo;
    phaser.Update(message, Phaser::kCodePath1);
}

struct DelaySettings
{
    float timeLeftMs = 1000.0f;
    float timeRightMs = 1000.0f;
    float feedbackLeftDb = -100.0f;
    float feedbackRightDb = -100.0f;
    float crossLeftToRightDb = -100.0f;
    float crossRightToLeftDb = -100.0f;
    float wetDb = 0.0f;
    float dryDb = -100.0f;
    float tempo = 120.0f;
    int sync = 0;
    int divisorLeft = 1;
    int divisorRight = 1;
};

inline void Send(StereoDelay& delay, const DelaySettings& s)
{
    EngineMessage message;
    message.f[StereoDelay::kTimeLeftMs] = s.timeLeftMs;
    message.f[StereoDelay::kTimeRightMs] = s.timeRightMs;
    message.f[StereoDelay::kFeedbackLeftDb] = s.feedbackLeftDb;
    message.f[StereoDelay::kFeedbackRightDb] = s.feedbackRightDb;
    message.f[StereoDelay::kCrossLeftToRightDb] = s.crossLeftToRightDb;
    message.f[StereoDelay::kCrossRightToLeftDb] = s.crossRightToLeftDb;
    message.f[StereoDelay::kWetDb] = s.wetDb;
    message.f[StereoDelay::kDryDb] = s.dryDb;
    message.f[StereoDelay::kTempoBpm] = s.tempo;
    message.i[StereoDelay::kSync] = s.sync;
    message.i[StereoDelay::kDivisorLeft] = s.divisorLeft;
    message.i[StereoDelay::kDivisorRight] = s.divisorRight;
    delay.Update(message, StereoDelay::kCodePath1);
}

/** A rich chorus, a swept phaser and a stereo delay with feedback, as the
    engine-level tests and benchmarks run them. */
inline ChorusSettings RichChorus()
{
    ChorusSettings s;
    s.dryDb = -3.0f;
    s.type = 2;
    s.delayMs = 12.0f;
    s.depth = 0.6f;
    s.rateHz = 1.5f;
    s.stereoRateHz = 0.3f;
    s.stereoAmount = 0.15f;
    return s;
}

inline PhaserSettings SweptPhaser()
{
    PhaserSettings s;
    s.dryDb = -3.0f;
    s.sweepHz = 900.0f;
    s.depth = 0.7f;
    s.feedback = 0.6f;
    s.stages = 12;
    s.rateHz = 0.8f;
    s.stereo = 0.5f;
    return s;
}

inline DelaySettings EchoDelay()
{
    DelaySettings s;
    s.timeLeftMs = 333.0f;
    s.timeRightMs = 500.0f;
    s.feedbackLeftDb = -6.0f;
    s.feedbackRightDb = -6.0f;
    s.crossLeftToRightDb = -12.0f;
    s.crossRightToLeftDb = -12.0f;
    s.dryDb = 0.0f;
    return s;
}

} // namespace Corvane::Processor::Test
