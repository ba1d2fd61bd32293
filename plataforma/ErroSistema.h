#pragma once

#include <string>

// The system's error `codigo` (an errno value) in the user's words, in Portuguese, without a
// final period: "permissão negada". A code without a text of its own is named by its number,
// never by the system's English text.
std::string TextoDoErroDoSistema(int codigo);
