// The double-precision trainer computes the plain transcription's algorithm in double to the last
// bit, on every path and in every lane, ends each run on its own as the exact trainer ends it,
// and stays close to the exact trainer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "apoio/BitsReal.h"
#include "apoio/Cargas.h"
#include "apoio/Observadores.h"
#include "apoio/RedeDeTeste.h"
#include "learning/TreinoDuplo.h"
#include "plataforma/Erros.h"

namespace {

// Runs of one setting: the networks of `sementes` seeds, their weights as `ajusta` leaves them.
struct Caso {
    std::string Nome;
    std::vector<int32_t> Ocultas;
    ParametrosDuplo Parametros;
    int32_t Sementes = 11;  // not a multiple of any width
    std::function<void(TPesosRede&)> Ajusta;
};

TPesosRede PesosIniciais(const Caso& caso, uint32_t semente) {
    TPesosRede pesos = CriaRedeDeTeste(caso.Ocultas, semente).MontaPesos().Pesos;
    if (caso.Ajusta) caso.Ajusta(pesos);
    return pesos;
}

// Every run of a call and every round it reported.
struct Treino {
    std::vector<ExecucaoDupla> Execucoes;
    std::vector<RegistroTreino> Rodadas;
};

Treino TreinaCaso(const Caso& caso, CaminhoSimd caminho,
                  const std::vector<TEntrada>& padroes = PadroesDaCarga()) {
    Treino treino;
    treino.Execucoes.resize(caso.Sementes);
    treino.Rodadas.resize(caso.Sementes);
    for (int32_t i = 0; i < caso.Sementes; ++i) {
        treino.Execucoes[i].Pesos = PesosIniciais(caso, 1 + i);
        treino.Execucoes[i].Observador = &treino.Rodadas[i];
    }
    TNosPorCamada nos{NosEntrada};
    nos.insert(nos.end(), caso.Ocultas.begin(), caso.Ocultas.end());
    nos.push_back(NosSaida);
    TreinaDuplo(nos, treino.Execucoes, padroes, caso.Parametros, caminho);
    return treino;
}

// The plain transcription's algorithm (learning/TreinoLiteral.cpp) with every value a double and
// ExponencialDupla: what every path must compute, bit for bit.
std::vector<double> TreinaLiteralDuplo(const std::vector<int32_t>& ocultas, TPesosRede& pesos,
                                       const std::vector<TEntrada>& entradas,
                                       const ParametrosDuplo& parametros) {
    std::vector<int32_t> n{NosEntrada};
    n.insert(n.end(), ocultas.begin(), ocultas.end());
    n.push_back(NosSaida);
    const auto L = static_cast<int32_t>(n.size());
    std::vector<std::vector<std::vector<double>>> W(L - 1), dW(L - 1);
    for (int32_t t = 0; t + 1 < L; ++t) {
        dW[t].assign(n[t], std::vector<double>(n[t + 1], 0.0));
        W[t] = dW[t];
        for (int32_t k = 0; k < n[t]; ++k)
            for (int32_t j = 0; j < n[t + 1]; ++j) W[t][k][j] = pesos[t][k][j];
    }
    std::vector<std::vector<double>> net(L), o(L), delta(L);
    for (int32_t t = 0; t < L; ++t) net[t] = o[t] = delta[t] = std::vector<double>(n[t]);
    std::vector<double> erros;
    bool parar = false;
    for (int32_t r = 0; r < parametros.NumRodadas && !parar; ++r) {
        double soma = 0;
        for (int32_t p = 0; p < static_cast<int32_t>(entradas.size()); ++p) {
            for (int32_t k = 0; k < NosEntrada; ++k) o[0][k] = entradas[p][k];
            for (int32_t t = 0; t <= L - 2; ++t)
                for (int32_t j = 0; j < n[t + 1]; ++j) {
                    net[t + 1][j] = 0;
                    for (int32_t k = 0; k < n[t]; ++k)
                        net[t + 1][j] = net[t + 1][j] + o[t][k] * W[t][k][j];
                    o[t + 1][j] = 1.0 / (1.0 + ExponencialDupla(-2.0 * net[t + 1][j]));
                }
            double E = 0;
            for (int32_t j = 0; j < 4; ++j) {
                const double oj = o[L - 1][j], a = (p >> (3 - j)) & 1;
                delta[L - 1][j] = oj * (1 - oj) * (a - oj);
                E = E + (a - oj) * (a - oj);
            }
            E = E * 0.5;
            for (int32_t t = L - 2; t >= 1; --t)
                for (int32_t k = 0; k < n[t]; ++k) {
                    double s = 0;
                    for (int32_t j = 0; j < n[t + 1]; ++j) s = s + W[t][k][j] * delta[t + 1][j];
                    delta[t][k] = o[t][k] * (1 - o[t][k]) * s;
                }
            for (int32_t t = 0; t <= L - 2; ++t)
                for (int32_t j = 0; j < n[t + 1]; ++j)
                    for (int32_t k = 0; k < n[t]; ++k) {
                        dW[t][k][j] = parametros.Momento * dW[t][k][j] +
                                      parametros.Aprendizado * delta[t + 1][j] * o[t][k];
                        W[t][k][j] = W[t][k][j] + dW[t][k][j];
                    }
            soma = soma + E;
        }
        const double media = soma / static_cast<double>(entradas.size());
        if (r > 0 && media < parametros.TaxaErro / 100) parar = true;
        erros.push_back(media);
    }
    for (int32_t t = 0; t + 1 < L; ++t)
        for (int32_t k = 0; k < n[t]; ++k)
            for (int32_t j = 0; j < n[t + 1]; ++j) pesos[t][k][j] = W[t][k][j];
    return erros;
}

std::vector<Bits> BitsDosPesos(const TPesosRede& pesos) {
    std::vector<Bits> bits;
    for (const TMatrizDouble& matriz : pesos)
        for (const TArrayDouble& linha : matriz)
            for (const long double peso : linha) bits.push_back(BitsDe(peso));
    return bits;
}

std::vector<Bits> BitsDosErros(const RegistroTreino& registro) {
    std::vector<Bits> bits;
    for (const ProgressoTreinamento& rodada : registro.Rodadas)
        bits.push_back(BitsDe(rodada.ErroMedio));
    return bits;
}

// Pattern 0's net sums at ±800 in every third node of the first hidden layer, where e^(-2 net)
// overflows and underflows, and the other nodes' weights 40 times as large as drawn.
void Satura(TPesosRede& pesos) {
    const TEntrada& primeiro = PadroesDaCarga()[0];
    for (int32_t k = 0; k < NosEntrada; ++k)
        for (size_t j = 0; j < pesos[0][k].size(); ++j)
            pesos[0][k][j] = j % 3 == 0 ? (j % 2 ? -40 : 40) * primeiro[k] : 40 * pesos[0][k][j];
}

std::vector<Caso> CasosDeCaminho() {
    return {
        {"W1", {10}, {0.9, 0.1, 0, 60}, 11, {}},
        {"W2", {20, 20, 20, 20}, {0.5, 0.3, 0, 15}, 11, {}},
        {"Saturada", {7, 3}, {0.9, 0.5, 0, 40}, 11, Satura},
        // A momentum of 2 doubles every change with each pattern: infinite within 70 rounds.
        {"Divergente", {10}, {2.0, 0.5, 0, 90}, 11, {}},
        // Runs that stop on the rate at different rounds: lanes take new runs as theirs end.
        {"ParaPelaTaxa", {10}, {0.9, 0.3, 8.0, 300}, 11, {}},
    };
}

TEST(TreinoDuplo, IgualATranscricaoEmDuploEmTodosOsCaminhos) {
    for (const Caso& caso : CasosDeCaminho()) {
        const Treino escalar = TreinaCaso(caso, CaminhoSimd::Escalar);
        for (int32_t i = 0; i < caso.Sementes; ++i) {
            TPesosRede pesos = PesosIniciais(caso, 1 + i);
            const std::vector<double> erros =
                TreinaLiteralDuplo(caso.Ocultas, pesos, PadroesDaCarga(), caso.Parametros);
            const RegistroTreino& registro = escalar.Rodadas[i];
            ASSERT_EQ(registro.Rodadas.size(), erros.size()) << caso.Nome << " seed " << 1 + i;
            for (size_t r = 0; r < erros.size(); ++r)
                ASSERT_EQ(BitsDe(registro.Rodadas[r].ErroMedio), BitsDe(erros[r]))
                    << caso.Nome << " seed " << 1 + i << " round " << r + 1;
            ASSERT_EQ(BitsDosPesos(escalar.Execucoes[i].Pesos), BitsDosPesos(pesos))
                << caso.Nome << " seed " << 1 + i;
        }
        // Each run alone (the plain path) and in the lanes of each vector path, with lanes
        // left over.
        for (const CaminhoSimd caminho : CaminhosDisponiveis()) {
            const Treino vetor = TreinaCaso(caso, caminho);
            for (int32_t i = 0; i < caso.Sementes; ++i) {
                const ExecucaoDupla &a = escalar.Execucoes[i], &b = vetor.Execucoes[i];
                const std::string onde =
                    caso.Nome + " " + NomeDoCaminho(caminho) + " seed " + std::to_string(1 + i);
                EXPECT_TRUE(b.Executada) << onde;
                EXPECT_EQ(BitsDosPesos(b.Pesos), BitsDosPesos(a.Pesos)) << onde;
                EXPECT_EQ(BitsDosErros(vetor.Rodadas[i]), BitsDosErros(escalar.Rodadas[i])) << onde;
                EXPECT_EQ(b.Fim.Rodada, a.Fim.Rodada) << onde;
                EXPECT_EQ(b.Fim.TaxaAlcancada, a.Fim.TaxaAlcancada) << onde;
                EXPECT_EQ(vetor.Rodadas[i].Maximo, caso.Parametros.NumRodadas) << onde;
            }
        }
        // The cases do what their names say.
        int32_t divergiram = 0, pelaTaxa = 0;
        std::vector<int32_t> rodadas;
        for (const ExecucaoDupla& execucao : escalar.Execucoes) {
            divergiram += std::isnan(execucao.Fim.ErroMedio);
            pelaTaxa += execucao.Fim.TaxaAlcancada;
            rodadas.push_back(execucao.Fim.Rodada);
        }
        std::sort(rodadas.begin(), rodadas.end());
        const auto distintas = std::unique(rodadas.begin(), rodadas.end()) - rodadas.begin();
        if (caso.Nome == "Divergente")
            EXPECT_EQ(divergiram, caso.Sementes);
        else
            EXPECT_EQ(divergiram, 0) << caso.Nome;
        if (caso.Nome == "ParaPelaTaxa") {
            EXPECT_GE(pelaTaxa, 8);
            EXPECT_GE(distintas, 6);
        }
    }
}

// A caller's rounding mode changes no bit of a run, and the caller finds it again afterwards.
TEST(TreinoDuplo, ArredondamentoDoChamadorNaoMudaNada) {
    const Caso caso{"W1", {10}, {0.9, 0.1, 0, 20}, 3, {}};
    const Treino normal = TreinaCaso(caso, CaminhoMaisLargo());
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    const Treino paraCima = TreinaCaso(caso, CaminhoMaisLargo());
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);
    for (int32_t i = 0; i < caso.Sementes; ++i) {
        EXPECT_EQ(BitsDosPesos(paraCima.Execucoes[i].Pesos),
                  BitsDosPesos(normal.Execucoes[i].Pesos));
        EXPECT_EQ(BitsDosErros(paraCima.Rodadas[i]), BitsDosErros(normal.Rodadas[i]));
    }
}

