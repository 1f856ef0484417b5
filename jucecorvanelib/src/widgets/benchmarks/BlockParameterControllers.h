#pragma once

// Recording parameter controllers for benchmarks of sliders built from XML:
// each answers a linear mapping and one shared data block.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** Answers a mapping and the data block. */
class BlockController : public RecordingController
{
public:
    BlockController(RecordingGenerator& generator, const std::vector<std::uint8_t>& block)
        : RecordingController(generator), mBlock(block)
    {
    }
    const Corvane::WrapperLib::ParamValueMapping& GetMapping() const override
    {
        static const Corvane::WrapperLib::ParamValueMapping mapping;
        return mapping;
    }
    DataBytes GetDataValue() const override { return {mBlock.data(), mBlock.size()}; }

private:
    const std::vector<std::uint8_t>& mBlock;
};

class BlockGenerator : public RecordingGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        auto controller = std::make_unique<BlockController>(*this, block);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }

    std::vector<std::uint8_t> block;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
