// Rounds per second of one training run on the two fixed workloads: our trainer, the plain
// transcription of the algorithm, FANN in double precision, and our double-precision trainer on
// one network and on 32 seeds side by side in the vector lanes of every path (per network-round),
// measured in one run; and our trainer on W1 measuring the test error of 1,600 drawings, and
// with noise.
#include <benchmark/benchmark.h>
#include <doublefann.h>

#include <cstdio>
#include <map>
#include <string>

#include "apoio/Cargas.h"
#include "apoio/Observadores.h"
#include "apoio/RedeDeTeste.h"
#include "comandos/ErroTeste.h"
#include "comandos/Variantes.h"
#include "learning/TreinoDuplo.h"
#include "learning/TreinoLiteral.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

const Carga& CargaDe(int64_t indice) { return indice == 1 ? CargaW1() : CargaW2(); }

void Nosso(benchmark::State& estado) {
    const Carga& carga = CargaDe(estado.range(0));
    SemProgresso observador;
    for (auto _ : estado) {
        estado.PauseTiming();
        Rede rede = RedeDaCarga(carga);
        estado.ResumeTiming();
        rede.Treina(observador);
        benchmark::DoNotOptimize(rede);
    }
    estado.counters["rodadas/s"] = benchmark::Counter(
        static_cast<double>(carga.NumRodadas) * estado.iterations(), benchmark::Counter::kIsRate);
}

// The first `desenhos` variants with 2 cells flipped of the workloads' patterns, 100 of each.
std::shared_ptr<const ConjuntoTeste> ConjuntoDaCarga(int64_t desenhos) {
    ConjuntoTeste conjunto("bench");
    FonteAleatoria fonte(1);
    std::vector<DesenhoTeste> variantes = GeraVariantes(PadroesDaCarga(), 2, 100, fonte);
    variantes.resize(static_cast<std::size_t>(desenhos));
    conjunto.Acrescenta(variantes);
    return std::make_shared<const ConjuntoTeste>(std::move(conjunto));
}

// Nosso with the test error of a test set of range(1) drawings measured as a session's run
// measures it, or with 2 cells of every presentation flipped.
void ComTeste(benchmark::State& estado) {
    const Carga& carga = CargaDe(estado.range(0));
    const std::shared_ptr<const ConjuntoTeste> conjunto = ConjuntoDaCarga(estado.range(1));
    SemProgresso observador;
    int32_t medidas = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        Rede rede = RedeDaCarga(carga);
        PesosMontados pesos = rede.MontaPesos();
        ObservadorTeste teste(conjunto,
                              IntervaloTeste(pesos.NosPorCamada, 16,
                                             static_cast<int64_t>(conjunto->ObtemDesenhos().size()),
                                             carga.NumRodadas),
                              std::nullopt);
        ListaObservadores observadores;
        observadores.Adiciona(observador);
        observadores.Adiciona(teste);
        estado.ResumeTiming();
        rede.TreinamentoExistente().Treina(pesos.NumCamadas, pesos.NosPorCamada, pesos.Pesos,
                                           observadores);
        benchmark::DoNotOptimize(pesos);
        medidas = static_cast<int32_t>(teste.ObtemPontos().size());
    }
    estado.counters["rodadas/s"] = benchmark::Counter(
        static_cast<double>(carga.NumRodadas) * estado.iterations(), benchmark::Counter::kIsRate);
    estado.counters["medidas"] = medidas;
}

void ComRuido(benchmark::State& estado) {
    const Carga& carga = CargaDe(estado.range(0));
    SemProgresso observador;
    for (auto _ : estado) {
        estado.PauseTiming();
        Rede rede = RedeDaCarga(carga);
        PesosMontados pesos = rede.MontaPesos();
        estado.ResumeTiming();
        rede.TreinamentoExistente().Treina(pesos.NumCamadas, pesos.NosPorCamada, pesos.Pesos,
                                           observador, nullptr, {2, 12345});
        benchmark::DoNotOptimize(pesos);
    }
    estado.counters["rodadas/s"] = benchmark::Counter(
        static_cast<double>(carga.NumRodadas) * estado.iterations(), benchmark::Counter::kIsRate);
}

