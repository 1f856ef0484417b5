#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** The action "linkedcompparamdispatcher": over a numbered family of
    parameters ("<prefix><j><suffix>", j from 1), the linked followers move
    with the master: by the master's change, at their recorded distance
    ("keep_diff") or to its value ("absolute_link"), limited to 0..1; the
    values are written, or with "update-mode" "signal" only sent on
    "lcpd_updateparam" (id, value). Slots
    "LinkedComponentParamDispatcherStatus" (index, 0 unlink, 1 link,
    3 master) and "lcpdParamChanged" (id, value). A name that resolves to no
    parameter keeps its place as −1 and is never linked. Message thread only. */
class LinkedComponentParamDispatcher : public DeclarativeUI::ISmartComponentListener,
                                       public DeclarativeUI::IViewControlled,
                                       public DeclarativeUI::Signals,
                                       public DeclarativeUI::Slots
{
public:
    /** Throws CException without "param_prefix" or "params_count". */
    static std::unique_ptr<LinkedComponentParamDispatcher> Create(XmlNode& node, const std::string& title,
                                                                  DeclarativeUI::SShared& context);

    LinkedComponentParamDispatcher(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& paramIds, bool signalMode, bool absolute,
                                   bool keepDifference);

    void SetStatus(int index, int status);
    void MasterChanged(int paramId, float value);

    void UpdateViewFromModel(int paramId) override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    float ValueOf(int paramId) const { return GetParameterController(paramId).GetValue(); }

    std::optional<int> mMasterId;
    std::unordered_map<int, float> mFollowers;
    bool mKeepDifference;
    float mMasterValue = -1.0f;
    bool mSignalMode;
    bool mAbsolute;
    boost::signals2::signal<void(int, float)> mUpdateParam;
};

} // namespace Corvane::JuceCorvaneLib
