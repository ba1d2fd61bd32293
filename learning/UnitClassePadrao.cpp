#include "learning/UnitClassePadrao.h"

Padrao::Padrao(std::string identificacao) : Identificacao(std::move(identificacao)) {}

void Padrao::Define(const TEntrada& entrada, std::string saida) {
    Entrada = entrada;
    Saida = std::move(saida);
}

void Padrao::ObtemDados(TEntrada& entrada, std::string& saida) const {
    entrada = Entrada;
    saida = Saida;
}
