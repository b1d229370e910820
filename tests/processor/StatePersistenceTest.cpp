/*
 * Saves processor state to a memory block, restores it and compares snapshots of the parameters,
 * covering the byte layout, full round trips, damaged blocks and restores during processing. A
 * block is a four-byte magic number, a four-byte text length, the XML text and a closing zero
 * byte, with both numbers little-endian, so the overhead is 9 bytes. The tests for bad input share
 * one pattern: randomise a processor, take a snapshot, offer the block and expect the snapshot
 * unchanged. That shows the state is refused as a whole, not applied in part.
 */
#include "helpers/ParameterSnapshot.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
juce::MemoryBlock savedState (MORVELTAAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The bytes are joined by shifts, so the result does not depend on the host's byte order: 56 43 32
// 21 gives 0x21324356. The caller must ensure that four bytes exist from offset on.
juce::uint32 readLittleEndian (const juce::MemoryBlock& block, size_t offset)
{
    const auto* b = static_cast<const juce::uint8*> (block.getData()) + offset;
    return (juce::uint32) b[0] | ((juce::uint32) b[1] << 8) | ((juce::uint32) b[2] << 16) | ((juce::uint32) b[3] << 24);
}

void writeLittleEndian (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
{
    auto* b = static_cast<juce::uint8*> (block.getData()) + offset;
    for (int i = 0; i < 4; ++i)
        b[i] = (juce::uint8) (value >> (8 * i));
}

juce::MemoryBlock blockWithXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    // Counts the UTF-8 bytes without the terminator, which is written separately after the text;
    // "hello, world" gives 12 and a block of 8 + 12 + 1 = 21 bytes.
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    // The stream may grow the block ahead of what is written, and only flushing or destroying it
    // trims the block to the true size. The return value is made before out is destroyed, so
    // without this call the block could carry surplus bytes at its end.
    out.flush();
    return block;
}
} // namespace

TEST (StatePersistence, SavedBlockHasTheBinaryXmlLayout)
{
    MORVELTAAudioProcessor processor;
    const auto block = savedState (processor);
    // Stops here on a short block, because the size minus 9 used below is unsigned and would wrap
    // round to a huge value.
    ASSERT_GT (block.getSize(), 9u);

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (readLittleEndian (block, 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("Parameters"));
    EXPECT_EQ (xml->getNumChildElements(), 26);

    int index = 0;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), juce::String ("PARAM"));
        // An index past the last parameter yields a null pointer from the JUCE array, which the
        // assertion below catches. The order of the children is not checked, only that each
        // parameter's ID occurs among them.
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index++]);
        ASSERT_NE (param, nullptr);
        EXPECT_NE (xml->getChildByAttribute ("id", param->paramID), nullptr) << param->paramID;
    }

    const auto* note = xml->getChildByAttribute ("id", "delay3_note");
    ASSERT_NE (note, nullptr);
    // The fallback of -1 keeps a missing value attribute from passing for the expected 7.
    EXPECT_DOUBLE_EQ (note->getDoubleAttribute ("value", -1.0), 7.0);
}

TEST (StatePersistence, RoundTripRestoresEveryParameter)
{
    MORVELTAAudioProcessor source;
    randomiseParameters (source, 1234);
    const auto saved = parameterSnapshot (source);
    const auto block = savedState (source);

    MORVELTAAudioProcessor restored;
    // If both processors already held the same values, the comparison after the restore would
    // prove nothing.
    ASSERT_NE (parameterSnapshot (restored), saved);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (parameterSnapshot (restored), saved);

    // Changing and restoring again brings the saved values back on the same instance.
    randomiseParameters (restored, 99);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (parameterSnapshot (restored), saved);
    EXPECT_EQ (savedState (restored), block);
}

TEST (StatePersistence, RootTagIsComparedWithoutCase)
{
    MORVELTAAudioProcessor source;
    randomiseParameters (source, 5);
    const auto saved = parameterSnapshot (source);
    auto xml = source.parameters.copyState().createXml();
    xml->setTagName ("parameters");

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    MORVELTAAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (parameterSnapshot (restored), saved);
}

