/*
 * Turns the arguments of lumivarta-lote into one LinhaDeComando, or throws ErroUso with a message
 * for the user. Leitor walks the arguments with a single position, which LeOpcao and, through
 * ArgumentosPasso, the steps' own readers move forward as they take values. An option may come
 * before the word that sets the mode, so reading just notes which kind of line it belongs to, and
 * VerificaModo judges the whole line at the end. The free functions turn single texts into
 * numbers, lists or a drawing under the same error type, and TextoAjuda builds the help around the
 * step table.
 */
#include "lote/Argumentos.h"

#include <algorithm>
#include <limits>

#include "comandos/RegrasComandos.h"
#include "comandos/TestePadroes.h"
#include "lote/Passos.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

// An empty text is no number. FaixaOpcional counts on this to turn down "5-" and "-5", and
// LeNumero to refuse an empty list item. Signs and spaces are not digits either.
bool SoDigitos(const std::string& texto) {
    if (texto.empty()) return false;
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

// The parts of `texto` between any of the characters of `separadores`.
std::vector<std::string> Divide(const std::string& texto, std::string_view separadores) {
    // Starting with one part means the result has at least one item, even for an empty text, so
    // callers may use front(). Empty parts are kept: "1,,2" gives "1", "" and "2", and the number
    // readers then refuse the empty one instead of skipping it.
    std::vector<std::string> partes(1);
    for (char c : texto) {
        if (separadores.find(c) != std::string_view::npos)
            partes.emplace_back();
        else
            partes.back() += c;
    }
    return partes;
}

// More than two characters are needed, so a bare "-", which names standard input, and a bare "--"
// are ordinary arguments.
bool EhOpcao(const std::string& texto) { return texto.size() > 2 && texto.rfind("--", 0) == 0; }

// "de" and `oQue` as Portuguese joins them with an article: "do nome", "da identificação".
std::string ComDe(const std::string& oQue) {
    // The blank belongs to each prefix, which keeps "o " from matching a text that begins with "os
    // ". "a identificação" becomes "da identificação"; a text without an article gets a plain "de
    // ".
    for (const auto& [artigo, contraido] :
         {std::pair{"o ", "do "}, {"a ", "da "}, {"os ", "dos "}, {"as ", "das "}})
        if (oQue.starts_with(artigo)) return contraido + oQue.substr(std::string(artigo).size());
    return "de " + oQue;
}

// Reads the options and steps in order; checks that belong to the whole line come after.
class Leitor {
  public:
    // The decimal separator and the number of parallel runs start from the caller's defaults;
    // --separador and --paralelo replace them if given.
    Leitor(const std::vector<std::string>& argumentos, char separadorPadrao, int32_t nucleos)
        : Argumentos(argumentos) {
        Linha.Gerais.Separador = separadorPadrao;
        Linha.Experimento.Paralelo = nucleos;
    }

    LinhaDeComando Le() {
        // Help and version are looked for before anything is parsed, so they win even on a line
        // that would be refused, and even where the word stands in the place of an option's value.
        // The first one found decides, and VerificaModo is not reached.
        for (const std::string& argumento : Argumentos) {
            Linha.Ajuda = argumento == "--help" || argumento == "-h";
            Linha.Versao = argumento == "--version";
            if (Linha.Ajuda || Linha.Versao) return Linha;
        }
        // Posicao moves in three places: here, in LeOpcao for an option's value, and in
        // ArgumentosPasso for a step's arguments. Each turn therefore starts at the first argument
        // nobody has taken.
        while (Posicao < Argumentos.size()) {
            const std::string atual = Argumentos[Posicao++];
            // Options are recognised first, so they may stand between steps or files. The two mode
            // words count as such just while no mode is set and no step has been read; after a
            // step, "experimento" goes to LePasso like another step name, and after juntar it is
            // taken as a file.
            if (EhOpcao(atual))
                LeOpcao(atual);
            else if (atual == "experimento" && !EmSubcomando() && Linha.Passos.empty())
                Linha.ModoExperimento = true;
            else if (atual == "juntar" && !EmSubcomando() && Linha.Passos.empty())
                Linha.ModoJuntar = true;
            else if (Linha.ModoJuntar)
                Linha.Juntar.Arquivos.push_back(atual);
            else if (Linha.ModoExperimento)
                throw ErroUso("argumento inesperado para experimento: \"" + atual + "\"");
            else
                LePasso(atual);
        }
        // Comes after the last argument because the mode, the lists and the steps must be complete
        // before they can be compared.
        VerificaModo();
        return Linha;
    }

  private:
    bool EmSubcomando() const { return Linha.ModoExperimento || Linha.ModoJuntar; }

    // Stores an option's value and, where the option does not suit every mode, notes its name in
    // one of the three lists. It cannot refuse it here: in "--camadas 10 experimento" the mode
    // comes after the option. A repeated option replaces the earlier value.
    void LeOpcao(const std::string& atual) {
        std::string nome = atual, valor;
        // Splits at the first "=", so "--saida=a=b" gives the value "a=b". The value may be empty,
        // as in "--saida=".
        const std::size_t igual = atual.find('=');
        const bool valorJunto = igual != std::string::npos;
        if (valorJunto) {
            nome = atual.substr(0, igual);
            valor = atual.substr(igual + 1);
        }
        // Without "=", the next argument is taken as it stands, even one that begins with dashes,
        // and Posicao moves past it. That lets "-" reach the options that read standard input, and
        // leaves it to the option's own check to refuse a negative number.
        const auto pegaValor = [&]() {
            if (valorJunto) return valor;
            if (Posicao >= Argumentos.size()) throw ErroUso("falta o valor de " + nome);
            return Argumentos[Posicao++];
        };
        // Refuses "--json=1" and the like; otherwise the value would be dropped silently.
        const auto semValor = [&]() {
            if (valorJunto) throw ErroUso(nome + " não leva valor");
        };
        if (nome == "--json") {
            semValor();
            Linha.Gerais.Json = true;
        } else if (nome == "--continuar") {
            semValor();
            Linha.Gerais.Continuar = true;
            OpcoesDosPassos.push_back(nome);
        } else if (nome == "--separador") {
            const std::string separador = pegaValor();
            if (separador != "," && separador != ".")
                throw ErroUso("--separador deve ser \",\" ou \".\", não \"" + separador + "\"");
            Linha.Gerais.Separador = separador[0];
        } else if (nome == "--precisao") {
            const std::string texto = pegaValor();
            const std::optional<Precisao> precisao = PrecisaoDoNome(texto);
            if (!precisao)
                throw ErroUso("--precisao deve ser \"exata\" ou \"dupla\", não \"" + texto + "\"");
            Linha.Gerais.PrecisaoDoTreino = *precisao;
            PrecisaoDada = true;
        } else if (nome == "--semente") {
            // The upper limit INT32_MAX keeps the value within what LeNumero can return, so the
            // conversion to unsigned loses nothing.
            Linha.Gerais.Semente =
                static_cast<uint32_t>(LeNumero(pegaValor(), 0, INT32_MAX, "--semente"));
            OpcoesDosPassos.push_back(nome);
        } else if (nome == "--ruido") {
            // One value for a sequence of steps, a list for experimento.
            Linha.Experimento.Ruidos.clear();
            // The list is emptied beforehand so that a second --ruido replaces the first instead
            // of adding to it.
            for (const std::string& parte : Divide(pegaValor(), ",;"))
                Linha.Experimento.Ruidos.push_back(LeNumero(parte, 0, NosEntrada, "--ruido"));
            // front() exists because Divide returns at least one part. A sequence of steps uses
            // this single value, and VerificaModo refuses a longer list there.
            Linha.Gerais.Ruido = Linha.Experimento.Ruidos.front();
            Ruido = true;
        } else if (nome == "--teste") {
            Linha.Experimento.Teste = pegaValor();
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--paciencia") {
            Linha.Gerais.Paciencia = LeNumero(pegaValor(), 1, INT32_MAX, "--paciencia");
            OpcoesDosPassos.push_back(nome);
        } else if (nome == "--amostras") {
            Linha.Gerais.Amostras =
                LeNumero(pegaValor(), 1, static_cast<int32_t>(NumVariantes(10)), "--amostras");
            OpcoesDosPassos.push_back(nome);
        } else if (nome == "--camadas") {
            // One topology per argument, as many as follow: each begins with a digit.
            std::vector<std::vector<int32_t>>& camadas = Linha.Experimento.Camadas;
            // Replaces the list with the first topology; the loop below adds the ones that follow.
            camadas = {LeCamadas(pegaValor())};
            // In "--camadas 10 20 --treino T" this takes 20 and stops at "--treino". With "=" just
            // the joined value belongs to the option, so "--camadas=10 20" leaves 20 to the main
            // loop. The test for an empty argument must come before its first character is read.
            while (!valorJunto && Posicao < Argumentos.size() && !Argumentos[Posicao].empty() &&
                   Argumentos[Posicao][0] >= '0' && Argumentos[Posicao][0] <= '9')
                camadas.push_back(LeCamadas(Argumentos[Posicao++]));
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--momento") {
            Linha.Experimento.Momentos = LeReais(pegaValor(), nome);
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--aprendizado") {
            Linha.Experimento.Aprendizados = LeReais(pegaValor(), nome);
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--taxa-erro") {
            Linha.Experimento.TaxasErro = LeReais(pegaValor(), nome);
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--rodadas") {
            // Emptied first, like the noise list, so that the last --rodadas on the line counts.
            Linha.Experimento.Rodadas.clear();
            for (const std::string& parte : Divide(pegaValor(), ",;"))
                Linha.Experimento.Rodadas.push_back(
                    LeNumero(parte, 1, INT32_MAX, "cada item de --rodadas"));
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--parte") {
            Linha.Experimento.Parte = LeParte(pegaValor());
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--saida") {
            Linha.Experimento.Saida = NomeDeArquivo(nome, pegaValor());
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--retomar") {
            Linha.Experimento.Retomar = NomeDeArquivo(nome, pegaValor());
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--csv") {
            // Stored for both modes, since the mode word may not have been read yet. VerificaModo
            // refuses it for a plain sequence of steps.
            Linha.Experimento.Csv = Linha.Juntar.Csv = NomeDeArquivo(nome, pegaValor());
            OpcoesDasTabelas.push_back(nome);
        } else if (nome == "--treino") {
            // Kept without a check here: an empty name looks like an option that was not given,
            // and VerificaModo refuses it for experimento.
            Linha.Experimento.Treino = pegaValor();
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--padroes") {
            Linha.Experimento.Padroes = pegaValor();
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--sementes") {
            Linha.Experimento.Sementes = LeSementes(pegaValor());
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--verboso") {
            semValor();
            Linha.Experimento.Verboso = true;
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--paralelo") {
            // Replaces the default number of runs at a time that the constructor took from
            // `nucleos`.
            Linha.Experimento.Paralelo = LeNumero(pegaValor(), 1, 1024, "--paralelo");
            OpcoesDoExperimento.push_back(nome);
        } else {
            throw ErroUso("opção desconhecida: " + nome);
        }
    }

    void LePasso(const std::string& nome) {
        const DefinicaoPasso* definicao = AchaPasso(nome);
        if (!definicao) throw ErroUso("passo desconhecido: \"" + nome + "\"");
        Passo passo;
        passo.Definicao = definicao;
        ArgumentosPasso argumentos(Argumentos, Posicao, nome);
        // The step's reader takes its arguments through an object that shares Posicao, so the main
        // loop goes on right after them. This is also why a network may be called "experimento":
        // the name is consumed here and does not reach the test for the mode words.
        definicao->Le(argumentos, passo);
        Linha.Passos.push_back(std::move(passo));
    }

    // The file an option names, refused as a save refuses its name: an empty one would read as
    // the option not given.
    static std::string NomeDeArquivo(const std::string& opcao, const std::string& nome) {
        if (const std::optional<std::string> recusa = RecusaNomeArquivo(nome))
            throw ErroUso(opcao + ": " + *recusa);
        return nome;
    }

    static ParteGrade LeParte(const std::string& texto) {
        // Splits at the first slash. In "1/2/3" the N would be "2/3", which LeNumero refuses.
        const std::size_t barra = texto.find('/');
        if (barra == std::string::npos)
            throw ErroUso("--parte deve ser I/N (como 0/4), não \"" + texto + "\"");
        ParteGrade parte;
        parte.Total = LeNumero(texto.substr(barra + 1), 1, MaximoPartes, "o N de --parte I/N");
        parte.Indice = LeNumero(texto.substr(0, barra), 0, parte.Total - 1, "o I de --parte I/N");
        return parte;
    }

    // Judges the line as a whole and throws at the first conflict. The check on precision comes
    // first and holds for every mode; then juntar and experimento have a block each that ends in a
    // return, so the code after them deals with steps alone. A new option must be noted in the
    // right list in LeOpcao, or it will be accepted here in modes that ignore it.
    void VerificaModo() {
        // The double trainer has no noise and measures no test error.
        const bool comRuido = std::any_of(Linha.Experimento.Ruidos.begin(),
                                          Linha.Experimento.Ruidos.end(),
                                          [](int32_t ruido) { return ruido > 0; });
        // Just a noise above 0 conflicts with double precision, so "--ruido 0" is accepted with
        // it.
        if (Linha.Gerais.PrecisaoDoTreino != Precisao::Exata && (comRuido || Linha.Gerais.Paciencia))
            throw ErroUso(std::string(comRuido ? "--ruido" : "--paciencia") +
                          " só vale com a precisão exata");
        if (Linha.ModoJuntar) {
            // Noise suits both steps and experimento, so it is in none of the option lists and
            // needs its own flag to be refused here.
            if (Ruido) throw ErroUso("--ruido não vale para juntar");
            if (!OpcoesDosPassos.empty())
                throw ErroUso(OpcoesDosPassos.front() + " não vale para juntar");
            if (!OpcoesDoExperimento.empty())
                throw ErroUso(OpcoesDoExperimento.front() + " não vale para juntar");
            // An explicit "exata" is the same value as the default, so a separate flag tells
            // whether the option was on the line.
            if (PrecisaoDada)
                throw ErroUso("--precisao não vale para juntar: a precisão vem das execuções");
            if (Linha.Juntar.Arquivos.empty()) throw ErroUso("juntar precisa dos arquivos");
            // Standard input is read to its end once.
            if (std::count(Linha.Juntar.Arquivos.begin(), Linha.Juntar.Arquivos.end(), "-") > 1)
                throw ErroUso("só um dos arquivos de juntar pode ser a entrada padrão (\"-\")");
            return;
        }
        if (Linha.ModoExperimento) {
            if (!OpcoesDosPassos.empty())
                throw ErroUso(OpcoesDosPassos.front() + " não vale para experimento");
            // An empty list or text means the option was not given; these four have no default to
            // fall back on.
            const OpcoesExperimento& experimento = Linha.Experimento;
            if (experimento.Camadas.empty()) throw ErroUso("experimento precisa de --camadas");
            if (experimento.Treino.empty()) throw ErroUso("experimento precisa de --treino");
            if (experimento.Padroes.empty()) throw ErroUso("experimento precisa de --padroes");
            if (experimento.Sementes.empty()) throw ErroUso("experimento precisa de --sementes");
            VerificaTamanhoDaGrade();
            return;
        }
        // Names the first such option in the order of the line, even when there are several.
        if (!OpcoesDoExperimento.empty())
            throw ErroUso(OpcoesDoExperimento.front() + " só vale para experimento");
        // The main reader accepts a list because it may belong to experimento; at this point it is
        // known that it does not.
        if (Linha.Experimento.Ruidos.size() > 1)
            throw ErroUso("uma lista em --ruido só vale para experimento; treinar usa um K");
        if (!OpcoesDasTabelas.empty())
            throw ErroUso(OpcoesDasTabelas.front() + " só vale para experimento e juntar");
        if (Linha.Passos.empty()) throw ErroUso("nenhum passo foi dado");
        // The sample size belongs to the steps that test a range of K.
        bool faixa = false;
        // A step with a KMaximo of 0 or more tests a range. The sample size is handed to it now,
        // not while it is read, because --amostras may come later on the line than the step.
        for (Passo& passo : Linha.Passos)
            if (passo.KMaximo >= 0) {
                faixa = true;
                passo.Amostras = Linha.Gerais.Amostras.value_or(AmostrasPadrao);
            }
        // With no range to apply to, the option would have no effect, so it is refused instead of
        // ignored.
        if (Linha.Gerais.Amostras && !faixa)
            throw ErroUso("--amostras só vale para testar com uma faixa de K, como testar 0-10");
        // Standard input is read to its end once.
        if (std::count_if(Linha.Passos.begin(), Linha.Passos.end(),
                          [](const Passo& passo) { return passo.LeEntradaPadrao; }) > 1)
            throw ErroUso("só um passo pode ler a entrada padrão (\"-\")");
    }

    // Multiplies the seeds by the length of each list. Two topologies, two momentum values and 20
    // seeds make 2 · 2 · 20 = 80 runs.
    void VerificaTamanhoDaGrade() const {
        const OpcoesExperimento& e = Linha.Experimento;
        int64_t execucoes = static_cast<int64_t>(e.Sementes.size());
        // A list that was not given counts as one item, since the grid then has a single value on
        // that axis; multiplying by 0 would let a grid of any size through. The limit is tested
        // after each factor, which keeps the product small.
        for (const std::size_t itens : {e.Camadas.size(), e.Momentos.size(), e.Aprendizados.size(),
                                        e.TaxasErro.size(), e.Rodadas.size(), e.Ruidos.size()}) {
            // Every list holds at most one item per argument character, so no product overflows
            // before it passes the limit.
            execucoes *= static_cast<int64_t>(std::max<std::size_t>(itens, 1));
            if (execucoes > MaximoExecucoes)
                throw ErroUso("a grade pede mais de " + FormataInteiro(MaximoExecucoes) +
                              " execuções (configurações vezes sementes)");
        }
    }

    // Held by reference, so the caller's vector must outlive the reader. LeLinhaDeComando uses the
    // reader within a single expression and gets the result by value.
    const std::vector<std::string>& Argumentos;
    std::size_t Posicao = 0;                       // the next argument to read
    LinhaDeComando Linha;                          // what has been read so far
    std::vector<std::string> OpcoesDosPassos;      // options that only a sequence of steps takes
    std::vector<std::string> OpcoesDoExperimento;  // options that only experimento takes
    std::vector<std::string> OpcoesDasTabelas;     // options of experimento and juntar
    bool Ruido = false;                            // --ruido, of a sequence or of experimento
    bool PrecisaoDada = false;                     // --precisao, of the steps and experimento
};

// The steps' part of --help: each step's name and arguments, then its description and its
// example in a column of their own.
std::string TextoPassos() {
    constexpr std::size_t Coluna = 26;  // where the descriptions begin
    const std::string recuo(Coluna, ' ');
    std::string texto;
    for (const DefinicaoPasso& definicao : TabelaPassos()) {
        std::string cabeca = "  " + std::string(definicao.Nome);
        if (!definicao.Uso.empty()) cabeca += " " + std::string(definicao.Uso);
        // A head too long for the column still gets two spaces; the help test refuses the row.
        const std::size_t espacos = cabeca.size() + 2 <= Coluna ? Coluna - cabeca.size() : 2;
        // A head of 20 characters gets 6 blanks to reach column 26; one of 24 gets the minimum of
        // 2, and so does a longer one, whose description then starts further right.
        texto += cabeca + std::string(espacos, ' ');
        // A line break inside a description is followed by the indent, so its next line starts in
        // the same column.
        for (char c : definicao.Ajuda) texto += c == '\n' ? "\n" + recuo : std::string(1, c);
        texto += "\n" + recuo + "ex.: " + std::string(definicao.Exemplo) + "\n";
    }
    return texto;
}

}  // namespace

