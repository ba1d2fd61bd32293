// A test-set file is written as the hand-written fixture, reads back to the same bytes, and a
// malformed one is refused whole, naming its line.

#include <gtest/gtest.h>

#include <functional>

#include "Referencias.h"
#include "apoio/Digitos.h"
#include "apoio/Linhas.h"
#include "apoio/PastaTemporaria.h"
#include "arquivos/ArquivoTeste.h"
#include "learning/ConjuntoTeste.h"
#include "plataforma/Erros.h"

namespace {

// The three drawings of Tres.Teste: a 0, an A and a 7.
const DesenhoTeste Desenhos[3] = {
    {0, Desenho("#### #..# #..# #..# ####")},
    {10, Desenho(".##. #..# #### #..# #..#")},
    {7, Desenho("#### ...# ..#. .#.. .#..")},
};

// The title carries accents, so comparing raw bytes also covers how text is encoded on disk, along
// with the labels, the grid signs and the CR LF line ends.
TEST(GravaTeste, IgualAoArquivoEscritoAMao) {
    PastaTemporaria pasta;
    ConjuntoTeste conjunto("Dígitos à mão");
    conjunto.Acrescenta(Desenhos);
    conjunto.Grava(pasta / "a.Teste");
    EXPECT_EQ(LeBytes(pasta / "a.Teste"), BytesDaReferencia("Tres.Teste"));
}

// Reads the same fixture the writer is compared with, so both directions are tied to one
// hand-written file and not merely to each other.
TEST(LeArquivoTeste, LeCabecalhoEDesenhos) {
    const DescricaoTeste lido = LeTeste(ArquivoEntrada::Abre(Referencia("Tres.Teste")));
    EXPECT_EQ(lido.Identificacao, "Dígitos à mão");
    EXPECT_EQ(lido.Desenhos, std::vector<DesenhoTeste>(std::begin(Desenhos), std::end(Desenhos)));
}

// Every digit, both values of every cell, and the lower-case digits a hand may write, which are
// written back in upper case.
TEST(LeArquivoTeste, SalvaCarregaSalvaDaOsMesmosBytes) {
    PastaTemporaria pasta;
    ConjuntoTeste conjunto("todos");
    std::vector<DesenhoTeste> desenhos;
    // Sixteen drawings, one for each hexadecimal digit, so the file has both decimal and letter
    // digits.
    for (int32_t d = 0; d < 16; ++d) desenhos.push_back({d, Digito(d)});
    conjunto.Acrescenta(desenhos);
    conjunto.Grava(pasta / "a.Teste");
    std::vector<std::string> linhas = LinhasCrLf(LeBytes(pasta / "a.Teste"));
    // Two header lines, then six lines per drawing: drawing 11 (from 0) starts at index 2 + 66 =
    // 68 and holds the digit B. The assertion stops the test if the layout differs, before the
    // next line overwrites something else.
    ASSERT_EQ(linhas[2 + 6 * 11], "D\xedgito: B");
    linhas[2 + 6 * 11] = "D\xedgito: b";
    const ConjuntoTeste lido(LeTeste(ArquivoEntrada("x.Teste", JuntaCrLf(linhas))));
    EXPECT_EQ(lido.ObtemDesenhos(), desenhos);
    lido.Grava(pasta / "b.Teste");
    // Only the lines in memory were changed to a lower-case b, so a.Teste still holds B, and equal
    // bytes mean that the digit was written back as B.
    EXPECT_EQ(LeBytes(pasta / "a.Teste"), LeBytes(pasta / "b.Teste"));
}

// The title may be empty after its label, a count of 0 needs no drawing lines, and a blank line at
// the end does not count as leftover content.
TEST(LeArquivoTeste, AceitaConjuntoVazioELinhasEmBrancoNoFim) {
    EXPECT_TRUE(LeTeste(ArquivoEntrada("x.Teste",
                                       "Identifica\xe7\xe3o do Conjunto de Teste: \r\n"
                                       "N\xfamero de Desenhos: 0\r\n\r\n"))
                    .Desenhos.empty());
}

// Lines of Tres.Teste (1-based): 1-2 header; drawing i (from 0) takes lines 3 + 6i to 8 + 6i:
// its digit and the five rows of its grid.
TEST(LeArquivoTeste, RecusaArquivoMalFormadoNomeandoALinha) {
    struct Caso {
        const char* Nome;
        std::function<void(std::vector<std::string>&)> Muda;
        int Linha;
        const char* Trecho;
    };
    const Caso casos[] = {
        {"Truncado", [](auto& l) { l.resize(12); }, 13,
         "termina antes da linha 13: esperava-se a linha 4 da grade do desenho 2"},
        {"ContagemMaiorQueOsDesenhos", [](auto& l) { l[1] = "N\xfamero de Desenhos: 4"; }, 21,
         "o dígito do desenho 4"},
        {"ContagemMenorQueOsDesenhos", [](auto& l) { l[1] = "N\xfamero de Desenhos: 2"; }, 15,
         "o arquivo continua depois do último dos 2 desenhos"},
        {"ContagemAcimaDoLimite", [](auto& l) { l[1] = "N\xfamero de Desenhos: 100001"; }, 2,
         "um inteiro de 0 a 100000; encontrou-se \"100001\""},
        {"ContagemNegativa", [](auto& l) { l[1] = "N\xfamero de Desenhos: -1"; }, 2,
         "um inteiro de 0 a 100000"},
        {"DigitoForaDeHexa", [](auto& l) { l[8] = "D\xedgito: G"; }, 9,
         "o dígito do desenho 2, um dígito hexadecimal de 0 a F; encontrou-se \"G\""},
        {"DigitoDeDoisCaracteres", [](auto& l) { l[8] = "D\xedgito: 0A"; }, 9, "\"0A\""},
        {"DigitoVazio", [](auto& l) { l[2] = "D\xedgito: "; }, 3, "um texto vazio"},
        {"CelulaQueNaoEhMaisOuMenosUm", [](auto& l) { l[4] = "+1-1+0+1"; }, 5,
         "a linha 2 da grade do desenho 1, quatro valores +1 ou -1"},
        {"TresValoresNaLinha", [](auto& l) { l[10] = "+1-1-1"; }, 11, "\"+1-1-1\""},
        {"CincoValoresNaLinha", [](auto& l) { l[10] = "+1-1-1+1+1"; }, 11, "da grade do desenho 2"},
        {"EspacoNoFim", [](auto& l) { l[16] = "-1-1+1- "; }, 17, "da grade do desenho 3"},
        {"GradeSemODigito", [](auto& l) { l.erase(l.begin() + 8); }, 9, "o dígito do desenho 2"},
    };
    for (const Caso& caso : casos) {
        // Read afresh for each case, because Muda changes the lines and one fault must not carry
        // over into the next.
        std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("Tres.Teste"));
        caso.Muda(linhas);
        try {
            LeTeste(ArquivoEntrada("mal.Teste", JuntaCrLf(linhas)));
            // Reached only when the reader returns without throwing; the failure is recorded and
            // the remaining cases still run.
            ADD_FAILURE() << caso.Nome << " foi aceito";
        } catch (const ErroArquivo& erro) {
            const std::string texto = erro.what();
            EXPECT_EQ(erro.Linha, caso.Linha) << caso.Nome << ": " << texto;
            EXPECT_NE(texto.find("\"mal.Teste\""), std::string::npos) << texto;
            EXPECT_NE(texto.find("linha " + std::to_string(caso.Linha)), std::string::npos)
                << caso.Nome << ": " << texto;
            EXPECT_NE(texto.find(caso.Trecho), std::string::npos) << caso.Nome << ": " << texto;
        }
    }
}

