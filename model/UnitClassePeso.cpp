#include "model/UnitClassePeso.h"

#include <algorithm>

#include "plataforma/FonteAleatoria.h"

Peso::Peso(int32_t quantidade, FonteAleatoria& fonte)
    : Quantidade(quantidade), Valores(quantidade) {
    for (long double& valor : Valores) valor = fonte.Proximo();
}

Peso::Peso(int32_t quantidade) : Quantidade(quantidade), Valores(quantidade, 0.0L) {}

void Peso::AtribuiValores(const TArrayDouble& valores) {
    std::copy_n(valores.begin(), Quantidade, Valores.begin());
}

void Peso::CopiaValores(TArrayDouble& linha) const {
    std::copy_n(Valores.begin(), Quantidade, linha.begin());
}
