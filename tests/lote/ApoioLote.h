#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "plataforma/LeituraJson.h"

// What one run of lumivarta-lote left behind.
struct Execucao {
    int Status = -1;    // the exit status; -1 when the program did not exit normally
    std::string Saida;  // standard output
    std::string Erros;  // standard error
};

// Runs the built lumivarta-lote in `pasta` with `argumentos`, standard output and standard error
// caught in files (so neither is a terminal), under the environment `ambiente` ("LC_ALL=C"; the
// program's locale comes only from there), with the file `entrada` as standard input.
Execucao ExecutaLote(const std::string& pasta, const std::vector<std::string>& argumentos,
                     const std::vector<std::string>& ambiente = {"LC_ALL=C"},
                     const std::string& entrada = "/dev/null");

// Another program than lumivarta-lote: argumentos[0], looked for on the PATH of the environment.
struct OutroPrograma {};

// lumivarta-lote started in `pasta` as ExecutaLote starts it, left running until Espera.
class ProcessoLote {
  public:
    ProcessoLote(const std::string& pasta, const std::vector<std::string>& argumentos,
                 const std::vector<std::string>& ambiente = {"LC_ALL=C"},
                 const std::string& entrada = "/dev/null");
    // The same for another program.
    ProcessoLote(OutroPrograma, const std::string& pasta,
                 const std::vector<std::string>& argumentos,
                 const std::vector<std::string>& ambiente, const std::string& entrada = "/dev/null");
    // Kills the program if it still runs.
    ~ProcessoLote();
    ProcessoLote(const ProcessoLote&) = delete;
    ProcessoLote& operator=(const ProcessoLote&) = delete;

    // What the program has written to its standard output so far.
    std::string SaidaAteAgora() const;
    // Sends the signal `sinal` to the program.
    void Sinaliza(int sinal) const;
    // The program's process id, until it has been waited for.
    pid_t ObtemPid() const { return Filho; }
    // Waits for the program to end and gives what it left behind; one that runs on for five
    // minutes is killed and fails the test.
    Execucao Espera();

  private:
    ProcessoLote(bool outro, const std::string& pasta, const std::vector<std::string>& argumentos,
                 const std::vector<std::string>& ambiente, const std::string& entrada);
    void Mata();

    PastaTemporaria Capturas;  // standard output and error
    pid_t Filho = -1;          // the program, until it has been waited for
};

// Runs another program as ExecutaLote runs lumivarta-lote: argumentos[0], looked for on the PATH
// of `ambiente`.
Execucao ExecutaPrograma(const std::string& pasta, const std::vector<std::string>& argumentos,
                         const std::vector<std::string>& ambiente,
                         const std::string& entrada = "/dev/null");

// Waits until `condicao` holds, looking every 2 ms; false after `segundos` without it.
bool EsperaAte(const std::function<bool()>& condicao, int segundos = 60);

// The same, its standard output read as it comes: 50 ms after it holds `marca`, the program gets
// SIGINT.
Execucao ExecutaLoteInterrompido(const std::string& pasta,
                                 const std::vector<std::string>& argumentos,
                                 const std::string& marca);

// The same with a pseudo-terminal as standard input, output and error; everything the program
// wrote comes back in Saida.
Execucao ExecutaLoteNoTerminal(const std::string& pasta,
                               const std::vector<std::string>& argumentos);

// The arguments `argumentos` followed by `mais`.
std::vector<std::string> Com(std::vector<std::string> argumentos,
                             const std::vector<std::string>& mais);

// The lines of `texto` that end in "\n", without it.
std::vector<std::string> Linhas(const std::string& texto);

// The fixture `nome` of tests/fixtures/lote copied into `pasta`.
void CopiaFixture(const std::string& pasta, const std::string& nome);
