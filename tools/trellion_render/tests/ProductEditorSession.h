#pragma once

// The built bundle's product editor in JUCE's VST3 hosting, driven as a user
// drives it: the editor in a window of the virtual X server, the pointer
// moved and clicked through the X server, the picture read back from it.
// Where the widgets are comes from product_gui_probe, which builds the same
// bundle's GUI in software.

#include "testsupport/XScreenCapture.h"
#include "testsupport/XTestKeyboard.h"
#include "testsupport/XTestPointer.h"

#include "tools/trellion_render/tests/HostStateText.h"
#include "wrapperlib/src/VST3/IEditorStatistics.h"
#include "wrapperlib/src/VST3/IProcessStatistics.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::Tools::Test
{

/** One named component of the built editor, as the probe prints it. */
struct ProbedWidget
{
    std::string name;
    std::string type;
    juce::Rectangle<int> bounds;
    bool shown = false;
    std::string text;
    std::string cableSource;
    std::vector<std::string> params;

    bool IsA(const std::string& typeName) const { return type.find(typeName) != std::string::npos; }
};

/** One host parameter of the product, from its content description. */
struct ProbedParameter
{
    std::string name;
    std::string displayName;
    std::string group;
    bool instrument = false;
    std::vector<std::string> items;
};

struct ProbedLayout
{
    bool ok = false;
    /** What the probe printed on its error stream, and how it ended when it failed. */
    std::string errors;
    std::vector<ProbedWidget> widgets;
    std::vector<ProbedParameter> parameters;

    const ProbedWidget* Find(const std::string& name) const;
    /** The first widget of that type bound to the parameter. */
    const ProbedWidget* BoundTo(const std::string& param, const std::string& typeName) const;
    const ProbedWidget* OutputOf(const std::string& cableSource) const;
    const ProbedParameter* Parameter(const std::string& name) const;
    /** Names of the cable inputs: parameters on the cable sources, apart
        from the oscillator groups' setters, which set three oscillators'
        cables at once and have no jack of their own. */
    std::vector<std::string> CableInputs() const;
    /** The cable sources that have a module (not "None", not reserved). */
    std::vector<std::string> CableSources() const;
};

/** Runs the probe over the bundle at a size and page; over a component
    state file (a host project's or a preset's bytes) when one is given;
    with the editor on the desktop, as an opened one is, when shown (the
    Perform page lists the edited macro's destinations only then). The
    probe's home says the first-run tours were offered, unless a
    preferences file is given to stand in their place ("none": a new
    user's home, without one). */
ProbedLayout ProbeLayout(const std::string& bundle, const std::string& size = "100%", int page = 0,
                         const std::string& stateFile = {}, bool shown = false, const std::string& preferences = {});

/** The cables an editor draws, as the probe reports them. */
struct DrawnCables
{
    bool ok = false;
    /** Input parameter → source, one entry per drawn cable. */
    std::map<std::string, std::string> cables;
    /** Inputs drawn twice, or whose cable ends off its jacks. */
    std::vector<std::string> faults;
    /** What the probe wrote on its error stream. */
    std::string errors;
};

/** Builds the bundle's editor in the probe over a component state file (a
    host project's or a preset's bytes), restored before the editor is built
    or under it, and reports the cables it draws. */
DrawnCables ProbeCables(const std::string& bundle, const std::string& stateFile, bool underTheEditor);
/** The cables the parameters name, input → source: every cable input not at "None". */
using NamedCables = std::map<std::string, std::string>;
/** What differs between the cables the parameters name and those drawn, one
    line each; none when they agree. */
std::vector<std::string> CableDifferences(const NamedCables& named, const DrawnCables& drawn);

/** The plug-in's log file in the user data folder the test program set, line by line. */
std::vector<std::string> PluginLogLines();
/** Its lines from the first'th on that contain the text. */
std::vector<std::string> PluginLogLinesWith(const std::string& text, std::size_t first = 0);
/** The first ten lines, one a line, for a failure message. */
std::string FirstLinesJoined(const std::vector<std::string>& lines);

/** Runs the loop of this (the host's) message thread. */
void Pump(int milliseconds);
/** Pumps until the condition holds, at most the given time; whether it held. */
bool PumpUntil(const std::function<bool()>& condition, int milliseconds);

/** Records a parameter's gestures and values as the host sees them. */
class ParameterRecorder : public juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder(juce::AudioProcessorParameter& parameter);
    ~ParameterRecorder() override;
    void parameterValueChanged(int, float value) override
    {
        events.push_back("value");
        values.push_back(value);
    }
    void parameterGestureChanged(int, bool starting) override { events.push_back(starting ? "begin" : "end"); }
    std::vector<std::string> events;
    std::vector<float> values;

private:
    juce::AudioProcessorParameter& mParameter;
};

