#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "comandos/TestePadroes.h"
#include "formatos/FormatoTeste.h"
#include "learning/LeituraExata.h"
#include "learning/ObservadorTreinamento.h"

// How a network reads the drawings of a test set.
struct ResultadoConjunto {
    int64_t Desenhos = 0;       // drawings read
    int64_t Certos = 0;         // of them read as their digit
    long double ErroMedio = 0;  // the mean over the drawings of ½ Σ (alvo - o)², the error a
                                // training round takes of a pattern; 0 without drawings
    MatrizConfusao Matriz{};    // [d][l]: drawings of digit d read as digit l

    // The share read right; 0 without drawings.
    long double Acerto() const {
        return Desenhos == 0 ? 0.0L : static_cast<long double>(Certos) / Desenhos;
    }
    // The drawings of digit `d` and those of them read right.
    int64_t DesenhosDo(int32_t d) const;
    int64_t CertosDo(int32_t d) const { return Matriz[d][d]; }
};

// Reads every drawing of `desenhos` with `leitura`, as "Classificar" would, in order. Reports to
// `avanco` after every 1024 drawings and at the end; gives nothing when `pedido` is made before the
// end (it is looked at with each report).
std::optional<ResultadoConjunto> TestaConjunto(const LeituraExata& leitura,
                                               std::span<const DesenhoTeste> desenhos,
                                               const AvancoTeste& avanco = {},
                                               const PedidoInterrupcao* pedido = nullptr);
