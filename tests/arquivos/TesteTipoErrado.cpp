// A file of one kind given to the reader of another is refused at the first line that does not
// fit, saying which kind of file it looks like rather than quoting what the cut label left.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "Referencias.h"
#include "apoio/Cargas.h"
#include "apoio/Linhas.h"
#include "apoio/PastaTemporaria.h"
#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTeste.h"
#include "arquivos/ArquivoTreino.h"
#include "formatos/TiposArquivo.h"
#include "learning/ConjuntoTeste.h"

namespace {

using Leitor = std::function<void(ArquivoEntrada)>;

// The readers return different types, so each is wrapped to fit one signature. The result is
// dropped, because only the refusal matters here; the file is taken by value and moved on into the
// reader.
const Leitor ComoRede = [](ArquivoEntrada arquivo) { LeRede(std::move(arquivo)); };
const Leitor ComoTreino = [](ArquivoEntrada arquivo) { LeTreino(std::move(arquivo)); };
const Leitor ComoPadroes = [](ArquivoEntrada arquivo) { LePadroes(std::move(arquivo)); };
const Leitor ComoTeste = [](ArquivoEntrada arquivo) { LeTeste(std::move(arquivo)); };

TEST(TipoErrado, DizDeQueTipoOArquivoParece) {
    const struct {
        const char* Referencia;
        // A reference is enough, because the readers live at namespace scope and outlast the
        // table.
        const Leitor& Le;
        std::string Recusa;
    } casos[] = {
        {"R1_virgula.Treino", ComoRede,
         "linha 2: este parece ser um arquivo de parâmetros de treinamento (.Treino), não um "
         "arquivo de rede (.Rede): a linha começa com \"Número de Padrões: \"; esperava-se o "
         "número de camadas ocultas, um inteiro de 1 a 4."},
        {"R1.Padrao", ComoRede,
         "linha 2: este parece ser um arquivo de padrões (.Padrao), não um arquivo de rede "
         "(.Rede): a linha começa com \"Número de padrões: \"; esperava-se o número de camadas "
         "ocultas, um inteiro de 1 a 4."},
        {"teste_virgula.Rede", ComoTreino,
         "linha 2: este parece ser um arquivo de rede (.Rede), não um arquivo de parâmetros de "
         "treinamento (.Treino): a linha começa com \"Número de Camadas Ocultas: \"; "
         "esperava-se o número de padrões, um número inteiro de no máximo 65536."},
        {"R1.Padrao", ComoTreino,
         "linha 3: este parece ser um arquivo de padrões (.Padrao), não um arquivo de parâmetros "
         "de treinamento (.Treino): a linha começa com \"Identificação do Padrão: \"; "
         "esperava-se o momento, um número real."},
        {"teste_virgula.Rede", ComoPadroes,
         "linha 2: este parece ser um arquivo de rede (.Rede), não um arquivo de padrões "
         "(.Padrao): a linha começa com \"Número de Camadas Ocultas: \"; esperava-se o número de "
         "padrões, um inteiro de 0 ou mais."},
        {"R1_virgula.Treino", ComoPadroes,
         "linha 5: este parece ser um arquivo de parâmetros de treinamento (.Treino), não um "
         "arquivo de padrões (.Padrao): a linha começa com \"Taxa de Erro: \"; esperava-se o "
         "valor de entrada 1 do padrão 0, um inteiro de dois caracteres como +1 ou -1."},
        {"Tres.Teste", ComoPadroes,
         "linha 2: este parece ser um arquivo de conjunto de teste (.Teste), não um arquivo de "
         "padrões (.Padrao): a linha começa com \"Número de Desenhos: \"; esperava-se o número de "
         "padrões, um inteiro de 0 ou mais."},
        {"R1.Padrao", ComoTeste,
         "linha 2: este parece ser um arquivo de padrões (.Padrao), não um arquivo de conjunto de "
         "teste (.Teste): a linha começa com \"Número de padrões: \"; esperava-se o número de "
         "desenhos, um inteiro de 0 a 100000."},
        {"teste_virgula.Rede", ComoTeste,
         "linha 2: este parece ser um arquivo de rede (.Rede), não um arquivo de conjunto de teste "
         "(.Teste): a linha começa com \"Número de Camadas Ocultas: \"; esperava-se o número de "
         "desenhos, um inteiro de 0 a 100000."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Referencia);
        const std::string recusa =
            RecusaDe([&] { caso.Le(ArquivoEntrada("x", BytesDaReferencia(caso.Referencia))); });
        // The refusal arrives as: linha 2: Arquivo "x", linha 2: este parece... The search finds
        // the second mention of the line, and skipping the comma and the space leaves the text
        // that the table holds.
        const std::size_t linha = recusa.find(", linha ");
        // Without this stop, a missing match would make linha + 2 wrap round to 1 and compare a
        // meaningless slice.
        ASSERT_NE(linha, std::string::npos) << recusa;
        EXPECT_EQ(recusa.substr(linha + 2), caso.Recusa);
    }
}

// A line that begins with the reader's own label is refused as before, with what was found.
TEST(TipoErrado, LinhaDoProprioTipoMostraOQueSeEncontrou) {
    // The label stays intact and only the value is wrong, so the message must quote the value
    // found instead of guessing at another kind of file.
    std::vector<std::string> linhas = LinhasCrLf(BytesDaReferencia("R1_virgula.Treino"));
    linhas[2] = "Momento: muito";
    EXPECT_EQ(RecusaDe([&] { LeTreino(ArquivoEntrada("a.Treino", JuntaCrLf(linhas))); }),
              "linha 3: Arquivo \"a.Treino\", linha 3: esperava-se o momento, um número real; "
              "encontrou-se \"muito\".");
}

// The labels a kind is known by are those its writer puts in its files: every line that opens with
// a label ("...: ") opens with one of the kind's list, and every label of the list opens a line.
TEST(TipoErrado, CadaTipoConheceOsRotulosQueSeuGravadorEscreve) {
    PastaTemporaria pasta;
    // One network supplies all four files: its weights, its training parameters, its patterns, and
    // one pattern turned into a test drawing.
    const Rede rede = RedeDaCarga(CargaW1());
    rede.Grava(pasta / "r.Rede", ',');
    rede.GravaTreinamento(pasta / "r.Treino", ',');
    rede.GravaPadroes(pasta / "r.Padrao");
    // The cells start at zero, which a test set refuses, so ObtemPadrao has to fill them before
    // the drawing is added.
    DesenhoTeste desenho{3, {}};
    rede.ObtemPadrao(3, desenho.Entrada);
    ConjuntoTeste conjunto("c");
    // A pointer and a count pass the single drawing as a batch of one. At least one is needed, or
    // the file would have no digit line and that label would never be seen.
    conjunto.Acrescenta({&desenho, 1});
    conjunto.Grava(pasta / "r.Teste");
    const struct {
        const char* Arquivo;
        std::string_view Tipo;
    } casos[] = {{"r.Rede", TipoRede},
                 {"r.Treino", TipoTreino},
                 {"r.Padrao", TipoPadroes},
                 {"r.Teste", TipoTeste}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Arquivo);
        const auto tipo = std::ranges::find(TiposDeArquivo, caso.Tipo, &TipoDeArquivo::Nome);
        // Checked before tipo is dereferenced, since the end of the table is not an entry.
        ASSERT_NE(tipo, std::end(TiposDeArquivo));
        std::set<std::string> conhecidos, escritos;
        for (const Rotulo* rotulo : tipo->Rotulos) conhecidos.emplace(rotulo->Texto);
        // The file holds single-byte accents, so it is converted first; otherwise an accented
        // label would not match its text in the list.
        for (const std::string& linha :
             LinhasCrLf(ConverteDeWindows1252(LeBytes(pasta / caso.Arquivo)))) {
            const std::size_t fim = linha.find(": ");
            if (fim == std::string::npos) continue;  // weights and cells carry no label
            // The colon and the space belong to the label: "Momento: 0,3" gives "Momento: ".
            const std::string rotulo = linha.substr(0, fim + 2);
            EXPECT_TRUE(conhecidos.contains(rotulo)) << linha;
            escritos.insert(rotulo);
        }
        // The check inside the loop catches a written label that the list lacks; this one also
        // catches a listed label that no line uses. Being sets, they ignore how often a label is
        // repeated.
        EXPECT_EQ(escritos, conhecidos);
    }
}

}  // namespace