void Literal(benchmark::State& estado) {
    const Carga& carga = CargaDe(estado.range(0));
    const PesosMontados inicio = RedeDaCarga(carga).MontaPesos();
    for (auto _ : estado) {
        estado.PauseTiming();
        TPesosRede pesos = inicio.Pesos;
        estado.ResumeTiming();
        benchmark::DoNotOptimize(
            TreinaLiteral(inicio.NosPorCamada, pesos, PadroesDaCarga(),
                          {carga.Momento, carga.Aprendizado, 0.0, carga.NumRodadas}));
    }
    estado.counters["rodadas/s"] = benchmark::Counter(
        static_cast<double>(carga.NumRodadas) * estado.iterations(), benchmark::Counter::kIsRate);
}

// The seeds a sweep of the double trainer runs side by side in the benchmark.
constexpr int32_t SementesDasFaixas = 32;

// `quantas` runs of the workload's setting: its own network first, then the networks of the seeds
// after its own.
std::vector<ExecucaoDupla> ExecucoesDuplas(const Carga& carga, int32_t quantas) {
    std::vector<ExecucaoDupla> execucoes(quantas);
    execucoes[0].Pesos = RedeDaCarga(carga).MontaPesos().Pesos;
    for (int32_t i = 1; i < quantas; ++i)
        execucoes[i].Pesos =
            CriaRedeDeTeste(carga.Ocultas, 12345 + i, carga.Nome).MontaPesos().Pesos;
    return execucoes;
}

// The double trainer over `quantas` runs in the lanes of `caminho` (one run takes the plain
// path); counts network-rounds.
void TreinaDuplas(benchmark::State& estado, const Carga& carga, int32_t quantas,
                  CaminhoSimd caminho) {
    const std::vector<ExecucaoDupla> inicio = ExecucoesDuplas(carga, quantas);
    const TNosPorCamada nos = RedeDaCarga(carga).ObtemNosPorCamada();
    const ParametrosDuplo parametros{carga.Momento, carga.Aprendizado, 0.0, carga.NumRodadas};
    for (auto _ : estado) {
        estado.PauseTiming();
        std::vector<ExecucaoDupla> execucoes = inicio;
        estado.ResumeTiming();
        TreinaDuplo(nos, execucoes, PadroesDaCarga(), parametros, caminho);
        benchmark::DoNotOptimize(execucoes);
    }
    estado.counters["rodadas/s"] =
        benchmark::Counter(static_cast<double>(carga.NumRodadas) * quantas * estado.iterations(),
                           benchmark::Counter::kIsRate);
}

void Dupla(benchmark::State& estado) {
    TreinaDuplas(estado, CargaDe(estado.range(0)), 1, CaminhoSimd::Escalar);
}

// Arguments: the workload and the path (CaminhoSimd as a number).
void Faixas(benchmark::State& estado) {
    TreinaDuplas(estado, CargaDe(estado.range(0)), SementesDasFaixas,
                 static_cast<CaminhoSimd>(estado.range(1)));
}

