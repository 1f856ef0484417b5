// The product's editor through the built module's VST2 entry, in the raw
// VST2 host of the module's tests, embedded in a window of the host's own on
// the virtual X server and driven through the X server's pointer: its
// rectangle, the Patch page as its reference picture, a page switch, close
// and reopen, two instances, an instance closed with its editor open, a zoom
// the host is asked to size, a knob drag as one host gesture, a host value
// the knob shows, and opening and closing again and again.

#include "plugin/tests/RawVst2AudioDevice.h"
#include "plugin/tests/RawVst2Host.h"

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/TourPreferences.h"
#include "testsupport/WaitUntil.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XHostWindow.h"
#include "testsupport/XTopLevelWindows.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::Tools::Test
{
namespace
{
using Corvane::Test::RawVst2AudioDevice;
using Corvane::Test::RawVst2Host;
using Corvane::Test::XHostWindow;

constexpr auto kSettle = std::chrono::seconds(15);
constexpr int kWidth = 1280;
constexpr int kHeight = 880;
constexpr int kGetParameterProperties = 56;

/** The host parameter record of effGetParameterProperties (its full title at 12). */
struct ParameterProperties
{
    char bytes[152];
    const char* Label() const { return bytes + 12; }
};

/** The gestures a user's hand makes take this long between their steps. */
void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

/** One VST2 effect of the module with its host and the host's window, at
    the screen's place given; processing started, as in a host that plays. */
class Vst2Instance
{
public:
    explicit Vst2Instance(int x = 0, int y = 0, int block = 64)
        : mHost(std::make_unique<RawVst2Host>(TRELLION_PLUGIN_MODULE)),
          mWindow(std::make_unique<XHostWindow>(x, y, kWidth, kHeight))
    {
        mEffect = mHost->Open();
        if (mEffect == nullptr)
            return;
        mHost->Start(48000.0f, block);
        std::vector<float> left;
        std::vector<float> right;
        mHost->Render({}, left, right, block);
    }
    ~Vst2Instance() { Close(); }
    Vst2Instance(const Vst2Instance&) = delete;
    Vst2Instance& operator=(const Vst2Instance&) = delete;

    bool IsReady() const { return mEffect != nullptr && mWindow->IsOpen(); }
    RawVst2Host& Host() { return *mHost; }
    AEffect* Effect() const { return mEffect; }
    XHostWindow& Window() { return *mWindow; }

    /** The editor's rectangle as effEditGetRect answers it; empty without one. */
    ERect Rect()
    {
        ERect* rect = nullptr;
        if (mHost->Dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            return ERect{0, 0, 0, 0};
        return *rect;
    }
    /** As hosts open an editor: its rectangle, then the editor on the window. */
    bool OpenEditor()
    {
        const ERect rect = Rect();
        if (rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0)
            return false;
        return mHost->Dispatch(effEditOpen, 0, 0, mWindow->Handle()) == 1;
    }
    void CloseEditor() { mHost->Dispatch(effEditClose); }
    /** A turn of the host's GUI loop, which it makes again and again: the
        editor's idle, then what was handed to the loop. */
    void Idle()
    {
        mHost->Dispatch(effEditIdle);
        mHost->RunGuiWork();
    }
    /** effClose, whatever is open. */
    void Close()
    {
        if (mEffect != nullptr)
            mHost->Close();
        mEffect = nullptr;
    }
    /** The host's window goes after its effect. */
    void DestroyWindow() { mWindow.reset(); }

    /** The VST2 index of the parameter of that full title, or -1. */
    int ParameterIndex(const std::string& title)
    {
        for (int index = 0; index < mEffect->numParams; ++index)
        {
            ParameterProperties properties{};
            if (mHost->Dispatch(kGetParameterProperties, index, 0, &properties) == 1 && title == properties.Label())
                return index;
        }
        return -1;
    }

private:
    std::unique_ptr<RawVst2Host> mHost;
    std::unique_ptr<XHostWindow> mWindow;
    AEffect* mEffect = nullptr;
};

int Width(const ERect& rect)
{
    return rect.right - rect.left;
}

int Height(const ERect& rect)
{
    return rect.bottom - rect.top;
}

/** The user's pointer on the virtual display. */
class Hand
{
public:
    void Hover(juce::Point<int> at)
    {
        mPointer.MoveTo(at.x - 3, at.y);
        Pause(30);
        mPointer.MoveTo(at.x, at.y);
        Pause(60);
    }
    void Click(juce::Point<int> at)
    {
        Hover(at);
        mPointer.Press();
        Pause(40);
        mPointer.Release();
        Pause(120);
    }
    void Drag(juce::Point<int> from, juce::Point<int> to, int steps = 12)
    {
        Hover(from);
        mPointer.Press();
        Pause(40);
        for (int i = 1; i <= steps; ++i)
        {
            const juce::Point<int> at = from + (to - from) * i / steps;
            mPointer.MoveTo(at.x, at.y);
            Pause(25);
        }
        mPointer.Release();
        Pause(150);
    }

private:
    Corvane::Test::XTestPointer mPointer;
};

/** The share of the area's pixels alike the reference picture's (data/product/<name>.png). */
double ShareLikeReference(juce::Rectangle<int> area, const std::string& name)
{
    static std::map<std::string, juce::Image> pictures;
    juce::Image& expected = pictures[name];
    if (!expected.isValid())
        expected = juce::ImageFileFormat::loadFrom(
            juce::File(juce::String(TRELLION_EDITOR_PICTURES) + "/" + name + ".png"));
    const Corvane::Test::CapturedPixels shown =
        Corvane::Test::CaptureScreenArea(area.getX(), area.getY(), area.getWidth(), area.getHeight());
    const long matching = MatchingPixels(shown, expected, 8);
    return matching > 0 ? static_cast<double>(matching) / (static_cast<double>(shown.width) * shown.height) : 0.0;
}

/** Waits until the area looks as the reference picture within the product
    tests' tolerance (99 % of the pixels within 8 per channel). */
bool LooksLike(juce::Rectangle<int> area, const std::string& name, double& share)
{
    return Corvane::Test::WaitUntil([&] { return (share = ShareLikeReference(area, name)) >= 0.99; }, kSettle);
}

/** The share of a picture of the screen's area alike the same area of the
    reference picture (within 8 per channel); 0 when it has no such area. */
double AreaShareLikeReference(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area,
                              const std::string& name)
{
    static std::map<std::string, juce::Image> pictures;
    juce::Image& expected = pictures[name];
    if (!expected.isValid())
        expected = juce::ImageFileFormat::loadFrom(
            juce::File(juce::String(TRELLION_EDITOR_PICTURES) + "/" + name + ".png"));
    if (!expected.getBounds().contains(area) || shown.width != area.getWidth() || shown.height != area.getHeight() ||
        area.isEmpty())
        return 0.0;
    const long matching = Corvane::Test::CountPixelsNear(
        shown, [&](int x, int y) { return expected.getPixelAt(area.getX() + x, area.getY() + y).getARGB(); }, 8);
    return static_cast<double>(matching) / (static_cast<double>(shown.width) * shown.height);
}

/** Resident memory once the allocator gave back what it holds free, in kB:
    its anonymous and shared pages (a window picture is one or the other).
    Pages of mapped files (code, fonts) are left out: which of them a run
    touches first in a later cycle depends on the machine's load. */
std::int64_t ResidentKilobytes()
{
    ::malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::int64_t resident = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0 || line.rfind("RssShmem:", 0) == 0)
            resident += std::stoll(line.substr(line.find(':') + 1));
    return resident;
}

/** What the process's allocations hold now, in kB. */
std::int64_t AllocatedKilobytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<std::int64_t>((info.uordblks + info.hblkhd) / 1024);
}

/** The names of the process's threads but those the GL driver (its
    rasterizer's workers, its shader cache's) and the GL library (its
    renderer pool) make once, with the first context, whichever cycle that
    comes in. */
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe-", 0) != 0 && name.find(":disk$") == std::string::npos && name != "OpenGL Renderer")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + ", ";
    return text;
}

