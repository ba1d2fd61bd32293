#include "arquivos/ArquivoTreino.h"

#include <cmath>
#include <limits>

#include "formatos/TiposArquivo.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

constexpr int32_t MaximoSlotsDoArquivo = 65536;

// A real line, kept as written in `escrito`; the parameters are 64-bit reals.
double LeRealDaLinha(ArquivoEntrada& arquivo, const Rotulo& rotulo, const std::string& esperado,
                     std::string& escrito) {
    escrito = arquivo.LeValor(rotulo, esperado);
    long double valor = 0;
    try {
        valor = LeReal(escrito);
    } catch (const ErroConversao&) {
        arquivo.Recusa(esperado, escrito);
    }
    if (std::fabs(valor) > std::numeric_limits<double>::max())
        arquivo.Recusa(esperado + " de tamanho razoável", escrito);
    return static_cast<double>(valor);
}

}  // namespace

DescricaoTreino LeTreino(ArquivoEntrada arquivo) {
    arquivo.ConheceTipos(TiposDeArquivo, TipoTreino);
    DescricaoTreino treino;
    std::string escrito;
    treino.Identificacao =
        arquivo.LeValor(RotulosTreino::Identificacao, "a identificação do treinamento");
    // A count the pattern list cannot show is still handed over as read, but the training set
    // makes one slot per pattern at once, so a count such as 2147483647 would exhaust memory.
    treino.NumPadroes =
        arquivo.LeValorInteiro(RotulosTreino::NumPadroes,
                               "o número de padrões, um número inteiro de no máximo " +
                                   FormataInteiro(MaximoSlotsDoArquivo),
                               std::numeric_limits<int32_t>::min(), MaximoSlotsDoArquivo);
    treino.Momento = LeRealDaLinha(arquivo, RotulosTreino::Momento, "o momento, um número real",
                                   treino.TextoMomento);
    treino.Aprendizado =
        LeRealDaLinha(arquivo, RotulosTreino::Aprendizado, "a taxa de aprendizado, um número real",
                      treino.TextoAprendizado);
    treino.TaxaErro = LeRealDaLinha(arquivo, RotulosTreino::TaxaErro,
                                    "a taxa de erro em porcentagem, um número real", escrito);
    // The rounds box holds digits only, and a negative count would be taken as "no change".
    treino.NumRodadas = arquivo.LeValorInteiro(RotulosTreino::NumRodadas,
                                               "o número de rodadas, um inteiro de 0 ou mais", 0,
                                               std::numeric_limits<int32_t>::max());
    return treino;
}

std::optional<int32_t> PosicaoPorDecimos(std::string_view texto, int32_t posicaoMaxima) {
    // The value is 0.<digitos> x 10^expoente; ten times it has one more integer digit.
    DecimalEscrito decimal;
    try {
        decimal = LeDecimal(texto);  // only a number has a position
    } catch (const ErroConversao&) {
        return std::nullopt;
    }
    const std::string& digitos = decimal.Digitos;
    if (digitos.empty()) return 0;  // zero, "-0" included
    if (decimal.Negativo) return std::nullopt;
    const int64_t inteiros = decimal.Expoente + 1;  // integer digits of ten times the value
    if (inteiros <= 0) return 0;
    if (inteiros > 9) return std::nullopt;
    int64_t posicao = 0;
    for (int64_t d = 0; d < inteiros; ++d)
        posicao = posicao * 10 + (d < static_cast<int64_t>(digitos.size()) ? digitos[d] - '0' : 0);
    if (posicao > posicaoMaxima) return std::nullopt;
    return static_cast<int32_t>(posicao);
}

std::optional<int32_t> PosicaoDoMomento(std::string_view texto) {
    return PosicaoPorDecimos(texto, 9);
}

std::optional<int32_t> PosicaoDoAprendizado(std::string_view texto) {
    return PosicaoPorDecimos(texto, 10);
}

std::optional<int32_t> PosicaoDaTaxaErro(double taxaErro) {
    constexpr int32_t Desativado = 5;
    if (!(taxaErro >= 0) || taxaErro >= 25) return std::nullopt;
    if (taxaErro == 0) return Desativado;
    if (taxaErro < 1) return 0;
    return static_cast<int32_t>(std::floor(taxaErro / 5)) + 1;
}
