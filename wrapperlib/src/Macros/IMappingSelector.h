#pragma once

#include <string>

namespace Corvane::WrapperLib
{

/** A parameter selector of the editor as the mapping manager reaches it:
    the manager keeps it under the source whose mapping it shows and sets the
    text it shows. Owned by the GUI tree; it unregisters itself from the
    manager when destroyed. Message thread. */
class IMappingSelector
{
public:
    virtual ~IMappingSelector() = default;
    /** Shows the text (the destination's name, "" for none) and repaints. */
    virtual void ShowMappingText(const std::string& text) = 0;
    /** Which mapping of its source it shows; −1 the source itself. */
    virtual int GetMappingIndex() const { return -1; }
    /** Its labels carry the slot prefix of the destination. */
    virtual bool ShowsPrefix() const { return false; }
    /** Whether its mapping has a destination: the arrow and "SetParamDefined". */
    virtual void ShowDestinationDefined(bool /*defined*/) {}
    /** "SetAssociatedMacroDefined": whether the associated macro maps anything. */
    virtual void ShowAssociatedMacroDefined(bool /*defined*/) {}
    /** "SetNbDiscretizationSteps" and "SetBipolar". */
    virtual void ShowIndicators(int /*discretizationSteps*/, bool /*bipolar*/) {}
    /** False when its component ignores clicks whatever the mapping. */
    virtual bool IsClickable() const { return false; }
    /** Accepts or ignores clicks, and "EnableClick". */
    virtual void EnableClicks(bool /*enable*/) {}
};

} // namespace Corvane::WrapperLib
