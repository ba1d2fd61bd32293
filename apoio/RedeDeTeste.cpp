#include "apoio/RedeDeTeste.h"

#include <memory>
#include <utility>

#include "comandos/RegrasComandos.h"

Rede CriaRedeDeTeste(const std::vector<int32_t>& ocultas, uint32_t semente,
                     const std::string& identificacao) {
    return std::move(
        *CriaRedeConectada(identificacao, ocultas, std::make_shared<FonteAleatoria>(semente)));
}