// Posicao is the reader's own counter, held by reference: what the methods below consume is
// consumed for the main loop too.
ArgumentosPasso::ArgumentosPasso(const std::vector<std::string>& argumentos, std::size_t& posicao,
                                 std::string_view nomePasso)
    : Argumentos(argumentos), Posicao(posicao), NomePasso(nomePasso) {}

// Returns the next argument and moves past it. The end of the line or an option in its place means
// the argument is missing, and the message is built from the step's name and `oQue`, as in "X
// precisa do nome". A lone "-" is accepted, since EhOpcao does not take it for an option.
const std::string& ArgumentosPasso::Obrigatorio(const std::string& oQue) {
    if (Posicao >= Argumentos.size() || EhOpcao(Argumentos[Posicao]))
        throw ErroUso(NomePasso + " precisa " + ComDe(oQue));
    return Argumentos[Posicao++];
}

std::optional<std::string> ArgumentosPasso::FaixaOpcional() {
    if (Posicao >= Argumentos.size()) return std::nullopt;
    const std::string& texto = Argumentos[Posicao];
    // Without a dash, `traco` is npos and substr(0, npos) is the whole text, so a plain "5" passes
    // the same test as the first half of "0-10". In "1-2-3" the second half is "2-3", which is not
    // all digits, so it is no range.
    const std::size_t traco = texto.find('-');
    if (SoDigitos(texto.substr(0, traco)) &&
        (traco == std::string::npos || SoDigitos(texto.substr(traco + 1))))
        return Argumentos[Posicao++];
    // Posicao has not moved, so the main loop will read this argument as the next step or option.
    return std::nullopt;
}

