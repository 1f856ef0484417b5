#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "tools/trellion_presetgen/FactoryPresetText.h"

#include <string>
#include <vector>

namespace Corvane::WrapperLib
{
class InstrumentParamDesc;
} // namespace Corvane::WrapperLib

namespace Corvane::Tools
{

/** Turns described factory presets into preset records of the product's
    parameters and writes them where the plug-in ships them. */
class FactoryPresetBuilder
{
public:
    /** The product's descriptors, as its content description reads them. */
    FactoryPresetBuilder(const WrapperLib::InstrumentParamDesc& descriptors, std::string product);

    /** A complete record: every parameter a preset saves, at its default
        unless the description gives it. A value is the parameter's plain value
        with its unit optional ("1.2 kHz", "-14 dB", "0.3") or, for a list, the
        name of an item ("LowPass 24dB", "Oscillator 1 Sine"). Throws
        std::runtime_error "<bank>/<name>: <parameter>: <reason>" for an
        unknown parameter, one presets do not save, a wrong unit, a value
        outside the parameter's range, an unknown item or a type outside the
        product's vocabulary. */
    JuceCorvaneLib::PresetData Build(const FactoryPresetSource& source) const;

    /** Writes "<root>/<product>/Factory/<bank>/<name>" for every preset and
        "<root>/<product>/presets.featured.xml" listing the featured ones in
        order. Throws std::runtime_error for a preset that cannot be built or
        a file that cannot be written. */
    void Write(const std::vector<FactoryPresetSource>& sources, const std::string& presetsRoot) const;

private:
    float NormalizedValue(const FactoryPresetSource& source, const std::string& name, const std::string& text) const;

    const WrapperLib::InstrumentParamDesc& mDescriptors;
    std::string mProduct;
};

} // namespace Corvane::Tools
