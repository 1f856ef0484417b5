#pragma once

#include "engine/include/IProcessor.h"

#include <string>
#include <vector>

namespace Corvane::Processor::Test
{

/** The host's call-back side: keeps what the engine sends. */
class RecordingHandler : public IProcessorHandler
{
public:
    void Log(const char* text, std::int32_t type) override { mLogs.emplace_back(std::to_string(type) + " " + text); }
    void DumpData(const void*, std::uint32_t) override { ++mDumps; }

    std::vector<std::string> mLogs;
    int mDumps = 0;
};

} // namespace Corvane::Processor::Test