TEST (StatePersistence, UnusableDataChangesNothing)
{
    MORVELTAAudioProcessor donor;
    randomiseParameters (donor, 77);
    const auto good = savedState (donor);
    const auto goodXml = donor.parameters.copyState().createXml()->toString (juce::XmlElement::TextFormat().singleLine());

    auto withLength = [&] (juce::uint32 length)
    {
        auto b = good;
        // Overwrites bytes 4 to 7 only, leaving the magic number and the text intact, so the
        // length is the only thing wrong in these blocks.
        writeLittleEndian (b, 4, length);
        return b;
    };
    auto truncated = [&] (size_t size)
    {
        // Where the length word survives the cut, it still states the full text length, so the
        // block claims more than it holds. Cutting 14 bytes removes the 13 of "</Parameters>" and
        // the zero; cutting 20 goes six bytes further, into the last PARAM element.
        return juce::MemoryBlock (good.getData(), size);
    };
    auto otherMagic = good;
    static_cast<char*> (otherMagic.getData())[0] = 0x57;

    auto renamedRoot = goodXml.replace ("<Parameters", "<Settings").replace ("</Parameters>", "</Settings>");

    struct Case
    {
        const char* name;
        juce::MemoryBlock data;
    };
    const Case cases[] = {
        { "empty", {} },
        { "one byte", truncated (1) },
        { "eight bytes", truncated (8) },
        { "other magic", otherMagic },
        { "length word zero", withLength (0) },
        { "length word negative", withLength (0x80000000u) },
        { "length word minus one", withLength (0xffffffffu) },
        { "cut in the middle of the xml", truncated (good.getSize() / 2) },
        { "cut off the closing tag", truncated (good.getSize() - 14) }, // "</Parameters>" and the zero
        { "cut inside the last parameter", truncated (good.getSize() - 20) },
        { "malformed xml", blockWithXml ("<?xml version=\"1.0\"?> <Parameters><PARAM id=\"mix\" value=") },
        { "not xml", blockWithXml ("hello, world") },
        { "another root", blockWithXml (renamedRoot) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MORVELTAAudioProcessor processor;
        randomiseParameters (processor, 3);
        const auto before = parameterSnapshot (processor);
        processor.setStateInformation (c.data.getData(), (int) c.data.getSize());
        EXPECT_EQ (parameterSnapshot (processor), before);
    }

    MORVELTAAudioProcessor processor;
    const auto before = parameterSnapshot (processor);
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (parameterSnapshot (processor), before);
}

TEST (StatePersistence, LengthWordIsCutToTheDataPresent)
{
    // A length larger than the block must not read past it; the text is then the
    // whole block after the header, including the zero byte, which still parses.
    MORVELTAAudioProcessor donor;
    randomiseParameters (donor, 8);
    auto block = savedState (donor);
    // For a block of S bytes only S - 8 follow the header, while the stored length now says S +
    // 1000. Unlike a truncated block, this one holds the complete XML, so it must be restored.
    writeLittleEndian (block, 4, (juce::uint32) block.getSize() + 1000);

    // Copy into an exactly sized heap block so a sanitizer sees any overread.
    juce::HeapBlock<char> exact (block.getSize());
    std::memcpy (exact.get(), block.getData(), block.getSize());

    MORVELTAAudioProcessor processor;
    processor.setStateInformation (exact.get(), (int) block.getSize());
    EXPECT_EQ (parameterSnapshot (processor), parameterSnapshot (donor));
}

TEST (StatePersistence, RestoringWhileProcessingIsSafe)
{
    MORVELTAAudioProcessor a, b;
    randomiseParameters (a, 11);
    randomiseParameters (b, 12);
    const auto stateA = savedState (a);
    const auto stateB = savedState (b);

    MORVELTAAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    std::atomic<bool> running { true };
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> block (2, 64);
                           juce::MidiBuffer midi;
                           while (running.load())
                           {
                               block.clear();
                               block.setSample (0, 0, 1.0f);
                               processor.processBlock (block, midi);
                           } });

    for (int i = 0; i < 200; ++i)
    {
        // Two different states in turn make each restore change parameters, rather than rewriting
        // values already in place.
        const auto& state = (i % 2 == 0) ? stateA : stateB;
        processor.setStateInformation (state.getData(), (int) state.getSize());
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
    }

    running = false;
    // The lambda holds references to locals of this test, and destroying a thread that is still
    // joinable ends the program, so the join has to come before the function can return.
    audio.join();

    // The loop ended on i = 199, which is odd, so stateB was already the last one applied;
    // restoring it again with the audio thread stopped makes the comparison independent of timing.
    processor.setStateInformation (stateB.getData(), (int) stateB.getSize());
    EXPECT_EQ (parameterSnapshot (processor), parameterSnapshot (b));
}

