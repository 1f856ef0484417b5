/*
 * Runs an external probe program to learn where an editor's widgets and cables are, and hosts a
 * plug-in bundle in this process to operate its editor and photograph it. ProbeLayout and
 * ProbeCables parse the probe's tab-separated records; the layout then translates content names
 * into the display names and bounds that EditorSession turns into host parameters and screen
 * points. A session must be ready before it renders. Its input methods send pointer or key events
 * and then pump the message loop, because the editor reacts only while that loop runs.
 * HostAudioThread shares a session with the loop and calls only its Render. The remaining helpers
 * compare values, cables and pixels and return text or numbers for a test to judge.
 */
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "tools/trellion_render/OfflineRenderer.h"
#include "wrapperlib/src/VST3/IPresetLoadProbe.h"

#include "testsupport/TourPreferences.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "tools/trellion_render/tests/ComponentInterface.h"

#if defined(__SANITIZE_THREAD__) && defined(TRELLION_PLUGIN_BUNDLE)
#include <dlfcn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#endif

namespace Corvane::WrapperLib
{
// The interface headers only declare these ids. They need one definition in the program, or the
// queries by interface do not link.
DEF_CLASS_IID(IEditorStatistics)
DEF_CLASS_IID(IRepaintStatistics)
DEF_CLASS_IID(IPresetLoadProbe)
DEF_CLASS_IID(IProcessStatistics)
} // namespace Corvane::WrapperLib

namespace Corvane::Tools::Test
{
namespace
{
#if defined(__SANITIZE_THREAD__) && defined(TRELLION_PLUGIN_BUNDLE)
/** The thread sanitizer names the frames of the modules loaded when it
    first symbolizes, at the addresses they had then; the host library
    unloads the bundle's module with each case's library and loads it again
    elsewhere for the next. Loaded before any case and kept at one address,
    the module's frames stay named in reports and its suppressions match. */
void* PinBundleModule()
{
    utsname machine{};
    if (uname(&machine) != 0)
        return nullptr;
    const std::filesystem::path bundle(TRELLION_PLUGIN_BUNDLE);
    // For a bundle "Name.vst3" on an x86_64 machine this gives
    // "Name.vst3/Contents/x86_64-linux/Name.so".
    const std::filesystem::path module = bundle / "Contents" / (std::string(machine.machine) + "-linux") /
                                         (bundle.stem().string() + ".so");
    // RTLD_NODELETE keeps the module mapped even when later handles to it are closed, which is
    // what holds its address fixed.
    return dlopen(module.c_str(), RTLD_NOW | RTLD_NODELETE);
}
// Initialized at namespace scope, so the load happens during static initialization. The handle is
// kept only for that effect and is never closed.
[[maybe_unused]] void* const kPinnedBundleModule = PinBundleModule();
#endif

/** The instance's editor statistics, asked of its component as a host asks
    for an interface. */

/** The fields between tabs, empty ones at the end included. */
std::vector<std::string> SplitTabs(const std::string& line)
{
    // "a<tab><tab>b<tab>" gives four fields: "a", "", "b" and "". An empty line gives one empty
    // field, so callers can read f[0] without checking the size.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Splits at each bar and keeps empty items in the middle, so an item's index stays its position in
// the list. Unlike SplitTabs, it yields nothing for an empty text and no empty item after a final
// bar.
std::vector<std::string> SplitItems(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, '|');)
        items.push_back(item);
    return items;
}

// Makes the text one word for the shell that popen starts, so spaces and dollar signs pass through
// unchanged. The text must hold no single quote, which would end the quoting.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

/** Runs the probe with the arguments; whether it succeeded, its output and
    what it wrote on its error stream. */
bool RunProbe(const std::string& arguments, std::string& output, std::string* errors = nullptr)
{
    // The error stream gets a file because popen's pipe carries only standard output. The file is
    // deleted when this object goes, so it has to be read before the function returns.
    const juce::TemporaryFile errorFile(".log");
    // The arguments follow the program's closing quote directly, so callers begin them with a
    // space.
    const std::string command =
        Quoted(TRELLION_GUI_PROBE) + arguments + " 2>" + Quoted(errorFile.getFile().getFullPathName().toStdString());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        if (errors != nullptr)
            *errors = std::string("the probe was not started: ") + std::strerror(errno);
        return false;
    }
    char buffer[4096];
    // Reads to the end of the output before pclose waits for the process; a probe blocked on a
    // full pipe could otherwise never exit.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, read);
    // This is a wait status, not an exit code, which is why it is taken apart with the W macros
    // below. Zero means a normal exit with code 0.
    const int status = ::pclose(pipe);
    if (errors != nullptr)
    {
        *errors = errorFile.getFile().loadFileAsString().toStdString();
        // A failing run says how it ended: a signal is a crash, not a refusal.
        if (status != 0)
            *errors += WIFSIGNALED(status) ? "\nthe probe died of signal " + std::to_string(WTERMSIG(status))
                                           : "\nthe probe exited with " + std::to_string(WEXITSTATUS(status));
    }
    return status == 0;
}

} // namespace

