/*
 * Exercises MIDI configuration on a controller started from product files, through the calls a
 * host or an editor would make. Configuration files are read at start, an assigned controller then
 * drives its parameter through a helper id, and the assignment travels through the saved state
 * into a second controller. Further tests check that built widgets follow a learned assignment and
 * which RPN entries are offered for output. Each test builds its own rig, and a rig must be
 * started before its controller is used.
 */
#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/ControllerMidiConfig.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::WrapperLib::Test
{
namespace
{

// Casts by reference, so a manager of another type throws std::bad_cast at this point instead of
// yielding a null pointer that fails later.
ControllerMidiConfig& MidiOf(BaseController& controller)
{
    return dynamic_cast<ControllerMidiConfig&>(controller.GetMidiConfigManager());
}

// Copies by the stream's size rather than up to a terminator, so zero bytes inside the state
// survive. The string stays usable after the stream and its controller are gone.
std::string SavedState(BaseController& controller)
{
    // The new stream already has a reference count of one; owned() takes that reference over
    // without adding another, so the stream is released on return.
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    EXPECT_EQ(controller.getState(stream), Steinberg::kResultOk);
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

Steinberg::IPtr<Steinberg::MemoryStream> StreamOf(const std::string& bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), nullptr);
    // Writing leaves the position at the end, so without this rewind a reader such as setState
    // would find no bytes.
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

TEST(MidiConfigurationProduct, StartReadsTheProductAndUserFilesInOrder)
{
    // Passing false leaves the start to the explicit Start() call below, because the user's file
    // has to exist before the controller reads its configurations.
    ProductInstrumentRig rig(false);
    // The user's controller file holds the editable entries as the user left
    // them: 73 moved to the resonance, 74 released, the others absent.
    rig.Folder().WriteFile("user/Corvane/" + Resources::GetInstance().GetModuleBaseName() +
                               "/tmp/controllers.prefmidi.xml",
                           R"(<rootnode version="2"><midiconfig name="Generic MIDI Controller" factory="1">
<assignment controller="73" param="Filter1_Resonance" channel="0" editable="1"/>
<assignment controller="74" paramid="-1" channel="0" editable="1"/></midiconfig></rootnode>)");
    // Must exist before Start(), or messages logged while the files load would be missed by the
    // two checks below.
    Corvane::Test::CapturingLogSink log;
    ASSERT_TRUE(rig.Start());
    EXPECT_FALSE(log.Contains("Can't load param name"));
    EXPECT_FALSE(log.Contains("Failed to load"));

    JuceCorvaneLib::MidiConfigManager& manager = MidiOf(rig.Controller()).GetManager();
    EXPECT_EQ(manager.GetMIDIConfigNames(true), (std::vector<std::string>{"Generic", "Empty"}));
    EXPECT_TRUE(manager.IsUserFirst());
    EXPECT_EQ(manager.GetCurrentFallbackMidiConfigName(), "Generic MIDI Controller");
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Generic");
    // Controller 73 must resolve to the resonance, as the user's file says.
    EXPECT_EQ(manager.GetParamAssignment(73, 0, true).paramId,
              static_cast<std::int32_t>(ProductInstrumentRig::ParamId("Filter1_Resonance").value()));
    // Controller 74 is released by an explicit -1 and 71 by being absent from the user's file.
    // Both are still found but have parameter -1, a different result from a controller the
    // configuration doesn't know, where found is false.
    for (const int released : {74, 71})
    {
        const JuceCorvaneLib::MidiAssignmentInfo info = manager.GetParamAssignment(released, 0, true);
        EXPECT_TRUE(info.found) << released;
        EXPECT_EQ(info.paramId, -1) << released;
    }
}

TEST(MidiConfigurationProduct, AnAssignedControllerMovesItsParameter)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    const std::uint32_t cutoff = ProductInstrumentRig::ParamId("Filter1_Cutoff").value();
    Steinberg::Vst::ParamID helper = 0;
    // A host doesn't learn the cutoff's own id here. It gets the id of a helper parameter for bus
    // 0, channel 0, controller 74, and writing 0.25 to that helper must move the cutoff to 0.25.
    ASSERT_EQ(rig.Controller().getMidiControllerAssignment(0, 0, 74, helper), Steinberg::kResultOk);

    ASSERT_EQ(rig.Controller().setParamNormalized(helper, 0.25), Steinberg::kResultOk);
    EXPECT_NEAR(rig.Controller().getParamNormalized(cutoff), 0.25, 1e-3);

    // Learned on the message thread, then driven on the audio road.
    const std::uint32_t resonance = ProductInstrumentRig::ParamId("Filter1_Resonance").value();
    // The arguments are parameter, controller 20, channel 0, configuration selector 0, and no
    // notification to the host. The helper is asked for after the assignment, as a host would do
    // once the mapping has changed.
    ASSERT_TRUE(rig.Controller().SetMIDICCAssigned(resonance, 20, 0, 0, false));
    Steinberg::Vst::ParamID helper20 = 0;
    ASSERT_EQ(rig.Controller().getMidiControllerAssignment(0, 0, 20, helper20), Steinberg::kResultOk);
    ASSERT_EQ(rig.Controller().setParamNormalized(helper20, 0.75), Steinberg::kResultOk);
    EXPECT_NEAR(rig.Controller().getParamNormalized(resonance), 0.75, 1e-3);
}

TEST(MidiConfigurationProduct, TheHostStateKeepsTheCurrentConfiguration)
{
    std::string state;
    // Read outside the inner scope because both rigs use it: the first to assign it, the second to
    // compare against it.
    const std::uint32_t resonance = ProductInstrumentRig::ParamId("Filter1_Resonance").value_or(0);
    {
        ProductInstrumentRig rig;
        ASSERT_TRUE(rig.IsReady());
        ASSERT_TRUE(rig.Controller().SetMIDICCAssigned(resonance, 20, 0, 0, false));
        // The bytes are taken while the first rig is alive; the scope then ends that rig before
        // the second one starts.
        state = SavedState(rig.Controller());
        EXPECT_NE(state.find(JuceCorvaneLib::MidiConfigManager::kHostStateKey), std::string::npos);
    }
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    JuceCorvaneLib::MidiConfigManager& manager = MidiOf(rig.Controller()).GetManager();
    // Shows that controller 20 is unknown to the fresh rig, so the assignment found after setState
    // can have come only from the saved bytes.
    EXPECT_FALSE(manager.GetParamAssignment(20, 0, false).found);
    ASSERT_EQ(rig.Controller().setState(StreamOf(state)), Steinberg::kResultOk);
    EXPECT_EQ(manager.GetParamAssignment(20, 0, false).paramId, static_cast<std::int32_t>(resonance));
    // The restored configuration still counts as modified, so loading a state doesn't pass the
    // learned assignment off as the stored original.
    EXPECT_TRUE(manager.GetCurrentMIDIConfig(false).IsModified());
}

/** The learn state a bound widget of a GUI built over the rig's controller shows. */
struct LearnView
{
    // Writes a one-slider GUI bound to the cutoff and builds it into root. The outcome is kept in
    // built instead of being asserted, since a constructor can't return a failure; callers check
    // it before using Knob.
    explicit LearnView(ProductInstrumentRig& rig)
    {
        const std::string gui = rig.Folder().WriteFile(
            "gui/learn.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"200\" h=\"100\">"
                             "<slider title=\"cutoff\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" "
                             "param=\"Filter1_Cutoff\"/></components></gui>");
        root.setSize(200, 100);
        builder = std::make_unique<JucedUIBuilder>(rig.Controller(), &root, 0);
        built = builder->BuildUI(gui);
    }
    // Returns null when the slider is missing or isn't view-controlled; otherwise returns its
    // assignable for the given parameter id. The pointer belongs to the component, so it is
    // fetched anew for each check.
    JuceCorvaneLib::MidiAssignable* Knob(std::uint32_t id) const
    {
        auto* knob = dynamic_cast<JuceCorvaneLib::DeclarativeUI::IViewControlled*>(builder->FindComponent("cutoff"));
        return knob != nullptr ? &knob->GetMidiAssignable(static_cast<int>(id)) : nullptr;
    }
    // Declared before builder, which holds a pointer to it: members are destroyed in reverse
    // order, so the builder goes first.
    JucedViewComp root;
    std::unique_ptr<JucedUIBuilder> builder;
    bool built = false;
};

TEST(MidiConfigurationProduct, ALearnedControllerShowsOnItsKnob)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    const std::uint32_t cutoff = ProductInstrumentRig::ParamId("Filter1_Cutoff").value();
    LearnView open(rig);
    ASSERT_TRUE(open.built) << open.builder->GetLastError();
    ASSERT_NE(open.Knob(cutoff), nullptr);
    EXPECT_EQ(open.Knob(cutoff)->GetControllerNumber(), -1) << "nothing learned yet";

    // Assigns while the view is open and doesn't rebuild it, so the change from -1 to 74 must
    // reach the existing widget through the controller.
    ASSERT_TRUE(rig.Controller().SetMIDICCAssigned(cutoff, 74, 0, 0, false));
    EXPECT_EQ(open.Knob(cutoff)->GetControllerNumber(), 74) << "an open editor follows the learn";
    EXPECT_EQ(open.Knob(cutoff)->GetChannel(), 0);

    // Built over the same controller while the first view is still open; the assignment predates
    // it, so no change message can have supplied the 74.
    LearnView reopened(rig);
    ASSERT_TRUE(reopened.built) << reopened.builder->GetLastError();
    EXPECT_EQ(reopened.Knob(cutoff)->GetControllerNumber(), 74) << "a new editor reads the configuration";
}

