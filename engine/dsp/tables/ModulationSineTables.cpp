/*
 * Fills a modulation oscillator's sine and 4^x tables in place and puts rate, phase and centre
 * indices back to their start values.
 */
#include "engine/dsp/tables/ModulationSineTables.h"

#include "engine/dsp/tables/SharedTableBuilder.h"

#include <cmath>

namespace Corvane::Processor
{

void ModulationSineTables::Prepare(float rateHz, int blockLength)
{
    SetSampleRate(rateHz, blockLength);
    SharedTableBuilder::Build(TableKind::Sine, sine.data());
    // Entry 4095 is 4^0 = 1 and entry 8190 is 4; entry 8191 is the neighbour Exp4 reads at its
    // top.
    for (int i = 0; i < kEntries; ++i)
        exp4[i] = static_cast<float>(std::pow(4.0, (2.0 * i - 8190.0) / 8190.0));
    centreIndex = kCentreIndex;
    rateCentreIndex = kCentreIndex;
    rate = 0.1f;
    phase = 0.0f;
}

} // namespace Corvane::Processor
