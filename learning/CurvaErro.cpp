/*
 * Collects the error of each training round and turns finished curves into CSV rows and readable
 * run labels. A run first clears both vectors, then appends one mean error per round, so position
 * r stands for round r + 1. The CSV writer depends on that position for the mean errors, but
 * matches the sparser test points by their stored round number.
 */
#include "learning/CurvaErro.h"

#include <algorithm>

#include "plataforma/TabelaCsv.h"
#include "plataforma/TextoNumero.h"

// The clamp turns a negative round count into 0, which would otherwise become an enormous size
// when cast, and caps the first reservation at 65536 values.
void CurvaErro::IniciaTreinamento(int32_t numRodadas) {
    Valores.clear();
    Teste.clear();
    // Enough for most runs at once; a very long one grows as it goes, as long as it is run.
    Valores.reserve(static_cast<std::size_t>(std::clamp(numRodadas, 0, 1 << 16)));
}

void CurvaErro::TerminaRodada(const ProgressoTreinamento& progresso) {
    Valores.push_back(static_cast<double>(progresso.ErroMedio));
}

// Valores must be set in every column, while a null Teste simply means no test columns. A Teste
// that is present but empty still gets its two headings, with blank cells below.
void EscreveCsvCurvas(TabelaCsv& tabela, std::span<const ColunaCsv> colunas) {
    const char separador = tabela.ObtemSeparadorDecimal();
    std::vector<std::string> linha = {"Rodada"};
    std::size_t rodadas = 0;
    for (const ColunaCsv& coluna : colunas) {
        linha.push_back(coluna.Titulo);
        if (coluna.Teste) {
            linha.push_back(coluna.Titulo + " · erro de teste");
            linha.push_back(coluna.Titulo + " · acerto de teste");
        }
        rodadas = std::max(rodadas, coluna.Valores->size());
    }
    tabela.EscreveLinha(linha);
    // Each cursor moves only when its point's round equals the row's, so rounds must strictly
    // increase. With points at rounds 2 and 4, row 1 is blank, row 2 writes the first, row 3 is
    // blank and row 4 writes the second. A repeated round would hold the cursor there and blank
    // the rest.
    std::vector<std::size_t> proximo(colunas.size(), 0);  // each curve's next test point
    for (std::size_t r = 0; r < rodadas; ++r) {
        linha = {FormataInteiro(static_cast<int64_t>(r + 1))};
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            const ColunaCsv& coluna = colunas[c];
            linha.push_back(r < coluna.Valores->size()
                                ? FormataGeral((*coluna.Valores)[r], separador)
                                : std::string());
            if (!coluna.Teste) continue;
            const std::vector<PontoTeste>& teste = *coluna.Teste;
            const bool medida = proximo[c] < teste.size() &&
                                teste[proximo[c]].Rodada == static_cast<int64_t>(r + 1);
            linha.push_back(medida ? FormataGeral(teste[proximo[c]].Erro, separador)
                                   : std::string());
            linha.push_back(medida ? FormataGeral(teste[proximo[c]].Acerto, separador)
                                   : std::string());
            // Adds 1 when the point was written and 0 otherwise.
            proximo[c] += medida;
        }
        tabela.EscreveLinha(linha);
    }
}

std::string TextoTopologia(const TNosPorCamada& nos) {
    std::string texto;
    for (std::size_t t = 0; t < nos.size(); ++t)
        texto += (t > 0 ? "-" : "") + FormataInteiro(nos[t]);
    return texto;
}

std::string TextoContinuacao(const DescricaoExecucao& descricao) {
    if (!descricao.Continuacao) return {};
    const int64_t rodadas = descricao.RodadaInicial;
    // Zero or less stands for an unknown count, so no number is shown.
    if (rodadas <= 0) return "continuação";
    return "continuação após " + FormataInteiro(rodadas) + (rodadas == 1 ? " rodada" : " rodadas");
}

std::string RotuloExecucao(const DescricaoExecucao& descricao, char separadorDecimal) {
    std::string rotulo = TextoTopologia(descricao.Nos) + " · momento " +
                         FormataGeral(descricao.Momento, separadorDecimal) + " · aprendizado " +
                         FormataGeral(descricao.Aprendizado, separadorDecimal);
    // Tests whether a seed is present, not its value, so seed 0 is still shown.
    if (descricao.Semente) rotulo += " · semente " + FormataInteiro(*descricao.Semente);
    if (descricao.Continuacao) rotulo += " · " + TextoContinuacao(descricao);
    if (descricao.PrecisaoDoTreino == Precisao::Dupla) rotulo += " · precisão dupla";
    if (descricao.Ruido > 0) rotulo += " · ruído " + FormataInteiro(descricao.Ruido);
    return rotulo;
}
