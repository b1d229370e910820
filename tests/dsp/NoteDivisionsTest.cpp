#include "dsp/NoteDivisions.h"
#include "shared/ChoiceNames.h"

#include <gtest/gtest.h>

TEST (NoteDivisions, EachEntryIsItsNoteNameInBeats)
{
    // Read the length from the name itself: "1/n" lasts 4/n beats, "T" two thirds of that, "D"
    // one and a half times; each stored as the nearest float.
    ASSERT_EQ (noteDivisions.size() + 1, (size_t) noteNames.size());

    for (size_t k = 0; k < noteDivisions.size(); ++k)
    {
        auto name = noteNames[(int) k + 1];
        SCOPED_TRACE (name);
        auto factor = 1.0;
        if (name.endsWithChar ('T'))
            factor = 2.0 / 3.0;
        else if (name.endsWithChar ('D'))
            factor = 1.5;
        name = name.trimCharactersAtEnd ("TD");

        const auto n = name.contains ("/") ? name.fromFirstOccurrenceOf ("/", false, false).getIntValue() : name.getIntValue();
        ASSERT_GT (n, 0);
        EXPECT_EQ (noteDivisions[k], (float) (4.0 / n * factor));
    }
}

TEST (NoteDivisions, TripletsLieJustAboveTheExactFraction)
{
    EXPECT_EQ (noteDivisions[1], 2.6666667f);
    EXPECT_GT ((double) noteDivisions[1], 8.0 / 3.0);
    EXPECT_GT ((double) noteDivisions[7], 2.0 / 3.0);
}
