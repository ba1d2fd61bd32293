/*
 * Builds the texts that tell runs, or the networks they made, apart in a list. A list of one gets
 * the whole label; longer lists go through Rotula, which first keeps the fields that differ, then
 * adds the rounds where labels are missing or still collide, then the position in the list.
 * RotulosDeRedes shares that path and changes only the text used for the rounds.
 */
#include "learning/RotulosExecucoes.h"

#include <algorithm>
#include <functional>
#include <map>

#include "plataforma/TextoNumero.h"

namespace {

constexpr const char* Juncao = " · ";

std::string Junta(const std::vector<std::string>& partes) {
    std::string texto;
    for (const std::string& parte : partes) texto += (texto.empty() ? "" : Juncao) + parte;
    return texto;
}

std::string TextoInterrupcao(int32_t rodada) { return "interrompida em " + FormataInteiro(rodada); }

// In place of the rounds of a network that no run made: drawn from a seed, or read from a file.
std::string SemExecucao(const DescricaoExecucao& descricao) {
    // Tests whether a seed is present, not its value, so seed 0 still counts as drawn.
    return descricao.Semente ? "antes de treinar" : "pesos como lidos do arquivo";
}

std::string TextoRodadas(const IdentidadeExecucao& execucao) {
    // Rounds are counted across continuations: after 60 earlier rounds, a run of 60 more reads 61
    // to 120. A run with 0 or 1 rounds gets the singular form, here round 61.
    const int64_t primeira = execucao.Descricao.RodadaInicial + 1;
    const int64_t ultima = execucao.Descricao.RodadaInicial + execucao.Rodadas;
    if (ultima <= primeira) return "rodada " + FormataInteiro(primeira);
    return "rodadas " + FormataInteiro(primeira) + " a " + FormataInteiro(ultima);
}

// The indices of the runs whose key is empty or the key of another run.
std::vector<bool> SemRotuloProprio(const std::vector<std::string>& chaves) {
    // Counting every key before marking any flags all members of a colliding group, the first one
    // included.
    std::map<std::string, int> contagem;
    for (const std::string& chave : chaves) ++contagem[chave];
    std::vector<bool> iguais(chaves.size());
    for (std::size_t i = 0; i < chaves.size(); ++i)
        iguais[i] = chaves[i].empty() || contagem[chaves[i]] > 1;
    return iguais;
}

}  // namespace

std::string RotuloCompleto(const IdentidadeExecucao& execucao, char separadorDecimal) {
    std::string rotulo = RotuloExecucao(execucao.Descricao, separadorDecimal);
    if (execucao.InterrompidaEm) rotulo += Juncao + TextoInterrupcao(*execucao.InterrompidaEm);
    return rotulo;
}

