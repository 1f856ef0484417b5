// Notes, voice choice, keyboard gates, hold pedal, voice count, detune and key pitch.

#include "engine/core/EngineCodes.h"
#include "engine/core/KeyboardGates.h"
#include "engine/core/SynthEngine.h"
#include "engine/core/TrellionProcessor.h"
#include "engine/core/VoiceDetune.h"
#include "engine/core/VoiceManager.h"
#include "engine/core/tests/EngineDoubles.h"
#include "engine/core/tests/RecordingHandler.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
/** VCA envelope counters and stages set by hand. */
class FakeEnvelopes final : public IVoiceEnvelopes
{
public:
    // An EnvelopeStage array left zero-filled would hold whichever enumerator is zero, so every
    // voice of both VCAs is set to Idle explicitly.
    FakeEnvelopes()
    {
        for (auto& stages : stage)
            stages.fill(EnvelopeStage::Idle);
    }

    bool IsVcaActive(int vca) noexcept override { return active[vca]; }
    EnvelopeStage VcaStage(int vca, int voice) noexcept override { return stage[vca][voice]; }
    // A larger count means an older trigger. The manager uses it to pick the voice to steal, so
    // tests write the counts directly instead of running blocks.
    int BlocksSinceTrigger(int voice) noexcept override { return sinceTrigger[voice]; }
    int BlocksInRelease(int voice) noexcept override { return inRelease[voice]; }
    // Only records the voice. Its stage and counters stay as set, so a test can tell a voice cut
    // off at once from one left to its release.
    void EndVoice(int voice) noexcept override { ended.push_back(voice); }

    // Index 0 is VCA1 and index 1 is VCA2. VCA2 starts inactive, so its stages play no part in the
    // voice choice until a test switches it on.
    std::array<bool, 2> active{true, false};
    std::array<std::array<EnvelopeStage, kVoiceSlots>, 2> stage{};
    std::array<int, kVoiceSlots> sinceTrigger{};
    std::array<int, kVoiceSlots> inRelease{};
    std::vector<int> ended;
};

/** A voice manager over recording modules and hand-set envelopes. */
struct Voices
{
    // The rack and the envelopes are declared before the manager because it is built from them.
    // SetPolyphony writes to the modules here, which is why tests that inspect module traffic call
    // Clear first.
    explicit Voices(int count = 4) { voices.SetPolyphony(count); }

    /** One note per key, each taking the next voice. */
    void Hold(std::initializer_list<int> keys)
    {
        // Free voices are taken from 0 upwards, so on a fresh fixture the nth key lands on voice n
        // - 1. This holds while there are no more keys than voices, and the expected voice numbers
        // below depend on it.
        for (int key : keys)
            voices.NoteOn(key, 100);
    }
    /** Every key up, and VCA1 releasing each voice for the given blocks. */
    void Release(std::initializer_list<int> keys, std::initializer_list<int> blocks)
    {
        // The key ups come first so the gates are already off when the stages are set to Release.
        for (int key : keys)
            voices.NoteOff(key);
        // Blocks are assigned by voice from 0, not looked up by key, so the keys must start from
        // the first one held. Release({60}, {4}) therefore touches voice 0 alone.
        int v = 0;
        for (int b : blocks)
        {
            envelopes.stage[0][v] = EnvelopeStage::Release;
            envelopes.inRelease[v++] = b;
        }
    }
    const GateState& Gate(int voice) const { return voices.Gates().Gate(voice); }

    RecordingModuleRack modules;
    FakeEnvelopes envelopes;
    VoiceManager voices{modules, envelopes};
};
} // namespace