std::optional<std::string> ArgumentosPasso::ContagemOpcional() {
    // Takes digits alone, so "0-10" is left unread here, and so is the name of a following step.
    if (Posicao < Argumentos.size() && SoDigitos(Argumentos[Posicao])) return Argumentos[Posicao++];
    return std::nullopt;
}

int32_t LeNumero(const std::string& texto, int32_t minimo, int32_t maximo,
                 const std::string& oQue) {
    const std::string faixa = "de " + FormataInteiro(minimo) + " a " + FormataInteiro(maximo);
    // A whole number out of the range, a negative one or one too long included, is told the
    // range; anything else is no whole number.
    const bool negativo = texto.starts_with('-') && SoDigitos(texto.substr(1));
    if (!negativo && !SoDigitos(texto))
        throw ErroUso(oQue + " deve ser um número inteiro " + faixa + ", não \"" + texto + "\"");
    // Starts one below the range, in 64 bits so that the subtraction cannot overflow. A negative
    // text is not converted, and one that LeInteiro rejects with ErroConversao leaves the value as
    // it is; both then fail the range test below and get the message that names the range.
    int64_t valor = static_cast<int64_t>(minimo) - 1;
    try {
        if (!negativo) valor = LeInteiro(texto);
    } catch (const ErroConversao&) {
    }
    if (valor < minimo || valor > maximo)
        throw ErroUso(oQue + " deve ir " + faixa + ", não " + texto);
    // The range test has just shown that the value lies between two int32_t limits, so nothing is
    // cut off.
    return static_cast<int32_t>(valor);
}

