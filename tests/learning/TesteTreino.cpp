#include <gtest/gtest.h>

#include <cmath>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "apoio/RedeDeTeste.h"
#include "model/UnitClasseRede.h"
#include "plataforma/Erros.h"

namespace {

Rede CriaRede(const std::vector<int32_t>& ocultas, uint32_t semente = 7) {
    return CriaRedeDeTeste(ocultas, semente);
}

// Gives every weight the value `valor`, or values of both signs drawn from `fonte`.
void DefinePesos(Rede& rede, FonteAleatoria* fonte, long double valor = 0) {
    TPesosRede pesos = rede.MontaPesos().Pesos;
    for (TMatrizDouble& matriz : pesos)
        for (TArrayDouble& linha : matriz)
            for (long double& peso : linha) peso = fonte ? 2 * fonte->Proximo() - 1 : valor;
    rede.DevolvePesos(pesos);
}

void DefinePadroes(Rede& rede, int32_t num, int32_t rodadas, double momento, double aprendizado,
                   double taxaErro) {
    rede.DefineTreinamento(num, rodadas, momento, aprendizado, taxaErro);
    for (int32_t i = 0; i < num; ++i) rede.AssociaPadrao(i, Digito(i));
}

// ½ Σ (t - o)² of one pattern, through the classifier's forward pass.
long double ErroDoPadrao(const PesosMontados& m, const TEntrada& entrada, int32_t indice) {
    Classificacao c("teste");
    c.Classifica(entrada, m.NumCamadas, m.NosPorCamada, m.Pesos);
    std::string binario, hexa;
    int32_t decimal;
    TArrayDouble saidas;
    c.ObtemResultado(binario, hexa, decimal, saidas);
    long double erro = 0;
    for (int32_t i = 0; i < NosSaida; ++i) {
        const long double alvo = (indice >> (3 - i)) & 1;
        erro += (alvo - saidas[i]) * (alvo - saidas[i]);
    }
    return erro / 2;
}

// The change one online step makes: -Aprendizado · ∂E/∂w by central differences, divided by 2
// per layer between the weight and the output, since the deltas use o(1 - o) while the
// activation 1 / (1 + e^(-2 net)) has the derivative 2 o (1 - o).
TPesosRede PassoEsperado(const PesosMontados& m, const TEntrada& entrada, int32_t indice,
                         long double aprendizado) {
    const long double h = 1e-5L;
    TPesosRede passo = m.Pesos;
    for (size_t t = 0; t < m.Pesos.size(); ++t) {
        const long double escala = std::ldexp(1.0L, static_cast<int>(m.Pesos.size() - t));
        for (size_t k = 0; k < m.Pesos[t].size(); ++k)
            for (size_t j = 0; j < m.Pesos[t][k].size(); ++j) {
                PesosMontados mais = m, menos = m;
                mais.Pesos[t][k][j] += h;
                menos.Pesos[t][k][j] -= h;
                const long double gradiente =
                    (ErroDoPadrao(mais, entrada, indice) - ErroDoPadrao(menos, entrada, indice)) /
                    (2 * h);
                passo[t][k][j] = -aprendizado * gradiente / escala;
            }
    }
    return passo;
}

TEST(Treino, PrimeirosPassosSeguemOGradienteEOMomento) {
    const double aprendizado = 0.3, momento = 0.7;
    Rede rede = CriaRede({5, 6});  // blocks of four nodes and the nodes left over
    FonteAleatoria fonte(11);
    DefinePesos(rede, &fonte);
    const PesosMontados w0 = rede.MontaPesos();

    // One pattern, one round: a pure gradient step (the previous change is 0).
    RegistroTreino registro;
    DefinePadroes(rede, 1, 1, momento, aprendizado, 0);
    rede.Treina(registro);
    const PesosMontados w1 = rede.MontaPesos();
    const TPesosRede passo1 = PassoEsperado(w0, Digito(0), 0, aprendizado);
    long double maior = 0;
    for (size_t t = 0; t < passo1.size(); ++t)
        for (size_t k = 0; k < passo1[t].size(); ++k)
            for (size_t j = 0; j < passo1[t][k].size(); ++j) {
                const long double feito = w1.Pesos[t][k][j] - w0.Pesos[t][k][j];
                EXPECT_NEAR(feito, passo1[t][k][j], 1e-10 + 1e-6 * std::fabs(passo1[t][k][j]))
                    << t << "," << k << "," << j;
                maior = std::max(maior, std::fabs(feito));
            }
    EXPECT_GT(maior, 1e-3L);  // the check is not passed by weights that never move

    // Two patterns from w0: the second step adds Momento times the first change.
    rede.DevolvePesos(w0.Pesos);
    DefinePadroes(rede, 2, 1, momento, aprendizado, 0);
    rede.Treina(registro);
    const PesosMontados w2 = rede.MontaPesos();
    const TPesosRede passo2 = PassoEsperado(w1, Digito(1), 1, aprendizado);
    for (size_t t = 0; t < passo2.size(); ++t)
        for (size_t k = 0; k < passo2[t].size(); ++k)
            for (size_t j = 0; j < passo2[t][k].size(); ++j) {
                const long double primeiro = w1.Pesos[t][k][j] - w0.Pesos[t][k][j];
                const long double esperado = momento * primeiro + passo2[t][k][j];
                EXPECT_NEAR(w2.Pesos[t][k][j] - w1.Pesos[t][k][j], esperado,
                            1e-10 + 1e-6 * std::fabs(esperado));
            }
}

struct CasoParada {
    const char* nome;
    int32_t rodadas;
    double taxaErro;
    int32_t rodadasFeitas;
    const char* ultimaDica;
};

void PrintTo(const CasoParada& caso, std::ostream* saida) { *saida << caso.nome; }

class Parada : public ::testing::TestWithParam<CasoParada> {};

// With every weight 0 each output is exactly 0.5, so every round's mean error is exactly 0.5.
TEST_P(Parada, TesteSoAPartirDaSegundaRodadaEEstrito) {
    const CasoParada& caso = GetParam();
    Rede rede = CriaRede({5});
    DefinePesos(rede, nullptr, 0);
    DefinePadroes(rede, 3, caso.rodadas, 0.9, 0.0, caso.taxaErro);
    RegistroTreino registro;
    rede.Treina(registro);
    EXPECT_EQ(registro.Maximo, caso.rodadas);
    ASSERT_EQ(static_cast<int32_t>(registro.Rodadas.size()), caso.rodadasFeitas);
    for (size_t r = 0; r < registro.Rodadas.size(); ++r) {
        EXPECT_EQ(registro.Rodadas[r].Rodada, static_cast<int32_t>(r + 1));
        EXPECT_EQ(registro.Rodadas[r].ErroMedio, 0.5L);
        EXPECT_EQ(TextoErroMedio(registro.Rodadas[r], ','), "0,50000000000000");
    }
    if (caso.rodadasFeitas > 0) {
        EXPECT_EQ(DicaProgresso(registro.Rodadas.back()), caso.ultimaDica);
    }
    // Learning rate 0 leaves every weight as it was.
    for (const TMatrizDouble& matriz : rede.MontaPesos().Pesos)
        for (const TArrayDouble& linha : matriz)
            for (long double peso : linha) EXPECT_EQ(peso, 0.0L);
}

INSTANTIATE_TEST_SUITE_P(
    Treino, Parada,
    ::testing::Values(CasoParada{"IgualdadeNaoPara", 5, 50.0, 5, "5 de 5"},
                      CasoParada{"AbaixoParaNaSegunda", 5, 50.000001, 2,
                                 "Taxa de Erro alcançada em 2 de 5"},
                      CasoParada{"PrimeiraRodadaNuncaPara", 1, 100.0, 1, "1 de 1"},
                      CasoParada{"DesativadoRodaTodas", 4, 0.0, 4, "4 de 4"},
                      CasoParada{"ZeroRodadas", 0, 100.0, 0, ""}),
    [](const ::testing::TestParamInfo<CasoParada>& info) { return std::string(info.param.nome); });

TEST(Treino, MomentoRecomecaACadaTreinoMasOsPesosFicam) {
    Rede duasVezes = CriaRede({6});
    DefinePadroes(duasVezes, 4, 1, 0.9, 0.5, 0);
    const PesosMontados inicio = duasVezes.MontaPesos();
    RegistroTreino registro;
    duasVezes.Treina(registro);
    const PesosMontados depoisDoPrimeiro = duasVezes.MontaPesos();
    duasVezes.Treina(registro);

    // A network that starts the second run fresh from the first run's weights ends alike.
    Rede nova = CriaRede({6}, 99);
    nova.DevolvePesos(depoisDoPrimeiro.Pesos);
    DefinePadroes(nova, 4, 1, 0.9, 0.5, 0);
    nova.Treina(registro);
    EXPECT_EQ(nova.MontaPesos().Pesos, duasVezes.MontaPesos().Pesos);

    // One run of two rounds carries the momentum across the rounds, and so ends elsewhere.
    Rede umaVez = CriaRede({6}, 99);
    umaVez.DevolvePesos(inicio.Pesos);
    DefinePadroes(umaVez, 4, 2, 0.9, 0.5, 0);
    umaVez.Treina(registro);
    EXPECT_NE(umaVez.MontaPesos().Pesos, duasVezes.MontaPesos().Pesos);
}

TEST(Treino, AprendeOsDezesseisDigitos) {
    Rede rede = CriaRede({10}, 2024);
    DefinePadroes(rede, 16, 1000, 0.9, 0.1, 0);
    RegistroTreino registro;
    rede.Treina(registro);
    ASSERT_EQ(registro.Rodadas.size(), 1000u);
    EXPECT_LT(registro.Rodadas.back().ErroMedio, registro.Rodadas.front().ErroMedio / 10);
    for (int32_t d = 0; d < 16; ++d) {
        rede.Classifica(Digito(d));
        std::string binario, hexa;
        int32_t decimal;
        TArrayDouble saidas;
        rede.ObtemResultado(binario, hexa, decimal, saidas);
        EXPECT_EQ(decimal, d) << "digit " << d << " read as " << binario;
    }
}

TEST(Treino, FaltasRecusadasSemMudarOsPesos) {
    RegistroTreino registro;
    {
        Rede rede = CriaRede({4});
        rede.DefineNosCamadaOculta(4, 0);  // no longer connected
        rede.DefineTreinamento(1, 5, 0, 0.5, 0);
        EXPECT_THROW(rede.Treina(registro), ErroPrecondicao);
        EXPECT_THROW(rede.Classifica(Digito(0)), ErroPrecondicao);
    }
    Rede rede = CriaRede({4});
    const TPesosRede antes = rede.MontaPesos().Pesos;
    EXPECT_THROW(rede.Treina(registro), ErroPrecondicao);  // no training set
    rede.DefineTreinamento(0, 5, 0, 0.5, 0);
    EXPECT_THROW(rede.Treina(registro), ErroPrecondicao);  // no slots
    rede.DefineTreinamento(3, -1, -1, -1, -1);
    rede.AssociaPadrao(0, Digito(0));
    rede.AssociaPadrao(2, Digito(2));
    try {
        rede.Treina(registro);
        ADD_FAILURE() << "an empty slot was trained";
    } catch (const ErroPrecondicao& erro) {
        EXPECT_NE(std::string(erro.what()).find("padrão 1"), std::string::npos) << erro.what();
    }
    EXPECT_TRUE(registro.Rodadas.empty());

    // An error during the run leaves the weights as they were before it.
    struct Falha : RegistroTreino {
        void TerminaRodada(const ProgressoTreinamento& p) override {
            if (p.Rodada == 3) throw std::runtime_error("parou");
        }
    } falha;
    rede.AssociaPadrao(1, Digito(1));
    EXPECT_THROW(rede.Treina(falha), std::runtime_error);
    EXPECT_EQ(rede.MontaPesos().Pesos, antes);
    rede.Treina(registro);
    EXPECT_NE(rede.MontaPesos().Pesos, antes);
}

TEST(Treino, TextosDoProgresso) {
    ProgressoTreinamento p;
    p.ErroMedio = 0.25L;
    p.Rodada = 7;
    p.NumRodadas = 300;
    EXPECT_EQ(TextoErroMedio(p, ','), "0,25000000000000");
    EXPECT_EQ(DicaProgresso(p), "7 de 300");
    p.ErroMedio = 1.0L / 3;
    p.TaxaAlcancada = true;
    EXPECT_EQ(TextoErroMedio(p, '.'), "0.33333333333333");
    EXPECT_EQ(TextoErroMedio(p, '?'), "0?33333333333333");
    EXPECT_EQ(DicaProgresso(p), "Taxa de Erro alcançada em 7 de 300");
    p.TaxaAlcancada = false;
    p.Interrompido = true;
    EXPECT_EQ(DicaProgresso(p), "Interrompido em 7 de 300");
}

// Two views of one run: each hears every report, the first added first, and both the same rounds
// as a run watched alone.
TEST(Treino, ListaPassaCadaRelatorioACadaObservadorEmOrdem) {
    struct Diario : ObservadorTreinamento {
        Diario(const char* nome, std::vector<std::string>& linhas) : Nome(nome), Linhas(linhas) {}
        void IniciaTreinamento(int32_t numRodadas) override {
            Linhas.push_back(Nome + " inicia " + std::to_string(numRodadas));
        }
        void TerminaRodada(const ProgressoTreinamento& p) override {
            Linhas.push_back(Nome + " " + std::to_string(p.Rodada));
            Erros.push_back(p.ErroMedio);
        }
        std::string Nome;
        std::vector<std::string>& Linhas;
        std::vector<long double> Erros;
    };
    std::vector<std::string> linhas;
    Diario erro("erro", linhas), curva("curva", linhas);
    ListaObservadores lista;
    lista.Adiciona(erro);
    lista.Adiciona(curva);
    Rede rede = CriaRede({5});
    DefinePadroes(rede, 4, 3, 0.9, 0.3, 0);
    const TPesosRede inicio = rede.MontaPesos().Pesos;
    rede.Treina(lista);
    EXPECT_EQ(linhas,
              (std::vector<std::string>{"erro inicia 3", "curva inicia 3", "erro 1", "curva 1",
                                        "erro 2", "curva 2", "erro 3", "curva 3"}));

    RegistroTreino sozinho;
    rede.DevolvePesos(inicio);
    rede.Treina(sozinho);
    ASSERT_EQ(sozinho.Rodadas.size(), 3u);
    for (size_t r = 0; r < 3; ++r) EXPECT_EQ(erro.Erros[r], sozinho.Rodadas[r].ErroMedio);
    EXPECT_EQ(curva.Erros, erro.Erros);
}

}  // namespace

