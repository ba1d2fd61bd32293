#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formatos/FormatoTreino.h"
#include "plataforma/ArquivoTexto.h"

// Reads and checks a training-parameter file from the first line of `arquivo` (ArquivoEntrada::Abre
// for a file on disk). Throws ErroArquivo naming the file and, for a fault in its contents, the
// line and what was expected there.
DescricaoTreino LeTreino(ArquivoEntrada arquivo);

// The list position of a real written as `texto`: the integer part of ten times the value,
// worked out on its decimal digits (so "0,3", "0,6", "0,7" give 3, 6, 7 and "1" gives 10), or
// nothing when the value is negative, the text is not a number or the position passes
// `posicaoMaxima`.
std::optional<int32_t> PosicaoPorDecimos(std::string_view texto, int32_t posicaoMaxima);
// The position in the momentum list ("0", "0,1" to "0,9") of the written momentum.
std::optional<int32_t> PosicaoDoMomento(std::string_view texto);
// The position in the learning-rate list ("0", "0,1" to "0,9", "1") of the written rate.
std::optional<int32_t> PosicaoDoAprendizado(std::string_view texto);
// The position in the stop-rate list ("0,1", "1", "5", "10", "15", "Desativado") of a rate:
// 0 gives 5 ("Desativado"), above 0 and below 1 gives 0, otherwise x / 5 rounded down plus 1
// (20 gives 5); nothing for a negative rate or one of 25 or more.
std::optional<int32_t> PosicaoDaTaxaErro(double taxaErro);
