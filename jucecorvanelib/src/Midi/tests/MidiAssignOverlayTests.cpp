/*
 * Checks which colour a widget's MIDI overlay takes in the learn, map and transfer modes, and
 * which controller it shows. The fixture joins a manager holding an empty user configuration, a
 * plain widget and a controller whose capabilities can be set. Bind copies a set of flags into
 * these objects and then connects them, and Paint draws the overlay into a small image whose
 * pixels the tests read. The manager, the widget and the controller are shared by all steps of a
 * test, so assignments stay until the manager is replaced.
 */
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// Its public fields are the answers to the capability queries, so a test can change them before
// binding. By default it is MIDI-assignable and nothing else.
class Capable : public DeclarativeUI::Test::FakeController
{
public:
    Capable() : FakeController({}) {}
    bool IsMidiAssignable() const override { return midi; }
    bool IsAutomatableSingleMapping() const override { return mapAssignable; }
    bool IsTransferTarget() const override { return transferable; }

    bool midi = true;
    bool mapAssignable = false;
    bool transferable = false;
};

struct Flags
{
    bool midi = true, mapAssignable = false, transferable = false, learned = false;
    bool learnMode = false, mapMode = false, transferMode = false, macroAssigned = false, disabled = false;
};

Flags flags_learn()
{
    Flags f;
    f.learnMode = true;
    return f;
}

class MidiAssignOverlay : public ::testing::Test
{
protected:
    static constexpr int kParam = 9;

    MidiAssignOverlay()
    {
        mWidget.setBounds(0, 0, 20, 20);
        mController.mParamId = kParam;
        MidiAssignmentConfig config;
        config.SetNameAndFactory("Mine", false);
        mManager->StoreMIDIConfig(MidiConfigKey{"Mine", false}, config, false);
        mManager->SetCurrentMidiConfigName(MidiConfigKey{"Mine", false});
    }

    // The assignment is stored before SetController, so that it already exists when the widget is
    // bound. The modes follow once the controller is known.
    void Bind(const Flags& f)
    {
        mController.midi = f.midi;
        mController.mapAssignable = f.mapAssignable;
        mController.transferable = f.transferable;
        if (f.learned)
            mManager->SetMIDICCAssigned(kParam, 10, 0, false, false);
        mWidget.setEnabled(!f.disabled);
        mAssignable.Init(mManager.get(), &mWidget);
        mAssignable.SetController(&mController);
        mAssignable.SetMidiLearnMode(f.learnMode);
        mAssignable.SetMapModes(f.mapMode, f.mapMode);
        mAssignable.SetTransferMode(f.transferMode);
        mAssignable.SetMacroAssigned(f.macroAssigned);
    }

    /** The overlay as a widget paints it: outline, then its shape filled. */
    juce::Image Paint(bool fill = true)
    {
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        juce::Graphics g(image);
        mPainted = mAssignable.PaintMidiAssignOverlay(g);
        // The fill uses whatever colour the overlay left set in the graphics context, so the
        // centre pixel shows the overlay colour itself.
        if (mPainted && fill)
            g.fillRect(mWidget.getLocalBounds());
        return image;
    }

    // Held by pointer so that a test can swap in a fresh manager; Bind must run afterwards to give
    // it to mAssignable.
    std::unique_ptr<MidiConfigManager> mManager = std::make_unique<MidiConfigManager>();
    DeclarativeUI::SmartComponent mWidget{"knob"};
    Capable mController;
    MidiAssignable mAssignable;
    bool mPainted = false;
};

