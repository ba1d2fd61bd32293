#pragma once

#include <string>

// The new file a save writes before renaming it over its target: a hidden file in the target's
// folder, ".<name>.tmp-<host>-<process id>-<n>", so the rename stays on one disk and a file left
// behind says which process of which machine made it (the folder may be shared between machines).

// The new file of one save. From just before it exists until it is renamed over its target or
// removed, RemoveTemporariosPendentes removes it too, so a signal that ends the program leaves
// nothing beside the target.
class ArquivoTemporario {
  public:
    // Creates a new empty file for `base` (the target's name without its folder) in `pasta`,
    // open for writing, after removing the ones of the same target that processes of this machine
    // no longer running left there. On failure ObtemErro gives the system's error and nothing is created.
    ArquivoTemporario(const std::string& pasta, const std::string& base);
    // Closes the file and, unless it was kept, removes it.
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    // Closes the file, returning the error of the close (0 when there is none).
    int Fecha();
    // The file has been renamed over its target and is no longer to be removed.
    void Conserva();
    // Hands the open descriptor to the caller, who closes it; the file is then closed by no one
    // here. Gives -1 once closed.
    int Solta();

    int ObtemDescritor() const { return Descritor; }
    // The system's error (errno) when the file could not be created, 0 otherwise.
    int ObtemErro() const { return Erro; }
    const std::string& ObtemNome() const { return Nome; }

  private:
    void Registra();
    void Libera();

    int Descritor = -1;  // open for writing until closed, -1 after
    int Erro = 0;        // why the file could not be created
    std::string Nome;    // the file to remove, empty once it has become the target
    int Vaga = -1;       // its place among the pending files, -1 when it has none
};

// Removes every file that ArquivoTemporario has created in this process and not yet renamed or
// removed. Safe in a signal handler: it reads lock-free atomics and calls unlink only.
void RemoveTemporariosPendentes();

// Handlers for SIGINT, SIGTERM and SIGHUP that call RemoveTemporariosPendentes and then end the
// program as the signal's default action would have.
void InstalaRemocaoDeTemporariosAoSinal();
