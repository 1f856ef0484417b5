// The list of tutorials by category, and the running tutorial's buttons.
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/Tutorials/TutorialFiles.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Key of the engine among the context's actions.
constexpr const char* kEngineName = "Tutorial";

// Styles hold unscaled sizes and the scale is applied here on each call, so laying out again after
// a scale change does not compound it. The style's textX and textY are left to LayoutList.
void ApplyStyle(DeclarativeUI::SmartComponent& component, const TutoTextStyleRecord& style, float scale)
{
    TextDrawable& text = component.GetTextDrawable();
    text.SetFont(style.font);
    text.SetFontSize(style.size * scale);
    text.SetColour(style.colour);
    text.SetCaseMode(style.upperCase ? TextDrawable::kUpperCase : TextDrawable::kAsWritten);
    text.SetJustification(juce::Justification::centredLeft);
}
} // namespace

// The engine and text box pointers stay null until InitAfterAllGUILoaded; a layout before that
// gives a list one pixel high.
TutoListComponent::TutoListComponent(const std::string& name, TutoTextStyles styles, DeclarativeUI::SShared* context)
    : SmartComponent(name), ISmartComponentListener(name), mContext(context), mStyles(std::move(styles))
{
}

TutoListComponent::~TutoListComponent()
{
    // The owned children go before the base forgets its listeners.
    mCategories.clear();
    mTitle.reset();
}

// The address of the builder's context is kept and read later by InitAfterAllGUILoaded, so the
// context must live at least until then.
std::unique_ptr<TutoListComponent> TutoListComponent::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<TutoListComponent>(name, ReadTutoTextStyles(node, builder.GetContext(), true),
                                               &builder.GetContext());
}

void TutoListComponent::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mContext == nullptr)
        return;
    const auto found = mContext->actions.find(kEngineName);
    // An action of another type under this key counts as missing, just like no entry. The list
    // then stays inert: the text box is not looked up, and clicks are ignored.
    mEngine = found == mContext->actions.end() ? nullptr : dynamic_cast<TutorialAction*>(found->second);
    if (mEngine == nullptr)
    {
        CLOG("gui", CLog::kWarning, "Tutorial not found");
        return;
    }
    mTextBox = mContext->GetRequiredComponent("tuto_TextBox", "gui-tuto.xml", {});
    // Throws instead of returning null, so the results are used below without a check.
    const auto require = [this](const char* name, const char* message) {
        DeclarativeUI::SmartComponent* child = mTextBox->FindChildRecursive(name, true);
        if (child == nullptr)
            CORVANE_THROW(message);
        return child;
    };
    mSteps = require("tuto_TextBox_Steps", "tuto_TextBox_Steps in gui-tuto.xml not found .");
    mClose = require("tuto_TextBox_Close", "mTuto_TextBox_Close in gui-tuto.xml not found .");
    mClose->AddListener(this);
    mNext = require("tuto_TextBox_Next", "mTuto_TextBox_Next in gui-tuto.xml not found .");
    mNext->AddListener(this);
    mPrevious = require("tuto_TextBox_Prev", "mTuto_TextBox_Prev in gui-tuto.xml not found .");
    mPrevious->AddListener(this);
    // Captured at load time, so GetSavedNextText still gives this caption if the button's text
    // changes later.
    mSavedNextText = mNext->GetText();
}

// LayoutList sets the list's own size too, but passes back the width it read, so only the height
// follows the content.
void TutoListComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    LayoutList();
}

// The header's component name serves as the category's key. A header exists even when the engine
// shows no categories, so a non-null result does not mean it is on screen.
DeclarativeUI::SmartComponent* TutoListComponent::GetHeader(const std::string& category) const
{
    for (const Category& c : mCategories)
        if (c.header->getName().toStdString() == category)
            return c.header.get();
    return nullptr;
}

