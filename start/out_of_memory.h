// The end of a run that cannot get the memory it needs: in place of the abort
// that an unhandled allocation failure brings, one line that says so and an
// ordinary exit with kStatusNoMemory.
#pragma once

namespace velistra {

inline constexpr int kStatusNoMemory = 3;

// From now on an allocation that fails and is not handled ends the program
// with one line headed by the program's name from `argument0` (argv[0], which
// lives as long as the process); other unhandled failures end as before.
void EndCleanlyWhenMemoryRunsOut(const char *argument0);

}  // namespace velistra
