// The program's pseudo-random generator, handed to the engine as its
// RandomSource by the main window. It starts from the same state in every run
// and is never reseeded, so the same presses give the same answers every time.
#pragma once

#include <random>

#include "engine/draw.h"

namespace velistra {

class ProgramRandom final : public RandomSource {
public:
    // Each value is one 32-bit output of std::mt19937 at its standard default
    // seed (5489), times 2^-32. The standard fixes that sequence, so every
    // compiler and platform draws the same answers.
    double Next() override;

private:
    std::mt19937 m_engine;  // default-constructed: seed 5489, never reseeded
};

// The one generator of a run, shared by every press of "VAI".
ProgramRandom &TheProgramRandom();

}  // namespace velistra
