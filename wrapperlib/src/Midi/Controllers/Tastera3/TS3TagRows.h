#pragma once

namespace Corvane::WrapperLib
{

class SysexTagRegistry;

/** The "ts3_…" component tags of the third-generation keyboard's UI file. */
void RegisterTS3Tags(SysexTagRegistry& registry);

} // namespace Corvane::WrapperLib
