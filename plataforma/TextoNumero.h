#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers as the program shows and stores them. Every function takes the decimal separator
// explicitly and never consults the C locale, which the window toolkit may change.

// Fixed notation with exactly `decimais` digits after the separator, rounded, and at most 18
// significant digits (digits past the 18th are written as zeros): 0.25 with 14 decimals and ','
// gives "0,25000000000000". A value that is not finite is written "NAN", "INF" or "-INF".
std::string FormataFixo(long double valor, int decimais, char separador);

// The general format of the files: at most 15 significant digits, trailing zeros dropped, "-" for
// negatives, "0" for zero; fixed notation for magnitudes from 0.0001 up to below 1E15, otherwise
// one digit, the separator and the other digits if any, "E" and the exponent ("1,234E-5", "1E20").
// A value that is not finite is written "NAN", "INF" or "-INF", which LeReal refuses.
std::string FormataGeral(long double valor, char separador);

// A whole number in plain decimal, "-" for negatives.
std::string FormataInteiro(int64_t valor);

// Upper-case hexadecimal padded with "0" to at least `digitos` digits: (10, 2) gives "0A".
std::string FormataHexa(int64_t valor, int digitos);

// Reads a real written in the general format (or with an exponent "E"/"e"), accepting either ","
// or "." as the decimal separator and an optional sign; the whole text must be the number.
// The result is always finite: "inf", "nan" and values beyond the range are refused, and a value
// below the smallest one becomes 0. Throws ErroConversao naming the text.
long double LeReal(std::string_view texto);

// A real as its text writes it: the value is 0.<Digitos> x 10^Expoente, negative when Negativo.
struct DecimalEscrito {
    bool Negativo = false;  // a "-" was written, also before a zero
    std::string Digitos;    // the significant digits, no leading or trailing zeros; empty for 0
    int64_t Expoente = 0;   // the written exponent is held within 1E9 either way
};

// Reads a real's text by the grammar LeReal accepts, without converting it, so that its decimal
// digits can be worked on exactly. Throws ErroConversao, as LeReal does, for a text that is not a
// number; a value beyond the range of a real is not refused here.
DecimalEscrito LeDecimal(std::string_view texto);

// Reads a signed 32-bit integer in plain decimal with an optional "+" or "-"; the whole text must
// be the number. Throws ErroConversao naming the text (also when it is out of range).
int32_t LeInteiro(std::string_view texto);

// The decimal separator of the user's regional settings as LC_ALL, LC_NUMERIC and LANG give it
// (',' for pt_BR and the other languages that write a decimal comma, '.' otherwise).
char SeparadorDoAmbiente();
