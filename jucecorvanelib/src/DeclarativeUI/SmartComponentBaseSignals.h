#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The holders of a component's base signals, created on demand; one of
    the three arrays holds a base signal, by its signature. Destroyed last to
    first. */
struct SmartComponent::BaseSignals
{
    std::array<std::unique_ptr<boost::signals2::signal<void()>>, kBaseSignalCount> voids;
    std::array<std::unique_ptr<boost::signals2::signal<void(int)>>, kBaseSignalCount> ints;
    std::array<std::unique_ptr<boost::signals2::signal<void(const std::string&)>>, kBaseSignalCount> texts;

    ~BaseSignals()
    {
        for (std::size_t i = kBaseSignalCount; i-- > 0;)
        {
            texts[i].reset();
            ints[i].reset();
            voids[i].reset();
        }
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