// The list keeps ownership. Adding the same category again destroys its buttons, so these pointers
// must not be held across AddCategory.
std::vector<Button*> TutoListComponent::GetButtons(const std::string& category) const
{
    std::vector<Button*> buttons;
    for (const Category& c : mCategories)
        if (c.header->getName().toStdString() == category)
            for (const auto& button : c.buttons)
                buttons.push_back(button.get());
    return buttons;
}

// Relies on the engine for headers and the host name, so it belongs after InitAfterAllGUILoaded.
// It places nothing: new buttons have no bounds until LayoutList runs. A category added again
// keeps its position in the list.
void TutoListComponent::AddCategory(const std::string& category, const std::vector<std::string>& tutorials)
{
    auto found = std::find_if(mCategories.begin(), mCategories.end(),
                              [&category](const Category& c) { return c.header->getName().toStdString() == category; });
    if (found == mCategories.end())
    {
        Category added;
        added.header = std::make_unique<DeclarativeUI::SmartComponent>(category);
        mCategories.push_back(std::move(added));
        // push_back may move the vector's storage, so the iterator is taken afresh. Headers and
        // buttons sit behind unique_ptr and keep their addresses.
        found = mCategories.end() - 1;
    }
    else
    {
        // Destroying a button also removes it from its parent component.
        found->buttons.clear();
    }
    Category& target = *found;

    if (mEngine != nullptr && mEngine->HasCategories())
    {
        target.header->SetText(category);
        target.header->setVisible(true);
        target.header->GetTextDrawable().SetJustification(juce::Justification::centredLeft);
        addAndMakeVisible(*target.header);
    }

    if (category != kRoutingHelp)
    {
        for (const std::string& tutorial : tutorials)
            AddTutorialButton(target, tutorial);
        return;
    }
    // The host's own routing tutorial, else the generic one.
    const std::string host = mEngine != nullptr ? mEngine->GetHostName() : std::string();
    const auto has = [&tutorials](const std::string& name) {
        return std::find(tutorials.begin(), tutorials.end(), name) != tutorials.end();
    };
    // At most one button results. With tutorials "A" and "Unknown Host", host "A" gets "A" and
    // host "B" gets "Unknown Host". If neither name is present the whole category goes, header
    // included, and target dangles, so nothing may use it after the erase.
    if (!host.empty() && has(host))
        AddTutorialButton(target, host);
    else if (has(kUnknownHost))
        AddTutorialButton(target, kUnknownHost);
    else
        mCategories.erase(found);
}

// The button's name stays the tutorial's identifier while its text is the display title. The click
// handler launches by name, so the two must not be swapped.
void TutoListComponent::AddTutorialButton(Category& category, const std::string& tutorial)
{
    auto button = std::make_unique<Button>(tutorial, false);
    button->SetText(GetTutoDisplayTitle(tutorial));
    button->AddListener(this);
    button->setVisible(true);
    // Transparent: the list's own background shows through in both states.
    const juce::Colour background = juce::Colours::transparentBlack;
    button->SetStateBackgroundColours(background, background, background, background);
    // A transparent button takes no click by default: the whole row does.
    button->SetIgnoreAlphaHit(true);
    button->GetTextDrawable().SetJustification(juce::Justification::centredLeft);
    addAndMakeVisible(*button);
    category.buttons.push_back(std::move(button));
}

// Works in unscaled units, and the caller multiplies the result by the scale. At scale 2 a
// 600-pixel list is measured as 300 wide, and a height of 18 becomes 36. A scale of zero would
// divide by zero, so the raw width is used then.
float TutoListComponent::MeasureUnscaled(const std::string& text, const TutoTextStyleRecord& style) const
{
    const float scale = GetScale();
    const float width = scale > 0.0f ? static_cast<float>(getWidth()) / scale : static_cast<float>(getWidth());
    // Measures the text as ApplyStyle will show it: capitals are usually wider and may wrap onto
    // more lines.
    const std::string shown =
        style.upperCase ? juce::String::fromUTF8(text.c_str()).toUpperCase().toStdString() : text;
    return MeasureTutoText(shown, style.font.withHeight(style.size), width, juce::Justification::left);
}