class Vst2Editor : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors;
        // The first-run tours were offered, as in the reference pictures' home.
        if (const char* data = std::getenv("XDG_DATA_HOME"))
            Corvane::Test::MarkToursOffered(data, std::filesystem::path(TRELLION_PLUGIN_MODULE).stem().string());
    }

    static const ProbedWidget& Widget(const std::string& name)
    {
        const ProbedWidget* widget = sLayout->Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    static const ProbedWidget& Knob(const std::string& param)
    {
        const ProbedWidget* widget = sLayout->BoundTo(param, "SoftKnob");
        EXPECT_NE(widget, nullptr) << param;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    static std::string Title(const std::string& param)
    {
        const ProbedParameter* parameter = sLayout->Parameter(param);
        return parameter != nullptr ? parameter->displayName : std::string();
    }
    /** Where a widget's centre is on the screen, the editor at the origin at 100 %. */
    static juce::Point<int> At(const ProbedWidget& widget) { return widget.bounds.getCentre(); }
    /** The pointer rests where nothing reacts to it (the Patch page's empty bottom left). */
    void Rest() { mHand.Hover({8, kHeight - 8}); }
    /** Opens the instance's editor and waits, the pointer at rest, until it
        looks as the Patch page at 100 %. */
    void OpenAtRest(Vst2Instance& instance)
    {
        ASSERT_TRUE(instance.OpenEditor());
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return instance.Window().ChildCount() == 1; }, kSettle));
        Rest();
        double share = 0.0;
        ASSERT_TRUE(LooksLike({0, 0, kWidth, kHeight}, "patch-100", share)) << share;
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    Hand mHand;
};