// Each case pits one rule against the next. In order of preference, the manager takes a free
// voice, then a releasing voice that played the same key, then the longest release, then the
// oldest trigger.
TEST(VoiceManager, NoteOnChoosesItsVoiceByTheReleaseAndStealRules)
{
    struct Case
    {
        std::string situation;
        std::function<int(Voices&)> play; ///< sets up and plays the note, returning its voice
        int expected;
    };
    const std::vector<Case> cases = {
        {"voices 0 and 1 held, 2 and 3 free",
         [](Voices& s) {
             s.Hold({60, 62});
             return s.voices.NoteOn(64, 100);
         },
         2},
        {"all released for 10, 30, 20, 5 blocks",
         [](Voices& s) {
             s.Hold({60, 62, 64, 65});
             // Voice 1 has been releasing longest, at 30 blocks, and is taken.
             s.Release({60, 62, 64, 65}, {10, 30, 20, 5});
             return s.voices.NoteOn(67, 100);
         },
         1},
        {"all released, voice 3 played the same key",
         [](Voices& s) {
             s.Hold({60, 62, 64, 65});
             // By release length voice 1 would win with 30 blocks, but key 65 last played on voice
             // 3, which wins with only 5.
             s.Release({60, 62, 64, 65}, {10, 30, 20, 5});
             return s.voices.NoteOn(65, 100);
         },
         3},
        {"none released, none free: the oldest trigger is stolen",
         [](Voices& s) {
             s.Hold({60, 62, 64, 65});
             // With nothing to reuse, the largest count decides: 9 blocks since the trigger, at
             // voice 2.
             s.envelopes.sinceTrigger = {7, 3, 9, 1};
             return s.voices.NoteOn(67, 100);
         },
         2},
        {"one released, three held: the released one beats stealing",
         [](Voices& s) {
             s.Hold({60, 62, 64, 65});
             s.Release({60}, {4});
             // Stealing would take voice 2, with a count of 9. The answer 0 shows that the trigger
             // age is not consulted while any voice is releasing.
             s.envelopes.sinceTrigger = {1, 3, 9, 2};
             return s.voices.NoteOn(67, 100);
         },
         0},
        {"released on VCA1 but VCA2 still sustaining: no candidate",
         [](Voices& s) {
             s.Hold({60, 62, 64, 65});
             s.Release({60, 62, 64, 65}, {10, 30, 20, 5});
             // A voice counts as released only when every active VCA is releasing. With VCA2
             // sustaining, the release times are ignored and the choice falls to the oldest
             // trigger, voice 2, not to voice 1 with its 30 blocks.
             s.envelopes.active[1] = true;
             s.envelopes.stage[1].fill(EnvelopeStage::Sustain);
             s.envelopes.sinceTrigger = {7, 3, 9, 1};
             return s.voices.NoteOn(67, 100);
         },
         2},
        {"an ended voice is free again",
         [](Voices& s) {
             s.Hold({60, 62, 64, 65});
             s.Release({60, 62, 64, 65}, {10, 30, 20, 5});
             // Voice 1 still has the longest release, so the result 2 can only come from the ended
             // voice being treated as free.
             s.voices.EndVoice(2);
             return s.voices.NoteOn(67, 100);
         },
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.situation);
        // A new fixture per case keeps gates, keys and counters from one situation out of the
        // next.
        Voices s;
        const int voice = c.play(s);
        EXPECT_EQ(voice, c.expected);
        EXPECT_TRUE(s.voices.Gates().IsOn(voice));
        EXPECT_TRUE(s.voices.IsSounding(voice));
    }
}

TEST(VoiceManager, MonoModePlaysTheLatestNoteOnVoiceZero)
{
    Voices s(1);
    EXPECT_EQ(s.voices.NoteOn(60, 100), 0);
    s.voices.EndOfBlock();
    EXPECT_EQ(s.voices.NoteOn(64, 90), 0);
    EXPECT_EQ(s.voices.Key(0), 64);
    EXPECT_EQ(s.Gate(0).level, 1);
    // A first gate leaves retrigger at 0. It is 1 here because key 64 arrived while the gate was
    // still on from key 60.
    EXPECT_EQ(s.Gate(0).retrigger, 1);

    s.voices.NoteOff(60); // no longer voice 0's key: ignored, no return to it
    EXPECT_EQ(s.Gate(0).level, 1);
    s.voices.NoteOff(64);
    EXPECT_EQ(s.Gate(0).level, 0);
}

