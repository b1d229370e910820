#include "helpers/ParameterSnapshot.h"
#include "host/HostedPlugin.h"
#include "host/HostedState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

/*  Only the component state inside the host's blob reaches the module's setState, where the
    plug-in's VST3 wrapper parses it before the processor sees it:

        processor block | zero word (8) | private data | its length (8, little-endian) | "JUCEPrivateData"

    Each case damages that component state and wraps it again, so the damage lands where the
    wrapper reads.
*/
namespace
{
using HostedState::componentStateOf;
using HostedState::withComponentState;

const juce::String marker ("JUCEPrivateData");
constexpr size_t markerSize = 15;
constexpr size_t wordSize = 8;

/** Compares two blocks (MemoryBlock's operator== hands memcmp a null pointer when both are empty). */
testing::AssertionResult sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    if (a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "blocks of " << a.getSize() << " and " << b.getSize() << " bytes differ";
}

juce::MemoryBlock bytes (const void* data, size_t size) { return juce::MemoryBlock (data, size); }

juce::MemoryBlock text (const juce::String& s) { return bytes (s.toRawUTF8(), s.getNumBytesAsUTF8()); }

juce::MemoryBlock concat (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock result;
    for (const auto& p : parts)
        result.append (p.getData(), p.getSize());
    return result;
}

juce::MemoryBlock word (juce::uint64 value)
{
    juce::MemoryBlock result (wordSize);
    for (size_t i = 0; i < wordSize; ++i)
        static_cast<juce::uint8*> (result.getData())[i] = (juce::uint8) (value >> (8 * i));
    return result;
}

juce::MemoryBlock randomBytes (juce::Random& random, size_t size)
{
    juce::MemoryBlock result (size);
    random.fillBitsRandomly (result.getData(), size);
    return result;
}

/** Bytes laid out the way ValueTree::writeToStream writes a tree. */
struct TreeBytes
{
    TreeBytes& string (const char* s)
    {
        return append ([s] (juce::OutputStream& out)
                       { out.writeString (s); });
    }
    TreeBytes& count (int n)
    {
        return append ([n] (juce::OutputStream& out)
                       { out.writeCompressedInt (n); });
    }
    TreeBytes& byte (int b)
    {
        return append ([b] (juce::OutputStream& out)
                       { out.writeByte ((char) b); });
    }

    template <typename Write>
    TreeBytes& append (Write write)
    {
        juce::MemoryOutputStream out (data, true);
        write (out);
        return *this;
    }

    juce::MemoryBlock block() const { return data; }

    juce::MemoryBlock data;
};

struct Case
{
    juce::String name;
    juce::MemoryBlock component;
};

/** A loaded instance whose every parameter, the wrapper's bypass included, holds a value
    other than its default, and the host state it saved of itself. */
class HostedPluginWithSavedState : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        instance = HostedPlugin::create (48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        const auto defaults = values();

        for (auto* p : instance->getParameters())
            p->setValueNotifyingHost (p->getDefaultValue() > 0.5f ? 0.0f : 1.0f); // exact for every kind of parameter
        ASSERT_NE (instance->getBypassParameter(), nullptr);
        instance->getBypassParameter()->setValueNotifyingHost (1.0f);

        hostGood = state();
        // Restored once, the host's view of every value is the plug-in's own (choices snapped).
        instance->setStateInformation (hostGood.getData(), (int) hostGood.getSize());
        good = values();
        ASSERT_TRUE (sameBytes (state(), hostGood));

        for (size_t i = 0; i < good.size(); ++i)
            ASSERT_NE (good[i], defaults[i]) << instance->getParameters()[(int) i]->getName (100);

        component = componentStateOf (hostGood);
        const auto size = component.getSize();
        ASSERT_GT (size, markerSize + 2 * wordSize);
        const auto* data = static_cast<const char*> (component.getData());
        ASSERT_EQ (juce::String (data + size - markerSize, markerSize), marker);

        privateDataSize = (size_t) juce::ByteOrder::littleEndianInt64 (data + size - markerSize - wordSize);
        ASSERT_LT (privateDataSize, size - markerSize - 2 * wordSize);
        processorSize = size - markerSize - 2 * wordSize - privateDataSize;

        // The processor's block: its magic, then the XML length, which is the block's size minus 9.
        ASSERT_EQ (juce::ByteOrder::littleEndianInt (data), 0x21324356u);
        ASSERT_EQ (juce::ByteOrder::littleEndianInt (data + 4) + 9u, processorSize);
    }

