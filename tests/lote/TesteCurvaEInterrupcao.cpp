// treinar stopped by a signal and the error curve of salvar-curva, through the program and
// through the state it runs on.

#include <gtest/gtest.h>

#include "apoio/PastaTemporaria.h"
#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoTreino.h"
#include "lote/EstadoPrograma.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"

namespace {

// Asks `pedido` once round `rodada` has finished, and keeps every round's error.
struct PedeNaRodada : ObservadorTreinamento {
    // The reference is to the same object the test hands to Treina, so it must outlive the
    // training run.
    PedeNaRodada(PedidoInterrupcao& pedido, int32_t rodada) : Pedido(pedido), Rodada(rodada) {}
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& progresso) override {
        // The round index counts from zero: with `Rodada` 37 the request is made when index 36
        // ends, which is the 37th round, so 37 rounds are done when the training stops.
        if (progresso.Rodada == Rodada - 1) Pedido.Pede();  // asked during round `Rodada`
    }
    PedidoInterrupcao& Pedido;
    int32_t Rodada;
};

struct Registro : ObservadorTreinamento {
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& progresso) override {
        Erros.push_back(progresso.ErroMedio);
    }
    // One entry per finished round, in order, so entry r belongs to round r + 1. The values stay
    // in long double; tests cast them to double before comparing them with the curve.
    std::vector<long double> Erros;
};

// A state with a 20-6-4 network of seed 5, the parameters of Curto.Treino but `rodadas` rounds,
// and the 16 digits.
void Prepara(EstadoPrograma& estado, int32_t rodadas) {
    // The ASSERT macros return from the function on failure, which needs a void return type; that
    // is why the state is filled through a reference.
    ASSERT_FALSE(estado.CriaRede("R", {6}).Recusado());
    DescricaoTreino treino =
        LeTreino(ArquivoEntrada::Abre(LUMIVARTA_FIXTURES "/lote/Curto.Treino"));
    // The round count must be replaced before CarregaTreino, which receives the whole description.
    treino.NumRodadas = rodadas;
    ASSERT_FALSE(estado.CarregaTreino(treino).Recusado());
    ASSERT_FALSE(estado
                     .CarregaPadroes(
                         LePadroes(ArquivoEntrada::Abre(LUMIVARTA_FIXTURES "/lote/Digitos.Padrao")))
                     .Recusado());
}

// Runs two states from the same seed, one asked to stop after 37 of 5000 rounds and one configured
// for exactly 37, and compares the weights without tolerance. A round cut short or one round too
// many would make them differ.
TEST(LoteInterrupcao, TreinoInterrompidoNaRodadaRDeixaOsPesosDeUmTreinoDeRRodadas) {
    constexpr int32_t R = 37;
    // Each state gets its own source seeded with 5. With one shared source the first network would
    // use up draws and the second would start from other weights.
    EstadoPrograma estado(std::make_shared<FonteAleatoria>(5), ',');
    Prepara(estado, 5000);
    PedidoInterrupcao pedido;
    PedeNaRodada pede(pedido, R);
    // The request goes in twice: the observer raises it through its reference, and Treina receives
    // it as the one to obey. An interrupted training does not count as refused.
    ASSERT_FALSE(estado.Treina(&pede, &pedido).Recusado());
    EXPECT_TRUE(estado.ObtemPainel().Interrompido);
    EXPECT_EQ(estado.ObtemPainel().Posicao, R);
    EXPECT_EQ(estado.ObtemPainel().Dica, "Interrompido em 37 de 5000");
    EXPECT_EQ(estado.ObtemCurva().ObtemValores().size(), static_cast<std::size_t>(R));

    EstadoPrograma referencia(std::make_shared<FonteAleatoria>(5), ',');
    Prepara(referencia, R);
    Registro registro;
    ASSERT_FALSE(referencia.Treina(&registro).Recusado());
    EXPECT_FALSE(referencia.ObtemPainel().Interrompido);
    EXPECT_EQ(estado.ObtemRede()->MontaPesos().Pesos, referencia.ObtemRede()->MontaPesos().Pesos);
    // The curve is the core's report, round by round.
    ASSERT_EQ(registro.Erros.size(), static_cast<std::size_t>(R));
    // The observer reports long double while the curve is compared as double, so the cast rounds
    // the expected value in the same way and equality can be exact.
    for (int32_t r = 0; r < R; ++r)
        EXPECT_EQ(estado.ObtemCurva().ObtemValores()[r], static_cast<double>(registro.Erros[r]));
}

