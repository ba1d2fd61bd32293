#include "lote/Argumentos.h"

#include <algorithm>

#include "comandos/RegrasComandos.h"
#include "lote/Passos.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

bool SoDigitos(const std::string& texto) {
    if (texto.empty()) return false;
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

std::vector<std::string> Divide(const std::string& texto, char separador) {
    std::vector<std::string> partes(1);
    for (char c : texto) {
        if (c == separador)
            partes.emplace_back();
        else
            partes.back() += c;
    }
    return partes;
}

bool EhOpcao(const std::string& texto) { return texto.size() > 2 && texto.rfind("--", 0) == 0; }

// "de" and `oQue` as Portuguese joins them with an article: "do nome", "da identificação".
std::string ComDe(const std::string& oQue) {
    for (const auto& [artigo, contraido] :
         {std::pair{"o ", "do "}, {"a ", "da "}, {"os ", "dos "}, {"as ", "das "}})
        if (oQue.starts_with(artigo)) return contraido + oQue.substr(std::string(artigo).size());
    return "de " + oQue;
}

// Reads the options and steps in order; checks that belong to the whole line come after.
class Leitor {
  public:
    Leitor(const std::vector<std::string>& argumentos, char separadorPadrao, int32_t nucleos)
        : Argumentos(argumentos) {
        Linha.Gerais.Separador = separadorPadrao;
        Linha.Experimento.Paralelo = nucleos;
    }

    LinhaDeComando Le() {
        for (const std::string& argumento : Argumentos) {
            Linha.Ajuda = argumento == "--help" || argumento == "-h";
            Linha.Versao = argumento == "--version";
            if (Linha.Ajuda || Linha.Versao) return Linha;
        }
        while (Posicao < Argumentos.size()) {
            const std::string atual = Argumentos[Posicao++];
            if (EhOpcao(atual))
                LeOpcao(atual);
            else if (atual == "experimento" && !Linha.ModoExperimento && Linha.Passos.empty())
                Linha.ModoExperimento = true;
            else if (Linha.ModoExperimento)
                throw ErroUso("argumento inesperado para experimento: \"" + atual + "\"");
            else
                LePasso(atual);
        }
        VerificaModo();
        return Linha;
    }

  private:
    void LeOpcao(const std::string& atual) {
        std::string nome = atual, valor;
        const std::size_t igual = atual.find('=');
        const bool valorJunto = igual != std::string::npos;
        if (valorJunto) {
            nome = atual.substr(0, igual);
            valor = atual.substr(igual + 1);
        }
        const auto pegaValor = [&]() {
            if (valorJunto) return valor;
            if (Posicao >= Argumentos.size()) throw ErroUso("falta o valor de " + nome);
            return Argumentos[Posicao++];
        };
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
        } else if (nome == "--semente") {
            Linha.Gerais.Semente =
                static_cast<uint32_t>(LeNumero(pegaValor(), 0, INT32_MAX, "--semente"));
            OpcoesDosPassos.push_back(nome);
        } else if (nome == "--camadas") {
            Linha.Experimento.Camadas = LeCamadas(pegaValor());
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--treino") {
            Linha.Experimento.Treino = pegaValor();
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--padroes") {
            Linha.Experimento.Padroes = pegaValor();
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--sementes") {
            Linha.Experimento.Sementes = LeSementes(pegaValor());
            OpcoesDoExperimento.push_back(nome);
        } else if (nome == "--paralelo") {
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
        definicao->Le(argumentos, passo);
        Linha.Passos.push_back(std::move(passo));
    }

    void VerificaModo() {
        if (Linha.ModoExperimento) {
            if (!OpcoesDosPassos.empty())
                throw ErroUso(OpcoesDosPassos.front() + " não vale para experimento");
            const OpcoesExperimento& experimento = Linha.Experimento;
            if (experimento.Camadas.empty()) throw ErroUso("experimento precisa de --camadas");
            if (experimento.Treino.empty()) throw ErroUso("experimento precisa de --treino");
            if (experimento.Padroes.empty()) throw ErroUso("experimento precisa de --padroes");
            if (experimento.Sementes.empty()) throw ErroUso("experimento precisa de --sementes");
            return;
        }
        if (!OpcoesDoExperimento.empty())
            throw ErroUso(OpcoesDoExperimento.front() + " só vale para experimento");
        if (Linha.Passos.empty()) throw ErroUso("nenhum passo foi dado");
        // Standard input is read to its end once.
        if (std::count_if(Linha.Passos.begin(), Linha.Passos.end(),
                          [](const Passo& passo) { return passo.LeEntradaPadrao; }) > 1)
            throw ErroUso("só um passo pode ler a entrada padrão (\"-\")");
    }

    const std::vector<std::string>& Argumentos;
    std::size_t Posicao = 0;                       // the next argument to read
    LinhaDeComando Linha;                          // what has been read so far
    std::vector<std::string> OpcoesDosPassos;      // options that only a sequence of steps takes
    std::vector<std::string> OpcoesDoExperimento;  // options that only experimento takes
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
        texto += cabeca + std::string(espacos, ' ');
        for (char c : definicao.Ajuda) texto += c == '\n' ? "\n" + recuo : std::string(1, c);
        texto += "\n" + recuo + "ex.: " + std::string(definicao.Exemplo) + "\n";
    }
    return texto;
}

}  // namespace

ArgumentosPasso::ArgumentosPasso(const std::vector<std::string>& argumentos, std::size_t& posicao,
                                 std::string_view nomePasso)
    : Argumentos(argumentos), Posicao(posicao), NomePasso(nomePasso) {}

