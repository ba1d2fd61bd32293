#include "tests/lote/ApoioLote.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "apoio/PastaTemporaria.h"
#include "plataforma/TextoNumero.h"

extern char** environ;

namespace {

// The child's environment: `ambiente` plus the sanitizers' settings of this process, so a
// sanitized build checks the program as strictly as the tests.
std::vector<std::string> AmbienteDoFilho(const std::vector<std::string>& ambiente) {
    std::vector<std::string> variaveis = ambiente;
    for (char** v = environ; *v; ++v) {
        const std::string_view variavel(*v);
        for (const std::string_view prefixo : {"ASAN_", "UBSAN_", "LSAN_"})
            if (variavel.substr(0, prefixo.size()) == prefixo) variaveis.emplace_back(variavel);
    }
    return variaveis;
}

std::vector<char*> Ponteiros(std::vector<std::string>& textos) {
    std::vector<char*> ponteiros;
    for (std::string& texto : textos) ponteiros.push_back(texto.data());
    ponteiros.push_back(nullptr);
    return ponteiros;
}

// Runs in the child after fork: never returns.
[[noreturn]] void ExecutaNoFilho(const std::string& pasta, std::vector<std::string> argumentos,
                                 std::vector<std::string> ambiente) {
    argumentos.insert(argumentos.begin(), LUMIVARTA_LOTE);
    std::vector<char*> argv = Ponteiros(argumentos);
    std::vector<char*> envp = Ponteiros(ambiente);
    if (chdir(pasta.c_str()) == 0) execve(LUMIVARTA_LOTE, argv.data(), envp.data());
    _exit(127);
}

int StatusDe(int estado) { return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1; }

}  // namespace

