#pragma once

#include <functional>
#include <vector>

namespace m10 {

// Seconds a piece of work took over several rounds.
struct Tempos {
    double melhor = 0;
    double mediana = 0;
};

// Best and median of each piece of work over `repeticoes` rounds. The pieces
// take turns within a round, so a machine busy with something else slows
// them alike rather than whichever happened to run then. A piece that
// returns false ends the program.
std::vector<Tempos> mede(int repeticoes, const std::vector<std::function<bool()>>& trabalhos);

}  // namespace m10