std::unique_ptr<ProbedLayout> Vst2Editor::sLayout;

TEST_F(Vst2Editor, OpensOnTheHostsWindowAsThePatchPageSwitchesPagesClosesAndReopens)
{
    Vst2Instance instance;
    ASSERT_TRUE(instance.IsReady());
    EXPECT_NE(instance.Effect()->flags & effFlagsHasEditor, 0);
    const ERect rect = instance.Rect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(Width(rect), kWidth) << "the editor's size at 100 %";
    EXPECT_EQ(Height(rect), kHeight);

    ASSERT_TRUE(instance.OpenEditor());
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return instance.Window().ChildCount() == 1; }, kSettle))
        << "the editor's window is a child of the host's";
    int width = 0;
    int height = 0;
    EXPECT_TRUE(instance.Window().ChildSize(width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    Rest();
    double share = 0.0;
    EXPECT_TRUE(LooksLike({0, 0, kWidth, kHeight}, "patch-100", share)) << share << " alike the VST3 editor's picture";

    mHand.Click(At(Widget("Page Modulation Button")));
    Rest();
    EXPECT_TRUE(LooksLike({0, 0, kWidth, kHeight}, "modulation-100", share)) << share << ": a tab switches the page";
    EXPECT_EQ(instance.Host().Dispatch(effEditIdle), 0) << "idle calls are answered, the editor runs without them";

    instance.CloseEditor();
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return instance.Window().ChildCount() == 0; }, kSettle))
        << "closing removes the editor's window";
    instance.CloseEditor();

    ASSERT_TRUE(instance.OpenEditor()) << "a new editor";
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return instance.Window().ChildCount() == 1; }, kSettle));
    mHand.Click(At(Widget("Page Patch Button")));
    Rest();
    EXPECT_TRUE(LooksLike({0, 0, kWidth, kHeight}, "patch-100", share)) << share << " reopened";
    instance.CloseEditor();
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return instance.Window().ChildCount() == 0; }, kSettle));
}