LinhaDeComando LeLinhaDeComando(const std::vector<std::string>& argumentos, char separadorPadrao,
                                int32_t nucleos) {
    return Leitor(argumentos, separadorPadrao, nucleos).Le();
}

// Reads a drawing given on the command line in two passes: the first drops the separators while
// checking where they stand, the second reads the remaining characters two at a time.
TEntrada LeDesenho(const std::string& texto) {
    const std::string erro =
        "o desenho deve ter 20 valores +1 ou -1, em 5 linhas de 4 (como +1-1-1+1), com ou sem "
        "\"/\" ou \",\" entre as linhas, não \"" +
        texto + "\"";
    std::string valores;
    int separadores = 0;
    std::size_t desdeUltimo = 0;  // characters since the last separator
    for (char c : texto) {
        // A row is four values of two characters, hence 8 characters since the last separator. One
        // at the very start, or a second one right after another, finds a count of 0 and is
        // refused.
        if (c == '/' || c == ',') {
            // Separators stand only between rows of four values.
            if (desdeUltimo != 8) throw ErroUso(erro);
            ++separadores;
            desdeUltimo = 0;
        } else {
            valores += c;
            ++desdeUltimo;
        }
    }
    // Either no separators or all four between the five rows. Four of them account for 32
    // characters, and the required total of 40 leaves 8 for the last row, so that row needs no
    // check of its own.
    if ((separadores != 0 && separadores != 4) || valores.size() != 2 * NosEntrada)
        throw ErroUso(erro);
    TEntrada entrada{};
    for (int32_t i = 0; i < NosEntrada; ++i) {
        // The length was checked above, so each of the 20 fields has its two characters.
        const std::string campo = valores.substr(2 * i, 2);
        if (campo == "+1")
            entrada[i] = 1;
        else if (campo == "-1")
            entrada[i] = -1;
        else
            throw ErroUso(erro);
    }
    return entrada;
}

