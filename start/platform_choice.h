// The arguments that QApplication is built from: main()'s own, with the
// program's choice of Qt platform plug-in added where the user made none.
#pragma once

#include <vector>

namespace velistra {

class PlatformArguments {
public:
    PlatformArguments(int argc, char *argv[]);

    // For QApplication, which keeps both for its whole life: this object
    // must outlive it.
    int &Count() { return m_count; }
    char **Values() { return m_values.data(); }

private:
    int m_count;
    std::vector<char *> m_values;  // ends in a null pointer, as argv does
};

}  // namespace velistra
