/*
 * Checks the embedded picture data against the files in the image folder and against pictureTable,
 * then pins down how names are looked up. An independently written hash stands beside the lookup:
 * crafted names with an equal hash must find the same picture, which shows that the lookup goes by
 * hash and does not compare the names themselves. The last test therefore requires distinct hashes
 * for the listed identifiers.
 */
#include "PictureTable.h"

#include <BinaryData.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>

namespace
{
/** The lookup's hash, written out independently: h = 31 h + c over signed bytes, 32-bit wrap. */
std::uint32_t referenceHash (const char* name)
{
    std::int64_t h = 0;

    for (auto* p = reinterpret_cast<const unsigned char*> (name); *p != 0; ++p)
    {
        const auto c = *p >= 0x80 ? (int) *p - 256 : (int) *p;
        // h stays below 2^32, so the product needs at most 37 bits and cannot overflow 64. C++
        // remainders keep the sign of the dividend: a first byte of 0xEB gives 0 x 31 - 21 = -21,
        // which the correction below turns into 4294967275.
        h = (h * 31 + c) % 4294967296LL;

        if (h < 0)
            h += 4294967296LL;
    }

    return (std::uint32_t) h;
}

const char* lookUp (const char* name, int& size)
{
    // Starts from a value the tests never expect, so that a miss which leaves size untouched is
    // told apart from one that sets it to 0.
    size = -1;
    return BinaryData::getNamedResource (name, size);
}
} // namespace

TEST (BinaryData, EveryIdentifierGivesTheCommittedFileBytes)
{
    const juce::File folder (MORVELTA_IMAGE_DIR);

    for (const auto& picture : pictureTable)
    {
        SCOPED_TRACE (picture.identifier);
        juce::MemoryBlock file;
        ASSERT_TRUE (folder.getChildFile (picture.fileName).loadFileAsData (file));

        int size = 0;
        const auto* data = lookUp (picture.identifier, size);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ ((size_t) size, file.getSize());
        EXPECT_EQ (std::memcmp (data, file.getData(), file.getSize()), 0);
    }
}

TEST (BinaryData, SetHoldsOnlyTheListedPictures)
{
    // Must stop on a mismatch, because the loop takes its bound from the resource list and would
    // index past pictureTable if that list were longer. Order counts too, since entries are
    // compared at the same index.
    ASSERT_EQ (BinaryData::namedResourceListSize, (int) std::size (pictureTable));

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        EXPECT_STREQ (BinaryData::namedResourceList[i], pictureTable[i].identifier);
}

TEST (BinaryData, NamesOutsideTheSetGiveNullAndZero)
{
    const char* const names[] = {
        nullptr,
        "",
        "dropdown_open_1.png", // the file name, not the identifier
        "dropdown_open_1",
        "DROPDOWN_OPEN_1_PNG",
        "dropdown_open_1_png ",
        "unknown_png",
    };

    for (const auto* name : names)
    {
        SCOPED_TRACE (name == nullptr ? "null" : name);
        int size = 0;
        EXPECT_EQ (lookUp (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (BinaryData, LookupMatchesTheSignedByteHashOnly)
{
    // 0x258117D4, the documented hash of this identifier.
    EXPECT_EQ (referenceHash ("dropdown_open_1_png"), 629217236u);

    int expectedSize = 0;
    const auto* expected = lookUp ("dropdown_open_1_png", expectedSize);
    ASSERT_NE (expected, nullptr);

    // Each name replaces two bytes of "dropdown_open_1_png" by two that add the same to the hash.
    struct Case
    {
        const char* name;
        bool found;
        const char* why;
    };
    const Case cases[] = {
        { "dropdown_open_1_qOg", true, "'q' 'O' for 'p' 'n': 31 x 113 + 79 = 31 x 112 + 110 = 3582" },
        { "dropdown_open_1_pr\xEB", true, "'r' 0xEB for 'n' 'g': 31 x 114 + (-21) = 31 x 110 + 103 = 3513" },
        { "dropdown_open_1_pm\x86", false, "'m' 0x86 for 'n' 'g': 31 x 109 + 134 = 3513 with unsigned bytes, but 31 x 109 - 122 = 3257 with signed ones" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        EXPECT_EQ (referenceHash (c.name) == referenceHash ("dropdown_open_1_png"), c.found);

        int size = 0;
        const auto* data = lookUp (c.name, size);
        EXPECT_EQ (data, c.found ? expected : nullptr);
        EXPECT_EQ (size, c.found ? expectedSize : 0);
    }
}

TEST (BinaryData, IdentifierHashesAreDistinct)
{
    for (size_t i = 0; i < std::size (pictureTable); ++i)
        for (size_t j = i + 1; j < std::size (pictureTable); ++j)
            EXPECT_NE (referenceHash (pictureTable[i].identifier), referenceHash (pictureTable[j].identifier))
                << pictureTable[i].identifier << " and " << pictureTable[j].identifier;
}