TEST(VoiceManager, NoteStartWritesTheVoiceStateAndRestartsTheLfos)
{
    Voices s;
    // Drops the writes made by the fixture's SetPolyphony, so the counts below come from the note
    // alone.
    s.modules.Clear();
    const int voice = s.voices.NoteOn(60, 100);
    // The last number of each tuple is how many calls are expected, one for each instance of that
    // module: two LFOs, two output amps, four filters and one mixer.
    for (const auto& [module, code, instances] :
         {std::tuple{ModuleId::Lfo, Lfo::kCodeVoiceRestart, 2}, std::tuple{ModuleId::Lfo, Lfo::kCodeVoiceState, 2},
          std::tuple{ModuleId::OutputAmp, OutputAmp::kCodeVoiceState, 2},
          std::tuple{ModuleId::MultimodeFilter, MultimodeFilter::kCodeGate, 4},
          std::tuple{ModuleId::SuperMixer, SuperMixer::kCodeVoiceState, 1}})
    {
        const std::vector<ModuleCall> calls = s.modules.Calls(module, code);
        ASSERT_EQ(static_cast<int>(calls.size()), instances) << code;
        for (const ModuleCall& call : calls)
        {
            EXPECT_EQ(call.message.index, voice);
            // A restart message is checked for its voice only. The other codes also carry the
            // voice state in the first integer slot.
            if (code != Lfo::kCodeVoiceRestart)
            {
                EXPECT_EQ(call.message.i[0], kVoiceSounding);
            }
        }
    }

    // A retriggered voice restarts its LFOs but is already sounding.
    s.voices.SetPolyphony(1);
    // Cleared after the voice count change, because that change writes to the modules too.
    s.modules.Clear();
    s.voices.NoteOn(62, 100);
    EXPECT_EQ(s.modules.Calls(ModuleId::Lfo, Lfo::kCodeVoiceRestart).size(), 2u);
    EXPECT_TRUE(s.modules.Calls(ModuleId::OutputAmp, OutputAmp::kCodeVoiceState).empty());
}

TEST(KeyboardGates, GateOnAndOffFollowTheRetriggerAndAnyVoiceRules)
{
    KeyboardGates gates;
    // Both references are live views, so they show each later gate call without being fetched
    // again. Voice 0 is never gated in this test, so what its any-voice fields show comes from
    // other voices.
    const GateState& first = gates.Gate(0);
    const GateState& second = gates.Gate(1);

    gates.GateOn(1);
    EXPECT_EQ(second.level, 1);
    EXPECT_EQ(second.retrigger, 0);
    EXPECT_EQ(first.anyVoiceLevel, 1);
    EXPECT_EQ(first.anyVoiceRetrigger, 0);
    EXPECT_EQ(first.level, 0);

    gates.GateOff(1);
    EXPECT_EQ(first.anyVoiceLevel, 0);
    // The two retrigger rules part here. Voice 1 was released before, so its own retrigger rises,
    // but no voice was on at this moment, so the any-voice one stays 0.
    gates.GateOn(1);
    EXPECT_EQ(second.retrigger, 1) << "released before";
    EXPECT_EQ(first.anyVoiceRetrigger, 0);

    gates.ClearPulses();
    // Now the gate is on already, which raises both retriggers.
    gates.GateOn(1);
    EXPECT_EQ(second.retrigger, 1) << "on while on";
    EXPECT_EQ(first.anyVoiceRetrigger, 1);

    // Clears the retrigger pulses and leaves the levels alone: voice 1 is still on, and its gate
    // off below is what brings its level to 0.
    gates.ClearPulses();
    for (int v = 0; v < kVoiceSlots; ++v)
        EXPECT_EQ(gates.Gate(v).retrigger, 0);
    EXPECT_EQ(first.anyVoiceRetrigger, 0);

    gates.GateOn(2);
    // The any-voice level drops only with the last gate, so voice 2 keeps it at 1 until its own
    // gate off.
    gates.GateOff(1);
    EXPECT_EQ(first.anyVoiceLevel, 1) << "voice 2 is still on";
    EXPECT_EQ(second.level, 0);

    gates.GateOff(2);
    EXPECT_EQ(first.anyVoiceLevel, 0);
    EXPECT_EQ(first.anyVoiceRetrigger, 0);
    EXPECT_EQ(second.releasedBefore, 1);
    EXPECT_EQ(gates.Gate(2).releasedBefore, 1);

    EXPECT_EQ(gates.Port(5).kind, PortKind::Gate);
    EXPECT_EQ(gates.Port(5).data, nullptr);
    // The port points at the voice's own gate state and carries no sample data, so a connected
    // module sees later gate changes without a new port.
    EXPECT_EQ(gates.Port(5).gate.state, &gates.Gate(5));
}

