#pragma once

// What the window tests of the file commands share: a window with a temporary folder that the
// file dialogs answer from, a picture of everything a command may change, and the table of bad
// files that each file kind fills with its own rows.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "apoio/PastaTemporaria.h"
#include "tests/ui/JanelaTeste.h"

using Tipo = DialogosRoteiro::Tipo;

// The file `bom` with line `linha` (1-based) replaced by `texto`.
std::string TrocaLinha(const std::string& bom, std::size_t linha, const std::string& texto);
// A connected network named "Arquivada" with the hidden layers `nos`, written by the core.
void GravaRede(const std::string& nome, const std::vector<int32_t>& nos);

// A window whose file dialogs answer names in a temporary folder of its own.
class Arquivos : public JanelaTeste {
  protected:
    // Everything a user can see or use in the window, and everything the current network holds.
    struct Retrato {
        const Rede* Atual = nullptr;
        std::string Controles;  // one line per control: name, enabled, what it shows
        std::string Modelo;     // topology, training parameters and every pattern slot
        TPesosRede Pesos;       // empty unless connected
    };

    QString Em(const std::string& nome) const { return QString::fromStdString(Pasta / nome); }
    // The next file dialog answers `nome` in the test's folder.
    void Responde(const std::string& nome) { Dialogos.Arquivos.push_back(Em(nome)); }
    void Aciona(const char* menu) { Menu(menu)->trigger(); }

    TEntrada Guardado(int32_t indice) const {
        TEntrada entrada{};
        RedeAtual().ObtemPadrao(indice, entrada);
        return entrada;
    }
    const Treinamento& Treino() const {
        const Treinamento* treino = RedeAtual().ObtemTreinamento();
        if (!treino) throw std::logic_error("a rede não tem treinamento");
        return *treino;
    }

    // Everything in the window now.
    Retrato Tira() const;
    // Fails the test for every part of `depois` that differs from `antes`.
    void EsperaIgual(const Retrato& antes, const Retrato& depois) const;

    // A complete window: network R1 with one hidden layer of 5, three patterns associated,
    // "Treinar" on, and pattern 1 chosen so the grid shows it.
    void CriaSessaoCompleta() {
        CriaRede("R1", {5});
        DefineParametros(3, "0,9", "0,1", "Desativado", "40");
        AssociaDigitos(3);
        Escolhe("CBPadrao", 1);
        ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    }

    PastaTemporaria Pasta;

  private:
    std::string DescreveControles() const;
    static std::string DescreveModelo(const Rede* rede);
};

// A bad file of one kind, loaded through its menu command.
struct CasoMalFormado {
    const char* Nome;
    const char* Menu;
    const char* Arquivo;
    // The bad file made from a good one of its kind; nullptr for a file that does not exist.
    std::string (*Estraga)(const std::string& bom);
    // The reader's own report of the file.
    std::function<void(const std::string&)> Le;
};

void PrintTo(const CasoMalFormado& caso, std::ostream* saida);

// The window reports each bad file as its reader does and changes nothing; every file kind
// instantiates it with its own rows.
class ArquivoMalFormado : public Arquivos, public ::testing::WithParamInterface<CasoMalFormado> {
  protected:
    // A good file of the kind `arquivo` names, written by the core.
    std::string Bom(const std::string& arquivo) const;
};
