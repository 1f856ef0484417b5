#pragma once

#include "basictools/mapping/ParamValueMapping.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class IViewControlled;
}

/** One parameter as the shell-free GUI services see it: its description, its
    value, its data block and the widget bindings to tell when it changes.
    A new descriptor is the neutral parameter every unknown id reads as. */
struct BasicParameterDescriptor
{
    BasicParameterDescriptor();

    /** Copies length bytes (zeros when bytes is null) as the new block; the
        parameter becomes a data parameter even when the block is empty. */
    void SetData(const std::uint8_t* bytes, std::size_t length);
    /** The block as text of exactly its length, bytes as they are. */
    std::string GetDataAsText() const { return std::string(data.begin(), data.end()); }

    bool isData = false;
    std::int32_t partIndex = -1;
    std::string name;
    std::string secondName;
    bool isDiscrete = false;
    float defaultValue = 0.5f;
    float value = 0.5f;
    std::string unit;
    std::vector<std::string> itemNames;
    WrapperLib::ParamValueMapping mapping;
    std::string description = "Hello world !";
    /** Not owned; each at most once, told in the order they came. */
    std::vector<DeclarativeUI::IViewControlled*> listeners;
    std::vector<std::uint8_t> data;
};

} // namespace Corvane::JuceCorvaneLib
