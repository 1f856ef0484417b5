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
};

} // namespace Corvane::WrapperLib
