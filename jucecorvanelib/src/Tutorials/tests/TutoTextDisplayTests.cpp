// The tutorial text display built from GUI XML: its style elements, the
// children it stacks for a step's texts and images, and its height.

#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"
#include "jucecorvanelib/src/Tutorials/tests/TutorialTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

class TutoTextDisplayTest : public TutorialTest
{
protected:
    TutoTextDisplay* Build(const std::string& styles = {})
    {
        if (!BuildActions("", {},
                          "<tuto_text_display title=\"D\" x=\"0\" y=\"0\" w=\"300\" h=\"50\">" + styles +
                              "</tuto_text_display>"))
            return nullptr;
        return dynamic_cast<TutoTextDisplay*>(&Component("D"));
    }
    static SmartComponent* Child(TutoTextDisplay& display, const std::string& name)
    {
        return display.FindChildRecursive(name, false);
    }
};

TEST_F(TutoTextDisplayTest, StylesDefaultAndReadFromElements)
{
    TutoTextDisplay* plain = Build();
    ASSERT_NE(plain, nullptr) << BuildMessage();
    const TutoTextStyleRecord& body = plain->GetStyles()[kTutoStyleBody];
    EXPECT_FLOAT_EQ(body.size, 26.0f);
    EXPECT_EQ(body.colour, juce::Colour(0xFFFFFFFF));
    EXPECT_FLOAT_EQ(body.textY, 8.0f);
    EXPECT_FLOAT_EQ(body.textX, 0.0f);
    EXPECT_FALSE(body.upperCase);

    TutoTextDisplay* styled = Build("<tips font=\"DejaVu Sans\" fontsize=\"20\" text-color=\"FF00FF00\" text-y=\"4\" "
                                    "uppercase=\"1\"/>");
    ASSERT_NE(styled, nullptr) << BuildMessage();
    const TutoTextStyleRecord& tips = styled->GetStyles()[kTutoStyleTips];
    EXPECT_FLOAT_EQ(tips.size, 20.0f);
    EXPECT_EQ(tips.colour, juce::Colour(0xFF00FF00));
    EXPECT_FLOAT_EQ(tips.textY, 4.0f);
    EXPECT_TRUE(tips.upperCase);
    EXPECT_FLOAT_EQ(styled->GetStyles()[kTutoStyleBody].size, 26.0f) << "other kinds keep the defaults";

    EXPECT_EQ(Build("<body font=\"DejaVu Sans\" text-color=\"FF00FF00\" text-y=\"4\"/>"), nullptr);
    EXPECT_TRUE(FailedWith("body: Attribute (fontsize) required not defined")) << BuildMessage();
}

TEST_F(TutoTextDisplayTest, ItemsStackWithTheirGapsAndImagesKeepTheirAspect)
{
    Write("bitmap/tutorials/pic.png", Corvane::JuceCorvaneLib::Test::PngBytes(juce::Colours::red, 400, 200));
    TutoTextDisplay* display = Build();
    ASSERT_NE(display, nullptr) << BuildMessage();

    display->SetStepTexts({{kTutoStyleTitle, "Filters"}, {kTutoStyleImage, "pic.png"}, {11, "bad"},
                           {kTutoStyleBody, "Turn the cutoff."}});
    SmartComponent* title = Child(*display, "TutoTextDisplay_title_0");
    SmartComponent* image = Child(*display, "TutoTextDisplay_image_1");
    SmartComponent* body = Child(*display, "TutoTextDisplay_body_3");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(Child(*display, "TutoTextDisplay_image_2"), nullptr);
    EXPECT_TRUE(log.Contains("Tutorials - Unknown text kind 11")) << "skipped, never thrown";

    EXPECT_GT(title->getHeight(), 0);
    EXPECT_EQ(title->getBounds().withHeight(0), juce::Rectangle<int>(0, 0, 300, 0));
    EXPECT_EQ(image->getBounds(), juce::Rectangle<int>(0, title->getHeight() + 8, 300, 150));
    EXPECT_EQ(body->getY(), image->getBottom()) << "no gap after an image";
    EXPECT_EQ(display->getHeight(), body->getBottom() + 8);
    EXPECT_EQ(body->GetText(), "Turn the cutoff.");

    display->SetStepTexts({});
    EXPECT_NE(Child(*display, "TutoTextDisplay_body_3"), nullptr) << "a step without items keeps the texts";

    display->SetStepTexts({{kTutoStyleBody, "Next"}});
    EXPECT_EQ(Child(*display, "TutoTextDisplay_title_0"), nullptr);
    EXPECT_NE(Child(*display, "TutoTextDisplay_body_0"), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