// SIGINT while treinar runs: the step reports the interruption, salvar-rede does not run and
// writes nothing, and the status is 130.
TEST(LoteInterrupcao, SigintNoTreinoParaNaRodadaENaoExecutaOsPassosSeguintes) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "Digitos.Padrao");
    CopiaFixture(pasta.Caminho, "W1.Treino");
    // The last argument is the JSON text of the step just before the first treinar, which ties the
    // signal to the start of training. Three treinar steps in a row widen the time in which it can
    // land.
    const Execucao execucao = ExecutaLoteInterrompido(
        pasta.Caminho,
        {"--json", "--separador", ",", "--semente", "3", "criar-rede", "R", "20", "carregar-treino",
         "W1.Treino", "carregar-treino", "W1.Treino", "carregar-padroes", "Digitos.Padrao",
         "treinar", "treinar", "treinar", "salvar-rede", "R"},
        "\"passo\":\"carregar-padroes\"");
    EXPECT_EQ(execucao.Status, 130) << execucao.Erros;
    // The signal comes during one of the three runs of 2000 rounds; the sequence ends with it.
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    // Four steps come before training, so an interruption in the first treinar gives 5 lines and
    // one in the third gives 7.
    ASSERT_GE(passos.size(), 5u) << execucao.Saida;
    ASSERT_LE(passos.size(), 7u) << execucao.Saida;
    const ValorJson& treinar = passos.back();
    EXPECT_EQ(treinar["passo"].Texto, "treinar");
    EXPECT_TRUE(treinar["interrompido"].Booleano);
    EXPECT_FALSE(treinar["taxa_alcancada"].Booleano);
    const int rodadas = static_cast<int>(treinar["rodadas"].Numero);
    // Both bounds are strict: 2000 would be a finished run, and 0 would mean that no round was
    // completed.
    EXPECT_GT(rodadas, 0);
    EXPECT_LT(rodadas, 2000);
    EXPECT_EQ(treinar["comprimento_curva"].Numero, rodadas);
    EXPECT_EQ(treinar["dica"].Texto, "Interrompido em " + FormataInteiro(rodadas) + " de 2000");
    EXPECT_NE(execucao.Erros.find("interrompido"), std::string::npos) << execucao.Erros;
    // The two files are the fixtures copied in above.
    EXPECT_EQ(pasta.ContaArquivos(), 2) << "salvar-rede wrote a file";
}

TEST(LoteCurva, SalvarCurvaGravaOErroDeCadaRodadaDoUltimoTreino) {
    PastaTemporaria pasta;
    CopiaFixture(pasta.Caminho, "Curto.Treino");
    CopiaFixture(pasta.Caminho, "Digitos.Padrao");
    // The first salvar-curva comes before any training and is refused; --continuar lets the other
    // six steps run, so there are seven result lines, with the second treinar at index 5.
    const Execucao execucao = ExecutaLote(
        pasta.Caminho,
        {"--json", "--continuar", "--separador", ",", "--semente", "5", "salvar-curva", "nada",
         "criar-rede", "R", "6", "carregar-treino", "Curto.Treino", "carregar-padroes",
         "Digitos.Padrao", "treinar", "treinar", "salvar-curva", "Curva.txt"});
    const std::vector<ValorJson> passos = LeLinhasJson(execucao.Saida);
    ASSERT_EQ(passos.size(), 7u) << execucao.Saida << execucao.Erros;
    EXPECT_TRUE(passos[0]["recusado"].Booleano);
    EXPECT_EQ(passos[0]["mensagem"].Texto,
              "Nenhum treinamento foi feito: não há curva de erro para gravar");
    EXPECT_FALSE(passos[6]["recusado"].Booleano);
    // The given extension is replaced: Curva.txt becomes Curva.csv.
    EXPECT_EQ(passos[6]["arquivo"].Texto, "Curva.csv");

    // The second run's curve, as the same state run here writes it.
    EstadoPrograma estado(std::make_shared<FonteAleatoria>(5), ',');
    Prepara(estado,
            LeTreino(ArquivoEntrada::Abre(LUMIVARTA_FIXTURES "/lote/Curto.Treino")).NumRodadas);
    ASSERT_FALSE(estado.Treina().Recusado());
    // Read between the two runs, because the header of the second curve states how many rounds
    // came before it.
    const int32_t primeira = estado.ObtemPainel().Posicao;
    Registro segunda;
    ASSERT_FALSE(estado.Treina(&segunda).Recusado());
    EXPECT_EQ(passos[5]["comprimento_curva"].Numero, static_cast<double>(segunda.Erros.size()));
    const std::string csv = LeBytes(pasta / "Curva.csv");
    std::string esperado =
        "Rodada;20-6-4 · momento 0,9 · aprendizado 0,3 · semente 5 · continuação após " +
        FormataInteiro(primeira) + " rodadas\n";
    // Rounds are numbered from 1 in the file, so r = 0 gives the line starting "1;". The semicolon
    // keeps the columns apart from the decimal comma.
    for (std::size_t r = 0; r < segunda.Erros.size(); ++r)
        esperado += FormataInteiro(static_cast<int64_t>(r + 1)) + ";" +
                    FormataGeral(static_cast<double>(segunda.Erros[r]), ',') + "\n";
    EXPECT_EQ(csv, esperado);
}

}  // namespace
