/*
 * Declares an adapter that lets code written against the recorder interface drive a performance
 * manager, which is only forward-declared here so that includers do not depend on its header.
 */
#pragma once

#include "wrapperlib/src/Remote/IPerformanceRecorder.h"

namespace Corvane::JuceCorvaneLib::Performance
{
class IPerformanceManager;
}

namespace Corvane::WrapperLib
{

/** The console's view of the instance's performance recorder. */
class PerformanceRecorderAdapter : public IPerformanceRecorder
{
public:
    explicit PerformanceRecorderAdapter(JuceCorvaneLib::Performance::IPerformanceManager& manager)
        : mManager(manager)
    {
    }

    void StartRecording(const std::string& name) override;
    void StopRecording() override;
    void WriteReport(const std::string& path, const PerformanceDumpOptions& options) override;
    void ClearNamedDataPoints() override;
    std::optional<float> GetNamedDataPoint(const std::string& name) const override;

private:
    // Not owned: the manager has to outlive this adapter.
    JuceCorvaneLib::Performance::IPerformanceManager& mManager;
};

} // namespace Corvane::WrapperLib