// Asks `Pedido` when the run it watches reports round `Rodada`.
struct PedeAposRodada : ObservadorTreinamento {
    PedidoInterrupcao& Pedido;
    int32_t Rodada;
    PedeAposRodada(PedidoInterrupcao& pedido, int32_t rodada) : Pedido(pedido), Rodada(rodada) {}
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& progresso) override {
        if (progresso.Rodada == Rodada) Pedido.Pede();
    }
};

// An interruption ends every run under way after its round with that round's weights, and none
// waiting starts; a stop of new runs lets those under way finish. As in the exact trainer, a
// request made while round 7 is reported is seen at the end of round 8.
TEST(TreinoDuplo, InterrupcaoTerminaAsEmAndamentoENaoComecaNovas) {
    const int32_t largura = LarguraDoCaminho(CaminhoMaisLargo());
    const Caso caso{"W1", {10}, {0.9, 0.1, 0, 50}, 2 * largura + 1, {}};
    for (const bool interrompe : {true, false}) {
        std::vector<ExecucaoDupla> execucoes(caso.Sementes);
        for (int32_t i = 0; i < caso.Sementes; ++i) execucoes[i].Pesos = PesosIniciais(caso, 1 + i);
        PedidoInterrupcao pedido;
        PedeAposRodada observador(pedido, 7);
        execucoes[0].Observador = &observador;
        TreinaDuplo({NosEntrada, 10, NosSaida}, execucoes, PadroesDaCarga(), caso.Parametros,
                    CaminhoMaisLargo(), interrompe ? &pedido : nullptr,
                    interrompe ? nullptr : &pedido);
        Caso ateOFim = caso;
        ateOFim.Parametros.NumRodadas = interrompe ? 8 : caso.Parametros.NumRodadas;
        ateOFim.Sementes = largura;
        const Treino esperado = TreinaCaso(ateOFim, CaminhoSimd::Escalar);
        for (int32_t i = 0; i < caso.Sementes; ++i) {
            const ExecucaoDupla& execucao = execucoes[i];
            if (i >= largura) {
                EXPECT_FALSE(execucao.Executada) << i;
                EXPECT_EQ(execucao.Pesos, PesosIniciais(caso, 1 + i)) << i;
                continue;
            }
            EXPECT_TRUE(execucao.Executada) << i;
            EXPECT_EQ(execucao.Fim.Interrompido, interrompe) << i;
            EXPECT_EQ(execucao.Fim.Rodada, ateOFim.Parametros.NumRodadas) << i;
            EXPECT_EQ(BitsDosPesos(execucao.Pesos), BitsDosPesos(esperado.Execucoes[i].Pesos)) << i;
        }
    }
}

