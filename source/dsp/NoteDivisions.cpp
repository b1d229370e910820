/*
 * Lists beats in groups of three: plain, triplet, dotted. Index 8, the dotted quarter, holds 1.5.
 */
#include "dsp/NoteDivisions.h"

const std::array<float, 18> noteDivisions {
    4.0f,
    2.6666667f,
    6.0f, // 1, 1T, 1D
    2.0f,
    1.3333334f,
    3.0f, // 1/2
    1.0f,
    0.6666667f,
    1.5f, // 1/4
    0.5f,
    0.33333334f,
    0.75f, // 1/8
    0.25f,
    0.16666667f,
    0.375f, // 1/16
    0.125f,
    0.083333336f,
    0.1875f, // 1/32
};
