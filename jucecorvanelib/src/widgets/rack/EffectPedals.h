#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The effect chain's pedal board ("effect-pedals"): position 0 holds the
    pedal its parameter chooses, positions 1 … K the effects their slot
    parameters choose (0: none, and an effect never in two slots). The
    chain's cables are pre-rendered images: an input cable into the first
    used position, a link between consecutive used positions and an output
    cable (regular or direct, by the routing parameter) out of the last, or
    one bypass cable when no position is used.

    Ids: routing, pedal, then the K slots. Children whose name holds
    "Pedal" are pedals, else those holding "Effect" effects; others stay
    hidden. GUI thread only. */
class EffectPedals : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct Images
    {
        int slotImageCount = 0;
        float slotWidth = 0.0f;
        std::string cableIn;
        std::vector<std::string> cableOut;
        std::vector<std::string> cableDirectOut;
        std::vector<std::string> cableLink;
        std::string noStomp;
        std::string noStompDirect;
    };

    /** Throws CException with fewer than two ids or fewer cable images than
        positions. */
    EffectPedals(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds, const Images& images);
    ~EffectPedals() override;

    /** The "effect-pedals" element's board. Throws CException. */
    static std::unique_ptr<EffectPedals> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;

    int GetPositionCount() const { return mPositionCount; }
    const std::vector<int>& GetUsedPositions() const { return mUsedPositions; }
    /** Whether the cables exist (they wait for a board with a width). */
    bool HasCables() const { return mCablesBuilt; }
    DeclarativeUI::SmartComponent* GetInputCable(int p) const { return mInputCables[static_cast<std::size_t>(p)]; }
    DeclarativeUI::SmartComponent* GetOutputCable(int p) const { return mOutputCables[static_cast<std::size_t>(p)]; }
    DeclarativeUI::SmartComponent* GetDirectOutputCable(int p) const
    {
        return mDirectOutputCables[static_cast<std::size_t>(p)];
    }
    DeclarativeUI::SmartComponent* GetLinkCable(int from, int to) const;
    DeclarativeUI::SmartComponent* GetNoStompCable() const { return mNoStompCable; }
    DeclarativeUI::SmartComponent* GetNoStompDirectCable() const { return mNoStompDirectCable; }
    /** Every cable that is shown. */
    std::vector<DeclarativeUI::SmartComponent*> GetShownCables() const;

private:
    int IndexOf(int paramId) const { return GetParameterController(paramId).GetDiscreteIndex(); }
    void BuildCables();
    /** A cable component named name showing file; null (logged with what)
        when the image does not load. */
    DeclarativeUI::SmartComponent* MakeCable(const std::string& name, const std::string& file, const char* what);
    void UpdateCables();
    std::vector<DeclarativeUI::SmartComponent*> AllCables() const;

    std::vector<DeclarativeUI::SmartComponent*> mPedals;
    std::vector<DeclarativeUI::SmartComponent*> mEffects;
    float mSlotWidth = 0.0f;
    int mPositionCount = 0;
    std::vector<int> mUsedPositions;
    Images mImages;
    std::vector<DeclarativeUI::SmartComponent*> mInputCables;
    std::vector<DeclarativeUI::SmartComponent*> mOutputCables;
    std::vector<DeclarativeUI::SmartComponent*> mDirectOutputCables;
    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mLinkCables;
    DeclarativeUI::SmartComponent* mNoStompCable = nullptr;
    DeclarativeUI::SmartComponent* mNoStompDirectCable = nullptr;
    int mRoutingParamId = -1;
    int mPedalParamId = -1;
    std::vector<int> mSlotParamIds;
    bool mChildrenSorted = false;
    bool mCablesBuilt = false;
};

} // namespace Corvane::JuceCorvaneLib