TEST(MidiConfigurationProduct, RpnEntriesSentByActionAreOfferedToTheControllerOutput)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    const std::int32_t cutoff = static_cast<std::int32_t>(ProductInstrumentRig::ParamId("Filter1_Cutoff").value());
    const std::int32_t resonance =
        static_cast<std::int32_t>(ProductInstrumentRig::ParamId("Filter1_Resonance").value());
    ControllerMidiConfig& midi = MidiOf(rig.Controller());
    // Held by reference, so the entries added below go into the manager's own configuration, which
    // GetRpnActionAssignments then reads.
    JuceCorvaneLib::MidiAssignmentConfig& current = midi.GetManager().GetCurrentMIDIConfig(false);
    current.AssignRPN(7, 0, cutoff, true, false);
    current.AssignRPN(3, 2, resonance, true, true);
    // A parameter has one assignment unless marked otherwise: a third one.
    const std::int32_t tune = static_cast<std::int32_t>(ProductInstrumentRig::ParamId("Global_MasterTune").value());
    current.AssignRPN(8, 0, tune, false, false);
    using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(midi.GetRpnActionAssignments(false), (Pairs{{cutoff, 7}})) << "rpn 8 is not sent by an action";
    // The second number packs channel and RPN number. RPN numbers have 14 bits and stay below
    // 16384, so the channel sits above them: RPN 3 on channel 2 gives 3 + 2 * 16384 = 32771, while
    // RPN 7 on channel 0 stays 7. The argument picks entries by the last flag given to AssignRPN.
    EXPECT_EQ(midi.GetRpnActionAssignments(true), (Pairs{{resonance, 3 + 2 * 16384}}));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