// FANN with the same layers, momentum and learning rate, incremental training and the logistic
// 1 / (1 + e^(-2 s x)) with steepness s = 1, as ours. FANN also adds a bias neuron to every layer
// and uses the slope 2 s o (1 - o) in its deltas: the same work, not the same numbers.
void Fann(benchmark::State& estado) {
    const Carga& carga = CargaDe(estado.range(0));
    std::vector<unsigned int> camadas{20};
    for (int32_t nos : carga.Ocultas) camadas.push_back(static_cast<unsigned>(nos));
    camadas.push_back(4);
    fann_train_data* dados = fann_create_train(16, 20, 4);
    for (unsigned p = 0; p < 16; ++p) {
        for (unsigned k = 0; k < 20; ++k) dados->input[p][k] = PadroesDaCarga()[p][k];
        for (unsigned i = 0; i < 4; ++i) dados->output[p][i] = (p >> (3 - i)) & 1;
    }
    for (auto _ : estado) {
        estado.PauseTiming();
        fann* rede =
            fann_create_standard_array(static_cast<unsigned>(camadas.size()), camadas.data());
        fann_set_training_algorithm(rede, FANN_TRAIN_INCREMENTAL);
        fann_set_learning_rate(rede, static_cast<float>(carga.Aprendizado));
        fann_set_learning_momentum(rede, static_cast<float>(carga.Momento));
        fann_set_activation_function_hidden(rede, FANN_SIGMOID);
        fann_set_activation_function_output(rede, FANN_SIGMOID);
        fann_set_activation_steepness_hidden(rede, 1);
        fann_set_activation_steepness_output(rede, 1);
        std::srand(12345);
        fann_randomize_weights(rede, 0, 1);
        estado.ResumeTiming();
        for (int32_t r = 0; r < carga.NumRodadas; ++r)
            benchmark::DoNotOptimize(fann_train_epoch(rede, dados));
        estado.PauseTiming();
        fann_destroy(rede);
        estado.ResumeTiming();
    }
    fann_destroy_train(dados);
    estado.counters["rodadas/s"] = benchmark::Counter(
        static_cast<double>(carga.NumRodadas) * estado.iterations(), benchmark::Counter::kIsRate);
}

// The repetitions and the minimum time of each come from the command line (main gives the
// defaults), run in random interleaved order, so that a slow spell of the machine weighs on every
// variant alike; the ratios use the medians.
void Configura(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
}
BENCHMARK(Nosso)->Apply(Configura);
BENCHMARK(Literal)->Apply(Configura);
BENCHMARK(Fann)->Apply(Configura);
BENCHMARK(Dupla)->Apply(Configura);
BENCHMARK(ComTeste)
    ->Args({1, 1600})
    ->Args({1, 160})
    ->Args({1, 16})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);
BENCHMARK(ComRuido)->Arg(1)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

// The lanes of every path up to `maisLargo`, the path LUMIVARTA_SIMD forces or the widest here.
void RegistraFaixas(CaminhoSimd maisLargo) {
    auto* b = benchmark::RegisterBenchmark("Faixas", Faixas);
    b->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    for (const int64_t carga : {1, 2})
        for (const CaminhoSimd caminho : CaminhosDisponiveis())
            if (caminho <= maisLargo) b->Args({carga, static_cast<int64_t>(caminho)});
}

// Keeps the median rounds per second of every benchmark (its one run when it is not repeated) to
// print the ratios at the end.
class Relator : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> RodadasPorSegundo;
    void ReportRuns(const std::vector<Run>& execucoes) override {
        for (const Run& execucao : execucoes)
            if (execucao.run_type == Run::RT_Aggregate ? execucao.aggregate_name == "median"
                                                       : execucao.repetitions == 1)
                RodadasPorSegundo[execucao.run_name.function_name + "/" + execucao.run_name.args] =
                    execucao.counters.at("rodadas/s").value;
        ConsoleReporter::ReportRuns(execucoes);
    }
};

}  // namespace