// The pointers this and the other lookups return point into the layout's own vectors. They hold
// only while the layout lives and its lists are unchanged.
const ProbedWidget* ProbedLayout::Find(const std::string& name) const
{
    for (const ProbedWidget& widget : widgets)
        if (widget.name == name)
            return &widget;
    return nullptr;
}

// The type is matched as a substring through IsA, the parameter by its whole name. A parameter
// shown by several widgets gives the one the probe printed first.
const ProbedWidget* ProbedLayout::BoundTo(const std::string& param, const std::string& typeName) const
{
    for (const ProbedWidget& widget : widgets)
        if (widget.IsA(typeName) && std::find(widget.params.begin(), widget.params.end(), param) != widget.params.end())
            return &widget;
    return nullptr;
}

const ProbedWidget* ProbedLayout::OutputOf(const std::string& cableSource) const
{
    for (const ProbedWidget& widget : widgets)
        if (widget.IsA("CableOutput") && widget.cableSource == cableSource)
            return &widget;
    return nullptr;
}

const ProbedParameter* ProbedLayout::Parameter(const std::string& name) const
{
    for (const ProbedParameter& parameter : parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

// A cable input is recognized by its item list being equal to the reference's, so the reference
// parameter itself qualifies too. If the layout lacks that parameter, for instance after a failed
// probe, the result is empty.
std::vector<std::string> ProbedLayout::CableInputs() const
{
    // The list the engine's cables take: that of the first filter's input.
    const ProbedParameter* reference = Parameter("Filter1_AudioIn");
    std::vector<std::string> inputs;
    for (const ProbedParameter& parameter : parameters)
        if (reference != nullptr && parameter.instrument && parameter.items == reference->items &&
            parameter.group != "Oscillator Groups")
            inputs.push_back(parameter.name);
    return inputs;
}

// Item 0 is the "None" entry and is skipped by starting at 1. The rfind with position 0 tests for
// a prefix only: "None", "A", "Reserved 1", "B" gives "A" and "B".
std::vector<std::string> ProbedLayout::CableSources() const
{
    std::vector<std::string> sources;
    if (const ProbedParameter* reference = Parameter("Filter1_AudioIn"))
        for (std::size_t i = 1; i < reference->items.size(); ++i)
            if (reference->items[i].rfind("Reserved", 0) != 0)
                sources.push_back(reference->items[i]);
    return sources;
}

ProbedLayout ProbeLayout(const std::string& bundle, const std::string& size, int page, const std::string& stateFile,
                         bool shown, const std::string& preferences)
{
    ProbedLayout layout;
    std::string output;
    const std::string state = stateFile.empty() ? std::string() : " --state " + Quoted(stateFile);
    const std::string prefs = preferences.empty() ? std::string() : " --preferences " + Quoted(preferences);
    // Records are parsed below whatever the outcome, so a failed run may still leave a partial
    // layout. Callers have to look at ok before they trust the lists.
    layout.ok = RunProbe(" --bundle " + Quoted(bundle) + " --size " + size + " --page " + std::to_string(page) + state +
                             prefs + (shown ? " --shown" : "") + " --layout",
                         output, &layout.errors);
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        const std::vector<std::string> f = SplitTabs(line);
        // A widget record holds "C", name, type, x, y, width, height, shown flag, text and cable
        // source, then any number of parameter names from field 10 on. Lines of other kinds or
        // with too few fields are passed over.
        if (f.size() >= 10 && f[0] == "C")
        {
            ProbedWidget widget;
            widget.name = f[1];
            widget.type = f[2];
            // stoi throws on a field that is not a number, so a malformed widget record ends the
            // probe call with an exception and not with ok false.
            widget.bounds = {std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6])};
            widget.shown = f[7] == "1";
            // The probe writes a text's line breaks as backslash and n.
            for (std::size_t at = 0; at < f[8].size(); ++at)
                if (f[8].compare(at, 2, "\\n") == 0)
                {
                    widget.text += '\n';
                    // The loop's own step passes the backslash and this one the n, so the two
                    // characters become a single line break.
                    ++at;
                }
                else
                    widget.text += f[8][at];
            widget.cableSource = f[9];
            // With exactly ten fields the range is empty and the widget is bound to no parameter.
            widget.params.assign(f.begin() + 10, f.end());
            layout.widgets.push_back(std::move(widget));
        }
        else if (f.size() >= 7 && f[0] == "P")
        {
            // Fields 1 and 6 of a parameter record are not read here. The item list in field 7 is
            // optional; without it the parameter has no items.
            ProbedParameter parameter;
            parameter.name = f[2];
            parameter.displayName = f[3];
            parameter.group = f[4];
            parameter.instrument = f[5] == "1";
            parameter.items = f.size() > 7 ? SplitItems(f[7]) : std::vector<std::string>{};
            layout.parameters.push_back(std::move(parameter));
        }
    }
    return layout;
}