// Stacks the items from the top, with y as the running offset in scaled pixels. Can be called
// repeatedly: headers and buttons are restyled in place, while the title is built anew.
void TutoListComponent::LayoutList()
{
    if (mEngine == nullptr)
    {
        setSize(getWidth(), 1);
        return;
    }
    const float s = GetScale();
    const int width = getWidth();
    const auto scaled = [s](float v) { return static_cast<int>(s * v); };

    const TutoTextStyleRecord& titleStyle = mStyles[kTutoStyleMainTitle];
    const std::string& titleText = mEngine->GetTourTitle();
    // The previous title is destroyed here, so a pointer from GetTitle is valid only until the
    // next layout.
    mTitle = std::make_unique<DeclarativeUI::SmartComponent>(titleText);
    mTitle->SetText(titleText);
    ApplyStyle(*mTitle, titleStyle, s);
    const int titleHeight = scaled(MeasureUnscaled(titleText, titleStyle));
    mTitle->setBounds(scaled(titleStyle.textX), 0, width, titleHeight);
    addAndMakeVisible(*mTitle);
    // At scale 1.5, a title measured at 20 with textY 4 gives 30 + 6 = 36 for the first category.
    int y = titleHeight + scaled(titleStyle.textY);

    const TutoTextStyleRecord& header = mStyles[kTutoStyleHeader];
    const TutoTextStyleRecord& body = mStyles[kTutoStyleBody];
    const bool headers = mEngine->HasCategories();
    for (Category& category : mCategories)
    {
        if (headers)
        {
            ApplyStyle(*category.header, header, s);
            const int height = scaled(MeasureUnscaled(category.header->getName().toStdString(), header));
            category.header->setBounds(scaled(header.textX), y, width, height);
            y += scaled(header.textY) + height;
        }
        for (const auto& button : category.buttons)
        {
            // 204 of 255 is 80 % opacity; it replaces the style's own alpha in three of the four
            // states.
            const juce::Colour dimmed = body.colour.withAlpha(static_cast<juce::uint8>(204));
            button->SetStateTextColours(body.colour, dimmed, dimmed, dimmed);
            ApplyStyle(*button, body, s);
            const int height = scaled(MeasureUnscaled(button->GetText(), body));
            button->setBounds(scaled(body.textX), y, width, height);
            y += height + scaled(body.textY);
        }
        // The gap between categories is added even without headers and after the last category, so
        // it counts towards the list's height.
        y += static_cast<int>(2.0f * header.textY * s);
    }
    // Keeps the height at 1 or more, even if negative offsets pull y below zero.
    setSize(width, y >= 2 ? y : 1);
}

void TutoListComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A deleted button leaves a null pointer behind, so a null component would match it below and
    // trigger its move.
    if (mEngine == nullptr || component == nullptr)
        return;
    if (component == mClose)
        mEngine->CloseTuto();
    else if (component == mNext)
        mEngine->GoToStep(1);
    else if (component == mPrevious)
        mEngine->GoToStep(0);
    else
        for (const Category& category : mCategories)
            for (const auto& button : category.buttons)
                if (button.get() == component)
                {
                    // The click may rebuild this list: the name is copied first.
                    const std::string name = button->getName().toStdString();
                    mEngine->LaunchTutoByName(name);
                    // Leaves at once: after a rebuild, category and button may refer to destroyed
                    // objects, and continuing the loops would read them.
                    return;
                }
}

// Clearing the pointer keeps a later click from being compared with a freed address, and makes the
// matching getter return null. Tutorial buttons need nothing here, since mCategories owns them.
void TutoListComponent::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == mClose)
        mClose = nullptr;
    if (component == mNext)
        mNext = nullptr;
    if (component == mPrevious)
        mPrevious = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
