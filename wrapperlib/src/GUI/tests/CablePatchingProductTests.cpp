// Patching on the product instrument: a cable manager built by the editor's
// UI builder over the product's controller, on a desktop window, patched
// with mouse events handed to the window's peer. Each gesture is one step of
// the controller's undo history, whose clock moves a second between them.

#include "engine/core/CableNumbers.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/UndoSystem.h"
#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::CableManager;

// Oscillator 2's three FM inputs, patched from three product sources.
constexpr const char* kInputs[3] = {"Osc2_FM1In", "Osc2_FM2In", "Osc2_FM3In"};

// Every jack is a 20 pixel square, the outputs on a row at y 40 and the inputs at y 240, with x
// 40, 140 and 240 on both rows. The titles "CM Out 1" and "CM In 1" are the names Patch takes.
std::string PatchGui()
{
    std::string gui = "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
                      "<cablemanager title=\"CM\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" nb-inputs=\"3\" "
                      "nb-outputs=\"3\" none-index=\"0\">";
    // The manager is given the three parameters in the order of kInputs, and jack k + 1 binds
    // kInputs[k]. This shared order lets index k mean the same input in Value, Shows and mIds.
    for (const char* input : kInputs)
        gui += std::string("<multiple_params param=\"") + input + "\"/>";
    for (int k = 0; k < 3; ++k)
        gui += "<cableinput title=\"CM In " + std::to_string(k + 1) + "\" x=\"" + std::to_string(40 + 100 * k) +
               "\" y=\"240\" w=\"20\" h=\"20\" param=\"" + kInputs[k] + "\" none-index=\"0\"/>";
    const char* outputs[3] = {"Oscillator 1 Sine", "Keyboard Gate", "LFO 1 Sine"};
    for (int p = 0; p < 3; ++p)
        gui += "<cableoutput title=\"CM Out " + std::to_string(p + 1) + "\" x=\"" + std::to_string(40 + 100 * p) +
               "\" y=\"40\" w=\"20\" h=\"20\" out-target=\"" + outputs[p] + "\"/>";
    return gui + "</cablemanager></components></gui>";
}

class ProductPatching : public ::testing::Test
{
protected:
    // A failed ASSERT leaves SetUp early and skips the test body, but TearDown still runs, so it
    // has to cope with a null builder and a root that never reached the desktop.
    void SetUp() override
    {
        ASSERT_TRUE(mRig.IsReady());
        for (int k = 0; k < 3; ++k)
        {
            const auto id = ProductInstrumentRig::ParamId(kInputs[k]);
            ASSERT_TRUE(id.has_value()) << kInputs[k];
            mIds[k] = *id;
        }
        // The lambda reads mNow at each call, so Patch moves the history's time just by raising
        // the member.
        mRig.Controller().GetUndoHistory().SetClock([this] { return mNow; });
        const std::string path = mRig.Folder().WriteFile("gui/patch.xml", PatchGui());
        mRoot.setSize(400, 300);
        mBuilder = std::make_unique<JucedUIBuilder>(mRig.Controller(), &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI(path)) << mBuilder->GetLastError();
        mManager = dynamic_cast<CableManager*>(mBuilder->FindComponent("CM"));
        ASSERT_NE(mManager, nullptr);
        // A component has a peer while it is on the desktop, and Patch needs that peer to deliver
        // its events.
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
        ASSERT_NE(mRoot.getPeer(), nullptr);
    }
    void TearDown() override
    {
        mRoot.removeFromDesktop();
        mBuilder.reset();
    }

    /** A second after the last step of the history, press on one jack,
        eight drag steps, release on the other, as the window's peer reports
        them. */
    void Patch(const std::string& from, const std::string& to)
    {
        // The clock counts in nanoseconds, so this is one second.
        mNow += 1'000'000'000;
        juce::ComponentPeer& peer = *mRoot.getPeer();
        const juce::Point<float> start = Centre(from);
        const juce::Point<float> end = Centre(to);
        // Each event is stamped 20 ms after the one before. JUCE finds presses and releases by
        // comparing the buttons with those of the previous event, so no event names its own kind.
        const auto event = [&](juce::Point<float> at, juce::ModifierKeys mods) {
            peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                  juce::MouseInputSource::defaultPressure,
                                  juce::MouseInputSource::defaultOrientation, mTime += 20);
        };
        const auto left = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
        // A move without buttons first brings the mouse over the jack. The same point with the
        // left button down is then the press.
        event(start, {});
        event(start, left);
        // The last step is 8 / 8 and lands exactly on the target. From output 1 at (50, 50) to
        // input 1 at (50, 250) each step is 25 pixels.
        for (int step = 1; step <= 8; ++step)
            event(start + (end - start) * (static_cast<float>(step) / 8.0f), left);
        event(end, {});
    }
    // Bounds are relative to the parent, so they are converted to the root's coordinates, which
    // the peer uses. The jack must exist in PatchGui, since the found component is dereferenced.
    juce::Point<float> Centre(const std::string& jack) const
    {
        const juce::Component* component = mBuilder->FindComponent(jack);
        return mRoot.getLocalArea(component->getParentComponent(), component->getBounds()).getCentre().toFloat();
    }
    double Value(int k) { return mRig.Controller().getParamNormalized(mIds[k]); }
    bool Shows(int k) const { return mManager->GetCable(k)->GetStyle().isVisible(); }

    ProductInstrumentRig mRig;
    std::uint32_t mIds[3] = {};
    std::int64_t mNow = 1'000'000'000'000;
    juce::int64 mTime = 1000;
    JucedViewComp mRoot;
    std::unique_ptr<JucedUIBuilder> mBuilder;
    CableManager* mManager = nullptr;
};

TEST_F(ProductPatching, ADraggedCableIsOneUndoStepAndLiftingItMovesItInOne)
{
    // About 0.0189. An input without a cable reads 0.0, in line with none-index 0, which is why
    // the unplugged checks compare with exactly that.
    const double sine = 3.0 / 159.0;
    Patch("CM Out 1", "CM In 1");
    EXPECT_NEAR(Value(0), sine, 1e-6) << "Oscillator 1 Sine";
    // The engine's own reading of the value must name the same source as the editor's text, or the
    // cable would show one source and play another.
    EXPECT_EQ(Processor::CableSourceOf(static_cast<float>(Value(0))), Processor::CableSource::kOscillator + 2);
    EXPECT_TRUE(Shows(0));

    UndoSystem& history = mRig.Controller().GetUndoHistory();
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(Value(0), 0.0);
    EXPECT_FALSE(Shows(0));
    ASSERT_TRUE(history.CanRedo());
    history.Redo();
    EXPECT_NEAR(Value(0), sine, 1e-6);
    EXPECT_TRUE(Shows(0));

    // Dragging from a plugged input takes its cable along, so this single gesture changes two
    // parameters.
    Patch("CM In 1", "CM In 2");
    EXPECT_EQ(Value(0), 0.0) << "lifted off input 1";
    EXPECT_NEAR(Value(1), sine, 1e-6) << "and plugged into input 2";
    EXPECT_FALSE(Shows(0));
    EXPECT_TRUE(Shows(1));
    // With a step per parameter, one undo would leave either input 1 empty or input 2 still
    // plugged.
    history.Undo();
    EXPECT_NEAR(Value(0), sine, 1e-6) << "one undo restores both inputs";
    EXPECT_EQ(Value(1), 0.0);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