/** What the home says of the editor's first-run tours when a session starts. */
enum class Tours
{
    /** Both offers made ("StartTutoOnLaunch" 0, "StartNewsTuto" 3 written
        into the real preferences file first): no popup comes up. */
    kOffered,
    /** The preferences file as the test left it (the first-run tests). */
    kAsInTheHome,
};

/** One instance of the bundle's plug-in with its editor in a window at the
    screen's top left. */
class EditorSession
{
public:
    explicit EditorSession(const std::string& bundle, Tours tours = Tours::kOffered);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    bool IsReady() const { return mPlugin != nullptr; }
    juce::AudioPluginInstance& Plugin() { return *mPlugin; }
    /** The host parameter of that display name, or null. */
    juce::AudioProcessorParameter* Param(const std::string& displayName) const;

    /** Opens the editor in its window, then runs the loop for settleMs. */
    bool OpenEditor(int settleMs = 1500);
    void CloseEditor();
    juce::AudioProcessorEditor* Editor() const { return mEditor.get(); }
    /** The editor's area on the screen. */
    juce::Rectangle<int> ScreenBounds() const;
    /** Where a widget's centre is on the screen. */
    juce::Point<int> ScreenCentre(const ProbedWidget& widget) const;
    Corvane::Test::CapturedPixels Capture() const;

    void Hover(juce::Point<int> at);
    void Click(juce::Point<int> at);
    /** A click of the right button (the controls' MIDI learn menu). */
    void RightClick(juce::Point<int> at);
    void DoubleClick(juce::Point<int> at);
    /** Presses the button there and holds it until Release. */
    void Press(juce::Point<int> at);
    void Release();
    /** Press, move in steps, release. */
    void Drag(juce::Point<int> from, juce::Point<int> to, int steps = 12);
    void Wheel(juce::Point<int> at, int notches);
    /** Types text into the window with the keyboard focus. */
    bool Type(const std::string& text);

    /** What the instance says its editor drew and holds; null when it
        offers no such statistics. */
    Corvane::WrapperLib::IEditorStatistics* Statistics() const { return mStatistics; }
    /** Frames the editor's view has drawn; -1 without statistics or GUI. */
    std::int64_t FramesDrawn() const { return mStatistics != nullptr ? mStatistics->GetFramesDrawn() : -1; }
    /** What the editor repainted; null when it offers no such statistics. */
    Corvane::WrapperLib::IRepaintStatistics* RepaintStatistics() const { return mRepaintStatistics; }
    /** What the module's instances share; null when it offers no such statistics. */
    Corvane::WrapperLib::IProcessStatistics* ProcessStatistics() const { return mProcessStatistics; }

    /** Hands a preset file to the instance as a host restores a project. */
    bool LoadPresetFile(const std::string& path);