TEST(VoiceManager, HoldPedalKeepsReleasedKeysUntilItIsLifted)
{
    Voices s;
    const int first = s.voices.NoteOn(60, 100);
    const int second = s.voices.NoteOn(64, 100);

    s.voices.SetHoldPedal(true);
    // Key state and gate part company under the pedal: the key is recorded as up while the gate
    // stays on.
    s.voices.NoteOff(60);
    EXPECT_EQ(s.Gate(first).level, 1);
    EXPECT_FALSE(s.voices.IsKeyDown(first));

    // A key struck again while held takes a voice by the normal rule.
    const int again = s.voices.NoteOn(60, 100);
    EXPECT_NE(again, first);
    EXPECT_NE(again, second);

    // Lifting the pedal releases gated voices whose key is up. Two voices now play key 60, and
    // only the first loses its gate, so the key state has to be kept per voice and not per key.
    s.voices.SetHoldPedal(false);
    EXPECT_EQ(s.Gate(first).level, 0);
    EXPECT_EQ(s.Gate(second).level, 1) << "key 64 is still pressed";
    EXPECT_EQ(s.Gate(again).level, 1);
}

TEST(VoiceManager, VoiceCountIsClampedSetInEveryModuleAndReleasesVoicesBeyondIt)
{
    Voices s(8);
    s.modules.Clear();
    // 40 is clamped to 32 and 0 to 1, and the modules receive the clamped values.
    s.voices.SetPolyphony(40);
    s.voices.SetPolyphony(0);
    EXPECT_EQ(s.modules.voiceCounts, (std::vector<int>{32, 1}));

    s.voices.SetPolyphony(8);
    s.Hold({60, 61, 62, 63, 64, 65});
    // Voices 3, 4 and 5 lose their gates, while 0 to 2 keep playing.
    s.voices.SetPolyphony(3);
    EXPECT_EQ(s.voices.VoiceCount(), 3);
    for (int v = 0; v < 6; ++v)
        EXPECT_EQ(s.Gate(v).level, v < 3 ? 1 : 0) << v;

    // Voices beyond the count are never chosen again, and no state write
    // addresses them: the modules would clamp it onto another voice.
    s.envelopes.sinceTrigger = {1, 5, 2, 0, 0, 0, 0, 0};
    // Voices 0 to 2 are all held, so one is stolen. Of their counts 1, 5 and 2 the largest belongs
    // to voice 1.
    EXPECT_EQ(s.voices.NoteOn(70, 100), 1);
    s.modules.Clear();
    s.voices.AllSoundsOff();
    // Envelopes are ended for every slot, including those beyond the voice count. The exact total
    // also shows that neither the smaller count nor the steal ended an envelope earlier.
    EXPECT_EQ(s.envelopes.ended.size(), static_cast<std::size_t>(kVoiceSlots));
    for (const ModuleCall& call : s.modules.calls)
        EXPECT_LT(call.message.index, 3);
}

TEST(VoiceManager, AllSoundsOffReleasesEverything)
{
    Voices s;
    s.Hold({60, 62, 64});
    // With the pedal down, key ups alone would leave the gates on, so the call has to lift the
    // pedal as well.
    s.voices.SetHoldPedal(true);
    s.voices.AllSoundsOff();
    EXPECT_FALSE(s.voices.HoldPedal());
    EXPECT_FALSE(s.voices.Gates().AnyOn());
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        EXPECT_FALSE(s.voices.IsSounding(v));
        EXPECT_FALSE(s.voices.IsKeyDown(v));
    }
    // A free voice whose gate is off is taken first.
    EXPECT_EQ(s.voices.NoteOn(67, 100), 0);
}

TEST(VoiceManager, AllNotesOffReleasesEveryNoteAsItsNoteOffWouldAndTheHoldPedalKeepsThem)
{
    Voices s;
    s.Hold({60, 62, 64});
    // Gates go off but no envelope is ended, so the voices stay sounding through their release.
    // This is the difference from AllSoundsOff.
    s.voices.AllNotesOff();
    EXPECT_FALSE(s.voices.Gates().AnyOn());
    EXPECT_TRUE(s.envelopes.ended.empty()) << "the voices play their release";
    for (int v = 0; v < 3; ++v)
        EXPECT_TRUE(s.voices.IsSounding(v)) << v;

    Voices held;
    held.Hold({60, 62});
    held.voices.SetHoldPedal(true);
    // Under the pedal this only marks the keys as up. Gates and pedal stay as they are until the
    // pedal is lifted.
    held.voices.AllNotesOff();
    EXPECT_TRUE(held.voices.HoldPedal());
    EXPECT_EQ(held.Gate(0).level, 1);
    EXPECT_EQ(held.Gate(1).level, 1);
    EXPECT_FALSE(held.voices.IsKeyDown(0));
    held.voices.SetHoldPedal(false);
    EXPECT_FALSE(held.voices.Gates().AnyOn()) << "lifting the pedal releases them";
}