Execucao ExecutaLote(const std::string& pasta, const std::vector<std::string>& argumentos,
                     const std::vector<std::string>& ambiente) {
    PastaTemporaria capturas;
    const std::string saida = capturas / "saida", erros = capturas / "erros";
    std::vector<std::string> variaveis = AmbienteDoFilho(ambiente);
    const pid_t filho = fork();
    if (filho == 0) {
        const int fdSaida = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErros = open(erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdNada = open("/dev/null", O_RDONLY);
        if (fdSaida < 0 || fdErros < 0 || fdNada < 0) _exit(127);
        dup2(fdNada, 0);
        dup2(fdSaida, 1);
        dup2(fdErros, 2);
        ExecutaNoFilho(pasta, argumentos, std::move(variaveis));
    }
    Execucao execucao;
    int estado = 0;
    if (filho > 0 && waitpid(filho, &estado, 0) == filho) execucao.Status = StatusDe(estado);
    execucao.Saida = LeBytes(saida);
    execucao.Erros = LeBytes(erros);
    return execucao;
}

Execucao ExecutaLoteInterrompido(const std::string& pasta,
                                 const std::vector<std::string>& argumentos,
                                 const std::string& marca) {
    PastaTemporaria capturas;
    const std::string erros = capturas / "erros";
    std::vector<std::string> variaveis = AmbienteDoFilho({"LC_ALL=C"});
    int tubo[2];
    if (pipe(tubo) != 0) throw std::runtime_error("pipe");
    const pid_t filho = fork();
    if (filho == 0) {
        const int fdErros = open(erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdNada = open("/dev/null", O_RDONLY);
        if (fdErros < 0 || fdNada < 0) _exit(127);
        dup2(fdNada, 0);
        dup2(tubo[1], 1);
        dup2(fdErros, 2);
        close(tubo[0]);
        close(tubo[1]);
        ExecutaNoFilho(pasta, argumentos, std::move(variaveis));
    }
    close(tubo[1]);
    Execucao execucao;
    bool sinalizado = false;
    char bloco[4096];
    for (ssize_t lidos; (lidos = read(tubo[0], bloco, sizeof bloco)) > 0;) {
        execucao.Saida.append(bloco, static_cast<std::size_t>(lidos));
        if (!sinalizado && execucao.Saida.find(marca) != std::string::npos) {
            // A moment for the step after the mark to begin: the signal is meant for it.
            usleep(50000);
            kill(filho, SIGINT);
            sinalizado = true;
        }
    }
    close(tubo[0]);
    int estado = 0;
    if (filho > 0 && waitpid(filho, &estado, 0) == filho) execucao.Status = StatusDe(estado);
    execucao.Erros = LeBytes(erros);
    return execucao;
}

Execucao ExecutaLoteNoTerminal(const std::string& pasta,
                               const std::vector<std::string>& argumentos) {
    std::vector<std::string> variaveis = AmbienteDoFilho({"LC_ALL=C", "TERM=dumb"});
    int mestre = -1;
    const pid_t filho = forkpty(&mestre, nullptr, nullptr, nullptr);
    if (filho == 0) ExecutaNoFilho(pasta, argumentos, std::move(variaveis));
    Execucao execucao;
    if (filho < 0) return execucao;
    char bloco[4096];
    for (;;) {
        const ssize_t lidos = read(mestre, bloco, sizeof bloco);
        if (lidos <= 0) break;  // EIO once the child has closed the terminal
        execucao.Saida.append(bloco, static_cast<std::size_t>(lidos));
    }
    close(mestre);
    int estado = 0;
    if (waitpid(filho, &estado, 0) == filho) execucao.Status = StatusDe(estado);
    return execucao;
}

const ValorJson& ValorJson::operator[](const std::string& chave) const {
    static const ValorJson nulo;
    const auto membro = Objeto.find(chave);
    if (membro == Objeto.end()) {
        ADD_FAILURE() << "falta a chave \"" << chave << "\"";
        return nulo;
    }
    return membro->second;
}

namespace {

class LeitorJson {
  public:
    explicit LeitorJson(std::string_view texto) : Texto(texto) {}

    ValorJson LeTudo() {
        ValorJson valor = LeValor();
        Espacos();
        if (Posicao != Texto.size()) Falha("texto depois do valor");
        return valor;
    }

  private:
    [[noreturn]] void Falha(const std::string& motivo) const {
        throw std::runtime_error("JSON inválido na posição " +
                                 FormataInteiro(static_cast<int64_t>(Posicao)) + ": " + motivo +
                                 " em " + std::string(Texto));
    }

    void Espacos() {
        while (Posicao < Texto.size() &&
               std::string_view(" \t\r\n").find(Texto[Posicao]) != std::string_view::npos)
            ++Posicao;
    }

    char Atual() const { return Posicao < Texto.size() ? Texto[Posicao] : '\0'; }

    void Espera(std::string_view literal) {
        if (Texto.substr(Posicao, literal.size()) != literal)
            Falha("esperava-se " + std::string(literal));
        Posicao += literal.size();
    }

    ValorJson LeValor() {
        Espacos();
        ValorJson valor;
        const char c = Atual();
        if (c == '{') {
            valor.Tipo = TipoJson::Objeto;
            ++Posicao;
            Espacos();
            if (Atual() == '}') {
                ++Posicao;
                return valor;
            }
            for (;;) {
                Espacos();
                if (Atual() != '"') Falha("esperava-se uma chave");
                const std::string chave = LeTexto();
                Espacos();
                Espera(":");
                if (!valor.Objeto.emplace(chave, LeValor()).second) Falha("chave repetida");
                Espacos();
                if (Atual() == '}') break;
                Espera(",");
            }
            ++Posicao;
        } else if (c == '[') {
            valor.Tipo = TipoJson::Lista;
            ++Posicao;
            Espacos();
            if (Atual() == ']') {
                ++Posicao;
                return valor;
            }
            for (;;) {
                valor.Lista.push_back(LeValor());
                Espacos();
                if (Atual() == ']') break;
                Espera(",");
            }
            ++Posicao;
        } else if (c == '"') {
            valor.Tipo = TipoJson::Texto;
            valor.Texto = LeTexto();
        } else if (c == 't' || c == 'f') {
            valor.Tipo = TipoJson::Booleano;
            valor.Booleano = c == 't';
            Espera(c == 't' ? "true" : "false");
        } else if (c == 'n') {
            Espera("null");
        } else {
            valor.Tipo = TipoJson::Numero;
            valor.Numero = LeNumero();
        }
        return valor;
    }

    void Digitos() {
        if (Atual() < '0' || Atual() > '9') Falha("esperava-se um dígito");
        while (Atual() >= '0' && Atual() <= '9') ++Posicao;
    }

    double LeNumero() {
        const std::size_t inicio = Posicao;
        if (Atual() == '-') ++Posicao;
        if (Atual() == '0')
            ++Posicao;
        else
            Digitos();
        if (Atual() == '.') {
            ++Posicao;
            Digitos();
        }
        if (Atual() == 'e' || Atual() == 'E') {
            ++Posicao;
            if (Atual() == '+' || Atual() == '-') ++Posicao;
            Digitos();
        }
        double numero = 0;
        const auto lido = std::from_chars(Texto.data() + inicio, Texto.data() + Posicao, numero);
        if (lido.ec != std::errc()) Falha("número fora do alcance");
        return numero;
    }

    uint32_t LeHexa4() {
        uint32_t valor = 0;
        for (int i = 0; i < 4; ++i, ++Posicao) {
            const char c = Atual();
            valor <<= 4;
            if (c >= '0' && c <= '9')
                valor |= c - '0';
            else if (c >= 'a' && c <= 'f')
                valor |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                valor |= c - 'A' + 10;
            else
                Falha("\\u sem quatro dígitos hexadecimais");
        }
        return valor;
    }

    static void AcrescentaUtf8(std::string& texto, uint32_t ponto) {
        if (ponto < 0x80) {
            texto += static_cast<char>(ponto);
        } else if (ponto < 0x800) {
            texto += static_cast<char>(0xC0 | ponto >> 6);
            texto += static_cast<char>(0x80 | (ponto & 0x3F));
        } else if (ponto < 0x10000) {
            texto += static_cast<char>(0xE0 | ponto >> 12);
            texto += static_cast<char>(0x80 | (ponto >> 6 & 0x3F));
            texto += static_cast<char>(0x80 | (ponto & 0x3F));
        } else {
            texto += static_cast<char>(0xF0 | ponto >> 18);
            texto += static_cast<char>(0x80 | (ponto >> 12 & 0x3F));
            texto += static_cast<char>(0x80 | (ponto >> 6 & 0x3F));
            texto += static_cast<char>(0x80 | (ponto & 0x3F));
        }
    }

    std::string LeTexto() {
        ++Posicao;  // the opening quote
        std::string texto;
        for (;;) {
            if (Posicao >= Texto.size()) Falha("texto sem fim");
            const auto c = static_cast<unsigned char>(Texto[Posicao++]);
            if (c == '"') return texto;
            if (c < 0x20) Falha("caractere de controle num texto");
            if (c != '\\') {
                texto += static_cast<char>(c);
                continue;
            }
            const char escape = Atual();
            ++Posicao;
            switch (escape) {
                case '"':
                    texto += '"';
                    break;
                case '\\':
                    texto += '\\';
                    break;
                case '/':
                    texto += '/';
                    break;
                case 'b':
                    texto += '\b';
                    break;
                case 'f':
                    texto += '\f';
                    break;
                case 'n':
                    texto += '\n';
                    break;
                case 'r':
                    texto += '\r';
                    break;
                case 't':
                    texto += '\t';
                    break;
                case 'u': {
                    uint32_t ponto = LeHexa4();
                    if (ponto >= 0xD800 && ponto < 0xDC00) {
                        Espera("\\u");
                        const uint32_t baixo = LeHexa4();
                        if (baixo < 0xDC00 || baixo >= 0xE000) Falha("par substituto incompleto");
                        ponto = 0x10000 + ((ponto - 0xD800) << 10) + (baixo - 0xDC00);
                    }
                    AcrescentaUtf8(texto, ponto);
                    break;
                }
                default:
                    Falha("escape desconhecido");
            }
        }
    }

    std::string_view Texto;
    std::size_t Posicao = 0;
};

}  // namespace

ValorJson LeJson(std::string_view texto) { return LeitorJson(texto).LeTudo(); }

std::vector<ValorJson> LeLinhasJson(const std::string& saida) {
    std::vector<ValorJson> valores;
    std::size_t inicio = 0;
    while (inicio < saida.size()) {
        std::size_t fim = saida.find('\n', inicio);
        if (fim == std::string::npos)
            throw std::runtime_error("última linha JSON sem fim de linha");
        valores.push_back(LeJson(std::string_view(saida).substr(inicio, fim - inicio)));
        if (valores.back().Tipo != TipoJson::Objeto)
            throw std::runtime_error("linha JSON que não é um objeto");
        inicio = fim + 1;
    }
    return valores;
}

void CopiaFixture(const std::string& pasta, const std::string& nome) {
    std::filesystem::copy_file(std::string(LUMIVARTA_FIXTURES) + "/lote/" + nome,
                               std::filesystem::path(pasta) / nome,
                               std::filesystem::copy_options::overwrite_existing);
}
