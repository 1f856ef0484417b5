/*
 * Builds a status bar bound to one or two parameters and turns their changes into what the bar
 * shows. Create reads the attributes, has the maker construct the concrete bar, then checks that
 * progress is a float and status is data. UpdateViewFromModel stores the changed value first, then
 * picks between text, percentage and a delayed clear from the stored progress and status.
 */
#include "jucecorvanelib/src/widgets/meters/StatusBarControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

bool DeclaresParameters(const XmlNode& node)
{
    // No style node is passed, so a parameter named in a style does not count.
    if (XMLUtils::FindAttribute("param", &node, nullptr) != nullptr ||
        XMLUtils::FindAttribute("multi-param", &node, nullptr) != nullptr)
        return true;
    for (const XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
        if (XMLUtils::NameOf(*child) == "multiple_params")
            return true;
    return false;
}

template <typename T>
std::unique_ptr<StatusBarControlled<T>> StatusBarControlled<T>::Create(XmlNode& node, const std::string& name,
                                                                      DeclarativeUI::UIBuilder& builder,
                                                                      const Maker& make)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const int timeToHide = XMLUtils::TruncateToInt(
        XMLUtils::GetComputedAttributeOr("time-to-hide", &node, style, 1000.0, context.GetDoubleConstants(),
                                         static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    const bool closeOnHide =
        XMLUtils::GetBoolAttributeOr("close-on-hide", &node, style, false, context.GetDoubleConstants());
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::vector<int> ids = params.paramIndices;
    // An element with a single parameter may fill paramIndex alone; the list handed to the maker
    // is never empty.
    if (ids.empty())
        ids.push_back(params.paramIndex);
    std::unique_ptr<StatusBarControlled> bar = make(ids);
    bar->mTimeToHide = timeToHide;
    const std::size_t count = ids.size();
    bar->mProgressParamId = bar->GetParamIdFromIdx(0);
    if (bar->GetParameterController(bar->mProgressParamId).IsData())
        CORVANE_THROW("StatusBar first param should be a float (Progress)");
    // A status is bound for exactly two ids; otherwise mStatusParamId stays -1.
    if (count == 2)
    {
        bar->mStatusParamId = bar->GetParamIdFromIdx(1);
        if (!bar->GetParameterController(bar->mStatusParamId).IsData())
            CORVANE_THROW("StatusBar first param should be data (Status)");
    }
    bar->SetCloseOnHide(closeOnHide);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *bar, false);
    bar->InitMidiAssignables(builder.GetMidiConfigManager(), bar.get());
    return bar;
}

template <typename T>
void StatusBarControlled<T>::UpdateViewFromModel(int paramId)
{
    // Storing comes before the visibility test, so a bar shown later starts from current values.
    // The >= 0 test below keeps an id of -1 from matching an unbound status.
    if (paramId == mProgressParamId)
        this->OwnProgress()->Set(GetParameterController(mProgressParamId).GetValue());
    else if (paramId == mStatusParamId && mStatusParamId >= 0)
        this->SetStatusText(GetParameterController(mStatusParamId).GetDataText());
    if (!this->IsShownInTree())
        return;
    const double p = this->GetProgress();
    const std::string status = this->GetStatusText();
    // Both ends count as not running: 0.0 is at rest and 1.0 is finished.
    const bool running = p > 0.0 && p < 1.0;
    if (!status.empty() && !running)
    {
        this->SetStatus(this->OwnProgress(), false, status);
        // A status at progress 0 stays up, while one at 1.0 is cleared after mTimeToHide.
        // StatusBar::SetStatus stops this timer when it replaces a bar, so there a further update
        // restarts the full wait.
        if (p >= 1.0 && !this->isTimerRunning(IStatusBar::kClearTimer))
        {
            this->Repaint();
            this->startTimer(IStatusBar::kClearTimer, mTimeToHide);
        }
    }
    else if (running)
        this->SetStatus(this->OwnProgress(), true, status);
    else if (!this->isTimerRunning(IStatusBar::kClearTimer))
    {
        // Nothing is left to show; a clear already counting down is not prolonged.
        this->Repaint();
        this->startTimer(IStatusBar::kClearTimer, mTimeToHide);
    }
    this->Repaint();
}

// The template bodies live here and the header declares these instances extern, so a new bar type
// needs a line in both places or it will not link.
template class StatusBarControlled<StatusBar>;
template class StatusBarControlled<ProgressBar>;
template class StatusBarControlled<CircularStatusBar>;

} // namespace Corvane::JuceCorvaneLib