TEST(VoiceDetune, MapFromItsStartGivesTheFactorsAndPathGains)
{
    struct Case
    {
        float amount;
        int voice;
        float factor;
        float path1;
        float path2;
    };
    // Voice 0 has the factor 1.000036 at both amounts, while its first path gain moves from 0.5036
    // at amount 0 to 0.5396 at amount 1.
    for (const Case& c : {Case{1.0f, 0, 1.000036f, 0.5396f, 0.4604f}, Case{1.0f, 1, 1.0069672f, 0.601376f, 0.398624f},
                          Case{0.0f, 0, 1.000036f, 0.5036f, 0.4964f}})
    {
        // Apply advances the map's state, so each case needs a new map to start from the same
        // point.
        VoiceDetune detune;
        detune.Apply(c.amount);
        EXPECT_NEAR(detune.Factor(c.voice), c.factor, 1e-6) << c.amount << " " << c.voice;
        EXPECT_NEAR(detune.PathGain(0, c.voice), c.path1, 1e-6);
        EXPECT_NEAR(detune.PathGain(1, c.voice), c.path2, 1e-6);
    }

    VoiceDetune detune;
    // One map runs through all three amounts, so the gains must sum to 1 from any state reached,
    // not just from the start. The list ends at 1.0 because the check after the loop reads the map
    // at that amount.
    for (float amount : {0.0f, 0.3f, 1.0f})
    {
        detune.Apply(amount);
        for (int v = 0; v < kVoiceSlots; ++v)
            EXPECT_NEAR(detune.PathGain(0, v) + detune.PathGain(1, v), 1.0f, 1e-6f);
    }
    // The scale is kept as written: at amount 1 the last voice is about 21 % sharp.
    EXPECT_NEAR(detune.Factor(31), 1.213, 0.001);
}

// The factors depend on how often the map has been advanced as well as on the amount, so a
// separate map is taken through the same calls and compared exactly.
TEST(SynthEngine, DetuneMessagesAdvanceTheVoiceMapOncePerVoice)
{
    auto engine = std::make_unique<SynthEngine>();
    const double start = engine->Voices().Detune().State(); // after the initial detune
    VoiceDetune expected;
    // Repeats the detune that the engine applies when it is built. Without it the two maps would
    // be one step apart.
    expected.Apply(0.0f);
    ASSERT_EQ(start, expected.State());

    EngineMessage message;
    message.code = EngineCode::kVoiceDetune;
    message.f[0] = 0.5f;
    // If the dispatch advanced the map twice or not at all, its factors would differ from those
    // after a single Apply.
    engine->Dispatch(message);
    expected.Apply(0.5f);
    for (int v = 0; v < kVoiceSlots; ++v)
        EXPECT_EQ(engine->Voices().Detune().Factor(v), expected.Factor(v));
}

// The distance from key 60 is multiplied by the slope and turned into a ratio, with straight-line
// interpolation between semitones. Key 61 at slope 0.8 is 0.8 semitone up: 1 + 0.8 * 0.0594631 =
// 1.0475705. Step mode makes that a whole semitone, 1.0594631.
TEST(SynthEngine, KeyPitchFollowsTheKeyFollowerSlopeAndStepMode)
{
    auto engine = std::make_unique<SynthEngine>();
    auto follower = [&](float slope, bool step) {
        EngineMessage message;
        message.code = EngineCode::kKeyFollower;
        message.index = 0;
        message.f[KeyFollowerSlots::kSlope] = slope;
        message.i[KeyFollowerSlots::kStep] = step ? 1 : 0;
        engine->Dispatch(message);
    };
    struct Case
    {
        float slope;
        bool step;
        int key;
        float ratio;
    };
    for (const Case& c : {Case{1.0f, false, 72, 2.0f}, Case{1.0f, false, 69, 1.6817928f},
                          Case{0.8f, false, 61, 1.0475705f}, Case{0.8f, true, 61, 1.0594631f},
                          Case{1.0f, false, 48, 0.5f}, Case{0.0f, false, 96, 1.0f}})
    {
        follower(c.slope, c.step);
        engine->NoteOn(c.key, 100);
        // The voice is found by its key, since the choice of voice is not what is tested here. The
        // search ends because the note on has just given that key to a voice.
        int voice = 0;
        while (engine->Voices().Key(voice) != c.key)
            ++voice;
        EXPECT_NEAR(engine->KeyPitch(voice, 1), c.ratio, 1e-6) << c.slope << " " << c.key;
        // Selector 1 reads the follower set through message index 0. Selector 0 stays at 1.0
        // whatever the slope.
        EXPECT_EQ(engine->KeyPitch(voice, 0), 1.0f);
        engine->NoteOff(c.key);
    }
    // A voice that never played reads the base key.
    EXPECT_EQ(engine->KeyPitch(31, 1), 1.0f);
}

