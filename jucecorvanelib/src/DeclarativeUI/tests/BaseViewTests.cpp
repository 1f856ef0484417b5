// The root views without a display: loading errors reported through the
// GUI's message pop-up, the painted error screen, the developer copy list,
// the deferred rebuild, and the builder's listeners and about panel.

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/IAboutPanel.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RootViewTestSupport.h"
#include "jucecorvanelib/src/dialogs/tests/MessagePopupInCode.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Is both a SmartComponent, which the builder's component map can hold, and an IAboutPanel. Show()
// only counts its calls, so a test can tell that the panel was opened exactly once.
class AboutPanelDouble : public SmartComponent, public IAboutPanel
{
public:
    using SmartComponent::SmartComponent;
    void Show() override { ++shows; }
    int shows = 0;
};

// Holds a view, a builder that can be told to fail, and the base view and popup that a test makes
// when it needs them. These objects refer to each other by raw pointer, so the order of teardown
// matters.
class RootViewTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        view.setSize(400, 300);
        failed = std::make_unique<FailedBuilder>(&presetManager, &midi, &view, 0);
        // The launcher is set on the class, not on one component, so it serves every
        // SmartComponent. Here it records the addresses instead of opening them.
        SmartComponent::SetUrlLauncher([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override
    {
        // The launcher captured this fixture, so it has to go before the fixture does.
        SmartComponent::SetUrlLauncher(nullptr);
        // The view knows the popup only by raw pointer while the fixture owns it, so it is taken
        // out of the view while both still exist.
        if (popup != nullptr)
            view.DetachNamedChild(popup.get());
        // The base view was given a pointer to the builder and therefore goes first.
        base.reset();
        failed.reset();
        BuilderTest::TearDown();
    }

    // Declared first and so destroyed last, after the objects below that were handed its address.
    ViewComp view{"View"};
    std::unique_ptr<FailedBuilder> failed;
    std::unique_ptr<CountingBaseView> base;
    std::unique_ptr<JuceCorvaneLib::Test::NamedMessagePopup> popup;
    std::vector<std::string> opened;
};

// Popup, failure text and product info are all in place before the base view is made and attached;
// right after these two steps the message has to be showing.
TEST_F(RootViewTest, LoadErrorGoesToTheMessagePopup)
{
    popup = JuceCorvaneLib::Test::MakeMessagePopupInCode<JuceCorvaneLib::Test::NamedMessagePopup>(view);
    view.AddNamedChild(popup.get());
    failed->Fail("boom");
    failed->SetProductInfoProvider([] { return std::map<std::string, std::string>{{"ResourcesUrl", "https://example.org/r"}}; });
    base = std::make_unique<CountingBaseView>(failed.get(), &view, false);
    view.SetBaseView(base.get());

    // Attaching also makes the view a child of the base view.
    EXPECT_EQ(view.getParentComponent(), base.get());
    EXPECT_EQ(view.GetMessagePopup(), popup.get());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Error");
    // The text given to Fail() appears behind a fixed prefix.
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Error on GUI loading: boom");
    EXPECT_TRUE(popup->GetMessageComponent()->isVisible());
    ButtonSlot& ok = popup->GetButtonSlot(0);
    ButtonSlot& reinstall = popup->GetButtonSlot(1);
    EXPECT_EQ(ok.button->GetText(), "Ok");
    EXPECT_EQ(reinstall.button->GetText(), "Reinstall");
    EXPECT_TRUE(ok.button->isVisible() && reinstall.button->isVisible());
    EXPECT_TRUE(base->IsLoaded());

    // Ok returns true and opens nothing. Reinstall opens the "ResourcesUrl" entry of the product
    // info, and comparing the whole list shows that it was opened once.
    EXPECT_TRUE(ok.callback());
    EXPECT_TRUE(opened.empty());
    reinstall.callback();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/r"});
}

// Fail() isn't called here, so the base view counts as loaded although it is made with the same
// false argument as in the failing test.
TEST_F(RootViewTest, WithoutErrorTheViewIsLoaded)
{
    base = std::make_unique<CountingBaseView>(failed.get(), &view, false);
    view.SetBaseView(base.get());
    EXPECT_TRUE(base->IsLoaded());
    EXPECT_EQ(failed->GetBaseView(), base.get());
    view.OnReinstall(); // no "ResourcesUrl": nothing opens
    EXPECT_TRUE(opened.empty());

    // Null is a valid argument and detaches the view from its base view.
    view.SetBaseView(nullptr);
    EXPECT_EQ(view.GetBaseView(), nullptr);
}

TEST_F(RootViewTest, WithoutAUsableContextTheViewPaintsInSoftwareAndSaysSoOnce)
{
    // No display here: no context can be made.
    base = std::make_unique<CountingBaseView>(failed.get(), &view, false);
    view.SetBaseView(base.get());
    Corvane::Test::CapturingLogSink log;
    // Three attempts, so that a message logged on each of them would be counted three times.
    for (int attach = 0; attach < 3; ++attach)
    {
        view.AttachOpenGLContext();
        EXPECT_EQ(view.GetOpenGLContext(), nullptr) << attach;
        EXPECT_EQ(view.GetRenderState().GetOpenGLContext(), nullptr);
    }
    const auto messages = log.Messages();
    // Compares whole messages, so both the exact wording and the single occurrence are checked.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "No OpenGL context: the editor paints in software"), 1);
    view.SetBackgroundColour(juce::Colour(0xFF204060u));
    juce::Image image(juce::Image::ARGB, 400, 300, true);
    {
        // The inner block ends the graphics context before the pixels are read.
        juce::Graphics g(image);
        view.paintEntireComponent(g, false);
    }
    EXPECT_EQ(image.getPixelAt(10, 10).getARGB(), 0xFF204060u);
    view.SetBaseView(nullptr);
}

// There is no view here, hence no popup to take the message, and the base view has to paint the
// error itself.
TEST_F(RootViewTest, ErrorScreenIsPainted)
{
    failed->Fail("boom");
    base = std::make_unique<CountingBaseView>(failed.get(), nullptr, false);
    base->setSize(400, 300);
    juce::Image image(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(image);
        base->paintEntireComponent(g, false);
    }
    const juce::Colour dimmed = image.getPixelAt(10, 10);
    // The image starts out transparent, so an alpha of 128 with no red means half-opaque black was
    // laid over it.
    EXPECT_EQ(dimmed.getAlpha(), 128);
    EXPECT_EQ(dimmed.getRed(), 0);
    EXPECT_EQ(image.getPixelAt(150, 200), juce::Colour(juce::Colours::black));
    // The box covers columns 100 to 299, which is 200 pixels centred in a width of 400.
    EXPECT_EQ(image.getPixelAt(100, 150), juce::Colour(juce::Colours::white)); // outline
    EXPECT_EQ(image.getPixelAt(299, 150), juce::Colour(juce::Colours::white));

    int whiteTitlePixels = 0;
    // Columns 101 to 298 lie just inside the white outline at 100 and 299, so the sides of the box
    // can't be counted as title text. The limit of 20 pixels is low because the glyphs depend on
    // the font.
    for (int y = 76; y < 75 + 37; ++y)
        for (int x = 101; x < 299; ++x)
            whiteTitlePixels += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT(whiteTitlePixels, 20);
}

// Counterpart of the error screen: the point (150, 150), which lies between the box outlines in
// that test, stays transparent when there is no error.
TEST_F(RootViewTest, LoadedViewPaintsNoErrorScreen)
{
    base = std::make_unique<CountingBaseView>(failed.get(), nullptr, true);
    base->setSize(400, 300);
    juce::Image image(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(image);
        base->paintEntireComponent(g, false);
    }
    EXPECT_EQ(image.getPixelAt(150, 150).getAlpha(), 0);
}

TEST_F(RootViewTest, CopyListCopiesEverySourceToItsDestinations)
{
    namespace fs = std::filesystem;
    const std::string source = Write("gui/s.xml", "new");
    const std::string kept = Write("gui/kept.xml", "old");
    const std::string d1 = mFolder.Path() + "/out/d1.xml";
    const std::string d2 = mFolder.Path() + "/out/d2.xml";
    fs::create_directories(mFolder.Path() + "/out");
    const std::string list = BaseView::GetCopyListPath();
    // An assertion that stops the test, because the next lines write to this path: it must start
    // with the user data root.
    ASSERT_EQ(list.rfind(Resources::GetUserDataRoot(), 0), 0u) << list;
    fs::create_directories(fs::path(list).parent_path());
    // Four kinds of line: a normal pair, one without a separator, one ending in CR LF and one
    // whose source is absent. The temporary stream closes at the end of the statement, so the list
    // is complete on disk before it is read.
    std::ofstream(list) << source << ";" << d1 << "\n"
                        << "no separator here\n"
                        << source << ";" << d2 << "\r\n"
                        << mFolder.Path() << "/gui/missing.xml;" << kept << "\n";

    base = std::make_unique<CountingBaseView>(nullptr, nullptr, true);
    // Three lines hold a pair but the size is 2, since entries are grouped by source: s.xml with
    // d1 and d2, and missing.xml with kept.xml. The line without a separator is dropped.
    EXPECT_EQ(base->GetCopyList().size(), 2u);
    Corvane::Test::CapturingLogSink sink;
    base->CopyXMLFiles();

    // A file that isn't there reads as an empty text, so a copy that wasn't made fails the
    // comparison with "new".
    const auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(d1), "new");
    // Also shows that the CR was cut from the path; otherwise the copy would carry another name.
    EXPECT_EQ(read(d2), "new");
    // A failed copy must leave the old destination as it was, with no ".copying" file beside it.
    EXPECT_EQ(read(kept), "old");
    EXPECT_TRUE(sink.Contains("Error while copying xml file"));
    EXPECT_FALSE(fs::exists(kept + ".copying"));
}

