/*
 * Holds labelled test drawings in memory, counts them per digit and writes them out as a text
 * file. Additions pass through two checks, size and then content, before the vector is touched, so
 * a refused batch leaves the set as it was. The counting relies on the digit range those checks
 * enforce.
 */
#include "learning/ConjuntoTeste.h"

#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

ConjuntoTeste::ConjuntoTeste(std::string identificacao) : Identificacao(std::move(identificacao)) {}

ConjuntoTeste::ConjuntoTeste(DescricaoTeste descricao)
    : Identificacao(std::move(descricao.Identificacao)), Desenhos(std::move(descricao.Desenhos)) {}

// Tests tem first because the sizes are unsigned: with tem above the limit, the subtraction would
// wrap to a huge number and accept anything. Subtracting instead of adding also keeps tem + novos
// from overflowing.
std::optional<std::string> RecusaAlemDoLimite(std::size_t tem, std::size_t novos) {
    if (tem <= MaximoDesenhosTeste && novos <= MaximoDesenhosTeste - tem) return std::nullopt;
    return "O conjunto de teste passaria de " + FormataInteiro(MaximoDesenhosTeste) +
           " desenhos: ele tem " + FormataInteiro(static_cast<int64_t>(tem)) +
           " e seriam acrescentados " + FormataInteiro(static_cast<int64_t>(novos));
}

void ConjuntoTeste::Acrescenta(std::span<const DesenhoTeste> desenhos) {
    if (const auto recusa = RecusaAlemDoLimite(Desenhos.size(), desenhos.size()))
        throw ErroPrecondicao(*recusa + ".");
    for (const DesenhoTeste& desenho : desenhos) {
        // With four output nodes the bound is 1 << 4 = 16, so digits 0 to 15 pass.
        bool valido = desenho.Digito >= 0 && desenho.Digito < (1 << NosSaida);
        for (const int32_t celula : desenho.Entrada)
            valido = valido && (celula == 1 || celula == -1);
        if (!valido)
            throw ErroPrecondicao(
                "Um desenho de teste tem um dígito de 0 a F e 20 células marcadas ou vazias.");
    }
    // Reached only after the whole batch has passed, so a bad last drawing cannot leave the
    // earlier ones added.
    Desenhos.insert(Desenhos.end(), desenhos.begin(), desenhos.end());
}

// Later drawings move down one index. The message counts from 1, so index 0 is reported as drawing
// 1.
void ConjuntoTeste::Remove(std::size_t indice) {
    if (indice >= Desenhos.size())
        throw ErroPrecondicao("O desenho " + FormataInteiro(static_cast<int64_t>(indice) + 1) +
                              " não existe no conjunto de teste.");
    Desenhos.erase(Desenhos.begin() + static_cast<std::ptrdiff_t>(indice));
}

void ConjuntoTeste::Grava(const std::string& nomeArquivo) const {
    ArquivoSaida saida(nomeArquivo);
    saida.EscreveLinha(RotulosTeste::Identificacao, Identificacao);
    saida.EscreveLinha(RotulosTeste::NumDesenhos,
                       FormataInteiro(static_cast<int64_t>(Desenhos.size())));
    for (const DesenhoTeste& desenho : Desenhos) {
        saida.EscreveLinha(RotulosTeste::Digito, FormataHexa(desenho.Digito, 1));
        // Five lines of four cells, row by row: r = 2, c = 3 is cell 11.
        for (int32_t r = 0; r < NosEntrada / 4; ++r) {
            std::string linha;
            for (int32_t c = 0; c < 4; ++c) linha += desenho.Entrada[4 * r + c] > 0 ? "+1" : "-1";
            saida.EscreveLinha(linha);
        }
    }
    saida.Salva();
}

// The digit indexes the array unchecked, so a drawing held with one outside 0 to 15 would write
// out of bounds.
std::array<int64_t, 1 << NosSaida> ConjuntoTeste::ContaPorDigito() const {
    std::array<int64_t, 1 << NosSaida> contagem{};
    for (const DesenhoTeste& desenho : Desenhos) ++contagem[desenho.Digito];
    return contagem;
}
