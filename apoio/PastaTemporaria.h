#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A new empty folder for one test, removed with everything in it when the test ends.
class PastaTemporaria {
  public:
    PastaTemporaria() {
        std::string modelo = (std::filesystem::temp_directory_path() / "lumivarta-XXXXXX").string();
        Caminho = mkdtemp(modelo.data());
    }
    ~PastaTemporaria() {
        std::error_code erro;
        std::filesystem::remove_all(Caminho, erro);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    std::string operator/(const std::string& nome) const { return (Caminho / nome).string(); }
    // The names in the folder, to see that no partial file was left behind.
    int ContaArquivos() const {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(Caminho),
                                              std::filesystem::directory_iterator()));
    }

    std::filesystem::path Caminho;
};

inline std::string LeBytes(const std::string& nome) {
    std::ifstream arquivo(nome, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(arquivo), {});
}

inline void GravaBytes(const std::string& nome, const std::string& bytes) {
    std::ofstream(nome, std::ios::binary) << bytes;
}
