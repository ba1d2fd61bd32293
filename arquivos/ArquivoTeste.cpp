#include "arquivos/ArquivoTeste.h"

#include "formatos/TiposArquivo.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/TextoNumero.h"

namespace {

constexpr int32_t LinhasDaGrade = NosEntrada / 4;

// The digit of a "Dígito: " value: one character 0 to 9 or A to F (a to f too); -1 otherwise.
int32_t ValorDoDigito(const std::string& texto) {
    if (texto.size() != 1) return -1;
    const char c = texto[0];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Row `r` of drawing `d`: exactly four values, each "+1" or "-1". What was expected is put into
// words only for a refusal: a set has tens of thousands of these lines.
void LeLinhaDaGrade(ArquivoEntrada& arquivo, int32_t d, int32_t r, TEntrada& entrada) {
    const auto esperado = [&] {
        return "a linha " + FormataInteiro(r + 1) + " da grade do desenho " +
               FormataInteiro(d + 1) + ", quatro valores +1 ou -1 sem espaços (como +1-1-1+1)";
    };
    const std::string_view linha = arquivo.LeLinha(arquivo.Terminou() ? esperado() : "");
    bool certa = linha.size() == 8;
    for (int32_t c = 0; certa && c < 4; ++c) {
        const std::string_view campo = linha.substr(2 * c, 2);
        certa = campo == "+1" || campo == "-1";
        entrada[4 * r + c] = campo == "+1" ? 1 : -1;
    }
    if (!certa) arquivo.Recusa(esperado(), linha);
}

}  // namespace

DescricaoTeste LeTeste(ArquivoEntrada arquivo) {
    arquivo.ConheceTipos(TiposDeArquivo, TipoTeste);
    DescricaoTeste teste;
    teste.Identificacao =
        arquivo.LeValor(RotulosTeste::Identificacao, "a identificação do conjunto de teste");
    const int32_t numDesenhos = arquivo.LeValorInteiro(
        RotulosTeste::NumDesenhos,
        "o número de desenhos, um inteiro de 0 a " + FormataInteiro(MaximoDesenhosTeste), 0,
        MaximoDesenhosTeste);

    // No room is reserved from the count: a file that claims more than it holds ends early.
    for (int32_t d = 0; d < numDesenhos; ++d) {
        DesenhoTeste desenho;
        const auto esperado = [&] {
            return "o dígito do desenho " + FormataInteiro(d + 1) +
                   ", um dígito hexadecimal de 0 a F";
        };
        const std::string digito =
            arquivo.LeValor(RotulosTeste::Digito, arquivo.Terminou() ? esperado() : "");
        desenho.Digito = ValorDoDigito(digito);
        if (desenho.Digito < 0) arquivo.Recusa(esperado(), digito);
        for (int32_t r = 0; r < LinhasDaGrade; ++r) LeLinhaDaGrade(arquivo, d, r, desenho.Entrada);
        teste.Desenhos.push_back(desenho);
    }
    // A drawing more than the count says is a fault of the file, not something to pass over.
    while (!arquivo.Terminou())
        if (!arquivo.LeLinha("o fim do arquivo").empty())
            arquivo.RecusaLinha("o arquivo continua depois do último dos " +
                                FormataInteiro(numDesenhos) + " desenhos que o cabeçalho anuncia");
    return teste;
}