TEST_F(Vst2Editor, TwoInstancesHaveAnEditorEachAndOneClosedWithItsEditorOpenTakesOnlyIts)
{
    auto first = std::make_unique<Vst2Instance>(0, 0);
    Vst2Instance second(0, 0);
    ASSERT_TRUE(first->IsReady());
    ASSERT_TRUE(second.IsReady());
    ASSERT_TRUE(first->OpenEditor());
    ASSERT_TRUE(second.OpenEditor());
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] { return first->Window().ChildCount() == 1 && second.Window().ChildCount() == 1; }, kSettle));

    // The first instance goes with its editor open; the host's window after.
    first->Close();
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return first->Window().ChildCount() == 0; }, kSettle))
        << "the closed instance's editor window is gone";
    first.reset();
    EXPECT_EQ(second.Window().ChildCount(), 1);
    Rest();
    double share = 0.0;
    EXPECT_TRUE(LooksLike({0, 0, kWidth, kHeight}, "patch-100", share)) << share << ": the other editor still draws";
    mHand.Click(At(Widget("Page Modulation Button")));
    Rest();
    EXPECT_TRUE(LooksLike({0, 0, kWidth, kHeight}, "modulation-100", share)) << share << ": and takes clicks";
    second.CloseEditor();
}

TEST_F(Vst2Editor, AZoomAsksTheHostForTheNewSizeWhichTheRectangleThenAnswers)
{
    Vst2Instance instance;
    ASSERT_TRUE(instance.IsReady());
    ASSERT_NO_FATAL_FAILURE(OpenAtRest(instance));
    instance.Host().ClearEditorCalls();

    mHand.Click(At(Widget("Zoom In Button")));
    RawVst2Host::EditorCall asked{};
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            instance.Idle();
            for (const RawVst2Host::EditorCall& call : instance.Host().EditorCalls())
                if (call.opcode == audioMasterSizeWindow)
                    asked = call;
            return asked.opcode == audioMasterSizeWindow;
        },
        kSettle))
        << "the host is asked to size its window";
    EXPECT_GT(asked.index, kWidth) << "a larger width";
    EXPECT_GT(asked.value, kHeight) << "a larger height";
    EXPECT_EQ(asked.thread, std::this_thread::get_id()) << "the host is asked on its own thread";
    ERect rect{};
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            rect = instance.Rect();
            return Width(rect) == asked.index && Height(rect) == asked.value;
        },
        kSettle))
        << "the rectangle answers the size the host was asked for: " << Width(rect) << "x" << Height(rect);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            instance.Idle();
            return instance.Window().ChildSize(width, height) && width == asked.index;
        },
        kSettle))
        << "the editor's window takes the size: " << width << "x" << height;

    // Back to 100 %, which the next editor opens at.
    instance.Host().ClearEditorCalls();
    const float scale = static_cast<float>(asked.index) / kWidth;
    mHand.Click((Widget("Zoom Out Button").bounds.getCentre().toFloat() * scale).roundToInt());
    // The rectangle answers the new size only once the host was asked for it.
    std::vector<RawVst2Host::EditorCall> calls;
    int answered = 0;
    bool early = false;
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            answered = Width(instance.Rect());
            calls = instance.Host().EditorCalls();
            const bool asked = !calls.empty() && calls.back().opcode == audioMasterSizeWindow &&
                               calls.back().index == kWidth;
            early = early || (!asked && answered == kWidth);
            return asked && answered == kWidth;
        },
        kSettle))
        << "the host is asked for the 100 % size, which the rectangle then answers: " << answered;
    EXPECT_FALSE(early) << "the rectangle answered the size before the host was asked for it";
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().opcode, audioMasterSizeWindow);
    EXPECT_EQ(calls.back().index, kWidth);
    EXPECT_EQ(calls.back().value, kHeight);
    instance.CloseEditor();
}

