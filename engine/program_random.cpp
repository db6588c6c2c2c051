#include "engine/program_random.h"

namespace velistra {

double ProgramRandom::Next() {
    // Never std::uniform_real_distribution: its output differs between
    // standard libraries.
    return static_cast<double>(m_engine()) * 0x1p-32;
}

ProgramRandom &TheProgramRandom() {
    static ProgramRandom generator;
    return generator;
}

}  // namespace velistra
