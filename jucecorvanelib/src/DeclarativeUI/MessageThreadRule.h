#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The GUI's one threading rule: what reaches a component, the X
    connection or the editor's OpenGL objects runs on the message thread (or
    on a thread holding the message manager lock, while the message thread
    waits). The entry points of parameter notifications, visibility and
    repaint and the cable updates check it; a breach is logged as an error,
    naming the place and the thread, and recorded (ThreadRuleBreaches), so
    that the test in which it happens fails instead of a host crashing. */
class MessageThreadRule
{
public:
    /** True when the calling thread may touch the GUI now (also before any
        message manager exists); otherwise logs the breach at where and
        counts it. */
    static bool Check(const char* where);
    /** Breaches counted in this process. */
    static std::int64_t GetBreachCount();

    /** The text every breach's log line starts with. */
    static constexpr const char* kBreachText = "GUI called off the message thread";
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