TEST(ConjuntoTeste, RecusaDesenhoInvalidoOuAlemDoLimiteSemMudarNada) {
    ConjuntoTeste conjunto;
    conjunto.Acrescenta(Desenhos);
    DesenhoTeste semCelula = Desenhos[0];
    semCelula.Entrada[5] = 0;
    DesenhoTeste digito16 = Desenhos[0];
    digito16.Digito = 16;
    for (const DesenhoTeste& errado : {semCelula, digito16}) {
        // The valid drawing comes first, so adding one by one until the bad one is met would leave
        // it behind. The size of 3 checked below shows that a refused batch adds nothing.
        const DesenhoTeste lote[] = {Desenhos[1], errado};
        EXPECT_THROW(conjunto.Acrescenta(lote), ErroPrecondicao);
    }
    // With three drawings already held, this makes 3 + (maximum - 2), one more than the limit;
    // dropping one below lands exactly on it, which is accepted.
    std::vector<DesenhoTeste> muitos(MaximoDesenhosTeste - 2, Desenhos[2]);
    EXPECT_THROW(conjunto.Acrescenta(muitos), ErroPrecondicao);
    EXPECT_EQ(conjunto.ObtemDesenhos().size(), 3u);
    muitos.pop_back();
    conjunto.Acrescenta(muitos);
    EXPECT_EQ(conjunto.ObtemDesenhos().size(), static_cast<std::size_t>(MaximoDesenhosTeste));
    conjunto.Remove(0);
    // Removing index 0 moves the later drawings down, so the second fixture drawing is now the
    // first.
    EXPECT_EQ(conjunto.ObtemDesenhos().front(), Desenhos[1]);
    EXPECT_THROW(conjunto.Remove(MaximoDesenhosTeste), ErroPrecondicao);
}

}  // namespace
