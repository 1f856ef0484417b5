#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}
class MessagePopup;
class TextInputPopup;
class ProgressBarPopup;

/** Mix-in of the browser views that find the GUI's shared popups
    ("MessagePopup", "TextInputPopup", "ProgressBarPopup") and show an
    information popup in one call. Message thread only. */
class PopupsHelper
{
public:
    virtual ~PopupsHelper() = default;
    /** Keeps each named popup the builder built with the expected class. */
    virtual void Init(DeclarativeUI::UIBuilder& builder);

    /** Nothing without a message popup. */
    void ShowInfoPopup(const std::string& title, const std::string& message);

    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    TextInputPopup* GetTextInputPopup() const { return mTextInputPopup; }
    ProgressBarPopup* GetProgressBarPopup() const { return mProgressBarPopup; }

protected:
    MessagePopup* mMessagePopup = nullptr;
    TextInputPopup* mTextInputPopup = nullptr;
    ProgressBarPopup* mProgressBarPopup = nullptr;
    std::string mNamePrefix;
};

} // namespace Corvane::JuceCorvaneLib