TEST_F(MidiAssignOverlay, ColourFollowsModesAndCapabilities)
{
    struct Case
    {
        const char* name;
        Flags flags;
        juce::uint32 colour;
    };
    const juce::uint32 none = MidiAssignable::kNeutralColour;
    const juce::uint32 red = MidiAssignable::kAssignedColour;
    const juce::uint32 violet = MidiAssignable::kAssignableColour;
    auto flags = [](auto edit) {
        Flags f;
        edit(f);
        return f;
    };
    const std::vector<Case> cases = {
        {"no mode", flags([](Flags&) {}), none},
        {"disabled", flags([](Flags& f) { f.learnMode = true; f.disabled = true; }), none},
        {"learn, no controller", flags([](Flags& f) { f.learnMode = true; }), violet},
        {"learn, controller", flags([](Flags& f) { f.learnMode = true; f.learned = true; }), red},
        {"macro assigned, not MIDI-assignable", flags([](Flags& f) {
             // Learn mode is on as well, but without MIDI capability it does not count, and the
             // macro assignment gives red.
             f.midi = false;
             f.mapAssignable = f.mapMode = f.macroAssigned = f.learnMode = true;
         }),
         red},
        {"transfer over learn", flags([](Flags& f) {
             // A learned controller would give red in learn mode, so violet shows that transfer
             // mode wins.
             f.learnMode = f.learned = f.transferable = f.transferMode = true;
         }),
         violet},
        {"learn over map", flags([](Flags& f) {
             // The macro assignment would give red in map mode; violet shows that learn mode wins,
             // as no controller is learned.
             f.learnMode = f.mapAssignable = f.mapMode = f.macroAssigned = true;
         }),
         violet},
    };
    for (const Case& c : cases)
    {
        // A new manager drops the controller learned by an earlier case, which would otherwise
        // turn a later violet into red.
        mManager = std::make_unique<MidiConfigManager>();
        MidiAssignmentConfig config;
        config.SetNameAndFactory("Mine", false);
        mManager->StoreMIDIConfig(MidiConfigKey{"Mine", false}, config, false);
        mManager->SetCurrentMidiConfigName(MidiConfigKey{"Mine", false});
        Bind(c.flags);
        EXPECT_EQ(mAssignable.GetMidiAssignOverlayColour().getARGB(), c.colour) << c.name;
        const juce::Image image = Paint();
        EXPECT_EQ(mPainted, c.colour != none) << c.name;
        const juce::Colour pixel = image.getPixelAt(10, 10);
        if (c.colour == none)
        {
            EXPECT_EQ(pixel.getAlpha(), 0) << c.name;
        }
        else
        {
            // The overlay is half transparent. ARGB images keep premultiplied colours, so red and
            // blue lose a little precision at this alpha and need the wider tolerance.
            EXPECT_NEAR(pixel.getAlpha(), 0x80, 1) << c.name;
            EXPECT_NEAR(pixel.getRed(), juce::Colour(c.colour).getRed(), 2) << c.name;
            EXPECT_NEAR(pixel.getBlue(), juce::Colour(c.colour).getBlue(), 2) << c.name;
        }
    }
}

TEST_F(MidiAssignOverlay, LearnTargetGetsTheOutline)
{
    Bind(flags_learn());
    Paint(false);
    EXPECT_EQ(Paint(false).getPixelAt(1, 10).getAlpha(), 0);
    mAssignable.SetLearnTarget(true);
    const juce::Image outlined = Paint(false);
    EXPECT_TRUE(mPainted);
    // With the fill left out only the outline is drawn: x = 1 lies on the left border, while the
    // centre stays clear.
    EXPECT_GT(outlined.getPixelAt(1, 10).getAlpha(), 0xC0);
    EXPECT_EQ(outlined.getPixelAt(1, 10).getRed(), 0);
    EXPECT_EQ(outlined.getPixelAt(10, 10).getAlpha(), 0);
}

TEST_F(MidiAssignOverlay, TheExclusiveControllerIsShown)
{
    MidiAssignmentConfig& current = mManager->GetCurrentMIDIConfig(false);
    // The entry must exist before it can carry the non-exclusive flag, so controller 3 goes to
    // another parameter first. It then stays with kParam when controller 7 is added.
    current.AssignController(3, 0, 99, false, false);
    current.SetControllerNonExclusive(3, 0, true);
    current.AssignController(3, 0, kParam, false, false);
    current.AssignController(7, 2, kParam, false, false);
    Bind(flags_learn());
    EXPECT_EQ(mAssignable.GetControllerNumber(), 7);
    EXPECT_EQ(mAssignable.GetChannel(), 2);

    // Controller -1 takes controller 7 away from the parameter, and the second SetController makes
    // the widget look up its assignment again.
    mManager->SetMIDICCAssigned(kParam, -1, 0, false, false);
    mAssignable.SetController(&mController);
    EXPECT_EQ(mAssignable.GetControllerNumber(), 7); // only the shared one left: kept
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