// The two options choose when the state arrives: --state restores it before the editor is built,
// --load under the built editor. Comparing both runs shows whether an open editor follows a
// restore.
DrawnCables ProbeCables(const std::string& bundle, const std::string& stateFile, bool underTheEditor)
{
    DrawnCables drawn;
    std::string output;
    drawn.ok = RunProbe(" --bundle " + Quoted(bundle) + (underTheEditor ? " --load " : " --state ") +
                            Quoted(stateFile) + " --cables",
                        output, &drawn.errors);
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() != 4 || f[0] != "W")
            continue;
        // emplace keeps the first cable of an input and refuses the second, so a duplicate shows
        // up as a fault and does not replace the earlier source.
        if (!drawn.cables.emplace(f[1], f[2]).second)
            drawn.faults.push_back(f[1] + " is drawn twice");
        if (f[3] != "1")
            drawn.faults.push_back(f[1] + " <- " + f[2] + " ends off its jacks");
    }
    return drawn;
}

// Compares in both directions. The first pass finds named cables that are missing or come from
// another source, the second finds drawn cables that no parameter names. With X <- A named and X
// <- B and Y <- C drawn, it reports X as drawn from B and Y as named by none.
std::vector<std::string> CableDifferences(const NamedCables& named, const DrawnCables& drawn)
{
    std::vector<std::string> differences = drawn.faults;
    // The comparison goes on after a failed probe, so named cables it did not print are also
    // listed as not drawn.
    if (!drawn.ok)
        differences.push_back("the probe did not build the editor over the state: " + drawn.errors);
    for (const auto& [input, source] : named)
    {
        const auto found = drawn.cables.find(input);
        if (found == drawn.cables.end())
            differences.push_back(input + " <- " + source + " is not drawn");
        else if (found->second != source)
            differences.push_back(input + " <- " + source + " is drawn from " + found->second);
    }
    for (const auto& [input, source] : drawn.cables)
        if (named.count(input) == 0)
            differences.push_back(input + " <- " + source + " is drawn, its parameter names none");
    return differences;
}