std::vector<int32_t> LeCamadas(const std::string& texto) {
    std::vector<int32_t> camadas;
    // Comma and dash mean the same: "10-6" and "10,6" both give a hidden layer of 10 nodes
    // followed by one of 6. An empty part, as in "10-", is refused by LeNumero.
    for (const std::string& parte : Divide(texto, ",-"))
        camadas.push_back(LeNumero(parte, 1, MaximoNosOcultos, "o número de nós de cada camada"));
    // Just the upper limit needs a test, because Divide returns at least one part and each part
    // adds a layer.
    if (camadas.size() > MaximoCamadasOcultas)
        throw ErroUso("a rede pode ter de 1 a " + FormataInteiro(MaximoCamadasOcultas) +
                      " camadas ocultas, não " +
                      FormataInteiro(static_cast<int64_t>(camadas.size())) + " (\"" + texto +
                      "\")");
    return camadas;
}

std::vector<uint32_t> LeSementes(const std::string& texto) {
    // Enough for any experiment a person waits for; a typo such as 1-2000000000 is refused.
    std::vector<uint32_t> sementes;
    for (const std::string& parte : Divide(texto, ",;")) {
        // A part is a single seed or an interval. Without a dash the whole part is the first
        // number and the last equals it; "-5" has an empty first number and is refused.
        const std::size_t traco = parte.find('-');
        const int32_t primeira =
            LeNumero(parte.substr(0, traco), 0, INT32_MAX, "cada semente de --sementes");
        int32_t ultima = primeira;
        if (traco != std::string::npos)
            ultima = LeNumero(parte.substr(traco + 1), 0, INT32_MAX, "cada semente de --sementes");
        if (ultima < primeira)
            throw ErroUso("o intervalo de sementes \"" + parte +
                          "\" está invertido: o primeiro "
                          "número deve ser o menor");
        // Tested before the interval is expanded, so a huge one costs no memory. An interval holds
        // ultima - primeira + 1 seeds, which is why equality is already too many: with nothing
        // read so far, exactly MaximoSementes seeds still pass. The difference fits, as both ends
        // are 0 or more and in order.
        if (static_cast<int64_t>(ultima - primeira) >=
            MaximoSementes - static_cast<int64_t>(sementes.size()))
            throw ErroUso("--sementes pede mais de 1000000 execuções");
        // The counter has 64 bits because `ultima` may be INT32_MAX, which a 32-bit counter could
        // not step past to end the loop. Seeds keep the order given, and repeats stay: "1-3,2"
        // gives 1, 2, 3, 2.
        for (int64_t s = primeira; s <= ultima; ++s) sementes.push_back(static_cast<uint32_t>(s));
    }
    return sementes;
}

