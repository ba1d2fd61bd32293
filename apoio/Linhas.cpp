/*
 * Splits bytes into lines at CR LF and joins them back; a lone CR or LF stays inside its line.
 */
#include "apoio/Linhas.h"

std::vector<std::string> LinhasCrLf(const std::string& bytes) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        auto fim = bytes.find("\r\n", inicio);
        if (fim == std::string::npos) fim = bytes.size();
        linhas.push_back(bytes.substr(inicio, fim - inicio));
        // When no CR LF was found this goes past the end, which stops the loop.
        inicio = fim + 2;
    }
    return linhas;
}

std::string JuntaCrLf(const std::vector<std::string>& linhas) {
    std::string bytes;
    for (const std::string& linha : linhas) bytes += linha + "\r\n";
    return bytes;
}
