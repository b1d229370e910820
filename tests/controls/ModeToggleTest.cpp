#include "controls/ModeToggle.h"

#include "helpers/MessageLoop.h"
#include "helpers/MouseEvents.h"
#include "helpers/PictureComparison.h"
#include "helpers/RepaintRecorder.h"
#include "processor/PluginProcessor.h"
#include "shared/ParameterIDs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
/** What a host sees of one parameter: gesture begins and ends and value changes, in order. */
class HostRecorder : public juce::AudioProcessorListener
{
public:
    HostRecorder (juce::AudioProcessor& p, int index)
        : processor (p), parameterIndex (index) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (index == parameterIndex)
            events.push_back ("value " + juce::String (value, 2));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex)
            events.push_back ("begin");
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex)
            events.push_back ("end");
    }

    std::vector<juce::String> events;

private:
    juce::AudioProcessor& processor;
    int parameterIndex;
};

juce::RangedAudioParameter& parameter (MORVELTAAudioProcessor& processor, const juce::String& id)
{
    return *processor.parameters.getParameter (id);
}

void setIndex (MORVELTAAudioProcessor& processor, const juce::String& id, int index)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 ((float) index));
}

int indexOf (MORVELTAAudioProcessor& processor, const juce::String& id)
{
    return (int) processor.parameters.getRawParameterValue (id)->load();
}

/** A toggle of line 1 with the real pictures, 37 x 10 as the editor sizes it, and no editor. */
struct LineOneToggle
{
    explicit LineOneToggle (int startIndex = 0)
    {
        setIndex (processor, ParameterIDs::delay1Mode, startIndex);
        toggle = std::make_unique<ModeToggle> (processor.parameters, ParameterIDs::delay1Mode, nullptr);
        toggle->setImages (standard, alternating, offset);
        toggle->setBounds (0, 0, 37, 10);
    }

    juce::Image render() { return toggle->createComponentSnapshot (toggle->getLocalBounds(), true, 1.0f); }

    MORVELTAAudioProcessor processor;
    juce::Image standard = loadEmbeddedPicture ("toggle_standard_2_png");
    juce::Image alternating = loadEmbeddedPicture ("toggle_alternating_2_png");
    juce::Image offset = loadEmbeddedPicture ("toggle_offset_2_png");
    std::unique_ptr<ModeToggle> toggle;
};

/** The picture as it looks at 37 x 10, scaled by the image class rather than by a Graphics
    draw, so it is an independent reference for where and how big the toggle draws. */
juce::Image halfSizeReference (const juce::Image& picture)
{
    return picture.rescaled (picture.getWidth() / 2, picture.getHeight() / 2, juce::Graphics::highResamplingQuality);
}

/** Mean of the largest channel difference over all pixels. */
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            sum += channelDifference (a.getPixelAt (x, y).getPixelARGB(), b.getPixelAt (x, y).getPixelARGB());

    return sum / (a.getWidth() * a.getHeight());
}
} // namespace

TEST (ModeToggle, EveryClickStepsTheModeAsOneCompleteGesture)
{
    LineOneToggle fixture;
    HostRecorder host (fixture.processor, parameter (fixture.processor, ParameterIDs::delay1Mode).getParameterIndex());

    // Mode index i is normalised i / 2; the mouse button does not matter.
    struct Case
    {
        const char* button;
        juce::ModifierKeys mods;
        int expectedMode;
        const char* expectedValue;
    };
    const Case clicks[] = { { "left", leftButton, 1, "value 0.50" },
                            { "left", leftButton, 2, "value 1.00" },
                            { "left", leftButton, 0, "value 0.00" },
                            { "right", rightButton, 1, "value 0.50" },
                            { "middle", middleButton, 2, "value 1.00" } };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (testing::Message() << c.button << " click to mode " << c.expectedMode);
        host.events.clear();

        fixture.toggle->mouseDown (mouseEventAt (*fixture.toggle, 18, 5, c.mods));

        EXPECT_EQ (host.events, (std::vector<juce::String> { "begin", c.expectedValue, "end" }));
        EXPECT_EQ (indexOf (fixture.processor, ParameterIDs::delay1Mode), c.expectedMode);
        EXPECT_EQ (fixture.toggle->getMode(), c.expectedMode);
    }
}

