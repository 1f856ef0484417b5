#pragma once

namespace Corvane::Test
{

/** The display named by $DISPLAY, opened when it has the XTest extension
    (as a Display*), else null. The caller closes it with XCloseDisplay. */
void* OpenXTestDisplay();

} // namespace Corvane::Test