const std::string& ArgumentosPasso::Obrigatorio(const std::string& oQue) {
    if (Posicao >= Argumentos.size() || EhOpcao(Argumentos[Posicao]))
        throw ErroUso(NomePasso + " precisa " + ComDe(oQue));
    return Argumentos[Posicao++];
}

std::optional<std::string> ArgumentosPasso::ContagemOpcional() {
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
    int64_t valor = static_cast<int64_t>(minimo) - 1;
    try {
        if (!negativo) valor = LeInteiro(texto);
    } catch (const ErroConversao&) {
    }
    if (valor < minimo || valor > maximo)
        throw ErroUso(oQue + " deve ir " + faixa + ", não " + texto);
    return static_cast<int32_t>(valor);
}

LinhaDeComando LeLinhaDeComando(const std::vector<std::string>& argumentos, char separadorPadrao,
                                int32_t nucleos) {
    return Leitor(argumentos, separadorPadrao, nucleos).Le();
}

TEntrada LeDesenho(const std::string& texto) {
    const std::string erro =
        "o desenho deve ter 20 valores +1 ou -1, em 5 linhas de 4 (como +1-1-1+1), com ou sem "
        "\"/\" ou \",\" entre as linhas, não \"" +
        texto + "\"";
    std::string valores;
    int separadores = 0;
    std::size_t desdeUltimo = 0;  // characters since the last separator
    for (char c : texto) {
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
    if ((separadores != 0 && separadores != 4) || valores.size() != 2 * NosEntrada)
        throw ErroUso(erro);
    TEntrada entrada{};
    for (int32_t i = 0; i < NosEntrada; ++i) {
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
    for (const std::string& parte : Divide(texto, ','))
        camadas.push_back(LeNumero(parte, 1, MaximoNosOcultos, "o número de nós de cada camada"));
    if (camadas.size() > MaximoCamadasOcultas)
        throw ErroUso("a rede pode ter de 1 a 4 camadas ocultas, não " +
                      FormataInteiro(static_cast<int64_t>(camadas.size())) + " (\"" + texto +
                      "\")");
    return camadas;
}

std::vector<uint32_t> LeSementes(const std::string& texto) {
    // Enough for any experiment a person waits for; a typo such as 1-2000000000 is refused.
    constexpr std::size_t MaximoSementes = 1000000;
    std::vector<uint32_t> sementes;
    for (const std::string& parte : Divide(texto, ',')) {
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
        if (static_cast<std::size_t>(ultima - primeira) >= MaximoSementes - sementes.size())
            throw ErroUso("--sementes pede mais de 1000000 execuções");
        for (int64_t s = primeira; s <= ultima; ++s) sementes.push_back(static_cast<uint32_t>(s));
    }
    return sementes;
}

std::string MensagemDeUso(const ErroUso& erro) {
    std::string motivo = erro.what();
    if (!motivo.ends_with('.')) motivo += '.';
    return "lumivarta-lote: " + motivo + "\nExperimente 'lumivarta-lote --help'.\n";
}

std::string TextoAjuda() {
    return R"(lumivarta-lote: os comandos da janela do Lumivarta em sequência, para experimentos
repetidos e registrados. Os passos rodam em ordem sobre uma rede atual, como na janela.

uso: lumivarta-lote [opções] PASSO [PASSO...]
     lumivarta-lote experimento --camadas C --treino T --padroes P --sementes S [--paralelo N]

Passos:
)" + TextoPassos() +
           R"(
Arquivos: carregar-rede R1 lê R1 ou, quando R1 não existe, R1.Rede, o arquivo que salvar-rede R1
grava (e assim com .Treino e .Padrao). F igual a - lê o arquivo da entrada padrão, num só passo.

Opções:
  --json                  um objeto JSON por passo, um por linha, na saída padrão.
  --continuar             um passo recusado mostra a mensagem e a sequência segue sem mudar
                          nada; sem esta opção a sequência para ali.
  --separador , | .       separador decimal dos arquivos gravados e dos números mostrados
                          (padrão: o das configurações regionais).
  --semente N             fixa o gerador aleatório dos pesos de criar-rede.
  --help                  este texto.
  --version               a versão do programa.

experimento: para cada semente, uma rede nova com as camadas dadas, os parâmetros e os padrões
carregados, um treinamento e um teste com 1 célula trocada; no fim uma tabela das sementes (erro
médio final, rodadas, padrões certos, acerto com 1 célula trocada) e um resumo. Aceita --json e
--separador.
  --camadas CAMADAS       as camadas ocultas de cada rede, como em criar-rede.
  --treino F              o arquivo de parâmetros de treinamento.
  --padroes F             o arquivo de padrões.
  --sementes S            as sementes: 1-20, 7 ou uma lista como 1-5,9,12-13.
  --paralelo N            quantas execuções ao mesmo tempo (padrão: todos os núcleos); o
                          resultado de cada semente não depende de N.
  ex.: lumivarta-lote experimento --camadas 10 --treino R1.Treino --padroes R1.Padrao \
           --sementes 1-20

Saída: 0 quando todos os passos rodaram, 1 quando um passo foi recusado ou um arquivo estava
errado, 2 quando a linha de comando está malformada.

Exemplo:
  lumivarta-lote --semente 7 criar-rede R1 10 carregar-treino R1.Treino \
      carregar-padroes R1.Padrao treinar testar salvar-rede R1
)";
}
