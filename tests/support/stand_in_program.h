// A stand-in for a program that a window test launches: placed where the
// test wants it, it leaves a mark when it runs. One file per platform.
#pragma once

class QString;

namespace velistra::test {

// Places a program at `path` (with ".exe" added on Windows, where programs
// carry it) that creates the file `marker` when it runs. Returns the path of
// the program as placed, or an empty text when it could not be placed.
QString PlantStandInProgram(const QString &path, const QString &marker);

}  // namespace velistra::test
