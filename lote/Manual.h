#pragma once

#include <string>
#include <string_view>

// The manual page of lumivarta-lote (man 1), made from the text of --help, so that the two never
// disagree. The help text is read by its layout: a first paragraph "lumivarta-lote: <what it
// is>", a paragraph "uso: ...", headings alone on a line ("Passos:"), paragraphs that begin with
// a word and a colon ("Saída: ..."), items indented by two blanks with their description after
// two blanks or more and continued in the description's column, and examples indented by two
// blanks, a "\" at a line's end continuing them.
std::string ManualDoTexto(std::string_view ajuda, std::string_view versao);
