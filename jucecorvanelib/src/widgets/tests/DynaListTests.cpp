// The dynamic list: copies of a template built by the UI builder or in
// memory, their names and wiring, resizing through the slots, the vertical
// and grid layouts, errors, and the copies' kinds.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/DynaList.h"
#include "jucecorvanelib/src/widgets/meters/ProgressBar.h"
#include "jucecorvanelib/src/widgets/tests/ButtonTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using Strings = std::vector<std::string>;

/** Records the names of the widgets it watches as they are deleted. */
class DeletionLog : public ISmartComponentListener
{
public:
    void onSmartComponentDeleted(SmartComponent* widget) override { names.push_back(widget->getName().toStdString()); }
    Strings names;
};

class DynaListTest : public BuilderTest
{
protected:
    DynaList* BuildList(const std::string& attributes, const std::string& children)
    {
        root.DeleteAllNamedChildren();
        builder.reset();
        list = nullptr;
        if (!Build(Gui("<dynalist title=\"L\" x=\"0\" y=\"0\" w=\"100\" h=\"50\" " + attributes + ">" + children +
                       "</dynalist>")))
            return nullptr;
        list = dynamic_cast<DynaList*>(Find("L"));
        return list;
    }
    /** A template "Row" 40 × 30 holding a "Knob". */
    DynaList* BuildRows(const std::string& attributes)
    {
        return BuildList("template-comp=\"Row\" " + attributes,
                         "<smartcomponent title=\"Row\" x=\"0\" y=\"0\" w=\"40\" h=\"30\">"
                         "<label title=\"Knob\" x=\"5\" y=\"5\" w=\"10\" h=\"10\" bg-color=\"FF112233\"/>"
                         "</smartcomponent>");
    }
    SmartComponent* Item(std::size_t index) const { return list->GetItems().at(index); }
    void CallSlot(const std::string& name)
    {
        SignalSlotEntry slot;
        ASSERT_TRUE(list->GetSlot(name, slot));
        SignalConnector::SlotFunction<void()>(slot)();
    }
    void Resize(int count)
    {
        SignalSlotEntry slot;
        ASSERT_TRUE(list->GetSlot("Resize", slot));
        SignalConnector::SlotFunction<void(int)>(slot)(count);
    }

    DynaList* list = nullptr;
};

TEST_F(DynaListTest, CopiesAreNamedByTheirIndexDownTheWholeTree)
{
    ASSERT_NE(BuildRows("initial-nb-elem=\"2\""), nullptr) << Error();
    ASSERT_EQ(list->GetItems().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const std::string prefix = std::to_string(i);
        EXPECT_EQ(Item(i)->getName().toStdString(), prefix + "Row");
        SmartComponent* knob = Item(i)->FindChildRecursive(prefix + "Knob", false);
        ASSERT_NE(knob, nullptr) << i;
        EXPECT_TRUE(knob->isVisible());
        EXPECT_EQ(knob->GetBackground().GetInheritedColour(), juce::Colour(0xFF112233u)) << "attributes copied";
        EXPECT_EQ(knob->getY(), 5);
        EXPECT_EQ(knob->getHeight(), 10);
        EXPECT_TRUE(Item(i)->isVisible());
        EXPECT_EQ(Item(i)->getParentComponent(), list);
    }
    EXPECT_FALSE(list->GetTemplate()->isVisible());
    EXPECT_EQ(list->GetTemplate(), Find("Row"));
}