// A request made during round r ends the run after that round with the weights of a run of r
// rounds; a request during the last round changes nothing.
TEST(Treino, InterrupcaoTerminaAoFimDaRodadaComOsPesosDeUmTreinoMaisCurto) {
    struct PedeNaRodada : RegistroTreino {
        PedeNaRodada(PedidoInterrupcao& pedido, int32_t rodada) : Pedido(pedido), Em(rodada) {}
        void TerminaRodada(const ProgressoTreinamento& progresso) override {
            RegistroTreino::TerminaRodada(progresso);
            // Asked while round Em+1 runs, as a click between two rounds' reports would be.
            if (progresso.Rodada == Em) Pedido.Pede();
        }
        PedidoInterrupcao& Pedido;
        int32_t Em;
    };
    const auto PesosApos = [](int32_t rodadas) {
        Rede rede = CriaRede({6, 5});
        DefinePadroes(rede, 16, rodadas, 0.9, 0.3, 0);
        RegistroTreino registro;
        rede.Treina(registro);
        return rede.MontaPesos().Pesos;
    };
    Rede rede = CriaRede({6, 5});
    DefinePadroes(rede, 16, 50, 0.9, 0.3, 0);
    PedidoInterrupcao pedido;
    PedeNaRodada registro(pedido, 11);
    rede.Treina(registro, &pedido);
    ASSERT_EQ(registro.Rodadas.size(), 12u);
    EXPECT_TRUE(registro.Rodadas.back().Interrompido);
    EXPECT_FALSE(registro.Rodadas[10].Interrompido);
    EXPECT_EQ(DicaProgresso(registro.Rodadas.back()), "Interrompido em 12 de 50");
    EXPECT_EQ(rede.MontaPesos().Pesos, PesosApos(12));

    // Asked during the last round: the run simply ends there, as without a request.
    Rede ultima = CriaRede({6, 5});
    DefinePadroes(ultima, 16, 12, 0.9, 0.3, 0);
    PedidoInterrupcao tarde;
    PedeNaRodada ateOFim(tarde, 11);
    ultima.Treina(ateOFim, &tarde);
    EXPECT_FALSE(ateOFim.Rodadas.back().Interrompido);
    EXPECT_EQ(DicaProgresso(ateOFim.Rodadas.back()), "12 de 12");

    // Asked before the run: it still runs one round, and ends after it.
    Rede antes = CriaRede({6, 5});
    DefinePadroes(antes, 16, 50, 0.9, 0.3, 0);
    PedidoInterrupcao jaPedido;
    jaPedido.Pede();
    RegistroTreino uma;
    antes.Treina(uma, &jaPedido);
    ASSERT_EQ(uma.Rodadas.size(), 1u);
    EXPECT_TRUE(uma.Rodadas[0].Interrompido);
    EXPECT_EQ(antes.MontaPesos().Pesos, PesosApos(1));
}

