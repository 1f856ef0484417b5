#pragma once

namespace Corvane::WrapperLib
{

// The controller's managers whose subsystems are not built yet. Each is a
// small interface; the controller holds a null object of it (the mapping
// manager) or nothing (the MIDI output and hardware managers, made by
// initialisation) until the real one replaces it.

/** Macro and modulation mappings of the controller's parameters. */
class IParamMappingManager
{
public:
    virtual ~IParamMappingManager() = default;
};

/** Does nothing: the controller has no mappings yet. */
class NullParamMappingManager final : public IParamMappingManager
{
};

/** MIDI output to the maker's hardware controllers. */
class IOutputMidiManager
{
public:
    virtual ~IOutputMidiManager() = default;
};

/** The hardware controllers' displays and lights. */
class IOutputHWManager
{
public:
    virtual ~IOutputHWManager() = default;
};

} // namespace Corvane::WrapperLib