std::vector<double> LeReais(const std::string& texto, const std::string& oQue) {
    // A semicolon anywhere makes it the separator and leaves the commas inside the items:
    // "0,5;0,9" is two values. Without one the comma separates, as in "0.5,0.9".
    const bool pontoEVirgula = texto.find(';') != std::string::npos;
    // With commas but neither point nor semicolon, "0,5" could be one value or two, so it is
    // refused. That covers lists of whole numbers too: "1,2" has to be written "1;2".
    if (!pontoEVirgula && texto.find('.') == std::string::npos &&
        texto.find(',') != std::string::npos)
        throw ErroUso(oQue + " \"" + texto +
                      "\" é ambíguo: escreva 0.5 para um valor, e 0.5,0.9 ou 0,5;0,9 para uma "
                      "lista");
    std::vector<double> valores;
    for (const std::string& parte : Divide(texto, pontoEVirgula ? ";" : ",")) {
        // Stays at -1 when the conversion throws, so a text that is no number falls into the same
        // refusal as a negative one.
        long double valor = -1;
        try {
            valor = LeReal(parte);
        } catch (const ErroConversao&) {
        }
        // Written as a negated comparison so that a NaN, which compares false, is refused too. The
        // upper test is needed because a long double may hold a value beyond the range of the
        // double it is converted to.
        if (!(valor >= 0) || valor > std::numeric_limits<double>::max())
            throw ErroUso("cada item de " + oQue + " deve ser um número real de 0 ou mais, não \"" +
                          parte + "\"");
        valores.push_back(valor == 0 ? 0.0 : static_cast<double>(valor));  // no "-0"
    }
    return valores;
}

