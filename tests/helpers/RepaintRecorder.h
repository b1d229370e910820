#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

/** Counts a component's repaint requests by the thread that makes them. */
struct RepaintCounts
{
    std::atomic<int> onMessageThread { 0 };
    std::atomic<int> offMessageThread { 0 };
};

/** Installed with Component::setCachedComponentImage, it sees every repaint of its component;
    the component owns it, the counts outlive it. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (std::shared_ptr<RepaintCounts> c)
        : counts (std::move (c)) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return record(); }
    bool invalidate (const juce::Rectangle<int>&) override { return record(); }
    void releaseResources() override {}

private:
    bool record()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            ++counts->onMessageThread;
        else
            ++counts->offMessageThread;

        return true;
    }

    std::shared_ptr<RepaintCounts> counts;
};

inline std::shared_ptr<RepaintCounts> recordRepaints (juce::Component& component)
{
    auto counts = std::make_shared<RepaintCounts>();
    component.setCachedComponentImage (new RepaintRecorder (counts));
    counts->onMessageThread = 0;
    return counts;
}
