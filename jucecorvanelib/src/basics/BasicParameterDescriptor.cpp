/*
 * Builds the neutral parameter, continuous at 0.5 over an uninverted 0 to 1 mapping, and replaces
 * its data block with a private copy of the caller's bytes.
 */
#include "jucecorvanelib/src/basics/BasicParameterDescriptor.h"

#include "basictools/mapping/PotardMappingFactory.h"

namespace Corvane::JuceCorvaneLib
{

BasicParameterDescriptor::BasicParameterDescriptor()
    : mapping(MappingTools::CreatePotardMapping(1, 0.0f, 0.0f), 0.0f, 1.0f, false)
{
}

void BasicParameterDescriptor::SetData(const std::uint8_t* bytes, std::size_t length)
{
    isData = true;
    if (bytes != nullptr)
        data.assign(bytes, bytes + length);
    else
        data.assign(length, 0);
}

} // namespace Corvane::JuceCorvaneLib
