#pragma once

#include <cstdint>

#include "learning/ObservadorTreinamento.h"

// SIGINT and SIGTERM turned into requests that the work under way answers at its next safe point,
// so that what has finished is reported and no file is left half-written. The first signal asks
// the work to wind down (a training run ends after its round, an experiment hands out no new
// runs); the second asks what still runs to be abandoned; a third ends the program at once, as
// the signal would have without these handlers, removing the new file of a save under way.
namespace Interrupcao {

// Installs the handlers for SIGINT and SIGTERM; the counts start from 0.
void Instala();
// Signals received since Instala.
int32_t Contagem();
// The number of the last signal received (SIGINT or SIGTERM), 0 before any.
int32_t UltimoSinal();
// Asked at the first signal: what a training step passes to its run.
const PedidoInterrupcao& PrimeiroPedido();
// Asked at the second signal: what the runs of an experiment pass, to be abandoned.
const PedidoInterrupcao& SegundoPedido();

}  // namespace Interrupcao

// The exit status of a program ended by an interruption, as the shells report one.
constexpr int StatusInterrompido = 130;