// A log that cannot be opened gives no lines, the same as an empty one.
std::vector<std::string> PluginLogLines()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::ifstream log(std::string(data != nullptr ? data : "") + "/Corvane/trellion_plugin/logs/trellion_plugin.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

// A test can note the number of log lines before an action and pass it as first, to see only what
// was logged since. A first beyond the end finds nothing.
std::vector<std::string> PluginLogLinesWith(const std::string& text, std::size_t first)
{
    std::vector<std::string> found;
    const std::vector<std::string> lines = PluginLogLines();
    for (std::size_t i = first; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            found.push_back(lines[i]);
    return found;
}

std::string FirstLinesJoined(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i)
        text += lines[i] + "\n";
    return text;
}

// Has to be called on the message thread. Input events, timers and repaints of the hosted editor
// are handled while this runs, so a wait done by sleeping would leave them pending.
void Pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Tests the condition before each 10 ms slice and once more after the last, so a time of 0 tests
// it once without pumping. The time counts slices, not the clock: 25 ms allows three slices, and a
// slow condition makes the wait longer.
bool PumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 10)
    {
        if (condition())
            return true;
        Pump(10);
    }
    return condition();
}

// The session must be ready, because Plugin() dereferences the instance. The result is also false
// when the instance does not offer the interface, so false does not always mean a timeout.
bool WaitForIdleLoader(EditorSession& session, int milliseconds)
{
    auto* probe = FindComponentInterface<Corvane::WrapperLib::IPresetLoadProbe>(session.Plugin());
    if (probe == nullptr)
        return false;
    const bool idle = PumpUntil([&] { return probe->IsPresetLoaderIdle() != 0; }, milliseconds);
    // The query handed over a reference, which is given back here on both outcomes of the wait.
    probe->release();
    return idle;
}

Corvane::Test::CapturedPixels StillCapture(const EditorSession& session, juce::Rectangle<int> area, bool& still,
                                           int milliseconds)
{
    Corvane::Test::CapturedPixels last = session.Capture();
    int alike = 0;
    // Each test of the condition takes a new capture, so PumpUntil's 10 ms slices set the pace
    // between pictures.
    still = PumpUntil(
        [&] {
            Corvane::Test::CapturedPixels now = session.Capture();
            bool same = now.width == last.width && now.height == last.height;
            // The area is relative to the editor's top left. It is cut to the picture so that no
            // pixel outside is read; if nothing of it remains, only the picture's size is
            // compared.
            const juce::Rectangle<int> inside = area.getIntersection({0, 0, now.width, now.height});
            for (int y = inside.getY(); same && y < inside.getBottom(); ++y)
                for (int x = inside.getX(); same && x < inside.getRight(); ++x)
                    same = now.At(x, y) == last.At(x, y);
            // Counts equal comparisons in a row, each with the capture just before. One differing
            // pixel or a changed size starts the count again at 0.
            alike = same ? alike + 1 : 0;
            last = std::move(now);
            return alike >= 10;
        },
        milliseconds);
    // After a timeout this is the most recent picture, not a still one; the caller tells them
    // apart by `still`.
    return last;
}

// Listens from construction to destruction and holds the parameter by reference, so a recorder
// must be destroyed before the session whose plug-in owns the parameter.
ParameterRecorder::ParameterRecorder(juce::AudioProcessorParameter& parameter) : mParameter(parameter)
{
    mParameter.addListener(this);
}

ParameterRecorder::~ParameterRecorder()
{
    mParameter.removeListener(this);
}

