/*
 * Checks that training parameters survive being written to a file and read back, and that their
 * values map to the right positions in the lists of momentum, learning rate and error rate. A
 * small network is given the parameters and writes them with a comma or a point as decimal
 * separator; the reader returns the numbers together with the momentum and learning rate as text.
 * Those two positions are worked out from the text, the error-rate position from the number. A
 * value outside a list is still a readable value with no position, while a malformed line is
 * refused with its number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "Referencias.h"
#include "apoio/Linhas.h"
#include "apoio/PastaTemporaria.h"
#include "arquivos/ArquivoTreino.h"
#include "plataforma/Erros.h"

namespace {

// The parameters have to be defined before GravaTreinamento is called, since a network without
// them refuses to write.
std::unique_ptr<Rede> RedeR1ComTreino(int32_t padroes, int32_t rodadas, double momento,
                                      double aprendizado, double taxaErro) {
    // The name shows up in the output: the fixtures these files are compared with carry the
    // identification R1_Treinamento.
    auto rede = CriaRede("R1", {2}, 1);
    rede->DefineTreinamento(padroes, rodadas, momento, aprendizado, taxaErro);
    return rede;
}

// One network is written twice, so the separator is the only thing that may differ between the two
// files. Of the values used, only the momentum 0.3 has a fraction to show it.
TEST(GravaTreinamento, IgualAoArquivoEscritoAMaoSobVirgulaEPonto) {
    PastaTemporaria pasta;
    const auto rede = RedeR1ComTreino(10, 500, 0.3, 1, 0);
    rede->GravaTreinamento(pasta / "v.Treino", ',');
    rede->GravaTreinamento(pasta / "p.Treino", '.');
    EXPECT_EQ(LeBytes(pasta / "v.Treino"), BytesDaReferencia("R1_virgula.Treino"));
    EXPECT_EQ(LeBytes(pasta / "p.Treino"), BytesDaReferencia("R1_ponto.Treino"));
}

TEST(LeArquivoTreino, LeOsValoresEOsTextosComoEscritos) {
    // Both separators must give the same numbers, whereas the momentum text keeps the separator it
    // was written with.
    for (const auto& [nome, texto] :
         {std::pair{"R1_virgula.Treino", "0,3"}, std::pair{"R1_ponto.Treino", "0.3"}}) {
        const DescricaoTreino lido = LeTreino(ArquivoEntrada::Abre(Referencia(nome)));
        EXPECT_EQ(lido.Identificacao, "R1_Treinamento");
        EXPECT_EQ(lido.NumPadroes, 10);
        EXPECT_EQ(lido.Momento, 0.3);
        EXPECT_EQ(lido.Aprendizado, 1.0);
        EXPECT_EQ(lido.TaxaErro, 0.0);
        EXPECT_EQ(lido.NumRodadas, 500);
        EXPECT_EQ(lido.TextoMomento, texto);
        EXPECT_EQ(lido.TextoAprendizado, "1");
        EXPECT_EQ(PosicaoDoMomento(lido.TextoMomento), 3);
        EXPECT_EQ(PosicaoDoAprendizado(lido.TextoAprendizado), 10);
        // An error rate of 0 maps to position 5, not to the first one.
        EXPECT_EQ(PosicaoDaTaxaErro(lido.TaxaErro), 5);
    }
}

// Every item of the momentum and learning-rate lists comes back as the same item and value.
TEST(LeArquivoTreino, CadaItemDasListasVoltaOMesmo) {
    PastaTemporaria pasta;
    const double itens[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1};
    for (int posicao = 0; posicao <= 10; ++posicao) {
        // The momentum list stops at 0.9, one item short of the learning-rate list. At position 10
        // only the learning rate takes the value 1, and the momentum falls back to 0 at position
        // 0.
        const double momento = posicao < 10 ? itens[posicao] : 0;
        const auto rede = RedeR1ComTreino(16, 1, momento, itens[posicao], 15);
        for (const char separador : {',', '.'}) {
            rede->GravaTreinamento(pasta / "t.Treino", separador);
            const DescricaoTreino lido = LeTreino(ArquivoEntrada::Abre(pasta / "t.Treino"));
            // Exact equality is intended: the decimal written must read back as the very same
            // double, with no tolerance.
            EXPECT_EQ(lido.Aprendizado, itens[posicao]);
            EXPECT_EQ(PosicaoDoAprendizado(lido.TextoAprendizado), posicao);
            EXPECT_EQ(lido.Momento, momento);
            EXPECT_EQ(PosicaoDoMomento(lido.TextoMomento), posicao < 10 ? posicao : 0);
            EXPECT_EQ(PosicaoDaTaxaErro(lido.TaxaErro), 4);
        }
    }
}

TEST(LeArquivoTreino, SalvaCarregaSalvaDaOsMesmosBytes) {
    PastaTemporaria pasta;
    struct Parametros {
        int32_t Padroes, Rodadas;
        double Momento, Aprendizado, TaxaErro;
    };
    // The later sets go beyond what the lists offer: no rounds at all, the largest 32-bit count, a
    // negative momentum, and magnitudes from 1e-7 to 1e20.
    for (const Parametros& p :
         {Parametros{10, 500, 0.3, 1, 0}, Parametros{16, 0, 0.9, 0.7, 0.1},
          Parametros{1, 2147483647, 0, 0.05, 12.5}, Parametros{3, 7, -0.5, 1e-7, 1e20}}) {
        for (const char separador : {',', '.'}) {
            RedeR1ComTreino(p.Padroes, p.Rodadas, p.Momento, p.Aprendizado, p.TaxaErro)
                ->GravaTreinamento(pasta / "a.Treino", separador);
            const DescricaoTreino lido = LeTreino(ArquivoEntrada::Abre(pasta / "a.Treino"));
            // The second network is built only from what was read, so anything the reader loses
            // shows up in b.Treino.
            RedeR1ComTreino(lido.NumPadroes, lido.NumRodadas, lido.Momento, lido.Aprendizado,
                            lido.TaxaErro)
                ->GravaTreinamento(pasta / "b.Treino", separador);
            EXPECT_EQ(LeBytes(pasta / "a.Treino"), LeBytes(pasta / "b.Treino"));
            // Equal bytes alone would miss a writer that drops digits, since the shortened value
            // would be written the same way again. Comparing with the starting values catches
            // that.
            EXPECT_EQ(lido.Momento, p.Momento);
            EXPECT_EQ(lido.Aprendizado, p.Aprendizado);
            EXPECT_EQ(lido.TaxaErro, p.TaxaErro);
        }
    }
}

TEST(GravaTreinamento, RecusaRedeSemTreinamento) {
    PastaTemporaria pasta;
    EXPECT_THROW(CriaRede("R1", {2}, 1)->GravaTreinamento(pasta / "a.Treino", ','),
                 ErroPrecondicao);
    // The refusal must come before a file is created, so the folder stays empty.
    EXPECT_EQ(pasta.ContaArquivos(), 0);
}

// An empty optional means that the list has no item for the text. The same text can have a
// position in one list only, as "1" does.
struct CasoPosicao {
    const char* Texto;
    std::optional<int32_t> Momento;
    std::optional<int32_t> Aprendizado;
};

// The position is the integer part of ten times the decimal as written, never a binary product.
TEST(PosicaoPorDecimos, TabelaDeTextos) {
    // "0,35" is 3.5 tenths and gives 3; "0,07e1" is 0.7 and gives 7. "1" is ten tenths, an item of
    // the learning-rate list only. A negative value has no position even when its tenths would
    // truncate to 0, as in "-0,01", yet "-0" counts as zero. A trailing space voids the text, and
    // huge exponents end as 0 or as no position.
    const CasoPosicao casos[] = {
        {"0", 0, 0},      {"0,3", 3, 3},     {"0.6", 6, 6},      {"0,7", 7, 7},
        {"1", {}, 10},    {"1,0", {}, 10},   {"0,35", 3, 3},     {"0,99999999", 9, 9},
        {"0,0999", 0, 0}, {"3E-1", 3, 3},    {"0,07e1", 7, 7},   {"-0", 0, 0},
        {"-0,1", {}, {}}, {"-0,01", {}, {}}, {"1,1", {}, {}},    {"10", {}, {}},
        {"1E9", {}, {}},  {"abc", {}, {}},   {"", {}, {}},       {"0,3 ", {}, {}},
        {"+0,2", 2, 2},   {"000,50", 5, 5},  {"1E-99999", 0, 0}, {"1E99999", {}, {}},
    };
    for (const CasoPosicao& caso : casos) {
        EXPECT_EQ(PosicaoDoMomento(caso.Texto), caso.Momento) << '"' << caso.Texto << '"';
        EXPECT_EQ(PosicaoDoAprendizado(caso.Texto), caso.Aprendizado) << '"' << caso.Texto << '"';
    }
}

TEST(PosicaoDaTaxaErro, TabelaDeValores) {
    // Each position covers a band that includes its lower end: above 0 and below 1 gives 0, from 1
    // gives 1, from 5 gives 2, from 10 gives 3, from 15 gives 4, and from 20 to below 25 gives 5,
    // shared with exactly 0. Negative values, 25 and more, and NaN have none.
    const std::pair<double, std::optional<int32_t>> casos[] = {
        {0, 5},
        {0.1, 0},
        {0.5, 0},
        {0.999, 0},
        {1, 1},
        {4.99, 1},
        {5, 2},
        {10, 3},
        {15, 4},
        {19.9, 4},
        {20, 5},
        {24.9, 5},
        {25, {}},
        {1e300, {}},
        {-3, {}},
        {-0.1, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
    };
    for (const auto& [taxa, posicao] : casos) EXPECT_EQ(PosicaoDaTaxaErro(taxa), posicao) << taxa;
}

// The lists' own rules cover these: they are values, not faults of the file.
TEST(LeArquivoTreino, AceitaValoresQueAsListasNaoMostram) {
    std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("R1_virgula.Treino"));
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // joined, the e of "es" would become part of \xf5.
    linhas[1] =
        "N\xfamero de Padr\xf5"
        "es: 40";
    linhas[2] = "Momento: 1,5";
    linhas[4] = "Taxa de Erro: 25";
    const DescricaoTreino lido = LeTreino(ArquivoEntrada("x.Treino", JuntaCrLf(linhas)));
    EXPECT_EQ(lido.NumPadroes, 40);
    EXPECT_EQ(lido.Momento, 1.5);
    // 1,5 is fifteen tenths, past the end of the list, so the position is empty although the
    // number was read.
    EXPECT_EQ(PosicaoDoMomento(lido.TextoMomento), std::nullopt);
    EXPECT_EQ(lido.TaxaErro, 25);
}

TEST(LeArquivoTreino, RecusaArquivoMalFormadoNomeandoALinha) {
    struct Caso {
        int Linha;          // 1-based line changed, or the line that is missing
        const char* Texto;  // the new line, nullptr to cut the file before it
        const char* Trecho;
    };
    // 2147483647 still fits 32 bits, so it is the limit of 65536 that refuses it, not an overflow.
    // 1E400 is beyond the range of a double, and nan is refused although it is a spelling that
    // number parsers commonly accept.
    const Caso casos[] = {
        {6, nullptr, "termina antes da linha 6: esperava-se o número de rodadas"},
        {1, nullptr, "termina antes da linha 1"},
        {2,
         "N\xfamero de Padr\xf5"
         "es: dez",
         "o número de padrões, um número inteiro de no máximo 65536; "
         "encontrou-se \"dez\""},
        {2,
         "N\xfamero de Padr\xf5"
         "es: 2147483647",
         "de no máximo 65536; encontrou-se \"2147483647\""},
        {3, "Momento: ", "o momento, um número real; encontrou-se um texto vazio"},
        {3, "Momento: 0;3", "\"0;3\""},
        {4, "Taxa de Aprendizado: 1E400", "de tamanho razoável"},
        {5, "Taxa de Erro: nan", "a taxa de erro"},
        {6, "N\xfamero de Rodadas: -5", "um inteiro de 0 ou mais"},
        {6, "N\xfamero de Rodadas: 5,5", "\"5,5\""},
    };
    for (const Caso& caso : casos) {
        std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("R1_virgula.Treino"));
        if (caso.Texto)
            linhas[caso.Linha - 1] = caso.Texto;
        else
            linhas.resize(caso.Linha - 1);
        try {
            LeTreino(ArquivoEntrada("mal.Treino", JuntaCrLf(linhas)));
            ADD_FAILURE() << "aceito: " << caso.Trecho;
        } catch (const ErroArquivo& erro) {
            const std::string texto = erro.what();
            EXPECT_EQ(erro.Linha, caso.Linha) << texto;
            EXPECT_NE(texto.find("\"mal.Treino\""), std::string::npos) << texto;
            EXPECT_NE(texto.find("linha " + std::to_string(caso.Linha)), std::string::npos)
                << texto;
            EXPECT_NE(texto.find(caso.Trecho), std::string::npos) << texto;
        }
    }
}

}  // namespace
