/*
 * Builds seeded, connected networks for tests and reads the decimal digit one gives for an input.
 */
#include "apoio/RedeDeTeste.h"

#include <memory>
#include <utility>

#include "comandos/RegrasComandos.h"

Rede CriaRedeDeTeste(const std::vector<int32_t>& ocultas, uint32_t semente,
                     const std::string& identificacao) {
    return std::move(
        *CriaRedeConectada(identificacao, ocultas, std::make_shared<FonteAleatoria>(semente)));
}

int32_t LeDecimal(Rede& rede, const TEntrada& entrada) {
    // Has to come first: ObtemResultado is given no input, only places for its results.
    rede.Classifica(entrada);
    std::string binario, hexa;
    int32_t decimal = 0;
    TArrayDouble saidas;
    rede.ObtemResultado(binario, hexa, decimal, saidas);
    return decimal;
}
