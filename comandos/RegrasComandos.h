#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/UnitClasseRede.h"
#include "plataforma/FonteAleatoria.h"
#include "tipos/TiposRede.h"

class ConjuntoTeste;
class Sessao;
struct DescricaoPadroes;
struct DescricaoRede;
struct DescricaoTreino;

// The rules of the user's commands on the current network, shared by the window and the command
// line. A refused command is not an exception: the rule answers with the message the user reads,
// and nothing has changed. Exceptions stay for file, conversion and model failures.

inline constexpr char MensagemDefinaArquitetura[] = "Defina a Arquitetura da Rede Primeiro";
inline constexpr char MensagemDefinaTreinamento[] = "Defina o Treinamento da Rede Primeiro";
inline constexpr char MensagemPadroesNaoAssociados[] = "Nem todos os padrões estão associados";

// The pattern-count list offers 1 to 16; a training set with another count has no pattern list.
constexpr int32_t MaximoPadroes = 16;

// What a command that may be refused answers.
struct ResultadoComando {
    std::optional<std::string> Recusa;  // why the command was refused; then nothing changed
    std::optional<std::string> Aviso;   // a message shown to the user while the command still ran

    bool Recusado() const { return Recusa.has_value(); }
};

// Whether a slot's inputs hold a pattern: a stored pattern has a first input other than 0, a slot
// never associated gives 20 zeros.
bool PadraoAssociado(const TEntrada& entrada);

// Whether the network has a training set with 1 to 16 slots: the parameters have been defined.
bool TreinamentoDefinido(const Rede* rede);

// Whether the network has a training set and every one of its slots holds an associated pattern:
// the condition that enables "Treinar". Stops at the first missing slot.
bool TodosPadroesAssociados(const Rede* rede);

// Why `identificacao` cannot name a new network (empty, a line break, a character the files cannot
// hold), or nothing when it can.
std::optional<std::string> RecusaIdentificacaoRede(const std::string& identificacao);
// Why hidden layers with the node counts `nosOcultos` cannot be built (1 to 4 layers of 1 to 20
// nodes), or nothing.
std::optional<std::string> RecusaCamadas(const std::vector<int32_t>& nosOcultos);

// Each answers why the command cannot run on `rede` (which may be absent), or nothing.
std::optional<std::string> RecusaSalvarRede(const Rede* rede);
std::optional<std::string> RecusaCarregarTreino(const Rede* rede);
std::optional<std::string> RecusaSalvarTreino(const Rede* rede);
std::optional<std::string> RecusaCarregarPadroes(const Rede* rede);
std::optional<std::string> RecusaSalvarPadroes(const Rede* rede);
std::optional<std::string> RecusaTreinar(const Rede* rede);
std::optional<std::string> RecusaClassificar(const Rede* rede);

inline constexpr char MensagemSemConjuntoTeste[] =
    "Nenhum conjunto de teste foi carregado ou gerado";

// Variants of the stored patterns, `m` with `k` cells flipped of each, need every pattern
// associated and room for them in the test set `conjunto` (none yet: an empty one).
std::optional<std::string> RecusaGerarTeste(const Rede* rede, const ConjuntoTeste* conjunto,
                                            int32_t k, int64_t m);
// Saving needs a test set, reading one with the network a connected network and a set with
// drawings; stopping on the test error (a patience) needs such a set too.
std::optional<std::string> RecusaSalvarTeste(const ConjuntoTeste* conjunto);
std::optional<std::string> RecusaTestarConjunto(const Rede* rede, const ConjuntoTeste* conjunto);
std::optional<std::string> RecusaPararPeloTeste(const ConjuntoTeste* conjunto);
// The noise and the stop on the test error are made by the exact trainer: a double run refuses
// them.
std::optional<std::string> RecusaPrecisaoDoTreino(const Sessao& sessao);

// Hands the five values of a read parameter file to DefineTreinamento exactly as read, creating
// the training set if needed and keeping the patterns of the slots below the new count. Refused
// unless the network is connected.
ResultadoComando AplicaTreino(Rede* rede, const DescricaoTreino& treino);

// Stores the patterns of a read pattern file in slots 0 to n-1, all of them or, when refused,
// none. Refused unless the parameters are defined. A file with more patterns than the training
// set's count m gives its first m with the warning MensagemPadroesExcedentes; with fewer, the
// slots after them keep what they held.
ResultadoComando AplicaPadroes(Rede* rede, const DescricaoPadroes& padroes);

// "O Arquivo escolhido contêm 16 padrão(ões), ... só serão utilizados 10 padrão(ões) do arquivo.",
// with the file's count as the file writes it.
std::string MensagemPadroesExcedentes(const std::string& textoNumPadroes, int32_t usados);

// A connected network named `identificacao` with hidden layers "C1" onwards of `nosOcultos` nodes,
// built in the order the topology panel builds it, its random weights drawn from `fonte`. Throws
// ErroPrecondicao for counts RecusaCamadas refuses.
std::unique_ptr<Rede> CriaRedeConectada(const std::string& identificacao,
                                        const std::vector<int32_t>& nosOcultos,
                                        std::shared_ptr<FonteAleatoria> fonte,
                                        Rede::MostraMensagem mensagem = nullptr);

// A new network with the identification, topology and weights of a read network file, without a
// training set; nothing else changes, so the caller replaces its network only once this returns.
std::unique_ptr<Rede> CriaRedeDoArquivo(const DescricaoRede& descricao,
                                        std::shared_ptr<FonteAleatoria> fonte,
                                        Rede::MostraMensagem mensagem = nullptr);

// Why `nome` cannot name the file of a save: empty, only a folder ("pasta/", "/", "..") or only an
// extension (".Rede"), which would write a hidden file without a name; nothing when it can.
std::optional<std::string> RecusaNomeArquivo(const std::string& nome);

// The file name a save command writes: `nome` with the extension of its file-name part (from the
// last "." on) replaced by `extensao` (".Rede"), or `extensao` appended when it has none.
std::string ComExtensao(const std::string& nome, const std::string& extensao);
