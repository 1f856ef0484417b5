#pragma once

#include "jucecorvanelib/src/Tutorials/Editor/Substep.h"
#include "jucecorvanelib/src/Tutorials/Tutorial.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class TutoZoneSelection;

namespace TutoEditor
{

/** The states a step sets on components, by their slot names. */
enum ComponentState : std::int32_t
{
    kSwitchOn = 1,
    kSwitchOff = 2,
};

/** The slot name of a state; empty for none. */
std::string_view ComponentStateName(std::int32_t state);
/** The state a slot name sets; 0 for none. */
std::int32_t FindComponentState(std::string_view slot);

/** One step of the tutorial being edited: the editable content of one
    "screen" element of the editor's document, and that element. Reading
    takes the content out of the element; WriteComponentsAndListeners puts
    it back, leaving alone what the record does not hold (other attributes,
    other children, signals that set no component state). The document owns
    the element. Message thread. */
class StepController
{
public:
    /** Reads the step. Throws std::invalid_argument or std::out_of_range
        for a zone number that is no 32-bit integer. */
    StepController(std::int32_t index, XmlNode* element, TutoZoneSelection* zoneOverlay);
    /** A new step titled "No Title" with its own "screen" element, made in
        the document but not placed in its tree. */
    StepController(std::int32_t index, XmlDocument& document, TutoZoneSelection* zoneOverlay);

    /** Sets the preset the step loads and the element's "preset". */
    void SetPreloadedPreset(const std::string& preset, XmlDocument& document);
    /** Writes the record into its element; new texts live in the document. */
    void WriteComponentsAndListeners(XmlDocument& document);
    /** Replaces the element's zones by the record's (the zone part of the
        writer); zones it could not read stay. */
    void WriteZones(XmlDocument& document);

    std::int32_t index = 0;
    std::vector<std::string> components;
    std::vector<std::string> listeners;
    /** Component name → state; byte-wise ascending keys. */
    std::map<std::string, std::int32_t> componentStates;
    XmlNode* element = nullptr;
    std::vector<Substep> substeps;
    TutoZoneSelection* zoneOverlay = nullptr;
    std::vector<TutoZone> zones;
    std::string title;
    /** Relative to the presets root. */
    std::string preloadedPreset;

private:
    struct ZoneHide
    {
        juce::Rectangle<int> rect;
        std::string hide;
    };

    float GuiScale() const;
    /** The zone's rectangle as the file holds it: the read one while the
        zone is where it was read, else the scaled one brought back. */
    juce::Rectangle<int> FileRect(const TutoZone& zone, float scale) const;

    /** The "hide" of the zones read with one, by their read rectangle (a
        rectangle dragging leaves alone). */
    std::vector<ZoneHide> mZoneHides;
    /** The "body" and "zone" children the record could not read. */
    std::vector<const XmlNode*> mUnread;
};

} // namespace TutoEditor
} // namespace Corvane::JuceCorvaneLib