// Early returns leave mPlugin null, which IsReady reports; the constructor does not throw for an
// unusable bundle. The tour preferences are written before the instance is created, so that it
// finds them when it starts.
EditorSession::EditorSession(const std::string& bundle, Tours tours)
{
    // The module's user data lies below the program's home, under its name.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && tours == Tours::kOffered)
        Corvane::Test::MarkToursOffered(data, std::filesystem::path(bundle).stem().string());
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::String(bundle));
    // The bundle has to describe exactly one plug-in; with none or several there is no single one
    // to test.
    if (types.size() != 1)
        return;
    juce::String error;
    mPlugin = format.createInstanceFromDescription(*types[0], 48000.0, 64, error);
    if (mPlugin == nullptr)
        return;
    // Each pointer found here is a held reference that the destructor releases. An interface the
    // instance lacks stays null.
    mStatistics = FindComponentInterface<Corvane::WrapperLib::IEditorStatistics>(*mPlugin);
    mRepaintStatistics = FindComponentInterface<Corvane::WrapperLib::IRepaintStatistics>(*mPlugin);
    mProcessStatistics = FindComponentInterface<Corvane::WrapperLib::IProcessStatistics>(*mPlugin);
    // No inputs, two outputs and 64 samples: Render builds its buffers to the same figures, so
    // these have to change together.
    mPlugin->setPlayConfigDetails(0, 2, 48000.0, 64);
    mPlugin->prepareToPlay(48000.0, 64);
    // A host that plays: the instrument sends its edits to the host once
    // processing has started.
    Render(1, false);
}

// The order matters: the editor goes before the processor it belongs to, and the interface
// references are given back while the instance still exists. The last pump handles messages that
// the teardown left in the queue.
EditorSession::~EditorSession()
{
    CloseEditor();
    if (mStatistics != nullptr)
        mStatistics->release();
    if (mRepaintStatistics != nullptr)
        mRepaintStatistics->release();
    if (mProcessStatistics != nullptr)
        mProcessStatistics->release();
    if (mPlugin != nullptr)
    {
        mPlugin->releaseResources();
        mPlugin.reset();
        Pump(50);
    }
}

// Matches the name the host displays, not the content name the probe prints first; HostParam
// translates between them. With equal display names the first parameter wins.
juce::AudioProcessorParameter* EditorSession::Param(const std::string& displayName) const
{
    if (mPlugin == nullptr)
        return nullptr;
    for (juce::AudioProcessorParameter* parameter : mPlugin->getParameters())
        if (parameter->getName(128) == juce::String(displayName))
            return parameter;
    return nullptr;
}

// Returns false without an instance or when it creates no editor. The settling time lets the
// window appear and paint before a test sends input or captures.
bool EditorSession::OpenEditor(int settleMs)
{
    if (mPlugin == nullptr)
        return false;
    mEditor.reset(mPlugin->createEditorIfNeeded());
    if (mEditor == nullptr)
        return false;
    mWindow = std::make_unique<juce::DocumentWindow>("Trellion 3", juce::Colours::white, 0);
    mWindow->setUsingNativeTitleBar(false);
    mWindow->setTitleBarHeight(0);
    // The window only refers to the editor, which mEditor owns, and takes its size from it.
    mWindow->setContentNonOwned(mEditor.get(), true);
    mWindow->setTopLeftPosition(0, 0);
    mWindow->setVisible(true);
    Pump(settleMs);
    return true;
}

// The content is detached first, then the window goes, then the editor, so the window never refers
// to a deleted component. With nothing open, this only pumps.
void EditorSession::CloseEditor()
{
    if (mWindow != nullptr)
        mWindow->clearContentComponent();
    mWindow.reset();
    mEditor.reset();
    Pump(100);
}

juce::Rectangle<int> EditorSession::ScreenBounds() const
{
    return mEditor != nullptr ? mEditor->getScreenBounds() : juce::Rectangle<int>();
}

// Probed bounds count from the editor's top left. With the editor at (10, 20), a widget at (100,
// 40) sized 20 by 10 has its centre at (120, 65) on the screen. This holds only while the editor
// has the size and page the layout was probed with.
juce::Point<int> EditorSession::ScreenCentre(const ProbedWidget& widget) const
{
    return ScreenBounds().getPosition() + widget.bounds.getCentre();
}