    /** Renders blocks of the instance with a note held from the first. */
    std::vector<float> Render(int blocks, bool noteOn);
    /** Renders blocks of the instance, the host's events in the first. */
    std::vector<float> Render(int blocks, const juce::MidiBuffer& firstBlock);

private:
    std::unique_ptr<juce::AudioPluginInstance> mPlugin;
    std::unique_ptr<juce::AudioProcessorEditor> mEditor;
    std::unique_ptr<juce::DocumentWindow> mWindow;
    Corvane::WrapperLib::IEditorStatistics* mStatistics = nullptr;
    Corvane::WrapperLib::IRepaintStatistics* mRepaintStatistics = nullptr;
    Corvane::WrapperLib::IProcessStatistics* mProcessStatistics = nullptr;
    Corvane::Test::XTestPointer mPointer;
    Corvane::Test::XTestKeyboard mKeyboard;
};

/** A host's audio thread: renders the session's 64-sample blocks in real
    time, with notes held from its first block and released at its end,
    while the message thread runs the editor. */
class HostAudioThread
{
public:
    /** The notes are MIDI 36, 38, 40 and on. */
    HostAudioThread(EditorSession& session, int heldNotes);
    ~HostAudioThread();
    HostAudioThread(const HostAudioThread&) = delete;
    HostAudioThread& operator=(const HostAudioThread&) = delete;

private:
    void Run(int heldNotes);

    EditorSession& mSession;
    std::atomic<bool> mRunning{true};
    std::thread mThread;
};

/** Pumps until the instance's preset loader is idle: no load or host state
    is queued or under way (the start-up preset is applied). Whether it was
    within the time. */
bool WaitForIdleLoader(EditorSession& session, int milliseconds = 20000);

/** The editor's picture once an area of it holds still: captured with the
    loop running between until ten captures in a row are alike pixel for
    pixel there. `still` says whether that came within the time. */
Corvane::Test::CapturedPixels StillCapture(const EditorSession& session, juce::Rectangle<int> area, bool& still,
                                           int milliseconds = 20000);

/** The file of a factory preset of the "Essentials" bank below the
    factory presets' folder; throws when there is none of that name. */
std::string FactoryPreset(const std::string& factoryFolder, const std::string& name);

/** Clicks a button of a popup that is as tall as its message: the button
    keeps its distance from the popup's bottom edge, which is found down the
    shown popup's left margin. */
void ClickPopupButton(EditorSession& session, juce::Rectangle<int> popup, juce::Rectangle<int> button);

/** The host parameter of a content name, as the layout names it; throws
    when the host has none. */
juce::AudioProcessorParameter& HostParam(const ProbedLayout& layout, const EditorSession& session,
                                         const std::string& name);

/** The instrument's host parameter values, by content name, as the host
    sees them. */
std::map<std::string, float> InstrumentValues(const ProbedLayout& layout, const EditorSession& session);
/** The values of `shown` that are not those of `expected` within float
    rounding, a line each (empty when they agree). A reference read as its
    restore is answered and an instance loaded through the browser, whose
    macros then set their destinations again, may differ in the last bit. */
std::string DifferingValues(const std::map<std::string, float>& shown, const std::map<std::string, float>& expected);
/** The cables the session's parameters name, as the host sees them. */
NamedCables CablesNamed(const ProbedLayout& layout, const EditorSession& session);

/** Sets an environment variable for as long as it lives (null unsets it). */
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

/** The picture as an image (for reference files). */
juce::Image ToImage(const Corvane::Test::CapturedPixels& pixels);
/** The share of an area's pixels within the tolerance per channel of a colour. */
double ColourShare(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area, juce::Colour colour,
                   int tolerance);
/** The share of pixels two pictures have alike (within 16 per channel) in an area. */
double AreaAlike(const Corvane::Test::CapturedPixels& a, const Corvane::Test::CapturedPixels& b,
                 juce::Rectangle<int> area);
/** How many pixels match the image within the tolerance per channel; -1 when sizes differ. */
long MatchingPixels(const Corvane::Test::CapturedPixels& shown, const juce::Image& expected, int tolerance);

} // namespace Corvane::Tools::Test
