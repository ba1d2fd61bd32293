/*
 * Parses JSON by recursive descent into a tree of ValorJson, and splits program output into one
 * object per line. LeJson makes a reader for one text; LeTudo reads one value through LeValor,
 * which calls LeObjeto and LeLista, and these call LeValor again for what they hold. All the steps
 * share Posicao, the next byte to read, and each leaves it just past what it consumed. The first
 * fault throws ErroLumivarta, so no partial tree is returned.
 */
#include "plataforma/LeituraJson.h"

#include <cstdint>

#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

// Throws where std::map would insert. The reader fills Objeto only for objects, so asking a list
// or a number for a key also ends in this error.
const ValorJson& ValorJson::operator[](const std::string& chave) const {
    const auto membro = Objeto.find(chave);
    if (membro == Objeto.end()) throw ErroLumivarta("falta a chave \"" + chave + "\"");
    return membro->second;
}

namespace {

// Far more than any line this program writes (3), far less than a thread's stack holds.
constexpr int64_t MaximoAninhamento = 64;

// Serves for one text only: a failure leaves Posicao and Profundidade where they were. The text is
// viewed, not copied, so it must outlive the reader.
class LeitorJson {
  public:
    explicit LeitorJson(std::string_view texto) : Texto(texto) {}

    ValorJson LeTudo() {
        ValorJson valor = LeValor();
        // LeValor stops right after the value, so trailing blanks are skipped before anything left
        // over is refused: "1 2" fails at column 3.
        Espacos();
        if (Posicao != Texto.size()) Falha("texto depois do valor");
        return valor;
    }

  private:
    // The column is Posicao plus one and counts bytes, so an accented letter in UTF-8 before the
    // fault counts as two.
    [[noreturn]] void Falha(const std::string& motivo) const {
        throw ErroLumivarta("JSON inválido na coluna " +
                            FormataInteiro(static_cast<int64_t>(Posicao) + 1) + ": " + motivo);
    }

    void Espacos() {
        while (Posicao < Texto.size() &&
               std::string_view(" \t\r\n").find(Texto[Posicao]) != std::string_view::npos)
            ++Posicao;
    }

    // Gives a NUL at the end of the text. No token begins with one, so callers can compare without
    // testing the bounds first.
    char Atual() const { return Posicao < Texto.size() ? Texto[Posicao] : '\0'; }

    // Near the end substr gives a shorter piece, which differs from the literal and is refused.
    // Posicao moves only on a match, so the error points at where the literal should begin.
    void Espera(std::string_view literal) {
        if (Texto.substr(Posicao, literal.size()) != literal)
            Falha("esperava-se " + std::string(literal));
        Posicao += literal.size();
    }

    ValorJson LeValor() {
        Espacos();
        ValorJson valor;
        const char c = Atual();
        if (c == '{' || c == '[') {
            // Each level is a call: a line of a million "[" would end the program instead.
            if (++Profundidade > MaximoAninhamento)
                Falha("listas e objetos aninhados demais (mais de " +
                      FormataInteiro(MaximoAninhamento) + ")");
            valor = c == '{' ? LeObjeto() : LeLista();
            // Lowered on the way out so that only nesting counts, not the number of lists:
            // "[[],[]]" reaches 2. The 64th level is accepted and the 65th refused.
            --Profundidade;
        } else if (c == '"') {
            valor.Tipo = TipoJson::Texto;
            valor.Texto = LeTexto();
        } else if (c == 't' || c == 'f') {
            valor.Tipo = TipoJson::Booleano;
            valor.Booleano = c == 't';
            Espera(c == 't' ? "true" : "false");
        } else if (c == 'n') {
            // The value keeps the type it was constructed with.
            Espera("null");
        } else {
            // Whatever begins no other kind is tried as a number, so an empty text or a stray
            // letter is refused by Digitos for want of a digit.
            valor.Tipo = TipoJson::Numero;
            valor.Numero = LeNumero();
        }
        return valor;
    }

    ValorJson LeObjeto() {
        ValorJson valor;
        valor.Tipo = TipoJson::Objeto;
        ++Posicao;
        Espacos();
        // The empty object is settled before the loop, which demands a key on each turn; that is
        // why a comma before the closing brace is refused.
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
            // The value is read before emplace can find the key taken, so the column lies after
            // the second value: 13 for {"a":1,"a":2}.
            if (!valor.Objeto.emplace(chave, LeValor()).second) Falha("chave repetida");
            Espacos();
            if (Atual() == '}') break;
            Espera(",");
        }
        ++Posicao;
        return valor;
    }

    ValorJson LeLista() {
        ValorJson valor;
        valor.Tipo = TipoJson::Lista;
        ++Posicao;
        Espacos();
        if (Atual() == ']') {
            ++Posicao;
            return valor;
        }
        for (;;) {
            // After a comma a value is required: in "[1,]" LeValor meets the bracket and fails as
            // a number.
            valor.Lista.push_back(LeValor());
            Espacos();
            if (Atual() == ']') break;
            Espera(",");
        }
        ++Posicao;
        return valor;
    }

    // Takes one digit or more, so "1." and "1e" are refused.
    void Digitos() {
        if (Atual() < '0' || Atual() > '9') Falha("esperava-se um dígito");
        while (Atual() >= '0' && Atual() <= '9') ++Posicao;
    }

    // Walks over the number by JSON's own grammar first, so LeReal is given only the bytes that
    // passed it.
    long double LeNumero() {
        const std::size_t inicio = Posicao;
        if (Atual() == '-') ++Posicao;
        // A leading zero stands alone. In "01" the number ends after the zero and the caller
        // refuses the "1" that follows.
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
        try {
            return LeReal(Texto.substr(inicio, Posicao - inicio));
        } catch (const ErroConversao&) {
            // Reported again through Falha so that the message carries the column, here the one
            // after the number.
            Falha("número fora do alcance");
        }
    }

    // Shifts in four bits per digit: "00e9" gives 0xE9. Posicao advances only past a good digit,
    // so an error points at the bad one.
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

    // Each following byte carries six bits and the first byte the rest: 0xE9 becomes C3 A9, and
    // 0x1F600 becomes F0 9F 98 80.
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
            // Unsigned, so that bytes from 0x80 up are copied as they are instead of counting as
            // control characters.
            const auto c = static_cast<unsigned char>(Texto[Posicao++]);
            if (c == '"') return texto;
            if (c < 0x20) Falha("caractere de controle num texto");
            if (c != '\\') {
                texto += static_cast<char>(c);
                continue;
            }
            // If the text ends after the backslash, Atual gives a NUL, which falls to the default
            // case.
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
    int64_t Profundidade = 0;  // lists and objects open around the value being read
};

}  // namespace

ValorJson LeJson(std::string_view texto) { return LeitorJson(texto).LeTudo(); }

std::vector<ValorJson> LeLinhasJson(const std::string& saida) {
    std::vector<ValorJson> valores;
    std::size_t inicio = 0;
    while (inicio < saida.size()) {
        // Cutting at each LF cannot split a valid string, since JSON allows a line feed there only
        // as an escape. An empty output gives an empty list, a blank line is refused by LeJson,
        // and a CR before the LF passes as a blank.
        std::size_t fim = saida.find('\n', inicio);
        if (fim == std::string::npos) throw ErroLumivarta("última linha JSON sem fim de linha");
        valores.push_back(LeJson(std::string_view(saida).substr(inicio, fim - inicio)));
        if (valores.back().Tipo != TipoJson::Objeto)
            throw ErroLumivarta("linha JSON que não é um objeto");
        inicio = fim + 1;
    }
    return valores;
}
