#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class Signals;

/** A sample memory shared by the sample widgets of one GUI, as the build
    context sees it: a named signal source found by its memory index. */
class ISampleMemory
{
public:
    virtual ~ISampleMemory() = default;
    virtual const std::string& GetName() const = 0;
    virtual int GetMemoryIndex() const = 0;
    virtual Signals& GetSignals() = 0;
    /** The GUI is built and its viewers listen: a memory loads the samples
        its parameters already name (a preset loaded before the editor). */
    virtual void OnAllGUILoaded() {}
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