// Adds the final period just when the reason lacks one: "falta o valor de --teste" is shown with a
// period, and a reason that already ends in one is not given a second.
std::string MensagemDeUso(const ErroUso& erro) {
    std::string motivo = erro.what();
    if (!motivo.ends_with('.')) motivo += '.';
    return "lumivarta-lote: " + motivo + "\nExperimente 'lumivarta-lote --help'.\n";
}

// The steps' section comes from TabelaPassos, so a new row there shows up by itself. The options
// are described by hand in the text below, and a change to a name, range or default in LeOpcao has
// to be repeated there.
std::string TextoAjuda() {
    return R"(lumivarta-lote: os comandos da janela do Lumivarta em sequência, para experimentos
repetidos e registrados. Os passos rodam em ordem sobre uma rede atual, como na janela.

uso: lumivarta-lote [opções] PASSO [PASSO...]
     lumivarta-lote experimento --camadas C... --treino T --padroes P --sementes S [opções]
     lumivarta-lote juntar F1 F2... [--csv F] [--json] [--separador , | .]

Passos:
)" + TextoPassos() +
           R"(
Arquivos: carregar-rede R1 lê R1 ou, quando R1 não existe, R1.Rede, o arquivo que salvar-rede R1
grava (e assim com .Treino, .Padrao e .Teste). F igual a - lê a entrada padrão: num só passo
carregar-*, em --retomar e em um dos arquivos de juntar; nenhuma outra opção a lê. Com um
conjunto de teste (carregar-teste, gerar-teste), treinar mede o erro e o acerto de teste com os
pesos de uma rodada a cada n e da última, sem mudar os pesos; n é o menor que faz as medidas
custarem no máximo um décimo do treino.

Opções:
  --json                  um objeto JSON por passo, um por linha, na saída padrão.
  --continuar             um passo recusado mostra a mensagem e a sequência segue sem mudar
                          nada; sem esta opção a sequência para ali.
  --separador , | .       separador decimal dos arquivos gravados e dos números mostrados
                          (padrão: o das configurações regionais).
  --semente N             fixa o gerador aleatório dos pesos de criar-rede (e as variantes de
                          gerar-teste).
  --precisao exata|dupla  como treinar e experimento treinam (padrão: exata). exata: em reais
                          de 80 bits, os mesmos resultados da janela. dupla: em double (IEEE),
                          no experimento com as sementes de cada configuração lado a lado nas
                          faixas vetoriais do processador, várias vezes mais rápido; resultados
                          próximos dos exatos, não iguais, e os mesmos em qualquer processador.
                          Onde o programa mostra um resultado, mostra a precisão: "precisao" no
                          JSON, a coluna precisao do CSV, o cabeçalho da tabela, o texto de
                          treinar e o rótulo da curva; um .Rede gravado depois de um treinar em
                          dupla é um .Rede comum, que não a registra. LUMIVARTA_SIMD=escalar,
                          sse2, avx2 ou avx512 força um caminho vetorial (sem mudar resultado).
  --ruido K               treinar troca K células (0 a 20) de cada padrão a cada apresentação,
                          sorteadas de uma fonte própria cuja semente vem da dos pesos; o
                          rótulo da curva diz "ruído K". O arquivo .Treino não guarda o ruído.
                          Só na precisão exata.
  --paciencia P           com um conjunto de teste, treinar para quando o erro de teste não
                          melhora por P rodadas e a rede fica com os pesos da rodada de menor
                          erro de teste. Só na precisão exata.
  --amostras N            testar A-B: variantes sorteadas de cada padrão acima de 3 células
                          trocadas (padrão: 1000).
  --help                  este texto.
  --version               a versão do programa.

