#include "model/UnitClasseNeuronio.h"

#include "formatos/FormatoRede.h"
#include "plataforma/ArquivoTexto.h"

Neuronio::Neuronio(std::string identificacao) : Identificacao(std::move(identificacao)) {}

void Neuronio::CriaPesos(int32_t quantidade, FonteAleatoria& fonte) {
    Pesos = std::make_unique<Peso>(quantidade, fonte);
}

void Neuronio::AtribuiPesos(int32_t quantidade, const TArrayDouble& valores) {
    // Every value of a new vector is given at once, so it is not drawn at random first.
    if (!Pesos) Pesos = std::make_unique<Peso>(quantidade);
    Pesos->AtribuiValores(valores);
}

void Neuronio::CopiaPesos(TArrayDouble& linha) const { Pesos->CopiaValores(linha); }

void Neuronio::Grava(ArquivoSaida& saida, char separador) const {
    saida.EscreveLinha(RotulosRede::IdentificacaoNo, Identificacao);
    if (Pesos) Pesos->Grava(saida, separador);
}