// After 2000 rounds of W1 the double weights stay within 1E-10 of the exact ones (the largest
// difference is printed) and the network reads every pattern the same.
TEST(TreinoDuplo, PertoDoTreinadorExatoEmW1) {
    Rede exata = RedeDaCarga(CargaW1());
    std::vector<ExecucaoDupla> execucoes(1);
    execucoes[0].Pesos = exata.MontaPesos().Pesos;
    const Carga& carga = CargaW1();
    TreinaDuplo(exata.ObtemNosPorCamada(), execucoes, PadroesDaCarga(),
                {carga.Momento, carga.Aprendizado, 0, carga.NumRodadas}, CaminhoMaisLargo());
    SemProgresso observador;
    exata.Treina(observador);
    const TPesosRede pesosExatos = exata.MontaPesos().Pesos;
    long double maior = 0;
    for (size_t t = 0; t < pesosExatos.size(); ++t)
        for (size_t k = 0; k < pesosExatos[t].size(); ++k)
            for (size_t j = 0; j < pesosExatos[t][k].size(); ++j)
                maior =
                    std::max(maior, std::fabs(pesosExatos[t][k][j] - execucoes[0].Pesos[t][k][j]));
    RecordProperty("maior_diferenca_de_peso", std::to_string(static_cast<double>(maior)));
    std::printf("W1, 2000 rodadas: maior diferença de peso %.3Lg\n", maior);
    EXPECT_LT(maior, 1e-10L);
    EXPECT_GT(maior, 0.0L);  // not the exact trainer by mistake

    Rede dupla = RedeDaCarga(CargaW1());
    dupla.DevolvePesos(execucoes[0].Pesos);
    for (int32_t p = 0; p < 16; ++p) {
        EXPECT_EQ(LeDecimal(dupla, PadroesDaCarga()[p]), LeDecimal(exata, PadroesDaCarga()[p]));
        EXPECT_EQ(LeDecimal(dupla, PadroesDaCarga()[p]), p);
    }
}