experimento: uma grade de configurações (cada combinação das listas dadas, na ordem dada) e,
para cada configuração, uma rede nova por semente, com os parâmetros e os padrões carregados, um
treinamento e um teste com 1 célula trocada. No fim uma tabela com uma linha por configuração
(execuções, quantas aprendem todos os padrões, mediana das rodadas e quantas pararam pela taxa,
mediana do erro médio final, mediana do acerto com 1 célula trocada, com --teste a mediana do
acerto no conjunto de teste, quantas divergiram) e a melhor configuração por coluna. Uma execução que diverge (erro NaN) só conta em "Divergiram".
  --camadas C...          as camadas ocultas, uma topologia por item: 10 20 10-6 (ou 10,6).
  --treino F              o arquivo de parâmetros de treinamento.
  --padroes F             o arquivo de padrões.
  --sementes S            as sementes: 1-20, 7 ou uma lista como 1-5,9,12-13.
  --momento L             uma lista que substitui o momento do arquivo de parâmetros, como
                          0.5,0.9 ou 0,5;0,9 (com ";" entre os itens, a vírgula é decimal;
                          0,5 sozinho é recusado, por ser ambíguo).
  --aprendizado L         o mesmo para a taxa de aprendizado.
  --taxa-erro L           o mesmo para a taxa de erro de parada, em %.
  --rodadas L             o mesmo para o número de rodadas, em inteiros: 500,2000.
  --ruido L               os ruídos de treinamento, células trocadas em cada apresentação (0 a
                          20): 0,1,2 (padrão: 0, sem ruído); só na precisão exata.
  --teste F               um conjunto de teste (.Teste): cada execução dá o acerto nele, e a
                          tabela a mediana por configuração ("Acerto de teste").
  --paralelo N            quantas execuções ao mesmo tempo (padrão: os núcleos em que o
                          programa pode rodar, os da máscara de afinidade, como a de taskset,
                          até a cota de CPU do cgroup); o resultado de cada execução não
                          depende de N.
  --saida F               grava a linha JSON de cada execução em F assim que ela termina; F
                          fica travado até o fim, e outro experimento com o mesmo F é recusado.
  --retomar F             não roda de novo as execuções que já estão em F (com --saida F, as
                          novas vão para o fim de F); cada linha é conferida com a grade.
  --parte I/N             só as execuções cuja posição na grade (configuração, depois semente)
                          é I módulo N, de 0 a N-1: uma parte para cada tarefa de um cluster.
  --csv F                 uma linha CSV por execução, com o separador decimal de --separador.
  --verboso               diz na saída de erros, antes das execuções, quantas threads rodam
                          e, em precisão dupla, o caminho vetorial e o tamanho dos grupos.
  Ctrl+C (SIGINT ou SIGTERM) para de distribuir execuções, deixa terminar as que rodam, mostra
  a tabela do que terminou e quantas não rodaram, e sai com 130; um segundo Ctrl+C abandona as
  que rodam.
  ex.: lumivarta-lote experimento --camadas 10 20 --momento 0.5,0.9 --treino R1.Treino \
           --padroes R1.Padrao --sementes 1-20 --saida grade.jsonl

juntar: junta as linhas JSON (de --saida ou de --json) das partes de uma grade e mostra
exatamente a tabela de um experimento da grade inteira. Recusa execuções faltando, repetidas ou
de grades diferentes, e toda linha que não seja de uma execução da grade. Aceita --csv, --json
e --separador; um dos arquivos pode ser -, a entrada padrão.
  ex.: lumivarta-lote juntar parte-0.jsonl parte-1.jsonl parte-2.jsonl

Saída: 0 quando todos os passos rodaram, 1 quando um passo foi recusado ou um arquivo estava
errado, 2 quando a linha de comando está malformada, 130 quando um experimento foi interrompido.

Exemplo:
  lumivarta-lote --semente 7 criar-rede R1 10 carregar-treino R1.Treino \
      carregar-padroes R1.Padrao treinar testar salvar-rede R1
)";
}
