// The robustness test of the window and of `testar K` on W1's network (20-10-4) trained for its
// 2000 rounds: K = 3 alone (16 x 1140 classifications besides the patterns) and K = 1, 2 and 3
// together, as the window runs it.
#include <benchmark/benchmark.h>

#include "apoio/Cargas.h"
#include "apoio/Observadores.h"
#include "comandos/TestePadroes.h"

namespace {

const AmostraTeste& AmostraTreinada() {
    static const AmostraTeste amostra = [] {
        Rede rede = RedeDaCarga(CargaW1());
        SemProgresso observador;
        rede.Treina(observador);
        return CopiaAmostra(rede);
    }();
    return amostra;
}

void Testa(benchmark::State& estado, std::vector<int32_t> ks) {
    const AmostraTeste& amostra = AmostraTreinada();
    int64_t classificacoes = 0;
    for (auto _ : estado) {
        const auto testes = TestaPadroes(amostra, ks);
        benchmark::DoNotOptimize(testes);
        for (const ResultadoTeste& teste : *testes)
            classificacoes += teste.Variantes + static_cast<int64_t>(teste.Padroes.size());
    }
    estado.counters["classificacoes/s"] =
        benchmark::Counter(static_cast<double>(classificacoes), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(Testa, K3, std::vector<int32_t>{3})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Testa, K1a3, std::vector<int32_t>{1, 2, 3})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