    std::vector<float> values() const { return parameterSnapshot (*instance); }
    juce::MemoryBlock state() const { return HostedPlugin::savedState (*instance); }

    juce::MemoryBlock processorBlock() const { return bytes (component.getData(), processorSize); }

    /** The good state with other private data behind the processor's block, framed as the wrapper frames it. */
    juce::MemoryBlock withPrivateData (const juce::MemoryBlock& privateData) const
    {
        return concat ({ processorBlock(), word (0), privateData, word (privateData.getSize()), text (marker) });
    }

    /** Hands each damaged component state back; none may change any value. */
    void expectEachChangesNothing (const std::vector<Case>& cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name.toStdString());
            const auto hostState = withComponentState (hostGood, c.component);
            ASSERT_TRUE (sameBytes (componentStateOf (hostState), c.component));

            instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
            EXPECT_EQ (values(), good);
            EXPECT_TRUE (sameBytes (state(), hostGood));
        }

        expectGoodStateRestores();
    }

    /** Moves every value away, then restores the good state. */
    void expectGoodStateRestores()
    {
        for (auto* p : instance->getParameters())
            p->setValueNotifyingHost (0.5f);
        instance->getBypassParameter()->setValueNotifyingHost (0.0f);
        ASSERT_NE (values(), good);

        instance->setStateInformation (hostGood.getData(), (int) hostGood.getSize());
        EXPECT_EQ (values(), good);
        EXPECT_TRUE (sameBytes (state(), hostGood));
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::MemoryBlock hostGood, component;
    std::vector<float> good;
    size_t privateDataSize = 0, processorSize = 0;
};
} // namespace

TEST_F (HostedPluginWithSavedState, LengthsBeforeTheMarkerThatDoNotFitChangeNothing)
{
    const auto size = component.getSize();
    auto withLength = [&] (juce::uint64 length)
    {
        auto damaged = component;
        damaged.copyFrom (word (length).getData(), (int) (size - markerSize - wordSize), wordSize);
        return damaged;
    };

    // The private data and the zero word before it must fit: the largest length that fits is
    // size - 15 - 8 - 8.
    const auto largestThatFits = size - markerSize - 2 * wordSize;

    expectEachChangesNothing ({
        { "largest signed 64-bit length", withLength ((juce::uint64) std::numeric_limits<juce::int64>::max()) },
        { "all bits set", withLength (std::numeric_limits<juce::uint64>::max()) },
        { "2^32", withLength ((juce::uint64) 1 << 32) },
        { "2^64 minus the block's size", withLength (0 - (juce::uint64) size) },
        { "a megabyte", withLength (1 << 20) },
        { "the block's size plus one", withLength (size + 1) },
        { "the block's size", withLength (size) },
        { "no room for the zero word", withLength (largestThatFits + wordSize) },
        { "one byte too many for the zero word", withLength (largestThatFits + 1) },
    });
}

TEST_F (HostedPluginWithSavedState, BytesInsertedBeforeTheMarkerChangeNothing)
{
    const auto at = component.getSize() - markerSize;
    std::vector<Case> cases;

    for (const size_t count : { 1, 3, 4, 7, 8, 9, 16, 100 })
        for (const juce::uint8 value : { 0x00, 0x7f, 0xff })
        {
            auto damaged = component;
            juce::MemoryBlock inserted (count, false);
            std::memset (inserted.getData(), value, count);
            damaged.insert (inserted.getData(), count, at);
            cases.push_back ({ juce::String (count) + " bytes of " + juce::String (value), damaged });
        }

    expectEachChangesNothing (cases);
}