TEST_F(RootViewTest, TwoSchedulesGiveOneRebuild)
{
    base = std::make_unique<CountingBaseView>(nullptr, nullptr, true);
    base->ScheduleRebuild(200);
    base->ScheduleRebuild(200);
    // Waits in steps of 20 ms, for about two seconds at most, and stops as soon as a rebuild has
    // run.
    for (int i = 0; i < 100 && base->rebuilds == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(base->rebuilds, 1);
    // Longer than the 200 ms delay, so a second pending rebuild would have time to run and be
    // counted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
    EXPECT_EQ(base->rebuilds, 1);
}

TEST_F(RootViewTest, RebuildThatThrowsIsLogged)
{
    struct ThrowingView : BaseView
    {
        using BaseView::BaseView;
        void Rebuild() override
        {
            // Counted before the throw, so that the waiting loop below ends and the call can be
            // checked.
            ++rebuilds;
            throw std::runtime_error("bad file");
        }
        int rebuilds = 0;
    } throwing(nullptr, nullptr, true);
    Corvane::Test::CapturingLogSink sink;
    throwing.ScheduleRebuild(0);
    for (int i = 0; i < 100 && throwing.rebuilds == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(throwing.rebuilds, 1);
    // The exception must not escape through the message loop; its text ends up in the log instead.
    EXPECT_TRUE(sink.Contains("bad file"));
}

TEST_F(RootViewTest, SlotStopsFramesForNonZeroValues)
{
    // The value acts as a stop switch: 0 lets frames run, while 1 and -3 halt them. Zero comes
    // after each stop to show that rendering resumes.
    const std::pair<int, bool> cases[] = {{1, false}, {0, true}, {-3, false}, {0, true}};
    for (const auto& [value, frames] : cases)
    {
        view.SetOpenGLRendering(value);
        EXPECT_EQ(view.IsRenderingFrames(), frames) << value;
    }
    // A period of 20 ms is 50 frames a second. A rate of 0 has to give a period of 0 rather than a
    // division by zero.
    EXPECT_EQ(view.GetFramePeriodMs(), 20);
    view.SetMaxFrameRate(0);
    EXPECT_EQ(view.GetFramePeriodMs(), 0);
}

TEST_F(BuilderTest, GlobalListenerIsAddedOnceToEveryComponentAndRemovedFromAll)
{
    ASSERT_TRUE(Build(Gui("<label title=\"A\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
                          "<label title=\"B\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>")))
        << Error();
    ISmartComponentListener listener("tool");
    builder->SetGlobalComponentListener(&listener);
    // Setting the same listener again must leave it watching the same three components, the root
    // included.
    builder->SetGlobalComponentListener(&listener);
    const std::unordered_set<SmartComponent*> all{&root, Find("A"), Find("B")};
    EXPECT_EQ(listener.GetWatchedComponents(), all);

    ISmartComponentListener other("other");
    // A new listener takes the old one's place on all components, and null removes the last one.
    // That has to happen before these local listeners go out of scope.
    builder->SetGlobalComponentListener(&other);
    EXPECT_TRUE(listener.GetWatchedComponents().empty());
    builder->SetGlobalComponentListener(nullptr);
    EXPECT_TRUE(other.GetWatchedComponents().empty());
}

TEST_F(BuilderTest, AboutBoxNeedsAnAboutPanel)
{
    // A plain label has the right name but is no IAboutPanel, and the builder reports it just like
    // a component that isn't there.
    ASSERT_TRUE(Build(Gui("<label title=\"AboutPanel\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"))) << Error();
    Corvane::Test::CapturingLogSink sink;
    builder->OpenAboutBox();
    EXPECT_TRUE(sink.Contains("No component called AboutPanel"));

    AboutPanelDouble panel("AboutPanel");
    // Puts the double in the label's place in the map, which holds plain pointers and doesn't own
    // the panel.
    builder->GetContext().components["AboutPanel"] = &panel;
    // Without this the message from the first call would still be found by the last check.
    sink.Clear();
    builder->OpenAboutBox();
    EXPECT_EQ(panel.shows, 1);
    EXPECT_FALSE(sink.Contains("No component called AboutPanel"));
    // The panel is a local object, so its entry has to go before the panel does.
    builder->GetContext().components.erase("AboutPanel");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