// Five repetitions of at least half a second each, interleaved, unless the command line says
// otherwise: a later flag overrides an earlier one, so these go first.
// taskset -c 13 bench_treino --benchmark_repetitions=3 --benchmark_min_time=0.2 takes about 20 s.
int main(int argc, char** argv) {
    CaminhoSimd maisLargo;
    try {
        maisLargo = CaminhoDoAmbiente();
    } catch (const ErroLumivarta& erro) {
        std::fprintf(stderr, "bench_treino: %s\n", erro.what());
        return 2;
    }
    std::vector<char*> argumentos(argv, argv + argc);
    char repeticoes[] = "--benchmark_repetitions=5";
    char tempoMinimo[] = "--benchmark_min_time=0.5";
    char intercalado[] = "--benchmark_enable_random_interleaving=true";
    argumentos.insert(argumentos.begin() + 1, {repeticoes, tempoMinimo, intercalado});
    int numArgumentos = static_cast<int>(argumentos.size());
    benchmark::Initialize(&numArgumentos, argumentos.data());
    RegistraFaixas(maisLargo);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    std::printf("\nRodadas por segundo (medianas), razões medidas nesta execução (um núcleo):\n");
    // The targets: the exact trainer at least 2.5 times the transcription and 0.35 times FANN on
    // W1; the double trainer's lanes at least 8 times the exact trainer and 3.5 times FANN on W1.
    struct Meta {
        const char* Carga;
        const char* Literal;
        const char* Fann;
        const char* FaixasNosso;
        const char* FaixasFann;
    };
    // A ratio the targets leave open is printed as measured, and says so.
    const auto comMeta = [](const char* meta) {
        return meta ? std::string(" (meta >= ") + meta + ")" : std::string(" (sem meta)");
    };
    for (const Meta& meta :
         {Meta{"1", "2,5", "0,35", "8", "3,5"}, Meta{"2", "2,5", nullptr, nullptr, nullptr}}) {
        const std::string w = meta.Carga;
        auto valor = [&](const std::string& chave) {
            const auto it = relator.RodadasPorSegundo.find(chave);
            return it == relator.RodadasPorSegundo.end() ? 0.0 : it->second;
        };
        const auto faixas = [&](CaminhoSimd caminho) {
            return valor("Faixas/" + w + "/" + FormataInteiro(static_cast<int32_t>(caminho)));
        };
        const double nosso = valor("Nosso/" + w), literal = valor("Literal/" + w),
                     fann = valor("Fann/" + w), dupla = valor("Dupla/" + w),
                     largas = faixas(maisLargo);
        if (nosso == 0) continue;
        std::printf("W%s: nosso %.0f, literal %.0f, FANN double %.0f rodadas/s\n", meta.Carga,
                    nosso, literal, fann);
        if (literal > 0)
            std::printf("W%s: nosso / literal = %.2f%s\n", meta.Carga, nosso / literal,
                        comMeta(meta.Literal).c_str());
        for (const char* desenhos : {"1600", "160", "16", "1"})
            if (const double comTeste = valor("ComTeste/" + w + "/" + desenhos); comTeste > 0)
                std::printf(
                    "W%s: tempo com o erro de teste de %s desenhos / sem = %.3f (meta <= "
                    "1,1)\n",
                    meta.Carga, desenhos, nosso / comTeste);
        if (const double comRuido = valor("ComRuido/" + w); comRuido > 0)
            std::printf("W%s: tempo com ruído de 2 células / sem = %.3f\n", meta.Carga,
                        nosso / comRuido);
        if (fann > 0)
            std::printf("W%s: nosso / FANN double = %.2f%s\n", meta.Carga, nosso / fann,
                        comMeta(meta.Fann).c_str());
        if (dupla > 0 && fann > 0)
            std::printf(
                "W%s: dupla, uma rede: %.0f rodadas/s (%.2f µs), / nosso = %.2f, "
                "/ FANN double = %.2f (sem meta)\n",
                meta.Carga, dupla, 1e6 / dupla, dupla / nosso, dupla / fann);
        std::printf("W%s: dupla, %d sementes em faixas, por rede-rodada:", meta.Carga,
                    SementesDasFaixas);
        for (const CaminhoSimd caminho : CaminhosDisponiveis())
            if (faixas(caminho) > 0)
                std::printf(" %s %.2f µs", NomeDoCaminho(caminho), 1e6 / faixas(caminho));
        std::printf("\n");
        if (largas > 0 && fann > 0)
            std::printf("W%s: faixas %s / nosso = %.2f%s, / FANN double = %.2f%s\n", meta.Carga,
                        NomeDoCaminho(maisLargo), largas / nosso, comMeta(meta.FaixasNosso).c_str(),
                        largas / fann, comMeta(meta.FaixasFann).c_str());
    }
    std::printf(
        "FANN acrescenta um neurônio de bias por camada e usa a inclinação 2 s o (1 - o);\n"
        "os números não são os mesmos, o trabalho por rodada é comparável.\n");
    benchmark::Shutdown();
    return 0;
}
