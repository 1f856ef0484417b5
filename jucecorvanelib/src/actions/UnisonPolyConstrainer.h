#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** The action "unisonpolyconstrainer" over four parameters (poly mode,
    unison voices, polyphony, unison mode): with unison on, the polyphony is
    lowered to the largest entry of "poly-voices" that the largest entry
    divided by the unison count allows; the user's polyphony is remembered
    and restored when unison goes off. "DisableItem" (item, disabled) tells
    for every polyphony item whether it is possible. While a preset loads
    only the state follows. Message thread only. */
class UnisonPolyConstrainer : public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IViewControlled,
                              public DeclarativeUI::Signals
{
public:
    /** Throws CException on a bad element or parameter set. */
    static std::unique_ptr<UnisonPolyConstrainer> Create(XmlNode& node, const std::string& title,
                                                         DeclarativeUI::SShared& context);

    /** polyVoices is sorted here; throws CException when the unison items
        are no counts of at least 1 or the polyphony items do not match it. */
    UnisonPolyConstrainer(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                          const std::vector<int>& paramIds, bool invertPolyMode, std::vector<int> polyVoices);

    void UpdateViewFromModel(int paramId) override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::Signals::TryRegisterSignal;

    bool IsLoading() const;
    void EvaluateConstraint();
    void WritePolyphony(std::size_t position);

    bool mPolyModeActive = false;
    bool mInvertPolyMode;
    bool mUnisonOn = true;
    int mUnisonCount = 1;
    int mCurrentPolyphony = 1;
    int mRememberedPolyphony = 1;
    bool mWaitingForPolyphony = true;
    std::vector<int> mParamIds;
    std::vector<int> mPolyVoices;
    std::vector<int> mUnisonTable;
    boost::signals2::signal<void(int, int)> mDisableItem;
};

} // namespace Corvane::JuceCorvaneLib
