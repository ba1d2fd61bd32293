#pragma once

#include <string>
#include <vector>

// The ticks of a plot's axis, chosen and written here so that every number the plot shows
// follows the program's one rule: our own formatting, the given decimal separator, no grouping
// of thousands.

// One tick: where it stands on the axis and what it reads.
struct MarcaEixo {
    double Valor = 0;   // the axis' coordinate: the value itself, or its log10 on a log axis
    std::string Texto;  // "0,05", "300000", "10⁻³"
};

// The ticks of a linear axis over [minimo, maximo]: the multiples of the smallest step of 1, 2 or
// 5 times a power of ten, at least `passoMinimo` (1 for whole rounds; 0 for none), that gives at
// most `maximoMarcas` of them, each in fixed notation with as many decimals as the step needs
// (0,05 → 2, 50 → 0) and `separador`. Empty for an empty or not finite range.
std::vector<MarcaEixo> MarcasLineares(double minimo, double maximo, int maximoMarcas,
                                      double passoMinimo, char separador);

// The ticks of a logarithmic axis whose range is given by the log10 of its ends, `minimoExpoente`
// to `maximoExpoente`: the powers of ten within it, every one or every 2nd, 3rd, 5th, 10th ... so
// that at most `maximoMarcas` remain, written "10⁻³", "1", "10", "10²". A range holding fewer
// than two powers of ten gets the linear ticks of its values instead (0,002 0,004 ...), each at
// the log10 of its value. Empty for an empty or not finite range.
std::vector<MarcaEixo> MarcasLogaritmicas(double minimoExpoente, double maximoExpoente,
                                          int maximoMarcas, char separador);

// 10 to the power `expoente` as it is written on an axis: "1", "10", "10²", "10⁻³".
std::string TextoPotenciaDeDez(int expoente);

// A value read off the plot under the pointer: 4 significant digits in the general format of the
// files ("0,01235", "1,235E-5"), with `separador`.
std::string TextoLeitura(double valor, char separador);
