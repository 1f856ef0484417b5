/*
 * Links a numbered family of parameters so that moving one, the master, moves the others that are
 * linked to it. Create turns the element's attributes into a list of parameter ids, and the status
 * slot then picks the master and links or unlinks followers by their index in that list. Master
 * changes arrive through the second slot and are turned into one target per follower, which is
 * either written or sent as a signal. The offsets in mFollowers are measured against mMasterValue,
 * so the two have to be kept in step.
 */
#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib
{
namespace
{
const XmlAttribute& RequiredAttribute(const XmlNode& node, const char* name)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    if (attribute == nullptr)
        CORVANE_THROW(std::string("[LINKED COMPONENT PARAM DISPATCHER] Missing attribute ") + name);
    return *attribute;
}

// Reads a switch that is off when missing: the default is 0, and a number other than 1 also counts
// as off.
bool IsOne(const XmlNode& node, const char* name, const XMLUtils::DoubleConstants& constants)
{
    return XMLUtils::GetAttribute<int>(name, &node, nullptr, 0, constants, INT_MAX) == 1;
}
} // namespace

std::unique_ptr<LinkedComponentParamDispatcher> LinkedComponentParamDispatcher::Create(
    XmlNode& node, const std::string& title, DeclarativeUI::SShared& context)
{
    const auto& constants = context.GetDoubleConstants();
    const bool signalMode = XMLUtils::GetAttributeOr("update-mode", &node, nullptr, "") == "signal";
    const std::string prefix(XMLUtils::ValueOf(RequiredAttribute(node, "param_prefix")));
    const std::string suffix = XMLUtils::GetAttributeOr("param_suffix", &node, nullptr, "");
    // One name is resolved per parameter.
    const int count = XMLUtils::ReadAttributeInRange<int>(RequiredAttribute(node, "params_count"), constants, 0,
                                                          DeclarativeUI::ParametersAttributes::MaxParamCount(context));
    std::vector<int> ids;
    // Numbering starts at 1: prefix "vol", suffix "_x" and a count of 2 resolve "vol1_x" and
    // "vol2_x".
    for (int j = 1; j <= count; ++j)
    {
        bool internal = false;
        const std::string name = prefix + std::to_string(j) + suffix;
        ids.push_back(context.paramIdResolver ? context.paramIdResolver({}, name, internal) : -1);
    }
    return std::make_unique<LinkedComponentParamDispatcher>(title, context.controllerGenerator, ids, signalMode,
                                                            IsOne(node, "absolute_link", constants),
                                                            IsOne(node, "keep_diff", constants));
}

LinkedComponentParamDispatcher::LinkedComponentParamDispatcher(
    const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds,
    bool signalMode, bool absolute, bool keepDifference)
    : ISmartComponentListener(title), IViewControlled(generator, paramIds, nullptr), mKeepDifference(keepDifference),
      mSignalMode(signalMode), mAbsolute(absolute)
{
    RegisterSignal("lcpd_updateparam", &mUpdateParam);
    RegisterSlot<void(int, int)>("LinkedComponentParamDispatcherStatus",
                                 [this](int index, int status) { SetStatus(index, status); });
    RegisterSlot<void(int, float)>("lcpdParamChanged", [this](int id, float value) { MasterChanged(id, value); });
}

void LinkedComponentParamDispatcher::SetStatus(int index, int status)
{
    const int id = GetParamIdFromIdx(index);
    if (id == -1)
        return;
    // A status other than 0, 1 or 3 changes nothing. Linking an already linked follower keeps its
    // recorded offset, since emplace does not overwrite.
    if (status == 0)
        mFollowers.erase(id);
    else if (status == 1)
        mFollowers.emplace(id, mMasterValue - ValueOf(id));
    else if (status == 3)
    {
        mMasterId = id;
        mMasterValue = ValueOf(id);
        // The master must not stay among the followers, or it would be driven by its own change.
        mFollowers.erase(id);
    }
}

void LinkedComponentParamDispatcher::MasterChanged(int paramId, float value)
{
    if (!mMasterId || *mMasterId != paramId)
        return;
    const float previous = mMasterValue;
    // Stored before the followers are written, because UpdateViewFromModel measures their offsets
    // against this value.
    mMasterValue = value;
    if (mFollowers.empty())
        return;
    const float delta = previous == -1.0f ? 0.0f : value - previous;
    // Written followers report back and change the map's offsets: walk a copy.
    const auto followers = mFollowers;
    for (const auto& [id, offset] : followers)
    {
        const float current = ValueOf(id);
        // With the master going from 0.5 to 0.7, a follower at 0.4 has offset 0.1: absolute gives
        // 0.7, the kept difference 0.7 - 0.1 = 0.6, and the plain mode 0.4 + 0.2 = 0.6.
        const float target =
            std::clamp(mAbsolute ? value : (mKeepDifference ? value - offset : current + delta), 0.0f, 1.0f);
        // A follower already at its target, for instance one held at 1.0 while the master rises,
        // causes no write and no signal.
        if (target == current)
            continue;
        if (mSignalMode)
            mUpdateParam(id, target);
        else
            SetParamNormValue(id, target, false);
    }
}

// A follower that moves on its own gets a new offset, so the next master change starts from where
// it now stands.
void LinkedComponentParamDispatcher::UpdateViewFromModel(int paramId)
{
    const auto follower = mFollowers.find(paramId);
    if (follower != mFollowers.end())
        follower->second = mMasterValue - ValueOf(paramId);
}

} // namespace Corvane::JuceCorvaneLib
