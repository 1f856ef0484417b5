#pragma once

#include "platform/nks/NksMetadata.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nks
{

/** Checks metadata and serialises it as MessagePack: a map of "version",
    "parameter_descriptive_info" and "parameter_navigation", every value in
    its smallest encoding and every key a text. */
class NksMetadataWriter
{
public:
    /** Parameter ids 0 .. parameterCount - 1 are the valid ones. */
    explicit NksMetadataWriter(std::uint32_t parameterCount) : mParameterCount(parameterCount) {}

    /** The bytes of the metadata; false with the reason when a record is
        invalid (display values that do not match the value count, an id
        that is no parameter), and then `bytes` is left empty. */
    bool Write(const Metadata& metadata, std::vector<char>& bytes, std::string& error) const;

private:
    bool Check(const Metadata& metadata, std::string& error) const;

    std::uint32_t mParameterCount;
};

} // namespace nks
