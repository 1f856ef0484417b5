#pragma once

#include "jucecorvanelib/src/actions/DiscreteSignalConverter.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The action "discrete_constant_converter": a discrete converter of one
    fixed index ("constant"), which every destination receives as soon as it
    is connected. Message thread only. */
class DiscreteConstantConverter : public DiscreteSignalConverter
{
public:
    /** "constant" is required, at most the row count; a negative one throws. */
    static std::unique_ptr<DiscreteConstantConverter> Create(XmlNode& node, const std::string& title,
                                                             DeclarativeUI::SShared& context);

    using DiscreteSignalConverter::DiscreteSignalConverter;

    void SetConstant(int index) { mConstant = index; }
    int GetConstant() const { return mConstant; }

    /** Connects, then converts the constant (earlier destinations receive it again). */
    bool ConnectDestination(DeclarativeUI::Slots& destination, const std::string& slot) override;

private:
    int mConstant = -1;
};

} // namespace Corvane::JuceCorvaneLib
