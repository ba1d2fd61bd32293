// The column table of a grid's table and the field table of a run are the one lists of what the
// sweep writes: every column reaches the plain table, its best line, the JSON rows and summary,
// and every key the README's lists, so a new column or field cannot be left out of any of them.

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "tests/lote/ApoioLote.h"
#include "varredura/Grade.h"
#include "varredura/RegistroExecucao.h"
#include "varredura/TabelaGrade.h"

namespace {

// The keys of the JSON object `texto` (its own, not those of objects inside it), in order.
std::vector<std::string> Chaves(const std::string& texto) {
    std::vector<std::string> chaves;
    int profundidade = 0;
    bool chave = false;  // the next text at depth 1 is a key
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '"') {
            std::size_t fim = i + 1;
            while (texto[fim] != '"') fim += texto[fim] == '\\' ? 2 : 1;
            if (profundidade == 1 && chave) chaves.push_back(texto.substr(i + 1, fim - i - 1));
            chave = false;
            i = fim;
        } else if (c == '{' || c == '[') {
            ++profundidade;
            chave = c == '{' && profundidade == 1;
        } else if (c == '}' || c == ']') {
            --profundidade;
        } else if (c == ',') {
            chave = profundidade == 1;
        }
    }
    return chaves;
}

// The quoted keys of the README's JSON section from `inicio` to `fim`, in order, without the
// first `pular` ("passo" and its value, which the README writes as "passo":"resumo").
std::vector<std::string> ChavesDoReadme(const std::string& inicio, const std::string& fim,
                                        std::size_t pular) {
    const std::string readme = LeBytes(LUMIVARTA_README);
    const std::size_t de = readme.find(inicio);
    const std::size_t ate = readme.find(fim, de);
    EXPECT_NE(de, std::string::npos) << inicio;
    EXPECT_NE(ate, std::string::npos) << fim;
    if (de == std::string::npos || ate == std::string::npos) return {};
    const std::string trecho = readme.substr(de, ate - de);
    std::vector<std::string> chaves;
    const std::regex citada("\"([a-z_]+)\"");
    for (auto m = std::sregex_iterator(trecho.begin(), trecho.end(), citada);
         m != std::sregex_iterator(); ++m)
        chaves.push_back((*m)[1]);
    chaves.erase(chaves.begin(), chaves.begin() + std::min(pular, chaves.size()));
    return chaves;
}

// The keys after "passo" and "recusado", which every object has and the README's lists leave out.
std::vector<std::string> SemPassoERecusado(std::vector<std::string> chaves) {
    EXPECT_GE(chaves.size(), 2u);
    if (chaves.size() >= 2 && chaves[0] == "passo" && chaves[1] == "recusado")
        chaves.erase(chaves.begin(), chaves.begin() + 2);
    return chaves;
}

// Two settings that differ in every parameter, so that each gets its column.
Grade DuasConfiguracoesDiferentes() {
    Grade grade;
    grade.Configuracoes = {{{6}, 0.9, 0.3, 0, 40, 0}, {{8, 4}, 0.5, 0.1, 5, 80, 2}};
    grade.NumSementes = 2;
    grade.Impressao = "0123456789ABCDEF";
    return grade;
}

RegistroExecucao Certa(int64_t posicao) {
    RegistroExecucao registro;
    registro.Posicao = posicao;
    registro.Rodadas = 40;
    registro.ErroMedio = 0.25;
    registro.NumPadroes = 16;
    registro.PadroesCertos = 16;
    registro.Variantes = 320;
    registro.VariantesCertas = 300;
    registro.AcertoTeste = 0.75;  // read on a test set, so that its column shows
    return registro;
}

std::vector<std::string> Celulas(const std::string& linha) {
    std::vector<std::string> celulas;
    const std::regex celula("\\S+( \\S+)*");
    for (auto m = std::sregex_iterator(linha.begin(), linha.end(), celula);
         m != std::sregex_iterator(); ++m)
        celulas.push_back(m->str());
    return celulas;
}

}  // namespace

