#pragma once

#include <array>

/** The length of each note value in beats, a beat being a quarter note. Entry k belongs to note
    choice k + 1; choice 0 ("off") has no entry. Plain values last 4/n beats, triplets two thirds
    of that and dotted values one and a half times it, each stored as the nearest float. */
extern const std::array<float, 18> noteDivisions;