TEST_F(Vst2Editor, AHostThatRefusesTheZoomKeepsAWholeEditorAtItsSize)
{
    Vst2Instance instance;
    ASSERT_TRUE(instance.IsReady());
    instance.Host().mSizeAnswer.store(0);
    ASSERT_NO_FATAL_FAILURE(OpenAtRest(instance));
    instance.Host().ClearEditorCalls();

    mHand.Click(At(Widget("Zoom In Button")));
    ASSERT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            instance.Idle();
            const auto calls = instance.Host().EditorCalls();
            return std::any_of(calls.begin(), calls.end(), [](const auto& call) {
                return call.opcode == audioMasterSizeWindow && call.index > kWidth;
            });
        },
        kSettle))
        << "the host is asked for the larger size";
    Rest();
    // The zoom goes back to the size the host kept: the rectangle answers
    // it, the window keeps it and the page is drawn whole at 100 %.
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            instance.Idle();
            return ShareLikeReference({0, 0, kWidth, kHeight}, "patch-100") >= 0.99;
        },
        kSettle))
        << "the editor looks as at 100 % again";
    const ERect rect = instance.Rect();
    EXPECT_EQ(Width(rect), kWidth);
    EXPECT_EQ(Height(rect), kHeight);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(instance.Window().ChildSize(width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    for (const RawVst2Host::EditorCall& call : instance.Host().EditorCalls())
    {
        if (call.opcode == audioMasterSizeWindow)
        {
            EXPECT_EQ(call.thread, std::this_thread::get_id()) << "every request on the host's thread";
        }
    }
    instance.CloseEditor();
}

// Two editors zoomed in and out in turn, each host handing a size request
// from another thread to its GUI thread and waiting for it, as toolkit hosts
// do: every request on the host's thread, none waiting on the host's GUI
// thread while that waits on the editor, and each editor ends at the size
// its host last agreed to.
TEST_F(Vst2Editor, TwoEditorsZoomedTwentyTimesAskTheirHostOnlyOnItsThread)
{
    Vst2Instance first(0, 0);
    Vst2Instance second(0, 0);
    ASSERT_TRUE(first.IsReady() && second.IsReady());
    first.Host().ResizeOnlyOnGuiThread(std::chrono::seconds(10));
    second.Host().ResizeOnlyOnGuiThread(std::chrono::seconds(10));
    ASSERT_TRUE(first.OpenEditor());
    ASSERT_TRUE(second.OpenEditor());
    ASSERT_TRUE(Corvane::Test::WaitUntil(
        [&] { return first.Window().ChildCount() == 1 && second.Window().ChildCount() == 1; }, kSettle));
    // The second window lies over the first: its zoom buttons are the ones clicked.
    Rest();
    double share = 0.0;
    ASSERT_TRUE(LooksLike({0, 0, kWidth, kHeight}, "patch-100", share)) << share;
    int zoomed = 0; // the width one step in, as the first request asks it
    for (int step = 0; step < 20; ++step)
    {
        const bool in = step % 2 == 0;
        const float scale = zoomed > 0 ? static_cast<float>(zoomed) / kWidth : 1.0f;
        const juce::Point<int> button =
            in ? At(Widget("Zoom In Button")) : (Widget("Zoom Out Button").bounds.getCentre().toFloat() * scale).roundToInt();
        second.Host().ClearEditorCalls();
        mHand.Click(button);
        int width = 0;
        int height = 0;
        EXPECT_TRUE(Corvane::Test::WaitUntil(
            [&] {
                first.Idle();
                second.Idle();
                for (const RawVst2Host::EditorCall& call : second.Host().EditorCalls())
                    if (call.opcode == audioMasterSizeWindow && call.index > kWidth && zoomed == 0)
                        zoomed = call.index;
                const int expected = in ? zoomed : kWidth;
                return expected > 0 && Width(second.Rect()) == expected && second.Window().ChildSize(width, height) &&
                       width == expected;
            },
            kSettle))
            << "step " << step << ": " << width << " wide";
        for (const RawVst2Host::EditorCall& call : second.Host().EditorCalls())
        {
            if (call.opcode == audioMasterSizeWindow)
            {
                EXPECT_EQ(call.thread, std::this_thread::get_id()) << "step " << step;
            }
        }
    }
    EXPECT_EQ(Width(first.Rect()), kWidth) << "the first editor kept its size";
    for (const RawVst2Host::EditorCall& call : first.Host().EditorCalls())
    {
        if (call.opcode == audioMasterSizeWindow)
        {
            EXPECT_EQ(call.thread, std::this_thread::get_id());
        }
    }
    for (Vst2Instance* instance : {&first, &second})
    {
        EXPECT_EQ(instance->Host().HandedToGuiThread(), 0) << "a request from another thread";
        EXPECT_EQ(instance->Host().GaveUpOnGuiThread(), 0) << "the editor and the host's GUI thread held each other";
    }
    second.CloseEditor();
    first.CloseEditor();
}

TEST_F(Vst2Editor, AKnobDragIsOneHostGestureAndAHostValueMovesTheKnob)
{
    Vst2Instance instance;
    ASSERT_TRUE(instance.IsReady());
    const int cutoff = instance.ParameterIndex(Title("Filter1_Cutoff"));
    ASSERT_GE(cutoff, 0) << Title("Filter1_Cutoff");
    ASSERT_NO_FATAL_FAILURE(OpenAtRest(instance));
    double share = 0.0;
    AEffect* effect = instance.Effect();
    const float before = effect->getParameter(effect, cutoff);
    instance.Host().ClearEditorCalls();

    const juce::Point<int> knob = At(Knob("Filter1_Cutoff"));
    mHand.Drag(knob, knob + juce::Point<int>(0, 60));
    std::vector<RawVst2Host::EditorCall> calls;
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            calls = instance.Host().EditorCalls();
            return !calls.empty() && calls.back().opcode == audioMasterEndEdit;
        },
        kSettle))
        << "the gesture ends";
    calls.erase(std::remove_if(calls.begin(), calls.end(), [&](const auto& call) { return call.index != cutoff; }),
                calls.end());
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    const auto count = [&](int opcode) {
        return std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.opcode == opcode; });
    };
    EXPECT_EQ(count(audioMasterBeginEdit), 1);
    EXPECT_EQ(count(audioMasterEndEdit), 1);
    EXPECT_GE(count(audioMasterAutomate), 1);
    EXPECT_LT(calls[calls.size() - 2].opt, before - 0.05f) << "a drag down lowers the cutoff, automated";
    EXPECT_FLOAT_EQ(effect->getParameter(effect, cutoff), calls[calls.size() - 2].opt);

    // The host sets the value back to the default patch's: the knob's box
    // comes to show what the reference picture shows there. The pointer
    // rests away from it, so no hover mark is compared.
    Rest();
    const juce::Rectangle<int> area = Knob("Filter1_Cutoff").bounds;
    const auto knobPicture = [&] {
        return Corvane::Test::CaptureScreenArea(area.getX(), area.getY(), area.getWidth(), area.getHeight());
    };
    const Corvane::Test::CapturedPixels dragged = knobPicture();
    const double draggedShare = AreaShareLikeReference(dragged, area, "patch-100");
    ASSERT_LT(draggedShare, 0.99) << "the dragged knob looks unlike the reference's knob at the default value";
    effect->setParameter(effect, cutoff, before);
    Corvane::Test::CapturedPixels shown;
    double knobShare = 0.0;
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            shown = knobPicture();
            return (knobShare = AreaShareLikeReference(shown, area, "patch-100")) >= 0.99;
        },
        kSettle))
        << knobShare << " (dragged " << draggedShare
        << "): the knob's box comes to look as the reference's knob at the host's value";
    EXPECT_TRUE(shown.argb != dragged.argb) << "the knob no longer shows the dragged value";
    EXPECT_TRUE(LooksLike({0, 0, kWidth, kHeight}, "patch-100", share)) << share << ": as before the drag";
    instance.CloseEditor();
}

