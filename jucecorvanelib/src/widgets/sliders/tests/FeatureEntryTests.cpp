// The library's features inside real compositions: which one reports first
// when several cannot be set up, that nothing is left behind by such a
// failure, the state they start from whatever view and neighbours they
// have, and the order in which a composition releases them.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/tests/CompositionTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using FeatureEntry = CompositionTest;

TEST_F(FeatureEntry, TheFirstFeatureThatCannotBeSetUpReportsAndNothingIsLeft)
{
    // The first element lacks a zone, a mod-amount parameter and a fader size all at once, so its
    // message shows which feature is set up first. The texts are compared in full, including their
    // uneven prefixes and trailing spaces.
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"(<slider type="magneticmodfader" param="1"/>)", "(X) WithMagnetism: need at least one <zone>."},
        {R"(<slider type="doubleandmod" param="1"/>)",
         "(X) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" "},
        {R"(<slider type="doublemagnetic" param="1"/>)",
         "(X) WithSecondaryParam requires a multiple-param with title \"secondary\" "},
        {R"(<slider type="faderfeedback" param="1" feedback-data-type="float" feedback-data-size="6"/>)",
         "X: feedback-data-size must be a multiple of 4 for float data-type. Got 6 bytes."},
        {R"(<slider type="ghostfader" param="1" apply-discretization-only-on="control"/>)",
         "Fader X needs a fader-image or a fader-size"},
    };
    for (const auto& [xml, message] : cases)
    {
        EXPECT_EQ(ErrorOf(xml), message) << xml;
        // Controllers made before the failure must be destroyed with the half-built slider. The
        // counter is not reset between cases, so one left behind would also show in the cases
        // after it.
        EXPECT_EQ(counting.live, 0) << xml;
    }
}

TEST_F(FeatureEntry, OptionalTitlesMayBeMissing)
{
    const auto slider = Make(R"(<slider type="modulation" param="1"><multiple_params param="2" title="mod-amount"/>
                                </slider>)");
    const auto* display = slider->FindFeature<WithModulationDisplay>();
    ASSERT_NE(display, nullptr);
    // Indices count the slider's parameters from 0 with the main one first, so the first extra
    // parameter has index 1. A title that no parameter carries gives -1 instead of an error.
    EXPECT_EQ(display->GetAmountParamIndex(), 1);
    EXPECT_EQ(display->GetActivatedParamIndex(), -1);
}

TEST_F(FeatureEntry, TheFaderStartsAlikeOnEveryKnobAndBesideOtherFeatures)
{
    for (const std::string view : {"softknob", "softimageknob", "slidingknob"})
        for (const std::string type : {"fader", "magneticmodfader"})
        {
            SCOPED_TRACE(view + " " + type);
            // Both types get the same children, although only the magnetic one needs the zone and
            // the modulation amount. The compared fader state can then differ only through the
            // view or the neighbouring features.
            const auto slider =
                Make("<slider view=\"" + view + "\" type=\"" + type + "\" param=\"1\"" + ViewAttributes(view) +
                     R"( fader-size="12"><multiple_params param="2" title="mod-amount"/>)"
                     R"(<zone val="0.5" size="0.1"/></slider>)");
            const WithFader* fader = slider->FindFeature<WithFader>();
            ASSERT_NE(fader, nullptr);
            // Only the fader size is given in the XML. The other values are the fader's starting
            // state, which must not depend on the view's class or on what else is composed with
            // it.
            EXPECT_TRUE(fader->mJumpToMouse);
            EXPECT_FALSE(fader->mGlow);
            EXPECT_FLOAT_EQ(fader->mGlowSize, 17.0f);
            EXPECT_FLOAT_EQ(fader->mArrowsSize, 15.0f);
            EXPECT_EQ(fader->mArrowsColor.getARGB(), 0xFFFFFFFFu);
            EXPECT_FLOAT_EQ(fader->mFaderSize, 12.0f);
        }
}