// Reads the screen and not the component, so another window lying over the editor is in the
// picture too. Pixel (0, 0) is the editor's top left.
Corvane::Test::CapturedPixels EditorSession::Capture() const
{
    const juce::Rectangle<int> area = ScreenBounds();
    return Corvane::Test::CaptureScreenArea(area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

// Arrives from three pixels to the left, so the pointer really moves even if it already rested at
// the target, and the editor gets a motion event to update what is under the mouse.
void EditorSession::Hover(juce::Point<int> at)
{
    mPointer.MoveTo(at.x - 3, at.y);
    Pump(30);
    mPointer.MoveTo(at.x, at.y);
    Pump(60);
}

void EditorSession::Click(juce::Point<int> at)
{
    Hover(at);
    mPointer.Press();
    Pump(40);
    mPointer.Release();
    Pump(120);
}

void EditorSession::RightClick(juce::Point<int> at)
{
    Hover(at);
    // Button 3 is the right button in X.
    mPointer.Press(3);
    Pump(40);
    mPointer.Release(3);
    Pump(120);
}

// Leaves the button down, so that a test can look at the held state; Release has to follow before
// any other click.
void EditorSession::Press(juce::Point<int> at)
{
    Hover(at);
    mPointer.Press();
    Pump(120);
}

void EditorSession::Release()
{
    mPointer.Release();
    Pump(120);
}

// The pointer stays put and the pauses are only 20 ms, so that the second press comes soon enough
// to count as part of a double click.
void EditorSession::DoubleClick(juce::Point<int> at)
{
    Hover(at);
    for (int i = 0; i < 2; ++i)
    {
        mPointer.Press();
        Pump(20);
        mPointer.Release();
        Pump(20);
    }
    Pump(150);
}

void EditorSession::Drag(juce::Point<int> from, juce::Point<int> to, int steps)
{
    Hover(from);
    mPointer.Press();
    Pump(40);
    for (int i = 1; i <= steps; ++i)
    {
        // Multiplies before dividing, so small distances are not lost to rounding and the last
        // step lands exactly on the target. From x 100 to 160 in 12 steps, step 1 is at 105 and
        // step 12 at 160. With 0 steps the pointer does not move.
        const juce::Point<int> at = from + (to - from) * i / steps;
        mPointer.MoveTo(at.x, at.y);
        Pump(25);
    }
    mPointer.Release();
    Pump(150);
}

void EditorSession::Wheel(juce::Point<int> at, int notches)
{
    Hover(at);
    mPointer.Wheel(notches);
    Pump(150);
}

// Looks only directly in the bank's folder and compares names without the extension. A missing
// folder throws too, from the directory iterator.
std::string FactoryPreset(const std::string& factoryFolder, const std::string& name)
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fs::path(factoryFolder) / "Trellion 3/Factory/Essentials"))
        if (entry.path().stem() == name)
            return entry.path().string();
    throw std::runtime_error("no factory preset " + name);
}

void ClickPopupButton(EditorSession& session, juce::Rectangle<int> popup, juce::Rectangle<int> button)
{
    const Corvane::Test::CapturedPixels shown = session.Capture();
    // Samples a column 8 pixels inside the popup's left edge, starting at half the editor's
    // height. That point has to lie on the popup's plain background, as its brightness becomes the
    // reference.
    const int left = popup.getX() + 8;
    const int middle = shown.height / 2;
    const float inside = juce::Colour(shown.At(left, middle)).getBrightness();
    int bottom = middle;
    // Walks down until the brightness differs by 0.03 or more, or the picture ends; bottom is then
    // the first row past the popup's background.
    while (bottom < shown.height && std::abs(juce::Colour(shown.At(left, bottom)).getBrightness() - inside) < 0.03f)
        ++bottom;
    // The distance from the popup's nominal bottom to the button's centre. For a popup ending at
    // 300 and a button at y 260, 20 high, it is 30; if the shown edge is found at 340, the click
    // goes to y 310.
    const int fromBottom = popup.getBottom() - button.getY() - button.getHeight() / 2;
    session.Click(session.ScreenBounds().getPosition() + juce::Point<int>(button.getCentreX(), bottom - fromBottom));
}

bool EditorSession::Type(const std::string& text)
{
    const bool typed = mKeyboard.Type(text);
    Pump(120);
    return typed;
}

bool EditorSession::LoadPresetFile(const std::string& path)
{
    return mPlugin != nullptr && OfflineRenderer::RestorePreset(*mPlugin, path);
}

