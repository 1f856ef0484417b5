// BaseController: the popup that tells the user the host's sample rate is
// outside the engine's range, and its withdrawal once the rate is right.

#include "wrapperlib/src/VST3/BaseController.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kPopupName = "MessagePopup";
constexpr const char* kTitle = "Unsupported Sample Rate";
constexpr std::int32_t kErrorKind = 4;
constexpr std::int32_t kEditorClosePopupMessage = 0;
} // namespace

void BaseController::ShowUnsupportedSampleRate()
{
    if (mSampleRateSupported)
        return;
    if (JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = GetSlotUIBuilder(0))
    {
        auto* popup = dynamic_cast<JuceCorvaneLib::MessagePopup*>(builder->FindComponent(kPopupName));
        if (popup == nullptr)
            throw std::runtime_error(std::string("Mandatory component ") + kPopupName + " not found");
        const auto lowest = static_cast<std::int32_t>(mLowestSampleRate);
        const auto highest = static_cast<std::int32_t>(mHighestSampleRate);
        popup->SetKind(kErrorKind);
        popup->SetTitleText(kTitle);
        popup->IMessagePopup::ShowMessage("This sample rate is not supported. Please select a sample rate between " +
                                          std::to_string(lowest) + " Hz and " + std::to_string(highest) + " Hz.");
        popup->SetButton(0, "Ok", [this, lowest, highest] {
            // The maker's standalone application changes its rate itself.
            if (IsStandaloneHost() && HasRootViewComponent())
            {
                SendValuePair(lowest, highest);
                SendEditorViewMessage(kEditorClosePopupMessage);
            }
            return true;
        });
        popup->Show();
    }
    // Also without a popup: the host learns that the plug-in changed.
    RestartHostComponent(Steinberg::Vst::kLatencyChanged);
}

void BaseController::CloseUnsupportedSampleRate()
{
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = GetSlotUIBuilder(0);
    if (builder == nullptr)
        return;
    if (auto* popup = dynamic_cast<JuceCorvaneLib::MessagePopup*>(builder->FindComponent(kPopupName));
        popup != nullptr && popup->GetTitleText() == kTitle)
        popup->Hide();
}

} // namespace Corvane::WrapperLib