// An observer that asks for the weights of some rounds receives, at round r, the weights of a run
// of r rounds from the same start, and the run itself (every round's error, the final weights)
// is the same to the bit as without it; also with a rate large enough to leave the pairs of
// doubles for 80-bit weights.
TEST(Treino, PesosEntreguesAoObservadorSaoOsDaRodadaENadaMudam) {
    struct PedePesos : RegistroTreino {
        bool QuerPesos(int32_t rodada) override {
            return rodada == 1 || rodada == 7 || rodada == 30;
        }
        void RecebePesos(int32_t rodada, const TPesosRede& pesos) override {
            Recebidos.emplace_back(rodada, pesos);
        }
        std::vector<std::pair<int32_t, TPesosRede>> Recebidos;
    };
    for (const double aprendizado : {0.3, 40.0}) {
        SCOPED_TRACE(aprendizado);
        Rede rede = CriaRede({6, 5});
        DefinePadroes(rede, 16, 30, 0.9, aprendizado, 0);
        const TPesosRede inicio = rede.MontaPesos().Pesos;
        PedePesos pede;
        RegistroTreino calado;
        ListaObservadores lista;
        lista.Adiciona(calado);
        lista.Adiciona(pede);
        rede.Treina(lista);
        const TPesosRede fim = rede.MontaPesos().Pesos;

        RegistroTreino sozinho;
        rede.DevolvePesos(inicio);
        rede.Treina(sozinho);
        EXPECT_EQ(rede.MontaPesos().Pesos, fim);
        ASSERT_EQ(sozinho.Rodadas.size(), calado.Rodadas.size());
        for (size_t r = 0; r < sozinho.Rodadas.size(); ++r)
            EXPECT_EQ(sozinho.Rodadas[r].ErroMedio, calado.Rodadas[r].ErroMedio);

        ASSERT_EQ(pede.Recebidos.size(), 3u);
        for (const auto& [rodada, pesos] : pede.Recebidos) {
            SCOPED_TRACE(rodada);
            DefinePadroes(rede, 16, rodada, 0.9, aprendizado, 0);
            rede.DevolvePesos(inicio);
            rede.Treina(sozinho);
            EXPECT_EQ(rede.MontaPesos().Pesos, pesos);
        }
    }
}
