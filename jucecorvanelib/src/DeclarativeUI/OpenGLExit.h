#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A process that ends with an editor shown: the editors' OpenGL threads
    run on while the exit takes the statics away, among them the library's
    record of the context current on each thread, which they read. */
class OpenGLExit
{
public:
    /** Makes the library's record of current contexts now, on the calling
        thread: a stop registered with the exit after this call runs before
        the record goes. */
    static void MakeContextRecord();

    /** Detaches every OpenGL context attached to a component on the
        desktop, ending its thread. Message thread. Returns how many. */
    static int DetachAll();
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
