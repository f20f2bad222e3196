/*
 * Times each job with the steady clock, round by round with the jobs in turn. Each job's times are
 * then sorted, and the smallest and the middle one are returned.
 */
#include "support/MedidaTempos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace m10 {

std::vector<Tempos> mede(int repeticoes, const std::vector<std::function<bool()>>& trabalhos)
{
    std::vector<std::vector<double>> tempos(trabalhos.size());
    for (int i = 0; i < repeticoes; ++i) {
        for (size_t t = 0; t < trabalhos.size(); ++t) {
            const auto inicio = std::chrono::steady_clock::now();
            if (!trabalhos[t]()) {
                std::fprintf(stderr, "falhou\n");
                // Any job that fails ends the program with code 1.
                std::exit(1);
            }
            tempos[t].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        }
    }
    std::vector<Tempos> resultado;
    for (std::vector<double>& lista : tempos) {
        std::sort(lista.begin(), lista.end());
        // The middle is the element at size/2, so with 4 times it takes the third, the upper of
        // the two middle ones.
        resultado.push_back({lista.front(), lista[lista.size() / 2]});
    }
    return resultado;
}

}  // namespace m10
