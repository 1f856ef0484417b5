// The product's tutorials through the built bundle in JUCE's VST3 hosting,
// used with the pointer as a user does: the keyboard strip's HELP opens the
// help panel with the tutorial list; a click on "Your first patch" starts
// it: the editor darkens except what the step points at, the tutorial's
// panel shows the step's text and counter, Next goes through the steps and
// ends the tutorial on the last one, Close ends it at any step. The help
// panel's "Routing Help" offers "Unknown Host" (the test host is none of
// the host table's). On a first opening the editor offers a tour once,
// remembered in the real preferences file (ProductFirstRun).

#include "tools/trellion_render/tests/HostedLoadProbe.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/TourPreferences.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{

constexpr int kTourSettleMs = 20000;
// Above the top bar the preset's name and the pointer's last hover may differ.
constexpr int kTourTopBarHeight = 40;
// "Your first patch" has six screens.
constexpr int kSteps = 6;

/** The mean of the three channels over an area. */
double Brightness(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            sum += (c.getRed() + c.getGreen() + c.getBlue()) / 3.0;
        }
    return sum / static_cast<double>(area.getWidth() * area.getHeight());
}

/** How many pixels of an area differ between two pictures. */
long ChangedPixels(const Corvane::Test::CapturedPixels& a, const Corvane::Test::CapturedPixels& b,
                   juce::Rectangle<int> area)
{
    long changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return changed;
}

/** The share of an area's pixels in a colour (the panels' ground by default). */
double PanelGround(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area,
                   juce::Colour ground = juce::Colour(0xFF252932u))
{
    return ColourShare(shown, area, ground, 6);
}

bool IsLight(juce::Colour c)
{
    return c.getRed() >= 0xA0 && c.getGreen() >= 0xA0 && c.getBlue() >= 0xA0;
}

/** How many pixels of an area are light (the list's text). */
long LightPixels(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area)
{
    long light = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            light += IsLight(juce::Colour(shown.At(x, y))) ? 1 : 0;
    return light;
}

/** The share of pixels below the top bar that match the reference picture
    within 8 per channel. */