TEST(TrellionProcessor, MidiEventsPlayNotesWhateverTheChannel)
{
    RecordingHandler handler;
    TrellionProcessor processor;
    ASSERT_TRUE(processor.Init(&handler));
    const VoiceManager& voices = static_cast<SynthEngine*>(processor.Core())->Voices();

    // Needs at least the status byte. Data bytes not given are sent as 0, and the byte count still
    // tells the real length, as for the one-byte clock message.
    auto send = [&](std::initializer_list<std::uint8_t> bytes) {
        CorvaneMIDIPacket packet;
        const std::uint8_t* b = bytes.begin();
        packet.mStatus = b[0];
        packet.mData1 = bytes.size() > 1 ? b[1] : 0;
        packet.mData2 = bytes.size() > 2 ? b[2] : 0;
        packet.mByteCount = static_cast<std::int32_t>(bytes.size());
        return processor.ProcessMidiEvent(&packet);
    };
    /** Voice, gate level, key and pressure of every voice. */
    auto snapshot = [&] {
        std::vector<std::array<int, 4>> state;
        for (int v = 0; v < kVoiceSlots; ++v)
            state.push_back({voices.Gates().Gate(v).level, voices.Key(v), voices.Pressure(v), voices.Velocity(v)});
        return state;
    };
    auto keyVoice = [&](int key) {
        // A matching key is not enough, since a released voice may still report it, so the gate
        // must be on too. Returns -1 when no voice holds the key.
        for (int v = 0; v < kVoiceSlots; ++v)
            if (voices.Key(v) == key && voices.Gates().IsOn(v))
                return v;
        return -1;
    };

    // 0x90 and 0x93 are note on for channels 1 and 4. Both notes are released by a note off on
    // channel 1, so the channel is ignored on that side as well.
    for (std::uint8_t status : {0x90, 0x93})
    {
        EXPECT_TRUE(send({status, 60, 100}));
        // Stops the test on -1, which would otherwise be used as a voice index.
        ASSERT_GE(keyVoice(60), 0) << int(status);
        EXPECT_EQ(voices.Velocity(keyVoice(60)), 100);
        EXPECT_TRUE(send({0x80, 60, 0}));
    }

    // In MIDI a note on with velocity 0 means note off, so it must release the key just as 0x80
    // does, whatever release velocity the latter carries.
    for (std::initializer_list<std::uint8_t> off : {std::initializer_list<std::uint8_t>{0x90, 60, 0}, {0x80, 60, 64}})
    {
        send({0x90, 60, 100});
        ASSERT_GE(keyVoice(60), 0);
        EXPECT_TRUE(send(off));
        EXPECT_EQ(keyVoice(60), -1);
    }

    send({0x90, 60, 100});
    EXPECT_TRUE(send({0xA0, 60, 50}));
    EXPECT_EQ(voices.Pressure(keyVoice(60)), 50);

    // Key 60 is still held here, so a stray release or pressure change would show. Clock, the hold
    // pedal controller and a centred pitch bend are all accepted without changing a voice's gate,
    // key, pressure or velocity.
    const auto before = snapshot();
    EXPECT_TRUE(send({0xF8}));
    EXPECT_TRUE(send({0xB0, 64, 127}));
    EXPECT_TRUE(send({0xE0, 0, 64}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(processor.ProcessMidiEvent(nullptr));
}

TEST(SynthEngine, NotesReachTheVoiceControl)
{
    RecordingModuleRack modules;
    RecordingVoiceControl voices;
    // Built on recording doubles, so the test sees just what the engine passes on, with no voice
    // choice involved.
    auto engine = std::make_unique<SynthEngine>(modules, voices);
    engine->NoteOn(60, 90);
    engine->NoteOff(60);
    engine->SetPolyPressure(62, 30);
    // A note off is recorded as velocity 0. The pressure for key 62 arrives although that key was
    // never played, so the engine leaves such filtering to the voice control.
    EXPECT_EQ(voices.notes, (std::vector<std::pair<int, int>>{{60, 90}, {60, 0}}));
    EXPECT_EQ(voices.pressures, (std::vector<std::pair<int, int>>{{62, 30}}));
}