TEST (ModeToggle, DrawsThePictureOfItsModeFillingItsBounds)
{
    // Built while the parameter holds Offset: it must show Offset before any click.
    LineOneToggle fixture (2);
    ASSERT_TRUE (fixture.standard.isValid() && fixture.alternating.isValid() && fixture.offset.isValid());
    ASSERT_EQ (fixture.offset.getBounds(), juce::Rectangle<int> (0, 0, 75, 21));

    EXPECT_EQ (fixture.toggle->getMode(), 2);
    const auto offsetShown = fixture.render();
    EXPECT_TRUE (picturesMatch (offsetShown, halfSizeReference (fixture.offset), "mode-toggle-offset", 24));

    // One click from Offset wraps round to Standard.
    fixture.toggle->mouseDown (mouseEventAt (*fixture.toggle, 18, 5));
    EXPECT_EQ (indexOf (fixture.processor, ParameterIDs::delay1Mode), 0);
    EXPECT_EQ (parameter (fixture.processor, ParameterIDs::delay1Mode).getValue(), 0.0f);

    const auto standardShown = fixture.render();
    EXPECT_TRUE (picturesMatch (standardShown, halfSizeReference (fixture.standard), "mode-toggle-standard", 24));

    // The three pictures must be told apart: each render is far nearer its own picture.
    fixture.toggle->mouseDown (mouseEventAt (*fixture.toggle, 18, 5));
    const auto alternatingShown = fixture.render();
    EXPECT_TRUE (picturesMatch (alternatingShown, halfSizeReference (fixture.alternating), "mode-toggle-alternating", 24));
    EXPECT_GT (meanDifference (alternatingShown, halfSizeReference (fixture.standard)), 2.0 * meanDifference (alternatingShown, halfSizeReference (fixture.alternating)));

    // Drawn at 37 x 10 from the top-left corner and no larger: in a wider toggle the corner
    // looks the same (up to a step of edge resampling) and nothing lands right of column 36 or
    // below row 9 (75 / 2 = 37, 21 / 2 = 10, truncated).
    fixture.toggle->setBounds (0, 0, 80, 24);
    const auto wide = fixture.render();
    EXPECT_TRUE (picturesMatch (wide.getClippedImage ({ 0, 0, 37, 10 }), alternatingShown, "mode-toggle-wide-corner", 2));

    int strayPixels = 0;
    for (int y = 0; y < wide.getHeight(); ++y)
        for (int x = 0; x < wide.getWidth(); ++x)
            if ((x >= 37 || y >= 10) && wide.getPixelAt (x, y).getAlpha() != 0)
                ++strayPixels;
    EXPECT_EQ (strayPixels, 0);
}

TEST (ModeToggle, MissingPicturesDrawNothingAndClicksStillWork)
{
    LineOneToggle fixture;
    fixture.toggle->setImages ({}, {}, {});

    fixture.toggle->mouseDown (mouseEventAt (*fixture.toggle, 18, 5));
    EXPECT_EQ (indexOf (fixture.processor, ParameterIDs::delay1Mode), 1);

    const auto shown = fixture.render();
    juce::Image empty (juce::Image::ARGB, 37, 10, true);
    EXPECT_TRUE (picturesMatch (shown, empty, "mode-toggle-no-pictures", 0));

    // A parameter the tree does not hold: mode 0, and a click changes nothing and survives.
    ModeToggle unbound (fixture.processor.parameters, "no_such_mode", nullptr);
    unbound.mouseDown (mouseEventAt (unbound, 1, 1));
    EXPECT_EQ (unbound.getMode(), 0);
    EXPECT_EQ (indexOf (fixture.processor, ParameterIDs::delay1Mode), 1);
}

TEST (ModeToggle, AutomationFromAnotherThreadReachesTheToggleOnTheMessageThreadOnly)
{
    MORVELTAAudioProcessor processor;
    setIndex (processor, ParameterIDs::delay3Mode, 0);
    ModeToggle toggle (processor.parameters, ParameterIDs::delay3Mode, nullptr);
    toggle.setVisible (true);
    const auto repaints = recordRepaints (toggle);

    std::thread automation ([&processor]
                            { setIndex (processor, ParameterIDs::delay3Mode, 2); });
    automation.join();

    // The change is posted, not made on the automating thread.
    EXPECT_EQ (toggle.getMode(), 0);
    EXPECT_EQ (repaints->offMessageThread.load(), 0);

    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (toggle.getMode(), 2);
    EXPECT_GT (repaints->onMessageThread.load(), 0);

    // A burst while the message thread is busy painting the toggle; the ThreadSanitizer build
    // reports any touch of the toggle from the automating thread.
    std::atomic<bool> finished { false };
    std::thread burst ([&processor, &finished]
                       {
                           for (int i = 0; i < 300; ++i)
                               setIndex (processor, ParameterIDs::delay3Mode, i % 3);
                           setIndex (processor, ParameterIDs::delay3Mode, 1);
                           finished = true; });
    toggle.setSize (37, 10);
    runMessageLoopUntil ([&toggle, &finished]
                         {
                           toggle.createComponentSnapshot (toggle.getLocalBounds());
                           return finished.load(); });
    burst.join();

    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (toggle.getMode(), 1);
    EXPECT_EQ (repaints->offMessageThread.load(), 0);
}

TEST (ModeToggle, UpdatePostedForADeletedToggleDoesNothing)
{
    MORVELTAAudioProcessor processor;
    auto toggle = std::make_unique<ModeToggle> (processor.parameters, ParameterIDs::delay2Mode, nullptr);
    toggle->setVisible (true);
    const auto repaints = recordRepaints (*toggle);

    std::thread automation ([&processor]
                            { setIndex (processor, ParameterIDs::delay2Mode, 1); });
    automation.join();
    toggle.reset();

    // Under AddressSanitizer a posted update that reached the deleted toggle would fail here.
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (repaints->offMessageThread.load(), 0);
    EXPECT_EQ (indexOf (processor, ParameterIDs::delay2Mode), 1);
}