TEST(ColunasGrade, CadaColunaEstaNoTextoNoJsonENaListaDoReadme) {
    const Grade grade = DuasConfiguracoesDiferentes();
    TabelaGrade tabela(2, 2);
    tabela.Acrescenta(Certa(0));
    tabela.Acrescenta(Certa(3));
    const RodapeTabela rodape;

    // The plain table: a heading per parameter and per column, in order, a cell under each, and
    // a best line for each column that has a best.
    std::vector<std::string> cabecalhos = {"Nº", "Camadas"};
    for (const ParametroConfiguracao& parametro : ParametrosConfiguracao())
        cabecalhos.emplace_back(parametro.Cabecalho);
    std::vector<std::string> melhores;
    for (const ColunaGrade& coluna : ColunasGrade()) {
        cabecalhos.emplace_back(coluna.Cabecalho);
        if (coluna.Melhor != MelhorColuna::Nenhuma) melhores.emplace_back(coluna.NomeMelhor);
    }
    const std::vector<std::string> linhas = Linhas(tabela.Texto(grade, rodape, ','));
    ASSERT_GE(linhas.size(), 4u);
    EXPECT_EQ(Celulas(linhas[1]), cabecalhos);
    EXPECT_EQ(Celulas(linhas[2]).size(), cabecalhos.size()) << linhas[2];
    EXPECT_EQ(Celulas(linhas[3]).size(), cabecalhos.size()) << linhas[3];
    // The sentence under the rows names every median ("Rodadas, erro médio e ...").
    std::string medianas = linhas[4];
    medianas[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(medianas[0])));
    for (const ColunaGrade& coluna : ColunasGrade()) {
        if (coluna.Resumo == ResumoColuna::Mediana ||
            coluna.Resumo == ResumoColuna::MedianaDeDistintos) {
            EXPECT_NE(medianas.find(coluna.Nome), std::string::npos) << medianas;
        }
    }
    ASSERT_GE(linhas.size(), 6u + melhores.size());
    EXPECT_EQ(linhas[5], "Melhor configuração por coluna:");
    for (std::size_t i = 0; i < melhores.size(); ++i)
        EXPECT_EQ(linhas[6 + i].rfind("  " + melhores[i] + ": nº ", 0), 0u) << linhas[6 + i];
    EXPECT_EQ(linhas[6 + melhores.size()], "Execuções: 2");

    // The JSON row and summary, and the README's lists of their keys.
    std::vector<std::string> daLinha = {"configuracao", "camadas"};
    for (const ParametroConfiguracao& parametro : ParametrosConfiguracao())
        daLinha.emplace_back(parametro.Chave);
    std::vector<std::string> doResumo = {"execucoes", "execucoes_grade", "configuracoes",
                                         "sementes",  "nao_rodaram",     "interrompido"};
    for (const ColunaGrade& coluna : ColunasGrade())
        if (coluna.TotalNoResumo) doResumo.emplace_back(coluna.Chave);
    for (const ColunaGrade& coluna : ColunasGrade()) {
        daLinha.emplace_back(coluna.Chave);
        if (coluna.Melhor != MelhorColuna::Nenhuma) doResumo.emplace_back(coluna.ChaveMelhor);
    }
    doResumo.emplace_back("precisao");
    const std::vector<ObjetoJson> objetos = tabela.Json(grade, rodape);
    ASSERT_EQ(objetos.size(), 3u);
    EXPECT_EQ(SemPassoERecusado(Chaves(objetos[0].Escreve())), daLinha);
    EXPECT_EQ(SemPassoERecusado(Chaves(objetos[2].Escreve())), doResumo);
    EXPECT_EQ(ChavesDoReadme("{\"passo\":\"configuracao\"", "}", 2), daLinha);
    EXPECT_EQ(ChavesDoReadme("{\"passo\":\"resumo\"", "}", 2), doResumo);
}

TEST(CamposExecucao, CadaChaveDaLinhaDeUmaExecucaoEstaNaListaDoReadme) {
    const Grade grade = DuasConfiguracoesDiferentes();
    const ObjetoJson json =
        JsonDaExecucao(grade, Certa(3), {"0,25000000000000", "40 de 40"}, ParteGrade{1, 4},
                       std::string("o arquivo tem mais padrões"));
    EXPECT_EQ(SemPassoERecusado(Chaves(json.Escreve())),
              ChavesDoReadme("`experimento`: one object per finished run", "Then one object", 2));
}