double TourAlikeBelowTheTopBar(const Corvane::Test::CapturedPixels& shown, const std::string& reference)
{
    const juce::Image expected =
        juce::ImageFileFormat::loadFrom(juce::File(juce::String(TRELLION_EDITOR_PICTURES) + "/" + reference + ".png"));
    if (!expected.isValid() || expected.getWidth() != shown.width || expected.getHeight() != shown.height)
        return 0.0;
    long alike = 0;
    for (int y = kTourTopBarHeight; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
        {
            const juce::Colour p(shown.At(x, y));
            const juce::Colour q = expected.getPixelAt(x, y);
            alike += std::abs(p.getRed() - q.getRed()) <= 8 && std::abs(p.getGreen() - q.getGreen()) <= 8 &&
                             std::abs(p.getBlue() - q.getBlue()) <= 8
                         ? 1
                         : 0;
        }
    return static_cast<double>(alike) / static_cast<double>(shown.width * (shown.height - kTourTopBarHeight));
}

/** Whether the editor drew a frame since the moment `frames` and
    `firstFrame` were read (its frame count and first frame's time): a
    rebuilt GUI counts anew from its own first frame. */
bool TourDrawnSince(const EditorSession& session, std::int64_t frames, std::int64_t firstFrame)
{
    const std::int64_t first = session.Statistics() != nullptr ? session.Statistics()->GetFirstFrameTime() : -1;
    return first > 0 && (first != firstFrame || session.FramesDrawn() > frames);
}

/** Where the editor's widgets are, as the probe says, and what the screen
    shows of them. */
struct EditorView
{
    const ProbedLayout& layout;
    EditorSession& session;

    const ProbedWidget& Widget(const std::string& name) const
    {
        const ProbedWidget* widget = layout.Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    juce::Rectangle<int> Area(const std::string& name) const { return Widget(name).bounds; }
    void ClickOn(const std::string& name) { session.Click(session.ScreenCentre(Widget(name))); }
    /** The pointer where nothing reacts to it; the caller waits for what it checks. */
    void Rest() { session.Hover(session.ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8)); }

    /** The help panel's lower part, below its list's last entry, is bare
        panel. */
    bool HelpPanelShown() const
    {
        const juce::Rectangle<int> panel = Area("Help Panel");
        const int below = Area("Your first patch").getBottom() + 6;
        return PanelGround(session.Capture(), panel.withTop(below).reduced(12, 0).withTrimmedBottom(12)) >= 0.95;
    }

    /** The tutorial panel's title bar: its right part is bare. */
    bool TutorialPanelShown() const
    {
        const juce::Rectangle<int> title = Area("Tutorial_Title");
        return PanelGround(session.Capture(), title.withTrimmedLeft(title.getWidth() / 2).reduced(4),
                           juce::Colour(0xFF2E333Eu)) >= 0.95;
    }

    /** The tour's popup where the probe placed it: the right part of its
        title bar, between the title and the icon, is bare title ground. */
    bool TourPopupShown() const
    {
        const juce::Rectangle<int> title = Area("First Start MessagePopup Title");
        return PanelGround(session.Capture(),
                           title.withTrimmedLeft(title.getWidth() * 7 / 10).withTrimmedRight(48).reduced(0, 4),
                           juce::Colour(0xFF2E333Eu)) >= 0.95;
    }

    /** The help panel's list shows the tutorial's entry (light text in its row). */
    bool ListShows(const std::string& tutorial) const
    {
        return LightPixels(session.Capture(), Area(tutorial)) >= 20;
    }
};

class ProductTutorial : public ::testing::Test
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
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
        ASSERT_TRUE(mSession->OpenEditor(0));
        // The pointer rests where nothing reacts to it and the cables
        // settle: the Patch page as its reference picture.
        mSession->Hover(mSession->ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
        // At rest the editor draws no more frames and the screen holds still.
        int still = 0;
        std::int64_t frames = -1;
        PumpUntil(
            [&] {
                Corvane::Test::CapturedPixels shown = mSession->Capture();
                const bool same = mSession->FramesDrawn() == frames && shown.argb == mResting.argb;
                still = same ? still + 1 : 0;
                frames = mSession->FramesDrawn();
                mResting = std::move(shown);
                return still >= 10 && TourAlikeBelowTheTopBar(mResting, "patch-100") >= 0.99;
            },
            kTourSettleMs);
        ASSERT_GE(still, 10) << "the editor holds still";
        ASSERT_GE(TourAlikeBelowTheTopBar(mResting, "patch-100"), 0.99) << "the editor at rest on its Patch page";
    }
    void TearDown() override { mSession.reset(); }

    EditorView View() const { return {*sLayout, *mSession}; }
    const ProbedWidget& Widget(const std::string& name) const { return View().Widget(name); }
    juce::Rectangle<int> Area(const std::string& name) const { return View().Area(name); }
    void ClickOn(const std::string& name) { View().ClickOn(name); }
    void Rest() { View().Rest(); }
    bool HelpPanelShown() const { return View().HelpPanelShown(); }
    bool TutorialPanelShown() const { return View().TutorialPanelShown(); }

    /** HELP, then a click on the list's entry of the tutorial; whether the
        tutorial's panel came up. */
    bool StartTutorial(const std::string& tutorial)
    {
        if (!HelpPanelShown())
            ClickOn("Help Button");
        if (!PumpUntil([&] { return HelpPanelShown() && View().ListShows(tutorial); }, kTourSettleMs))
        {
            ADD_FAILURE() << "the help panel does not list " << tutorial;
            return false;
        }
        const juce::Rectangle<int> row = Area(tutorial);
        mSession->Click(mSession->ScreenBounds().getPosition() + juce::Point<int>(row.getX() + 60, row.getCentreY()));
        Rest();
        return PumpUntil([&] { return TutorialPanelShown(); }, kTourSettleMs);
    }
    bool StartTheFirstPatchTutorial() { return StartTutorial("Your first patch"); }

    /** The editor looks as before the tutorial: no panel, no darkening. */
    ::testing::AssertionResult LooksAsAtRest()
    {
        const auto shares = [&] {
            const Corvane::Test::CapturedPixels shown = mSession->Capture();
            return std::array<double, 3>{AreaAlike(mResting, shown, Area("Tutorial_Main")),
                                         AreaAlike(mResting, shown, Area("Filter 1 Panel")),
                                         AreaAlike(mResting, shown, Area("Help Panel"))};
        };
        if (PumpUntil(
                [&] {
                    const std::array<double, 3> alike = shares();
                    return alike[0] >= 0.97 && alike[1] >= 0.97 && alike[2] >= 0.97;
                },
                kTourSettleMs))
            return ::testing::AssertionSuccess();
        const std::array<double, 3> alike = shares();
        return ::testing::AssertionFailure() << "alike the resting editor: the tutorial's panel " << alike[0]
                                             << ", Filter 1 " << alike[1] << ", the help panel " << alike[2];
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    Corvane::Test::CapturedPixels mResting;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductTutorial::sLayout;

TEST_F(ProductTutorial, HelpStartsYourFirstPatchWhoseStepsLightTheirPanelsAndNextEndsIt)
{
    // HELP opens the help panel over the editor.
    ClickOn("Help Button");
    ASSERT_TRUE(PumpUntil([&] { return HelpPanelShown(); }, kTourSettleMs)) << "the help panel opens";

    ASSERT_TRUE(StartTheFirstPatchTutorial()) << "the tutorial's panel opens";
    const juce::Rectangle<int> osc = Area("Osc 1 Panel");
    const juce::Rectangle<int> filter = Area("Filter 1 Panel");
    const juce::Rectangle<int> text = Area("Tutorial_TextDisplay");
    const juce::Rectangle<int> counter = Area("tuto_TextBox_Steps");
    ASSERT_FALSE(osc.intersects(Area("Tutorial_Main"))) << "the panel leaves the modules the steps light in view";
    ASSERT_FALSE(filter.intersects(Area("Tutorial_Main")));

    const auto darkened = [&](const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area) {
        return Brightness(shown, area) < 0.8 * Brightness(mResting, area);
    };
    const auto lit = [&](const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area) {
        // The inside of the panel as before (the focus band runs round its edge).
        return AreaAlike(mResting, shown, area.reduced(8)) >= 0.95;
    };

    // Step 1 points at nothing: the whole editor is darkened under the
    // tutorial's panel, which the help panel no longer covers.
    Corvane::Test::CapturedPixels shown = mSession->Capture();
    EXPECT_TRUE(PumpUntil(
        [&] {
            shown = mSession->Capture();
            return darkened(shown, osc) && darkened(shown, filter);
        },
        kTourSettleMs))
        << Brightness(shown, osc) << " and " << Brightness(shown, filter) << " against " << Brightness(mResting, osc)
        << " and " << Brightness(mResting, filter);

    // Each Next shows the next step's text and counter; the oscillator is
    // lit on step 2, the filter joins it on step 3.
    Corvane::Test::CapturedPixels previous = shown;
    for (int step = 2; step <= kSteps; ++step)
    {
        ClickOn("tuto_TextBox_Next");
        Rest();
        ASSERT_TRUE(PumpUntil(
            [&] {
                shown = mSession->Capture();
                return ChangedPixels(previous, shown, text) > 50 && ChangedPixels(previous, shown, counter) > 5;
            },
            kTourSettleMs))
            << "step " << step << " shows its own text and counter";
        if (step == 2)
        {
            EXPECT_TRUE(PumpUntil([&] { return lit(mSession->Capture(), osc); }, kTourSettleMs)) << "step 2 lights Osc 1";
            shown = mSession->Capture();
            EXPECT_TRUE(darkened(shown, filter)) << "and leaves Filter 1 dark";
        }
        if (step == 3)
        {
            EXPECT_TRUE(PumpUntil([&] { return lit(mSession->Capture(), filter); }, kTourSettleMs)) << "step 3 lights Filter 1";
            EXPECT_TRUE(lit(mSession->Capture(), osc)) << "and Osc 1";
        }
        if (step == 4)
        {
            EXPECT_TRUE(PumpUntil([&] { return darkened(mSession->Capture(), osc); }, kTourSettleMs))
                << "step 4 no longer lights Osc 1";
        }
        previous = mSession->Capture();
    }

    // Next on the last step (it reads "Close" there) ends the tutorial.
    ClickOn("tuto_TextBox_Next");
    Rest();
    EXPECT_TRUE(LooksAsAtRest()) << "the panel and the darkening are gone";
}

TEST_F(ProductTutorial, CloseEndsTheTutorialAtAnyStepAndItStartsAgain)
{
    ASSERT_TRUE(StartTheFirstPatchTutorial());
    ClickOn("tuto_TextBox_Next");
    Rest();
    ClickOn("tuto_TextBox_Close");
    Rest();
    EXPECT_TRUE(LooksAsAtRest()) << "Close on step 2 ends it";

    // The editor is usable again: the tutorial starts anew on its first step.
    ASSERT_TRUE(StartTheFirstPatchTutorial()) << "it starts again";
    const juce::Rectangle<int> osc = Area("Osc 1 Panel");
    EXPECT_TRUE(PumpUntil([&] { return Brightness(mSession->Capture(), osc) < 0.8 * Brightness(mResting, osc); },
                          kTourSettleMs))
        << "on its first step, which lights nothing: " << Brightness(mSession->Capture(), osc) << " against "
        << Brightness(mResting, osc);
    ClickOn("tuto_TextBox_Close");
    Rest();
    EXPECT_TRUE(LooksAsAtRest());
}

TEST_F(ProductTutorial, TheHelpPanelsRoutingHelpOffersUnknownHostWhichStarts)
{
    // The probe's host, like the test's, is none of the host table's: the
    // category offers the generic tutorial alone.
    const ProbedWidget& header = Widget("Routing Help");
    const ProbedWidget& entry = Widget("Unknown Host");
    EXPECT_EQ(header.text, "Routing Help");
    EXPECT_EQ(entry.text, "Unknown Host");
    EXPECT_LT(header.bounds.getY(), entry.bounds.getY()) << "under its header";
    EXPECT_TRUE(Area("Tuto_List").contains(entry.bounds.getTopLeft()));

    ClickOn("Help Button");
    ASSERT_TRUE(PumpUntil([&] { return HelpPanelShown(); }, kTourSettleMs)) << "the help panel opens";
    for (const char* tutorial : {"Unknown Host", "What's New", "Your first patch"})
        EXPECT_TRUE(PumpUntil([&] { return View().ListShows(tutorial); }, kTourSettleMs)) << tutorial << " is listed";
    ASSERT_TRUE(StartTutorial("Unknown Host")) << "its entry starts it";
    ClickOn("tuto_TextBox_Close");
    Rest();
    EXPECT_TRUE(LooksAsAtRest());
}

// The first opening's tours, through the real preferences file: what the
// home holds before the editor opens, the popup shown and what its answer
// does.
enum class Popup
{
    kNone,
    kWelcome,
    kUpdate,
};

struct FirstRun
{
    const char* name;
    /** The preferences file's entries; null: no preferences file. */
    const char* preferences;
    /** A project's state is restored before the editor opens. */
    bool restored;
    Popup popup;
    /** Answered with the popup's first button ("Yes"), else "No". */
    bool yes;
    /** "Yes" opens the help panel, and after an update runs "What's New". */
    bool runsNews;
};

/** Names the case in test output, not its pointers' bytes. */
void PrintTo(const FirstRun& run, std::ostream* out)
{
    *out << run.name;
}

const FirstRun kFirstRuns[] = {
    {"NoPreferences", nullptr, false, Popup::kWelcome, true, false},
    // A restored project is never greeted; the update offer is still made,
    // due until "StartNewsTuto" is 3.
    {"NoPreferencesAndARestoredProject", nullptr, true, Popup::kUpdate, false, false},
    {"WelcomeOfferedNoNewsYet", R"(<gui name="StartTutoOnLaunch" value="0.000000"/>)", false, Popup::kUpdate, true,
     true},
    {"BothOffered", R"(<gui name="StartTutoOnLaunch" value="0.000000"/><gui name="StartNewsTuto" value="3.000000"/>)",
     false, Popup::kNone, false, false},
    // Without "StartTutoOnLaunch" the tutorial action's launch-first-time
    // (1) stands for it: the welcome is still due.
    {"OnlyTheNewsOffered", R"(<gui name="StartNewsTuto" value="3.000000"/>)", false, Popup::kWelcome, false, false},
};

constexpr const char* kWelcomeText =
    "Hello! Thank you for installing this Corvane plugin. \n Would you like to take a quick tour of some of its "
    "features?";
constexpr const char* kUpdateText = "Hello! This update brings exciting new features and improvements to enhance "
                                    "your musical adventures. \n Would you like a quick tour of the latest features? ";

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProductFirstRun : public ::testing::TestWithParam<FirstRun>
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        // Where each popup comes up: centred, at the height its message gives it.
        const juce::TemporaryFile update(".xml");
        update.getFile().replaceWithText(R"(<?xml version="1.0" encoding="utf-8"?><rootnode>)"
                                         R"(<gui name="StartTutoOnLaunch" value="0.000000"/></rootnode>)");
        sWelcome = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", 0, {}, false, "none"));
        sUpdate = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", 0, {}, false,
                                                             update.getFile().getFullPathName().toStdString()));
    }
    static void TearDownTestSuite()
    {
        sWelcome.reset();
        sUpdate.reset();
    }

    /** The home's real preferences file as the case says. */
    static std::filesystem::path PrepareHome(const FirstRun& run)
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        const std::filesystem::path file = Corvane::Test::PreferencesFile(data != nullptr ? data : "", "trellion_plugin");
        std::filesystem::remove(file);
        if (run.preferences != nullptr)
        {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << R"(<?xml version="1.0" encoding="utf-8"?>)" << "\n<rootnode>\n"
                                << run.preferences << "\n</rootnode>\n";
        }
        return file;
    }

    static std::filesystem::path ProjectState()
    {
        return std::filesystem::path(TRELLION_FACTORY_PRESETS) / "Trellion 3/Factory/Essentials/Warm Bass";
    }

    /** A new instance over the home, its state restored when the case says
        so, with its editor open. */
    std::unique_ptr<EditorSession> Open(const FirstRun& run)
    {
        auto session = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE, Tours::kAsInTheHome);
        EXPECT_TRUE(session->IsReady());
        if (!session->IsReady())
            return nullptr;
        if (run.restored)
        {
            EXPECT_TRUE(session->LoadPresetFile(ProjectState().string()));
            // The editor asks whether the project was restored: the restore
            // is applied first.
            const HostedLoadProbe loader(session->Plugin());
            EXPECT_TRUE(loader.IsReady());
            EXPECT_TRUE(loader.IsReady() && PumpUntil([&] { return loader.IsIdle(); }, kTourSettleMs))
                << "the restore is applied";
        }
        const std::int64_t frames = session->FramesDrawn();
        const std::int64_t firstFrame =
            session->Statistics() != nullptr ? session->Statistics()->GetFirstFrameTime() : -1;
        EXPECT_TRUE(session->OpenEditor(0));
        EditorView{*sWelcome, *session}.Rest();
        // The offer is made as the GUI is built: a frame drawn since shows it.
        EXPECT_TRUE(PumpUntil([&] { return TourDrawnSince(*session, frames, firstFrame); }, kTourSettleMs))
            << "the editor draws";
        return session;
    }

    /** Neither popup is on the screen, wherever it would come up. */
    static bool NoTourPopup(EditorSession& session)
    {
        return !EditorView{*sWelcome, session}.TourPopupShown() && !EditorView{*sUpdate, session}.TourPopupShown();
    }

    static std::unique_ptr<ProbedLayout> sWelcome;
    static std::unique_ptr<ProbedLayout> sUpdate;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductFirstRun::sWelcome;