// With noteOn, MIDI note 48 starts at the first sample. No note-off is sent, so the note keeps
// sounding in later calls too.
std::vector<float> EditorSession::Render(int blocks, bool noteOn)
{
    juce::MidiBuffer midi;
    if (noteOn)
        midi.addEvent(juce::MidiMessage::noteOn(1, 48, static_cast<juce::uint8>(100)), 0);
    return Render(blocks, midi);
}

// Returns the left channel only, 64 samples a block, and needs a ready session. The plug-in keeps
// its state between calls, so successive calls continue one stream.
std::vector<float> EditorSession::Render(int blocks, const juce::MidiBuffer& firstBlock)
{
    std::vector<float> left;
    juce::AudioBuffer<float> buffer(2, 64);
    for (int b = 0; b < blocks; ++b)
    {
        // Made anew for each block, because processBlock may change the buffer and the events must
        // not be played again.
        juce::MidiBuffer midi;
        if (b == 0)
            midi = firstBlock;
        buffer.clear();
        mPlugin->processBlock(buffer, midi);
        const float* samples = buffer.getReadPointer(0);
        left.insert(left.end(), samples, samples + 64);
    }
    return left;
}

// Goes from content name through the layout to the display name and on to the host's parameter. It
// throws if either step fails, so the returned reference is always valid; the session's plug-in
// owns it.
juce::AudioProcessorParameter& HostParam(const ProbedLayout& layout, const EditorSession& session,
                                         const std::string& name)
{
    const ProbedParameter* parameter = layout.Parameter(name);
    juce::AudioProcessorParameter* hosted = parameter != nullptr ? session.Param(parameter->displayName) : nullptr;
    if (hosted == nullptr)
        throw std::runtime_error("no host parameter " + name);
    return *hosted;
}

// The thread starts during construction and uses mSession and mRunning at once. Both are declared
// before mThread and are therefore initialized first; that order has to stay.
HostAudioThread::HostAudioThread(EditorSession& session, int heldNotes)
    : mSession(session), mThread([this, heldNotes] { Run(heldNotes); })
{
}

// Joining waits for the block that releases the notes, so the session must outlive this object.
// Until then, other threads should leave Render to this one.
HostAudioThread::~HostAudioThread()
{
    mRunning = false;
    mThread.join();
}

void HostAudioThread::Run(int heldNotes)
{
    juce::MidiBuffer held;
    juce::MidiBuffer released;
    for (int n = 0; n < heldNotes; ++n)
    {
        held.addEvent(juce::MidiMessage::noteOn(1, 36 + 2 * n, static_cast<juce::uint8>(100)), 0);
        released.addEvent(juce::MidiMessage::noteOff(1, 36 + 2 * n), 0);
    }
    // Integer division gives 1333 microseconds for 64 samples at 48 kHz.
    const auto block = std::chrono::microseconds(64 * 1000000 / 48000);
    auto due = std::chrono::steady_clock::now();
    mSession.Render(1, held);
    while (mRunning)
    {
        // The due time advances by fixed steps and not from the present moment, so after a late
        // block the next ones follow without sleeping until the schedule is met again.
        due += block;
        std::this_thread::sleep_until(due);
        mSession.Render(1, false);
    }
    // Sent after the loop has ended, so that no note stays held in the session for the renders
    // that follow.
    mSession.Render(1, released);
}

// The old value is copied before it is replaced, since the pointer from getenv may not survive
// setenv. An empty mOld means the variable was unset, which differs from set but empty. Objects
// for the same variable have to end in reverse order to restore the first value.
ScopedVariable::ScopedVariable(const char* name, const char* value) : mName(name)
{
    if (const char* old = std::getenv(name))
        mOld = old;
    if (value != nullptr)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (mOld)
        ::setenv(mName.c_str(), mOld->c_str(), 1);
    else
        ::unsetenv(mName.c_str());
}

