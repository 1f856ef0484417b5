#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextStyles.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class Button;
class TutorialAction;

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "tuto-list": a title, then per category an optional header and one
    button per tutorial; a click on a button starts its tutorial. It also
    finds the running tutorial's text box with its step counter and Next,
    Previous and Close buttons, and turns their clicks into the engine's
    moves. Sizes its height to its content. Message thread only. */
class TutoListComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kRoutingHelp = "Routing Help";
    static constexpr const char* kUnknownHost = "Unknown Host";

    TutoListComponent(const std::string& name, TutoTextStyles styles, DeclarativeUI::SShared* context);
    ~TutoListComponent() override;

    /** Reads the style child elements; a missing required attribute throws. */
    static std::unique_ptr<TutoListComponent> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    /** Finds the "Tutorial" engine and the text box with its buttons; a
        missing text box part throws. */
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;

    /** Adds the category, or replaces the buttons of the one of that name. */
    void AddCategory(const std::string& category, const std::vector<std::string>& tutorials);
    /** Places title, headers and buttons and sizes the list to them. */
    void LayoutList();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    TutorialAction* GetEngine() const { return mEngine; }
    DeclarativeUI::SmartComponent* GetTextBox() const { return mTextBox; }
    DeclarativeUI::SmartComponent* GetStepCounter() const { return mSteps; }
    DeclarativeUI::SmartComponent* GetNextButton() const { return mNext; }
    DeclarativeUI::SmartComponent* GetPreviousButton() const { return mPrevious; }
    DeclarativeUI::SmartComponent* GetCloseButton() const { return mClose; }
    const std::string& GetSavedNextText() const { return mSavedNextText; }
    const TutoTextStyles& GetStyles() const { return mStyles; }
    DeclarativeUI::SmartComponent* GetTitle() const { return mTitle.get(); }
    /** The header of the category; null when the list has none of it. */
    DeclarativeUI::SmartComponent* GetHeader(const std::string& category) const;
    /** The tutorial buttons of the category, in order. */
    std::vector<Button*> GetButtons(const std::string& category) const;

private:
    struct Category
    {
        std::unique_ptr<DeclarativeUI::SmartComponent> header;
        std::vector<std::unique_ptr<Button>> buttons;
    };

    void AddTutorialButton(Category& category, const std::string& tutorial);
    /** Height of the text in the style's font at its unscaled size, laid out
        in the unscaled width. */
    float MeasureUnscaled(const std::string& text, const TutoTextStyleRecord& style) const;

    DeclarativeUI::SShared* mContext = nullptr;
    TutoTextStyles mStyles;
    TutorialAction* mEngine = nullptr;
    DeclarativeUI::SmartComponent* mTextBox = nullptr;
    DeclarativeUI::SmartComponent* mSteps = nullptr;
    DeclarativeUI::SmartComponent* mNext = nullptr;
    DeclarativeUI::SmartComponent* mPrevious = nullptr;
    DeclarativeUI::SmartComponent* mClose = nullptr;
    std::string mSavedNextText;
    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::vector<Category> mCategories;
};

} // namespace Corvane::JuceCorvaneLib
