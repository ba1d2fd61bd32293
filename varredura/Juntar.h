#pragma once

#include <cstdio>

#include "lote/Argumentos.h"

// The juntar subcommand: reads the JSON lines of the shares of one grid (the files of --saida, or
// what --json wrote) and writes the table and the summary that one experimento over the whole
// grid writes, to the byte, to `saida`. Refuses, merging nothing, runs of different grids, a run
// found twice and a grid with runs missing. Returns the exit status: 0, or 1 when refused.
int ExecutaSubcomandoJuntar(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros);