// Goes through the expected names only; a name found only in `shown` is not reported. Against 0.5,
// a value of 0.5000005 passes and 0.50001 is listed.
std::string DifferingValues(const std::map<std::string, float>& shown, const std::map<std::string, float>& expected)
{
    std::string differing;
    for (const auto& [name, value] : expected)
    {
        const auto found = shown.find(name);
        if (found != shown.end() && std::abs(found->second - value) <= 1e-6f)
            continue;
        // Nine decimals make differences just above the tolerance visible in the message.
        differing += "\n  " + name + ": " +
                     (found != shown.end() ? juce::String(found->second, 9).toStdString() : std::string("missing")) +
                     " where the preset has " + juce::String(value, 9).toStdString();
    }
    return differing;
}

// The values are the host's normalized ones, from 0 to 1. A parameter the host does not offer is
// left out, so that DifferingValues reports it as missing when it is expected.
std::map<std::string, float> InstrumentValues(const ProbedLayout& layout, const EditorSession& session)
{
    std::map<std::string, float> values;
    for (const ProbedParameter& parameter : layout.parameters)
        if (parameter.instrument)
            if (juce::AudioProcessorParameter* hosted = session.Param(parameter.displayName))
                values[parameter.name] = hosted->getValue();
    return values;
}

// Takes the source from the parameter's displayed text. CableDifferences compares it with the
// probe's source as plain text, so both have to spell it alike.
NamedCables CablesNamed(const ProbedLayout& layout, const EditorSession& session)
{
    NamedCables named;
    for (const std::string& input : layout.CableInputs())
        if (const ProbedParameter* parameter = layout.Parameter(input))
            if (juce::AudioProcessorParameter* hosted = session.Param(parameter->displayName))
            {
                const std::string source = hosted->getCurrentValueAsText().toStdString();
                if (source != "None")
                    named[input] = source;
            }
    return named;
}

juce::Image ToImage(const Corvane::Test::CapturedPixels& pixels)
{
    // The image is not cleared first, as the loops below write each of its pixels.
    juce::Image image(juce::Image::ARGB, pixels.width, pixels.height, false);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.setPixelAt(x, y, juce::Colour(pixels.At(x, y)));
    return image;
}

// The area is read as given and has to lie within the picture. Alpha is not compared. If 50 pixels
// of a 20 by 10 area match, the share is 0.25; an empty area gives 0.
double ColourShare(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area, juce::Colour colour,
                   int tolerance)
{
    long alike = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            alike += std::abs(c.getRed() - colour.getRed()) <= tolerance &&
                             std::abs(c.getGreen() - colour.getGreen()) <= tolerance &&
                             std::abs(c.getBlue() - colour.getBlue()) <= tolerance
                         ? 1
                         : 0;
        }
    return area.isEmpty() ? 0.0 : static_cast<double>(alike) / static_cast<double>(area.getWidth() * area.getHeight());
}

// Both pictures have to cover the area. Channel values 100 and 116 count as alike, 100 and 117 do
// not. For an empty area the divisor becomes 1 and the share 0.
double AreaAlike(const Corvane::Test::CapturedPixels& a, const Corvane::Test::CapturedPixels& b,
                 juce::Rectangle<int> area)
{
    long alike = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour p(a.At(x, y));
            const juce::Colour q(b.At(x, y));
            alike += std::abs(p.getRed() - q.getRed()) <= 16 && std::abs(p.getGreen() - q.getGreen()) <= 16 &&
                             std::abs(p.getBlue() - q.getBlue()) <= 16
                         ? 1
                         : 0;
        }
    return static_cast<double>(alike) / static_cast<double>(std::max(1, area.getWidth() * area.getHeight()));
}

// An invalid image also gives -1, which keeps "could not be compared" apart from 0, where no pixel
// matched.
long MatchingPixels(const Corvane::Test::CapturedPixels& shown, const juce::Image& expected, int tolerance)
{
    if (!expected.isValid() || expected.getWidth() != shown.width || expected.getHeight() != shown.height)
        return -1;
    return Corvane::Test::CountPixelsNear(
        shown, [&](int x, int y) { return expected.getPixelAt(x, y).getARGB(); }, tolerance);
}

} // namespace Corvane::Tools::Test
