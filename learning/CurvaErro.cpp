#include "learning/CurvaErro.h"

#include <algorithm>

#include "plataforma/ArquivoTexto.h"
#include "plataforma/TextoNumero.h"

void CurvaErro::IniciaTreinamento(int32_t numRodadas) {
    Valores.clear();
    // Enough for most runs at once; a very long one grows as it goes, as long as it is run.
    Valores.reserve(static_cast<std::size_t>(std::clamp(numRodadas, 0, 1 << 16)));
}

void CurvaErro::TerminaRodada(const ProgressoTreinamento& progresso) {
    Valores.push_back(static_cast<double>(progresso.ErroMedio));
}

namespace {

std::string CampoCsv(const std::string& texto, char separadorCampos) {
    if (texto.find(separadorCampos) == std::string::npos && texto.find('"') == std::string::npos)
        return texto;
    std::string campo = "\"";
    for (const char c : texto) campo += c == '"' ? std::string("\"\"") : std::string(1, c);
    return campo + "\"";
}

}  // namespace

void EscreveCsvCurvas(ArquivoSaida& saida, std::span<const ColunaCsv> colunas,
                      char separadorDecimal) {
    const char campos = separadorDecimal == ',' ? ';' : ',';
    std::string linha = "Rodada";
    std::size_t rodadas = 0;
    for (const ColunaCsv& coluna : colunas) {
        linha += campos + CampoCsv(coluna.Titulo, campos);
        rodadas = std::max(rodadas, coluna.Valores->size());
    }
    saida.EscreveLinha(linha);
    for (std::size_t r = 0; r < rodadas; ++r) {
        linha = FormataInteiro(static_cast<int64_t>(r + 1));
        for (const ColunaCsv& coluna : colunas) {
            linha += campos;
            if (r < coluna.Valores->size())
                linha += FormataGeral((*coluna.Valores)[r], separadorDecimal);
        }
        saida.EscreveLinha(linha);
    }
}

std::string TextoTopologia(const TNosPorCamada& nos) {
    std::string texto;
    for (std::size_t t = 0; t < nos.size(); ++t)
        texto += (t > 0 ? "-" : "") + FormataInteiro(nos[t]);
    return texto;
}

std::string RotuloExecucao(const DescricaoExecucao& descricao, char separadorDecimal) {
    std::string rotulo = TextoTopologia(descricao.Nos) + " · momento " +
                         FormataGeral(descricao.Momento, separadorDecimal) + " · aprendizado " +
                         FormataGeral(descricao.Aprendizado, separadorDecimal);
    if (descricao.Semente) rotulo += " · semente " + FormataInteiro(*descricao.Semente);
    if (descricao.Continuacao) rotulo += " · continuação";
    if (descricao.PrecisaoDoTreino == Precisao::Dupla) rotulo += " · precisão dupla";
    return rotulo;
}