std::unique_ptr<ProbedLayout> ProductFirstRun::sUpdate;

TEST_P(ProductFirstRun, TheEditorOffersTheTourThePreferencesLeaveDueOnce)
{
    const FirstRun& run = GetParam();
    ASSERT_TRUE(sWelcome->ok && sUpdate->ok)
        << "the probe built the bundle's editor: " << sWelcome->errors << sUpdate->errors;
    const std::filesystem::path preferences = PrepareHome(run);

    // The same files in process: which popup the case gives and its texts.
    const juce::TemporaryFile probePreferences(".xml");
    if (run.preferences != nullptr)
        std::filesystem::copy_file(preferences, probePreferences.getFile().getFullPathName().toStdString());
    const ProbedLayout probed =
        ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", 0, run.restored ? ProjectState().string() : std::string(), false,
                    run.preferences != nullptr ? probePreferences.getFile().getFullPathName().toStdString() : "none");
    ASSERT_TRUE(probed.ok) << probed.errors;
    const ProbedWidget* popup = probed.Find("First Start MessagePopup");
    ASSERT_NE(popup, nullptr) << "shared.xml declares the popup";
    ASSERT_EQ(popup->shown, run.popup != Popup::kNone);
    if (run.popup != Popup::kNone)
    {
        const bool welcome = run.popup == Popup::kWelcome;
        EXPECT_EQ(probed.Find("First Start MessagePopup Title")->text, welcome ? "Welcome" : "Thank You For Updating!");
        EXPECT_EQ(probed.Find("First Start MessagePopup Message")->text, welcome ? kWelcomeText : kUpdateText);
        EXPECT_EQ(probed.Find("First Start MessagePopup Title Icon")->text, "\xEE\xA4\x80");
        EXPECT_EQ(probed.Find("First Start MessagePopup Buttons 1")->text, "Yes");
        EXPECT_EQ(probed.Find("First Start MessagePopup Buttons 2")->text, "No");
        EXPECT_EQ(popup->bounds, (welcome ? *sWelcome : *sUpdate).Find("First Start MessagePopup")->bounds);
    }

    // Through the bundle.
    std::unique_ptr<EditorSession> session = Open(run);
    ASSERT_NE(session, nullptr);
    if (run.popup == Popup::kNone)
    {
        EXPECT_TRUE(NoTourPopup(*session)) << "no popup";
        EXPECT_EQ(ReadText(preferences).find(R"("StartTutoOnLaunch" value="1)"), std::string::npos);
        return;
    }
    EditorView view{run.popup == Popup::kWelcome ? *sWelcome : *sUpdate, *session};
    ASSERT_TRUE(PumpUntil([&] { return view.TourPopupShown(); }, kTourSettleMs)) << "the popup is on the screen";
    std::string remembered;
    EXPECT_TRUE(PumpUntil(
        [&] {
            remembered = ReadText(preferences);
            return remembered.find(R"(<gui name="StartTutoOnLaunch" value="0.000000"/>)") != std::string::npos &&
                   remembered.find(R"(<gui name="StartNewsTuto" value="3.000000"/>)") != std::string::npos;
        },
        kTourSettleMs))
        << "both offers remembered: " << remembered;

    view.ClickOn(run.yes ? "First Start MessagePopup Buttons 1" : "First Start MessagePopup Buttons 2");
    view.Rest();
    ASSERT_TRUE(PumpUntil([&] { return !view.TourPopupShown(); }, kTourSettleMs)) << "the answer closes the popup";
    if (run.runsNews)
    {
        // The news tutorial opens the Perform page, whose button it lights.
        ASSERT_TRUE(PumpUntil([&] { return view.TutorialPanelShown(); }, kTourSettleMs)) << "\"What's New\" runs";
        EXPECT_TRUE(PumpUntil(
            [&] {
                const Corvane::Test::CapturedPixels shown = session->Capture();
                return Brightness(shown, view.Area("Page Perform Button")) >
                       1.2 * Brightness(shown, view.Area("Page Patch Button"));
            },
            kTourSettleMs))
            << "on the Perform page";
        view.ClickOn("tuto_TextBox_Close");
        view.Rest();
    }
    else if (run.yes)
    {
        // The answer's own handler would start a tutorial with the panel.
        EXPECT_TRUE(PumpUntil([&] { return view.HelpPanelShown(); }, kTourSettleMs)) << "Yes opens the help panel";
        EXPECT_FALSE(view.TutorialPanelShown()) << "and runs no tutorial";
    }
    else
    {
        // The popup closed on the screen: the answer's handler is done.
        EXPECT_FALSE(view.HelpPanelShown()) << "No only closes";
        EXPECT_FALSE(view.TutorialPanelShown());
    }

    // Offered once: neither the editor opened again nor a new instance over
    // the same home offers it again.
    session->CloseEditor();
    const std::int64_t frames = session->FramesDrawn();
    const std::int64_t firstFrame = session->Statistics() != nullptr ? session->Statistics()->GetFirstFrameTime() : -1;
    ASSERT_TRUE(session->OpenEditor(0));
    view.Rest();
    ASSERT_TRUE(PumpUntil([&] { return TourDrawnSince(*session, frames, firstFrame); }, kTourSettleMs))
        << "the editor opened again draws";
    EXPECT_TRUE(NoTourPopup(*session)) << "the editor opened again";
    session.reset();
    session = Open(run);
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(NoTourPopup(*session)) << "the next opening";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductFirstRun, ::testing::ValuesIn(kFirstRuns),
                         [](const ::testing::TestParamInfo<FirstRun>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Corvane::Tools::Test
