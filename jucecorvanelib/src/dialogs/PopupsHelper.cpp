/*
 * Looks up the GUI's shared popups by name once and reuses the pointers, which it does not own.
 */
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

namespace Corvane::JuceCorvaneLib
{

void PopupsHelper::Init(DeclarativeUI::UIBuilder& builder)
{
    // The cast gives null both for a missing component and for one of another class, so users of
    // these pointers must test them.
    mMessagePopup = dynamic_cast<MessagePopup*>(builder.FindComponent("MessagePopup"));
    mTextInputPopup = dynamic_cast<TextInputPopup*>(builder.FindComponent("TextInputPopup"));
    // Only this name takes the prefix, which must therefore be set before Init runs.
    mProgressBarPopup = dynamic_cast<ProgressBarPopup*>(builder.FindComponent(mNamePrefix + "ProgressBarPopup"));
}

void PopupsHelper::ShowInfoPopup(const std::string& title, const std::string& message)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kInfo);
    mMessagePopup->SetTitleText(title);
    mMessagePopup->IMessagePopup::ShowMessage(message);
    mMessagePopup->SetButton(0, "Ok", [] { return true; });
    mMessagePopup->Show();
}

} // namespace Corvane::JuceCorvaneLib
