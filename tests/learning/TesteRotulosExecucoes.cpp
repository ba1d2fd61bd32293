// The legend's labels of the error curve: each run named by what tells it from the other runs
// shown, one run alone by its whole label, an interrupted run always saying so; networks tested
// side by side labelled alike, one that no run made saying so.

#include <gtest/gtest.h>

#include "learning/RotulosExecucoes.h"

namespace {

// A run of a 20-10-4 network, momentum 0,9, rate 0,1, from seed 2, of 60 rounds.
IdentidadeExecucao Execucao() {
    IdentidadeExecucao execucao;
    // RodadaInicial is not set here; the 60 and 120 rounds expected of the chained runs count on
    // its default being 0.
    execucao.Descricao = {{20, 10, 4}, 0.9, 0.1, 2u, false};
    execucao.Rodadas = 60;
    return execucao;
}

// Each call changes a fresh copy of the base run, so a case differs from it only in what its
// lambda sets and no change leaks into another case.
template <typename Muda>
IdentidadeExecucao Com(Muda muda) {
    IdentidadeExecucao execucao = Execucao();
    muda(execucao);
    return execucao;
}

// The run that goes on from the weights `anterior` left.
IdentidadeExecucao ContinuacaoDe(const IdentidadeExecucao& anterior) {
    IdentidadeExecucao execucao = anterior;
    execucao.Descricao.Continuacao = true;
    // Rounds add up along a chain: a starts at 0 and runs 60, so b starts at 60 and c at 60 + 60 =
    // 120.
    execucao.Descricao.RodadaInicial = anterior.Descricao.RodadaInicial + anterior.Rodadas;
    // The copy would otherwise carry over the earlier run's interruption, which the label must
    // always tell.
    execucao.InterrompidaEm.reset();
    return execucao;
}

// Esperados holds one label per run, in the order of Execucoes. Nome becomes part of the test's
// name, so it must be unique and made of letters and digits, without spaces or accents.
struct Caso {
    const char* Nome;
    std::vector<IdentidadeExecucao> Execucoes;
    std::vector<std::string> Esperados;
};

std::vector<Caso> Casos() {
    const IdentidadeExecucao a = Execucao();
    const IdentidadeExecucao b = ContinuacaoDe(a);
    const IdentidadeExecucao c = ContinuacaoDe(b);
    return {
        {"SozinhaLevaORotuloInteiro", {a}, {"20-10-4 · momento 0,9 · aprendizado 0,1 · semente 2"}},
        {"SozinhaInterrompida",
         {Com([](auto& e) { e.InterrompidaEm = 37; })},
         {"20-10-4 · momento 0,9 · aprendizado 0,1 · semente 2 · interrompida em 37"}},
        {"SementesDiferentes",
         {a, Com([](auto& e) { e.Descricao.Semente = 140123456u; })},
         {"semente 2", "semente 140123456"}},
        {"AprendizadoDiferente",
         {a, Com([](auto& e) { e.Descricao.Aprendizado = 0.3; })},
         {"aprendizado 0,1", "aprendizado 0,3"}},
        {"CamadasEMomentoDiferentes",
         {a, Com([](auto& e) {
              // The comma operator makes both changes in one statement. With two traits changed,
              // the label joins both and still leaves out the rate and seed, which are equal.
              e.Descricao.Nos = {20, 5, 5, 4}, e.Descricao.Momento = 0.5;
          })},
         {"20-10-4 · momento 0,9", "20-5-5-4 · momento 0,5"}},
        {"PesosDoArquivo",
         {a, Com([](auto& e) { e.Descricao.Semente.reset(); })},
         {"semente 2", "pesos do arquivo"}},
        // Train, train again, again: what differs is only where each one starts.
        {"CadeiaDeContinuacoes",
         {a, b, c},
         {"rodadas 1 a 60", "continuação após 60 rodadas", "continuação após 120 rodadas"}},
        {"ContinuacaoDeOutraSemente",
         {a, Com([](auto& e) { e.Descricao.Semente = 3u; }),
          ContinuacaoDe(Com([](auto& e) { e.Descricao.Semente = 3u; }))},
         {"semente 2", "semente 3", "semente 3 · continuação após 60 rodadas"}},
        {"IguaisAteNasRodadas",
         {a, a},
         {"rodadas 1 a 60 · execução 1", "rodadas 1 a 60 · execução 2"}},
        {"InterrompidaDistingueSe",
         {a, Com([](auto& e) { e.InterrompidaEm = 37, e.Rodadas = 37; })},
         {"rodadas 1 a 60", "interrompida em 37"}},
        {"InterrompidaSempreDito",
         {a, Com([](auto& e) { e.Descricao.Semente = 5u, e.InterrompidaEm = 9; })},
         {"semente 2", "semente 5 · interrompida em 9"}},
        {"UmaSoRodada", {a, Com([](auto& e) { e.Rodadas = 1; })}, {"rodadas 1 a 60", "rodada 1"}},
        {"Nenhuma", {}, {}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso; a
// failure then shows the case's name instead of the raw bytes of the struct.
void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.Nome; }

class RotulosCurtosTabela : public testing::TestWithParam<Caso> {};

TEST_P(RotulosCurtosTabela, DizemSoOQueDifere) {
    const Caso& caso = GetParam();
    // Comparing whole vectors checks the number and order of the labels too; with no runs the
    // result must be empty.
    EXPECT_EQ(RotulosCurtos(caso.Execucoes, ','), caso.Esperados);
}

INSTANTIATE_TEST_SUITE_P(Casos, RotulosCurtosTabela, testing::ValuesIn(Casos()),
                         [](const auto& info) { return std::string(info.param.Nome); });

TEST(RotulosExecucoes, NumerosComOSeparadorDado) {
    const std::vector<IdentidadeExecucao> execucoes = {
        Execucao(), Com([](auto& e) { e.Descricao.Momento = 0.25; })};
    // The separator changes only the decimal mark: 0.25 keeps both digits. The extra parentheses
    // keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(RotulosCurtos(execucoes, '.'),
              (std::vector<std::string>{"momento 0.9", "momento 0.25"}));
    // The round number 107362 must come out without grouping marks.
    EXPECT_EQ(RotuloCompleto(Com([](auto& e) { e.InterrompidaEm = 107362; }), '.'),
              "20-10-4 · momento 0.9 · aprendizado 0.1 · semente 2 · interrompida em 107362");
}

// Networks side by side: each by the run that made it, one no run made "antes de treinar".
TEST(RotulosExecucoes, RedesPelaExecucaoQueAsFez) {
    // No rounds and the flag set to true: the short label then speaks of the missing training, not
    // of a range of rounds.
    const IdentidadeRede semTreino{Com([](auto& e) { e.Rodadas = 0; }), true};
    const IdentidadeRede treinada{Execucao(), false};
    const IdentidadeRede comRuido{Com([](auto& e) { e.Descricao.Ruido = 2; }), false};
    const auto rotulos = [](std::vector<IdentidadeRede> redes) {
        return RotulosDeRedes(redes, ',');
    };
    using Textos = std::vector<std::string>;
    EXPECT_EQ(rotulos({semTreino, treinada}), (Textos{"antes de treinar", "rodadas 1 a 60"}));
    // Noise is named only because the two differ in it, and the network without noise must say so
    // rather than get an empty label.
    EXPECT_EQ(rotulos({comRuido, treinada}), (Textos{"ruído 2", "sem ruído"}));
    EXPECT_EQ(rotulos({semTreino}),
              Textos{"20-10-4 · momento 0,9 · aprendizado 0,1 · semente 2 · antes de treinar"});
    EXPECT_EQ(rotulos({treinada}), Textos{RotuloCompleto(Execucao(), ',')});
    EXPECT_EQ(RotuloCompletoDaRede(treinada, ','), RotuloCompleto(Execucao(), ','));
    // With no seed and the flag set, a single closing phrase stands in for both the seed and
    // "antes de treinar".
    const IdentidadeRede doArquivo{Com([](auto& e) { e.Descricao.Semente.reset(); }), true};
    EXPECT_EQ(RotuloCompletoDaRede(doArquivo, ','),
              "20-10-4 · momento 0,9 · aprendizado 0,1 · pesos como lidos do arquivo");
    EXPECT_TRUE(rotulos({}).empty());
}

}  // namespace
