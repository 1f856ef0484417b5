#pragma once

#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"

namespace Corvane::JuceCorvaneLib
{

/** A sample memory that keeps only its selected slot loaded: the other
    slots remember their paths, and selecting one loads it and unloads the
    previous. GUI thread only. */
class SwappableSampleMemory : public MultiSampleMemory
{
public:
    SwappableSampleMemory(const Declaration& declaration, int selectedSlotParam,
                          DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::SmartComponent* owner);

    /** "swappable_sample_memory": the memory's attributes plus the
        parameter titled "selected-slot". */
    static std::unique_ptr<SwappableSampleMemory> Create(XmlNode& node, DeclarativeUI::SShared& context);

    const SampleData* GetSample(std::size_t slot) const override;
    bool IsSlotEmpty(std::size_t slot) const override;
    bool LoadSampleInSlot(std::size_t slot, const std::string& path) override;
    bool ClearSlot(std::size_t slot) override;
    void UpdateViewFromModel(int paramId) override;

    std::size_t GetSelectedSlot() const { return mSelectedSlot; }

private:
    void Select(std::size_t slot);

    std::size_t mSelectedSlot = 0;
    int mSelectedSlotParam;
};

} // namespace Corvane::JuceCorvaneLib