namespace {

// RotulosCurtos for runs of more than one, `rodadas(i)` the rounds of run i in its label.
std::vector<std::string> Rotula(std::span<const IdentidadeExecucao> execucoes,
                                char separadorDecimal,
                                const std::function<std::string(std::size_t)>& rodadas) {
    std::vector<std::string> rotulos;
    if (execucoes.empty()) return rotulos;
    // The fields that may tell runs apart, in the order of the whole label.
    const std::function<std::string(const DescricaoExecucao&)> campos[] = {
        [](const DescricaoExecucao& d) { return TextoTopologia(d.Nos); },
        [separadorDecimal](const DescricaoExecucao& d) {
            return "momento " + FormataGeral(d.Momento, separadorDecimal);
        },
        [separadorDecimal](const DescricaoExecucao& d) {
            return "aprendizado " + FormataGeral(d.Aprendizado, separadorDecimal);
        },
        [](const DescricaoExecucao& d) {
            return d.Semente ? "semente " + FormataInteiro(*d.Semente)
                             : std::string("pesos do arquivo");
        },
        [](const DescricaoExecucao& d) { return TextoContinuacao(d); },
        [](const DescricaoExecucao& d) {
            return d.Ruido > 0 ? "ruído " + FormataInteiro(d.Ruido) : std::string("sem ruído");
        },
    };
    std::vector<std::vector<std::string>> partes(execucoes.size());
    for (const auto& campo : campos) {
        // Comparing with the first run is enough: if no run differs from it, all are the same. A
        // field that differs is added to every run, not just to the odd one out, unless its text
        // is empty.
        const std::string primeiro = campo(execucoes.front().Descricao);
        const bool difere = std::any_of(execucoes.begin(), execucoes.end(), [&](const auto& e) {
            return campo(e.Descricao) != primeiro;
        });
        if (!difere) continue;
        for (std::size_t i = 0; i < execucoes.size(); ++i)
            if (std::string texto = campo(execucoes[i].Descricao); !texto.empty())
                partes[i].push_back(std::move(texto));
    }
    // What the label will say, the interruption included.
    const auto chaves = [&] {
        // The interruption goes into the key but not yet into the parts, since later passes may
        // still append and it must end the label. Two runs alike except that one stopped at round
        // 37 therefore already have distinct keys and get no rounds.
        std::vector<std::string> chaves;
        for (std::size_t i = 0; i < execucoes.size(); ++i) {
            const auto& parada = execucoes[i].InterrompidaEm;
            chaves.push_back(Junta(partes[i]) + (parada ? "|" + TextoInterrupcao(*parada) : ""));
        }
        return chaves;
    };
    // The flags are computed for the whole list before any part is added, so both members of a
    // pair receive their rounds.
    std::vector<bool> iguais = SemRotuloProprio(chaves());
    for (std::size_t i = 0; i < execucoes.size(); ++i)
        if (iguais[i]) partes[i].push_back(rodadas(i));
    // Keys are built again because the rounds may have settled some ties. Of three otherwise equal
    // runs with 60, 120 and 120 rounds from the start, the first is now unique, while the others
    // also get the numbers 2 and 3, their positions counted from 1.
    iguais = SemRotuloProprio(chaves());
    for (std::size_t i = 0; i < execucoes.size(); ++i)
        if (iguais[i])
            partes[i].push_back("execução " + FormataInteiro(static_cast<int64_t>(i + 1)));
    for (std::size_t i = 0; i < execucoes.size(); ++i) {
        if (execucoes[i].InterrompidaEm)
            partes[i].push_back(TextoInterrupcao(*execucoes[i].InterrompidaEm));
        rotulos.push_back(Junta(partes[i]));
    }
    return rotulos;
}

}  // namespace

std::vector<std::string> RotulosCurtos(std::span<const IdentidadeExecucao> execucoes,
                                       char separadorDecimal) {
    // Alone, a run differs from nothing, so Rotula would drop every field and leave little more
    // than its rounds.
    if (execucoes.size() == 1) return {RotuloCompleto(execucoes.front(), separadorDecimal)};
    return Rotula(execucoes, separadorDecimal,
                  [&](std::size_t i) { return TextoRodadas(execucoes[i]); });
}

std::string RotuloCompletoDaRede(const IdentidadeRede& rede, char separadorDecimal) {
    return RotuloCompleto(rede.Execucao, separadorDecimal) +
           (rede.SemExecucao ? Juncao + SemExecucao(rede.Execucao.Descricao) : "");
}

std::vector<std::string> RotulosDeRedes(std::span<const IdentidadeRede> redes,
                                        char separadorDecimal) {
    if (redes.size() == 1) return {RotuloCompletoDaRede(redes.front(), separadorDecimal)};
    std::vector<IdentidadeExecucao> execucoes;
    // Copied in the same order as the networks, so the index Rotula passes back is valid for both
    // lists.
    for (const IdentidadeRede& rede : redes) execucoes.push_back(rede.Execucao);
    return Rotula(execucoes, separadorDecimal, [&](std::size_t i) {
        return redes[i].SemExecucao ? SemExecucao(execucoes[i].Descricao)
                                    : TextoRodadas(execucoes[i]);
    });
}
