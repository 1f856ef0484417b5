#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A row of effect slots ("stomps") in which each effect shows at most once:
    each slot's discrete parameter chooses the effect panel it shows, and
    choosing an effect another slot holds swaps the two. The parameters
    titled "Start Loading Stomps" and "Stop Loading Stomps" bracket a preset
    load; at its end the empty slots take the effects no slot holds and the
    effects left out are reset to their defaults.

    The panels are children named "Effect…<slot digit>", in document order
    per slot. GUI thread only. */
class Stomps : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kStartMarkerTitle = "Start Loading Stomps";
    static constexpr const char* kStopMarkerTitle = "Stop Loading Stomps";

    /** Throws CException when there are fewer parameters than slots. */
    Stomps(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
           const std::vector<int>& paramIds, const std::vector<std::string>& titles, int slotCount);
    ~Stomps() override;

    /** The "stomps" element's slots. Throws CException. */
    static std::unique_ptr<Stomps> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;

    void SetEmptyIndex(int index) { mEmptyIndex = index; }
    int GetStartMarker() const { return mStartMarker; }
    int GetStopMarker() const { return mStopMarker; }
    bool IsLoading() const { return mLoading; }
    /** The panels of slot 1 … slot count. */
    const std::vector<DeclarativeUI::SmartComponent*>& GetPanels(int slot) const
    {
        return mPanels[static_cast<std::size_t>(slot - 1)];
    }

private:
    int EffectOf(int paramId) const;
    bool IsHeld(int effect) const;
    void ResetEffect(int effect);
    void ShowPanels();
    void FinishLoading();

    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mPanels;
    int mSlotCount = 0;
    std::vector<int> mSlotParamIds;
    std::map<int, float> mLastValues;
    bool mLoaded = false;
    bool mLoading = false;
    int mStartMarker = -1;
    int mStopMarker = -1;
    int mEmptyIndex = -1;
};

/** A cable image between two stomp slots ("stomp-cable"). */
class StompCable : public DeclarativeUI::SmartComponent
{
public:
    StompCable(const std::string& name, int fromSlot, int toSlot);
    ~StompCable() override;

    /** Throws CException without "from-slot" or "to-slot". */
    static std::unique_ptr<StompCable> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder);

    int GetFromSlot() const { return mFromSlot; }
    int GetToSlot() const { return mToSlot; }

private:
    int mFromSlot;
    int mToSlot;
};

} // namespace Corvane::JuceCorvaneLib