TEST_F (HostedPluginWithSavedState, MarkersWithoutATrailerChangeNothing)
{
    expectEachChangesNothing ({
        { "the marker alone", text (marker) },
        { "the marker and a zero length", concat ({ word (0), text (marker) }) },
        { "a zero word, a zero length and the marker", concat ({ word (0), word (0), text (marker) }) },
        { "the marker and a length of one", concat ({ word (1), text (marker) }) },
        { "the marker at the very start", concat ({ text (marker), component }) },
        { "the marker in place of the processor's magic", concat ({ text (marker), bytes (static_cast<const char*> (component.getData()) + markerSize, component.getSize() - markerSize) }) },
        { "the marker in lower case", concat ({ bytes (component.getData(), component.getSize() - markerSize), text (marker.toLowerCase()) }) },
    });
}

TEST_F (HostedPluginWithSavedState, TruncationInTheLastBytesChangesNothing)
{
    std::vector<Case> cases;
    for (size_t cut = 1; cut <= 64; ++cut)
        cases.push_back ({ "cut by " + juce::String (cut), bytes (component.getData(), component.getSize() - cut) });

    expectEachChangesNothing (cases);
}

TEST_F (HostedPluginWithSavedState, RandomAndEmptyBlocksChangeNothing)
{
    juce::Random random (20240611);
    std::vector<Case> cases { { "empty", {} }, { "one zero byte", juce::MemoryBlock (1, true) } };

    for (const size_t size : { 1, 8, 9, 23, 31, 64, 1000, 70000 })
    {
        cases.push_back ({ juce::String (size) + " random bytes", randomBytes (random, size) });
        // The eight bytes before the marker are random too, so the length never fits.
        cases.push_back ({ juce::String (size) + " random bytes and the marker", concat ({ randomBytes (random, size), text (marker) }) });
    }

    expectEachChangesNothing (cases);
}

// Private data whose counts reach beyond it: JUCE's ValueTree reader would loop for minutes
// or allocate gigabytes on these. Its length fits, so the wrapper does read it.
TEST_F (HostedPluginWithSavedState, PrivateDataWithCountsBeyondItChangesNothing)
{
    constexpr int huge = std::numeric_limits<int>::max();
    const auto tree = []
    { return TreeBytes().string (marker.toRawUTF8()); };
    const auto bypass = [&]
    { return tree().count (1).string ("Bypass"); };

    TreeBytes nested;
    for (int i = 0; i < 100; ++i)
        nested.string ("a").count (0).count (1);

    // A var is its size, a type byte (5 string, 7 array, 8 binary), then its content.
    expectEachChangesNothing ({
        { "property count", withPrivateData (tree().count (huge).block()) },
        { "child count", withPrivateData (tree().count (0).count (huge).block()) },
        { "array length", withPrivateData (bypass().count (6).byte (7).count (huge).count (0).block()) },
        { "binary size", withPrivateData (bypass().count (huge).byte (8).count (0).block()) },
        { "string size", withPrivateData (bypass().count (huge).byte (5).count (0).block()) },
        { "negative property count", withPrivateData (tree().count (-1).block()) },
        { "unterminated type name", withPrivateData (text (marker)) },
        { "nested a hundred deep", withPrivateData (nested.block()) },
    });
}

TEST_F (HostedPluginWithSavedState, GoodStateRestoresTheBypassFromThePrivateData)
{
    // The check in front of JUCE's reader must still let the wrapper's own private data through.
    expectGoodStateRestores();
    EXPECT_EQ (instance->getBypassParameter()->getValue(), 1.0f);
}
