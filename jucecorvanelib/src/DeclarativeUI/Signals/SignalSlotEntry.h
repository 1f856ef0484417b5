#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalType.h"

#include <boost/any.hpp>

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** One name of a signal or slot table. In a signal table the holder keeps a
    pointer to the owner's boost::signals2::signal of the signature (not
    owned); in a slot table it keeps the table's own std::function of the
    signature, which may be empty. Registration is the only writer, so type
    always matches what the holder holds. */
struct SignalSlotEntry
{
    std::string name;
    SignalType type = e_void_void;
    boost::any holder;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
