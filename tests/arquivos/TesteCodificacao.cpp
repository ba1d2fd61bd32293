// A file saved again as UTF-8 by a text editor reads as the Windows-1252 file it was; one in
// UTF-16 is refused naming the encoding; a Windows-1252 file is never taken for UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "Referencias.h"
#include "apoio/Linhas.h"
#include "apoio/PastaTemporaria.h"
#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Windows1252.h"

namespace {

const std::string MarcaUtf8 = "\xEF\xBB\xBF";

// The same text in UTF-8, as an editor saves it, with or without its mark.
std::vector<std::string> EmUtf8(const std::string& bytes) {
    const std::string utf8 = ConverteDeWindows1252(bytes);
    return {utf8, MarcaUtf8 + utf8};
}

TEST(Codificacao, RedeEmUtf8LeOMesmoEGravaWindows1252) {
    PastaTemporaria pasta;
    const std::string original = BytesDaReferencia("teste_virgula.Rede");
    // An identification with accents is where the bytes and the characters part.
    std::vector<std::string> linhas = LinhasCrLf(original);
    linhas[0] = ConverteParaWindows1252("Identificação da Rede: Rede de Ação nº 1");
    const std::string comAcentos = JuntaCrLf(linhas);
    for (const std::string& windows1252 : {original, comAcentos}) {
        const DescricaoRede esperada = LeRede(ArquivoEntrada("a.Rede", windows1252));
        for (const std::string& utf8 : EmUtf8(windows1252)) {
            const DescricaoRede lida = LeRede(ArquivoEntrada("a.Rede", utf8));
            EXPECT_EQ(lida.Identificacao, esperada.Identificacao);
            EXPECT_EQ(lida.NosPorCamada, esperada.NosPorCamada);
            EXPECT_EQ(lida.Pesos, esperada.Pesos);
            CriaRedeDoArquivo(lida, nullptr)->Grava(pasta / "b.Rede", ',');
            EXPECT_EQ(LeBytes(pasta / "b.Rede"), windows1252);
        }
    }
}

// What a reader gives of a file, every value the programs use.
std::string LidoDoTreino(ArquivoEntrada arquivo) {
    const DescricaoTreino treino = LeTreino(std::move(arquivo));
    return treino.Identificacao + "|" + FormataInteiro(treino.NumPadroes) + "|" +
           treino.TextoMomento + "|" + treino.TextoAprendizado + "|" +
           FormataGeral(treino.TaxaErro, ',') + "|" + FormataInteiro(treino.NumRodadas);
}

std::string LidoDosPadroes(ArquivoEntrada arquivo) {
    const DescricaoPadroes padroes = LePadroes(std::move(arquivo));
    std::string lido = padroes.TextoNumPadroes;
    for (const TEntrada& entrada : padroes.Entradas)
        for (const int32_t valor : entrada) lido += " " + FormataInteiro(valor);
    return lido;
}

TEST(Codificacao, TreinoEPadroesEmUtf8LeemOMesmo) {
    const struct {
        const char* Referencia;
        std::string (*Lido)(ArquivoEntrada);
    } tipos[] = {{"R1_virgula.Treino", LidoDoTreino}, {"R1.Padrao", LidoDosPadroes}};
    for (const auto& tipo : tipos) {
        const std::string windows1252 = BytesDaReferencia(tipo.Referencia);
        const std::string esperado = tipo.Lido(ArquivoEntrada("a", windows1252));
        for (const std::string& utf8 : EmUtf8(windows1252))
            EXPECT_EQ(tipo.Lido(ArquivoEntrada("a", utf8)), esperado) << tipo.Referencia;
    }
}

TEST(Codificacao, Utf16ERecusadoNomeandoACodificacao) {
    const std::string texto = BytesDaReferencia("R1_virgula.Treino");
    for (const std::string& marca : {std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
        // Every character in two bytes, in the order the mark gives.
        std::string utf16 = marca;
        for (const char c : texto)
            utf16 += marca[0] == '\xFF' ? std::string{c, '\0'} : std::string{'\0', c};
        try {
            LeTreino(ArquivoEntrada("a.Treino", utf16));
            ADD_FAILURE() << "um arquivo em UTF-16 foi lido";
        } catch (const ErroArquivo& erro) {
            EXPECT_EQ(erro.Linha, 0);
            EXPECT_NE(std::string(erro.what()).find("\"a.Treino\": o arquivo está em UTF-16"),
                      std::string::npos)
                << erro.what();
        }
    }
}

// The labels' accented letters are single bytes among plain letters, never valid UTF-8, so a
// Windows-1252 file keeps its bytes even where they would spell UTF-8: "Ã©" stays two letters.
TEST(Codificacao, Windows1252NuncaELidoComoUtf8) {
    std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("teste_virgula.Rede"));
    linhas[0] = ConverteParaWindows1252("Identificação da Rede: Ã©");
    EXPECT_EQ(LeRede(ArquivoEntrada("a.Rede", JuntaCrLf(linhas))).Identificacao, "Ã©");
}

// A character Windows-1252 cannot hold refuses the line that holds it when the reader reads it,
// and only then; a UTF-8 mark before bytes that are not UTF-8 refuses the file.
TEST(Codificacao, Utf8ComCaractereQueOWindows1252NaoTem) {
    const std::string treino = ConverteDeWindows1252(BytesDaReferencia("R1_virgula.Treino"));
    EXPECT_EQ(RecusaDe([&] { LeTreino(ArquivoEntrada("a.Treino", "Momento: ā\r\n" + treino)); }),
              "linha 1: Arquivo \"a.Treino\", linha 1: o arquivo está em UTF-8, e o caractere "
              "\"ā\" (U+0101) não existe na "
              "codificação Windows-1252 dos arquivos.");
    EXPECT_EQ(LeTreino(ArquivoEntrada("a.Treino", treino + "nota: ā\r\n")).NumRodadas,
              LeTreino(ArquivoEntrada("a.Treino", treino)).NumRodadas);
    EXPECT_EQ(RecusaDe([&] {
                  LeTreino(ArquivoEntrada("a.Treino",
                                          MarcaUtf8 + BytesDaReferencia("R1_virgula.Treino")));
              }),
              "linha 0: Arquivo \"a.Treino\": o arquivo começa com a marca do UTF-8, mas não é um "
              "texto UTF-8 válido.");
}

}  // namespace
