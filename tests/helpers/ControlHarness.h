#pragma once

#include <BinaryData.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace juce
{
// The message loop's own single step. MessageManager::runDispatchLoopUntil is compiled out with
// JUCE_MODAL_LOOPS_PERMITTED=0, so the tests pump the queue with what that loop calls.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Helpers for driving the editor's controls as the framework does: mouse events from the
    desktop's main mouse source, the message loop, embedded pictures and pixel reports. */
namespace ControlHarness
{
inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys middleButton { juce::ModifierKeys::middleButtonModifier };

/** A press or release at position, in component's pixels, as the framework delivers it to
    component. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false);
}

inline juce::MouseEvent mouseEventAt (juce::Component& component, int x, int y, juce::ModifierKeys mods = leftButton)
{
    return mouseEventAt (component, juce::Point<float> ((float) x, (float) y), mods);
}

/** Runs queued messages until done() holds or maxRounds rounds found it still false; a round
    dispatches what is pending and sleeps a millisecond when nothing was. Returns done(). */
inline bool pumpMessagesUntil (const std::function<bool()>& done, int maxRounds = 5000)
{
    for (int round = 0; round < maxRounds && ! done(); ++round)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return done();
}

/** Runs the message loop until everything posted before this call has run (messages are
    delivered in order, so a marker posted now arrives after them). */
inline bool runPostedMessages()
{
    auto marker = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([marker]
                                     { marker->store (true); });
    return pumpMessagesUntil ([marker]
                              { return marker->load(); });
}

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

inline juce::Image loadPicture (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    return data != nullptr && size > 0 ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

/** Where a failing picture test leaves its images: picture-failures/ in the test's working
    directory (the build's tests/ folder under ctest). */
inline juce::File pictureFailureFolder()
{
    return juce::File::getCurrentWorkingDirectory().getChildFile ("picture-failures");
}

inline void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

/** Largest difference of any channel (alpha and premultiplied colour) between two pixels. */
inline int channelDifference (juce::PixelARGB a, juce::PixelARGB b)
{
    return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

/** Compares two pictures of one size pixel by pixel within tolerance per channel. On a
    mismatch writes name-actual.png, name-expected.png and name-difference.png (white where a
    pixel differs) and returns a message that names them; returns an empty string on a match. */
inline juce::String comparePictures (const juce::Image& actual, const juce::Image& expected, int tolerance, const juce::String& name)
{
    if (actual.getBounds() != expected.getBounds())
        return name + ": sizes differ, " + actual.getBounds().toString() + " against " + expected.getBounds().toString();

    juce::Image difference (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true);
    int mismatches = 0;
    int worst = 0;

    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto d = channelDifference (actual.getPixelAt (x, y).getPixelARGB(), expected.getPixelAt (x, y).getPixelARGB());
            worst = juce::jmax (worst, d);
            if (d > tolerance)
            {
                ++mismatches;
                difference.setPixelAt (x, y, juce::Colours::white);
            }
            else
            {
                difference.setPixelAt (x, y, juce::Colours::black);
            }
        }

    if (mismatches == 0)
        return {};

    const auto folder = pictureFailureFolder();
    folder.createDirectory();
    writePng (actual, folder.getChildFile (name + "-actual.png"));
    writePng (expected, folder.getChildFile (name + "-expected.png"));
    writePng (difference, folder.getChildFile (name + "-difference.png"));

    return name + ": " + juce::String (mismatches) + " pixels differ by more than " + juce::String (tolerance) + " (worst " + juce::String (worst) + "); see " + folder.getChildFile (name + "-*.png").getFullPathName();
}
} // namespace ControlHarness