TEST_F(DynaListTest, EachCopyIsWiredToItself)
{
    ASSERT_NE(BuildList("template-comp=\"Row\" initial-nb-elem=\"2\"",
                        "<signals><connect src=\"Btn\" signal=\"ToggleOn\" dest=\"Label\" slot=\"OpenOrCloseVoid\"/>"
                        "</signals>"
                        "<smartcomponent title=\"Row\" x=\"0\" y=\"0\" w=\"40\" h=\"30\">"
                        "<button title=\"Btn\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                        "<label title=\"Label\" x=\"10\" y=\"0\" w=\"10\" h=\"10\"/></smartcomponent>"),
              nullptr)
        << Error();
    auto* firstButton = dynamic_cast<Button*>(Item(0)->FindChildRecursive("0Btn", false));
    ASSERT_NE(firstButton, nullptr);
    SmartComponent* firstLabel = Item(0)->FindChildRecursive("0Label", false);
    SmartComponent* secondLabel = Item(1)->FindChildRecursive("1Label", false);
    ASSERT_TRUE(firstLabel->isVisible() && secondLabel->isVisible());
    firstButton->SetToggleState(true);
    EXPECT_FALSE(firstLabel->isVisible());
    EXPECT_TRUE(secondLabel->isVisible());
    dynamic_cast<Button*>(Item(1)->FindChildRecursive("1Btn", false))->SetToggleState(true);
    EXPECT_FALSE(secondLabel->isVisible());
}

TEST_F(DynaListTest, ResizingDeletesFromTheBackAndLaysOutAgain)
{
    ASSERT_NE(BuildRows("initial-nb-elem=\"3\" padding=\"10\""), nullptr) << Error();
    DeletionLog deleted;
    for (SmartComponent* item : list->GetItems())
        item->AddListener(&deleted);
    Resize(1);
    EXPECT_EQ(deleted.names, (Strings{"2Row", "1Row"}));
    ASSERT_EQ(list->GetItems().size(), 1u);
    EXPECT_EQ(list->FindChildRecursive("1Row", false), nullptr) << "gone from the named children";
    EXPECT_EQ(Item(0)->getY(), 10);
    EXPECT_EQ(list->getHeight(), 50) << "10 + 30 + 10";

    CallSlot("EmplaceBack");
    EXPECT_EQ(Item(1)->getName(), "1Row");
    EXPECT_EQ(list->getHeight(), 90);
    Resize(-1);
    EXPECT_TRUE(list->GetItems().empty()) << "a negative count is none";
    EXPECT_EQ(list->getHeight(), 10);
}

TEST_F(DynaListTest, AnEmptyListIsAsHighAsItsPadding)
{
    ASSERT_NE(BuildRows("padding=\"10\""), nullptr) << Error();
    EXPECT_TRUE(list->GetItems().empty());
    EXPECT_EQ(list->getHeight(), 10);
    list->setSize(100, 70);
    CallSlot("DeleteBack");
    EXPECT_EQ(list->getHeight(), 10);
}

TEST_F(DynaListTest, TheGridWrapsAndHiddenItemsLeaveNoGap)
{
    ASSERT_NE(BuildRows("display=\"grid\" padding=\"5\" initial-nb-elem=\"3\""), nullptr) << Error();
    EXPECT_EQ(Item(0)->getPosition(), juce::Point<int>(5, 5));
    EXPECT_EQ(Item(1)->getPosition(), juce::Point<int>(50, 5));
    EXPECT_EQ(Item(2)->getPosition(), juce::Point<int>(5, 40));
    EXPECT_EQ(list->getHeight(), 75);

    Item(1)->setVisible(false);
    EXPECT_EQ(Item(2)->getPosition(), juce::Point<int>(50, 5));
    EXPECT_EQ(list->getHeight(), 40);
    EXPECT_EQ(Item(1)->getPosition(), juce::Point<int>(50, 5)) << "a hidden item keeps its place";
}

TEST_F(DynaListTest, TheVerticalStackUsesTheFlexLayout)
{
    ASSERT_NE(BuildRows("padding=\"4\" initial-nb-elem=\"2\""), nullptr) << Error();
    const Flex::Settings& settings = list->GetSettings();
    EXPECT_EQ(settings.direction, 2);
    EXPECT_EQ(settings.wrap, 0);
    EXPECT_TRUE(settings.firstFlag && settings.secondFlag);
    EXPECT_EQ(settings.verticalAlign, 0);
    EXPECT_EQ(settings.alignItems, 0);
    EXPECT_EQ(settings.horizontalAlign, 4);
    EXPECT_TRUE(settings.stretchToWidth);
    EXPECT_EQ(Item(0)->getBounds(), juce::Rectangle<int>(0, 4, 100, 30));
    EXPECT_EQ(Item(1)->getBounds(), juce::Rectangle<int>(0, 38, 100, 30));
    EXPECT_EQ(list->getHeight(), 72);

    // A copy that grows pushes the ones below it.
    Item(0)->setSize(100, 40);
    EXPECT_EQ(Item(1)->getY(), 48);
    EXPECT_EQ(list->getHeight(), 82);
}