TEST_F(FeatureEntry, AGhostSliderShowsNoGhostUntilOneIsStored)
{
    // Both sliders read the parameter when they are made, so the value is stored first and they
    // paint the same bar.
    Value(1, 0.7f);
    const auto plain = Make(R"(<softbar param="1"/>)");
    const auto ghost = Make(R"(<softbar type="ghost" param="1" ghost-color="FFFF00FF"/>)");
    // The value -1 marks that no ghost is stored; it lies outside the 0 to 1 range of the values
    // used here.
    EXPECT_FLOAT_EQ(ghost->mGhostValue, -1.0f);
    const juce::Image withoutGhost = Paint(*plain);
    // Compares every pixel with the plain slider's picture, which must have the same size. It
    // stops at the first difference.
    const auto differs = [&](const juce::Image& image) {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y) != withoutGhost.getPixelAt(x, y))
                    return true;
        return false;
    };
    EXPECT_FALSE(differs(Paint(*ghost)));
    // The ghost at 0.2 is well away from the parameter's 0.7, so it cannot be hidden by coinciding
    // with the current value.
    ghost->SetGhostValue(1, 0.2f);
    EXPECT_TRUE(differs(Paint(*ghost))) << "a stored ghost value is drawn";
}

/** A knob that notes how many features are left when its own part goes. */
class WatchedKnob : public SoftKnob
{
public:
    using SoftKnob::SoftKnob;
    // Base classes and members are destroyed after this body, so a count of 0 means the features
    // were released before the view's own part began to go.
    ~WatchedKnob() override { gLines->push_back("view, features left " + std::to_string(GetFeatureCount())); }
    // The composer creates the knob, so the list cannot be handed to a constructor. It must be set
    // before such a knob is destroyed, because the destructor uses it without a check.
    static inline std::vector<std::string>* gLines = nullptr;
};

/** A slot whose last copy notes the state of the slider when it goes, which
    happens when the signal it is connected to is destroyed. */
struct SignalWatch
{
    // The note is written from a destructor, so the slider, the list and the counter it points to
    // must all still be usable when the last slot copy goes.
    struct Token
    {
        ~Token()
        {
            const auto* magnetism = slider->FindFeature<WithMagnetism>();
            lines->push_back(std::string("signal, fader ") + (slider->FindFeature<WithFader>() ? "alive" : "gone") +
                             ", zones " + std::to_string(magnetism ? magnetism->GetZones().size() : 0) +
                             ", controllers " + std::to_string(*live));
        }
        const ISlider* slider = nullptr;
        std::vector<std::string>* lines = nullptr;
        const int* live = nullptr;
    };
    void operator()(int) const {}
    // The signal copies its slots, so the state is shared: the token is destroyed once, with the
    // last copy, and not for each copy.
    std::shared_ptr<Token> token;
};

TEST_F(FeatureEntry, AMagneticModulationFaderReleasesTheFaderThenTheDisplayThenTheZonesThenTheView)
{
    // Declared before the slider, so the list outlives everything that writes to it.
    std::vector<std::string> lines;
    WatchedKnob::gLines = &lines;
    SliderComposer::RegisterViewClass<WatchedKnob>("watchedknob", &SoftKnob::KnobAttributesDescription);
    documents.push_back(std::make_unique<Corvane::JuceCorvaneLib::Test::XmlText>(
        R"(<softknob param="1" fader-size="12"><multiple_params param="2" title="mod-amount"/>)"
        R"(<zone val="0.5" size="0.1"/></softknob>)"));
    // The view's class comes from the name passed here, not from the element's tag, so a softknob
    // element can build the watched class.
    auto slider = SliderComposer::Create("watchedknob", SliderComposer::FindTag("magneticmodfader"), nullptr,
                                         documents.back()->Root(), "K", context);
    // One controller exists for the main parameter and one for the modulation amount.
    ASSERT_EQ(counting.live, 2);
    auto token = std::make_shared<SignalWatch::Token>();
    token->slider = slider.get();
    token->lines = &lines;
    token->live = &counting.live;
    // The token is moved in so that the test keeps no reference. With one left here, the token
    // would go only at the end of the test and read a slider that had already been deleted.
    slider->FindFeature<WithModulationDisplay>()->GetHasModulationSignal().connect(SignalWatch{std::move(token)});

    // The slider is deleted through the interface its controllers hold, which relies on a virtual
    // destructor to reach the composed object.
    IViewControlled* binding = slider.release();
    delete binding;
    SliderComposer::UnregisterView("watchedknob");
    WatchedKnob::gLines = nullptr;
    // The first line is written while the display's signal is destroyed: the fader is already
    // gone, but the zone and both controllers are still there. The view's line follows, once no
    // feature is left.
    EXPECT_EQ(lines, (std::vector<std::string>{"signal, fader gone, zones 1, controllers 2", "view, features left 0"}));
    EXPECT_EQ(counting.live, 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