TEST (StatePersistence, UnreadableNumbersChangeNothing)
{
    // JUCE reads "nan" as a number, which a parameter would carry into the audio path, and an
    // exponent of ten digits or more overflows the int that its reader gathers it in.
    MORVELTAAudioProcessor donor;
    randomiseParameters (donor, 21);
    const auto xml = donor.parameters.copyState().createXml();

    for (const char* value : { "nan", "NaN", "-nan", "1e2147483648", "0.5E-99999999999", "2e+0000012345678901" })
    {
        SCOPED_TRACE (value);
        // A fresh deep copy for each value keeps the original intact. Only mix is damaged, yet the
        // whole state must be refused, although the other parameters are readable.
        auto damaged = *xml;
        damaged.getChildByAttribute ("id", "mix")->setAttribute ("value", value);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (damaged, block);

        MORVELTAAudioProcessor processor;
        randomiseParameters (processor, 3);
        const auto before = parameterSnapshot (processor);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (parameterSnapshot (processor), before);
    }
}

TEST (StatePersistence, TextThatWouldHangOrCrashTheXmlReaderChangesNothing)
{
    MORVELTAAudioProcessor donor;
    randomiseParameters (donor, 23);
    const auto goodXml = donor.parameters.copyState().createXml()->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    const auto firstParam = goodXml.find ("<PARAM");
    // head holds the declaration and the opening root tag, tail everything from the first PARAM
    // on, so head + tail is the good text again and an insert between them leaves every parameter
    // element in place.
    const auto head = goodXml.substr (0, firstParam), tail = goodXml.substr (firstParam);

    struct Case
    {
        std::string name, text;
    };
    std::vector<Case> cases {
        // JUCE's XML reader recurses once per nested element; 30000 levels overflow an 8 MB stack.
        { "nested 100000 deep", "<?xml version=\"1.0\"?> <Parameters>" + juce::String::repeatedString ("<a>", 100000).toStdString() + "</Parameters>" },
        // It loops for ever on a processing instruction followed by text inside an element.
        { "instruction inside the root", "<Parameters><?x?>a</Parameters>" },
        { "instruction between parameters", head + "<?lue=\"0.5\"?>x" + tail },
    };

    // It steps over a UTF-8 lead byte's three continuation bytes without looking at them, so
    // lead bytes up to the end take it past the end of its copy of the text; one of these
    // lengths leaves no padding behind that copy (AddressSanitizer reports the read).
    for (size_t n = 1; n <= 4; ++n)
        cases.push_back ({ "text of " + std::to_string (n) + " lead bytes at the end", head + "a" + std::string (n, '\xf4') });

    // It also steps one character past a hex character reference, whatever follows it, and
    // after a bare '&' it parses the text up to the next ';' again, where a reference can end.
    for (size_t n = 0; n < 4; ++n)
    {
        const auto padding = std::string (n, 'a');
        cases.push_back ({ "character reference cut at the end after " + std::to_string (n), head + padding + "&#x" });
        cases.push_back ({ "bare ampersand before a tag after " + std::to_string (n), head + padding + "&<a>&#x41;" + tail });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MemoryBlock block;
        {
            // The inner scope destroys the stream, which trims the block to the bytes written. The
            // text goes in raw with its byte count, so lone 0xF4 bytes reach the processor
            // unaltered by any string conversion.
            juce::MemoryOutputStream out (block, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) c.text.size());
            out.write (c.text.data(), c.text.size());
            out.writeByte (0);
        }

        MORVELTAAudioProcessor processor;
        randomiseParameters (processor, 3);
        const auto before = parameterSnapshot (processor);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (parameterSnapshot (processor), before);
    }
}
