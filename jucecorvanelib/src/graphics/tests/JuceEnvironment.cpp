// One GUI library initialisation for the whole test program.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Starts JUCE's GUI side before the first test and shuts it down after the last.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { mInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { mInitialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mInitialiser;
};

// Registered during static initialisation, so it is in place before the tests run; googletest owns
// and deletes the object.
[[maybe_unused]] ::testing::Environment* const kJuce = ::testing::AddGlobalTestEnvironment(new JuceEnvironment);
} // namespace