struct CasoEscolha {
    const char* Nome;
    const char* Pedido;
    CaminhoSimd MaisLargo;
    CaminhoSimd Esperado;
    const char* Recusa;  // the refusal's message, or nullptr
};

void PrintTo(const CasoEscolha& caso, std::ostream* saida) { *saida << caso.Nome; }

class EscolhaDoCaminho : public ::testing::TestWithParam<CasoEscolha> {};

TEST_P(EscolhaDoCaminho, PeloNomeOuOMaisLargo) {
    const CasoEscolha& caso = GetParam();
    if (!caso.Recusa) {
        EXPECT_EQ(EscolheCaminho(caso.Pedido, caso.MaisLargo), caso.Esperado);
        return;
    }
    try {
        EscolheCaminho(caso.Pedido, caso.MaisLargo);
        ADD_FAILURE() << "not refused";
    } catch (const ErroPrecondicao& erro) {
        EXPECT_STREQ(erro.what(), caso.Recusa);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TreinoDuplo, EscolhaDoCaminho,
    ::testing::Values(
        CasoEscolha{"SemValor", nullptr, CaminhoSimd::Avx2, CaminhoSimd::Avx2, nullptr},
        CasoEscolha{"Vazio", "", CaminhoSimd::Avx512, CaminhoSimd::Avx512, nullptr},
        CasoEscolha{"Escalar", "escalar", CaminhoSimd::Avx512, CaminhoSimd::Escalar, nullptr},
        CasoEscolha{"OProprio", "avx2", CaminhoSimd::Avx2, CaminhoSimd::Avx2, nullptr},
        CasoEscolha{"Ausente", "avx512", CaminhoSimd::Avx2, CaminhoSimd::Avx2,
                    "LUMIVARTA_SIMD=avx512: este processador não tem AVX-512; aqui há escalar, "
                    "sse2 e avx2."},
        CasoEscolha{"SoEscalar", "sse2", CaminhoSimd::Escalar, CaminhoSimd::Escalar,
                    "LUMIVARTA_SIMD=sse2: este processador não tem SSE2; aqui há escalar."},
        CasoEscolha{"Desconhecido", "AVX2", CaminhoSimd::Avx512, CaminhoSimd::Avx512,
                    "LUMIVARTA_SIMD=AVX2 não é um caminho conhecido: use escalar, sse2, avx2 ou "
                    "avx512."}),
    [](const ::testing::TestParamInfo<CasoEscolha>& info) { return std::string(info.param.Nome); });

}  // namespace