// A VST2 host records the editor's edit and does not set it back: what the
// audio thread plays must follow the knob all the same.
TEST_F(Vst2Editor, AKnobDraggedWhileTheHostPlaysIsHeardAtOnceAndTheChunkKeepsIt)
{
    Vst2Instance instance(0, 0, RawVst2AudioDevice::kBlock);
    ASSERT_TRUE(instance.IsReady());
    const int level = instance.ParameterIndex(Title("Amp1_Level"));
    ASSERT_GE(level, 0) << Title("Amp1_Level");
    ASSERT_NO_FATAL_FAILURE(OpenAtRest(instance));
    AEffect* effect = instance.Effect();
    const float before = effect->getParameter(effect, level);

    RawVst2AudioDevice device(instance.Host());
    const float loud = device.NoteLevel();
    ASSERT_GT(loud, 0.01f) << "the default patch plays the note";
    instance.Host().ClearEditorCalls();
    const juce::Point<int> knob = At(Knob("Amp1_Level"));
    mHand.Drag(knob, knob + juce::Point<int>(0, 60));
    ASSERT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            const auto calls = instance.Host().EditorCalls();
            return !calls.empty() && calls.back().opcode == audioMasterEndEdit;
        },
        kSettle))
        << "the gesture ends";
    const float dragged = effect->getParameter(effect, level);
    ASSERT_LT(dragged, before - 0.05f) << "a drag down lowers the level";

    const float quiet = device.NoteLevel();
    EXPECT_LT(quiet, loud * 0.7f) << "the note plays at the dragged level (" << quiet << " against " << loud
                                  << " before)";

    // The host's save holds the dragged value: another effect restored from
    // it shows that value.
    const std::vector<char> chunk = instance.Host().GetChunk();
    ASSERT_FALSE(chunk.empty());
    RawVst2Host restored(TRELLION_PLUGIN_MODULE);
    AEffect* other = restored.Open();
    ASSERT_NE(other, nullptr);
    std::vector<char> bytes = chunk;
    EXPECT_EQ(restored.Dispatch(effSetChunk, 0, static_cast<t_fstPtrInt>(bytes.size()), bytes.data()), 1);
    EXPECT_NEAR(other->getParameter(other, level), dragged, 1e-6f);
    restored.Close();
    instance.CloseEditor();
}