TEST_F(DynaListTest, MissingTemplatesAndConnectionEndsStopTheBuild)
{
    EXPECT_EQ(BuildList("template-comp=\"Row\"",
                        "<smartcomponent title=\"Box\" x=\"0\" y=\"0\" w=\"40\" h=\"30\">"
                        "<label title=\"Row\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></smartcomponent>"),
              nullptr);
    EXPECT_EQ(Message(), "L: can't find template_comp 'Row'. Must be a direct child of L.");

    for (const auto& [connect, message] : std::vector<std::pair<std::string, std::string>>{
             {"src=\"Foo\" signal=\"MouseClick\" dest=\"Knob\" slot=\"OpenOrCloseVoid\"",
              "L: can't find signal src 0Foo"},
             {"src=\"Row\" signal=\"MouseClick\" dest=\"Bar\" slot=\"OpenOrCloseVoid\"",
              "L: can't find signal dest 0Bar"},
             {"src=\"Row\" dest=\"Knob\" slot=\"OpenOrCloseVoid\"", "L: Attribute (signal) required not defined"},
         })
    {
        EXPECT_EQ(BuildList("template-comp=\"Row\" initial-nb-elem=\"1\"",
                            "<signals><connect " + connect + "/></signals>"
                            "<smartcomponent title=\"Row\" x=\"0\" y=\"0\" w=\"40\" h=\"30\">"
                            "<label title=\"Knob\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></smartcomponent>"),
                  nullptr);
        EXPECT_EQ(Message(), message);
    }
}

SmartComponent& Adopt(SmartComponent& parent, std::unique_ptr<SmartComponent> child, juce::Rectangle<int> bounds)
{
    SmartComponent& added = *child;
    added.setBounds(bounds);
    parent.addAndMakeVisible(added);
    parent.AddNamedChild(child.release());
    return added;
}

TEST(DynaListCopyTest, CopiesKeepTheKindOfWhatTheyCopy)
{
    DynaListAttributes attributes;
    attributes.templateName = "Row";
    attributes.initialCount = 1;
    DynaList list("L", attributes);
    list.setBounds(0, 0, 200, 100);
    SmartComponent& row = Adopt(list, std::make_unique<SmartComponent>("Row"), {0, 0, 200, 40});
    Adopt(row, std::make_unique<Button>("Btn", false), {0, 0, 20, 20});
    Adopt(row, std::make_unique<ProgressBar>("Bar"), {0, 20, 20, 5});
    SmartComponent& box = Adopt(row, std::make_unique<Flex>("Box"), {20, 0, 100, 40});
    for (const char* name : {"A", "B"})
        Adopt(box, std::make_unique<SmartComponent>(name), {0, 0, 30, 40});
    list.UpdateAfterChildrenLoading();

    auto* copiedButton = dynamic_cast<Button*>(list.FindChildRecursive("0Btn", true));
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_FALSE(copiedButton->IsToggleable());
    EXPECT_NE(dynamic_cast<ProgressBar*>(list.FindChildRecursive("0Bar", true)), nullptr);
    auto* copiedBox = dynamic_cast<Flex*>(list.FindChildRecursive("0Box", true));
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_EQ(copiedBox->FindChildRecursive("0B", false)->getX(), 30) << "laid out after loading";
    EXPECT_EQ(list.FindChildRecursive("B", true)->getX(), 0) << "the template is left alone";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
