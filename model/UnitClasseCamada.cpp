/*
 * Holds a layer as a row of owned nodes and hands the weight and file work to them. The layer is
 * sized first, then each slot filled, before weights are created, assigned or copied.
 */
#include "model/UnitClasseCamada.h"

#include "formatos/FormatoRede.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

Camada::Camada(std::string identificacao) : Identificacao(std::move(identificacao)) {}

void Camada::DefineNumNos(int32_t num) {
    NumNos = num;
    Neuronios.resize(num);
}

void Camada::CriaNeuronio(const std::string& nome, int32_t indice) {
    Neuronios[indice] = std::make_unique<Neuronio>(nome);
}

void Camada::CriaPesos(int32_t quantidade, FonteAleatoria& fonte) {
    // All nodes draw from the same source in turn, so another order would give them different
    // weights.
    for (auto& neuronio : Neuronios) neuronio->CriaPesos(quantidade, fonte);
}

void Camada::AtribuiPesos(int32_t indice, int32_t quantidade, const TArrayDouble& valores) {
    Neuronios[indice]->AtribuiPesos(quantidade, valores);
}

void Camada::CopiaPesos(TMatrizDouble& matriz) const {
    for (int32_t k = 0; k < NumNos; ++k) Neuronios[k]->CopiaPesos(matriz[k]);
}

void Camada::Grava(ArquivoSaida& saida, char separador) const {
    saida.EscreveLinha(RotulosRede::IdentificacaoCamada, Identificacao);
    saida.EscreveLinha(RotulosRede::NumNos, FormataInteiro(NumNos));
    for (int32_t k = 0; k < NumNos; ++k) {
        // An empty slot ends the write with an exception naming the node from 1: slot 2 is
        // reported as N3.
        if (!Neuronios[k])
            throw ErroPrecondicao("A camada " + Identificacao + " não tem o nó N" +
                                  FormataInteiro(k + 1) + ".");
        Neuronios[k]->Grava(saida, separador);
    }
}