TEST_F(Vst2Editor, TwentyOpeningsAndClosingsLeaveNoWindowThreadOrMemoryBehind)
{
    Vst2Instance instance;
    ASSERT_TRUE(instance.IsReady());
    const auto cycle = [&] {
        ASSERT_TRUE(instance.OpenEditor());
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return instance.Window().ChildCount() == 1; }, kSettle));
        // Drawn at least once before it goes.
        ASSERT_TRUE(Corvane::Test::WaitUntil(
            [&] { return ShareLikeReference({0, 0, kWidth, kHeight}, "patch-100") > 0.5; }, kSettle));
        instance.CloseEditor();
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return instance.Window().ChildCount() == 0; }, kSettle));
    };
    cycle();
    const std::size_t windows = Corvane::Test::MappedTopLevelWindows().size();
    const std::vector<std::string> threads = ThreadNames();
    const std::int64_t resident = ResidentKilobytes();
    const std::int64_t allocated = AllocatedKilobytes();
    for (int i = 1; i < 20; ++i)
        cycle();
    EXPECT_EQ(Corvane::Test::MappedTopLevelWindows().size(), windows);
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return ThreadNames().size() <= threads.size(); }, kSettle))
        << Joined(ThreadNames()) << "\nafter the first cycle: " << Joined(threads);
    // One leaked editor holds megabytes (its window's picture alone 4.5 MB).
    EXPECT_LT(AllocatedKilobytes() - allocated, 512) << "allocations grew by " << (AllocatedKilobytes() - allocated)
                                                     << " kB";
    // The pages of one window picture (4.5 MB) may stay with the allocator
    // from one cycle to the next, none more.
    EXPECT_LT(ResidentKilobytes() - resident, 8 * 1024) << "resident memory grew by "
                                                        << (ResidentKilobytes() - resident) << " kB";
}

} // namespace
} // namespace Corvane::Tools::Test
