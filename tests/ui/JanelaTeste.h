#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QtTest/QTest>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "learning/ObservadorTreinamento.h"
#include "model/UnitClasseRede.h"
#include "tipos/TiposRede.h"
#include "ui/CelulaGrade.h"
#include "ui/Dialogos.h"
#include "ui/UnitFormPrincipal.h"

// Answers the window's dialogs from a script and records every one asked for.
class DialogosRoteiro : public Dialogos {
  public:
    enum class Tipo { Mensagem, Erro, Pergunta, Salvar, Abrir, Ruido, Variantes };
    struct Chamada {
        Tipo Qual;
        QString Texto;         // the message, or the file dialog's filter
        QString Extensao;      // the save dialog's default extension
        QString NomeProposto;  // the save dialog's proposed file name
        QString Pasta;         // the folder a file dialog opens in; empty for the last used
    };

    void MostraMensagem(QWidget*, const QString& texto) override;
    void MostraErro(QWidget*, const QString& texto) override;
    bool Pergunta(QWidget*, const QString& texto) override;
    QString EscolheArquivoSalvar(QWidget*, const QString& filtro, const QString& extensao,
                                 const QString& nomeProposto, const QString& pasta) override;
    QString EscolheArquivoAbrir(QWidget*, const QString& filtro, const QString& pasta) override;
    std::optional<int32_t> EscolheRuido(QWidget*, int32_t celulas) override;
    std::optional<PedidoVariantes> EscolheVariantes(QWidget*,
                                                    const PedidoVariantes& proposta) override;

    // The messages and error reports shown, in order.
    std::vector<QString> Textos(Tipo qual) const;

    std::vector<Chamada> Chamadas;  // every dialog asked for, in order
    std::deque<QString> Arquivos;   // names the file dialogs answer; none left means cancel
    std::deque<bool> Respostas;     // answers to the questions; none left means no
    std::deque<int32_t> Ruidos;     // answers to "Ruído no Treinamento"; none left means cancel
    std::deque<PedidoVariantes> Variantes;  // answers to "Gerar Variantes"; none: cancel
};

// Answers the file dialog `dialogo` with `arquivo` as a user does, the name typed in its box,
// and accepts it once the event loop runs again: a question the dialog then asks finds the caller
// still answering.
void AceitaArquivo(QFileDialog* dialogo, const QString& arquivo);

// A fresh main window, shown offscreen, with helpers that act as a user does: choices through
// the list's pop-up, clicks with the mouse, typing with the keyboard.
class JanelaTeste : public ::testing::Test {
  protected:
    static constexpr uint32_t Semente = 2024;

    void SetUp() override;
    void TearDown() override;
    // Replaces the window by a new one whose numbers use the decimal separator `separador`: the
    // program starting again, with what it remembered.
    void CriaJanela(char separador);

    // The control named `nome`; fails the test when there is none.
    template <typename T>
    T* Controle(const char* nome) const {
        T* controle = Janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(controle, nullptr) << nome;
        return controle;
    }
    QComboBox* Lista(const char* nome) const;
    QPushButton* Botao(const char* nome) const;
    QLineEdit* Caixa(const char* nome) const;
    QRadioButton* Radio(int camadas) const;
    QAction* Menu(const char* nome) const;
    // Panel1 to Panel40.
    CelulaGrade* Celula(int numero) const;

    // Chooses the item at `posicao` as a user does: opens the list and presses Enter on it.
    void Escolhe(const char* lista, int posicao);
    // Chooses the item whose text is `texto`.
    void EscolheTexto(const char* lista, const QString& texto);
    void Clica(QWidget* controle);
    void Clica(const char* botao);
    // Types `texto` into the box after emptying it, key by key.
    void Digita(const char* caixa, const QString& texto);
    // Replaces the box's whole text by pasting `texto`.
    void Cola(const char* caixa, const QString& texto);
    // Clicks the cells of the grid from cell `primeira` (0 or 20) that differ from `desenho`.
    void Desenha(int primeira, const TEntrada& desenho);
    // The grid from cell `primeira` as its colours show it.
    TEntrada Grade(int primeira) const;

    // Names the network and gives it the hidden layers `nos` (node counts, one to four).
    void CriaRede(const QString& nome, const std::vector<int>& nos);
    // "Ok" for the name in the box, then the hidden layers `nos`: a new network.
    void NovaRede(const std::vector<int>& nos);
    // Chooses the five training parameters by their texts.
    void DefineParametros(int numPadroes, const QString& momento, const QString& aprendizado,
                          const QString& taxaErro, const QString& rodadas);
    // Draws and associates the digits 0 to `num` - 1.
    void AssociaDigitos(int num);
    // Shows the window and makes it the active one, as shortcuts need.
    void Ativa();
    // The 16 digits on a 20-10-4 network named "Digitos", momentum 0,9, learning rate 0,1, no
    // error rate, as RedeDeReferencia: a run of `rodadas` rounds of many thousands takes far longer
    // than any test step, so it is still going when the step acts.
    void PreparaDigitos(const QString& rodadas);
    // Clicks "Treinar" and, once the run has started, runs `durante` inside it.
    void TreinaEDuranteFaz(const std::function<void()>& durante);

    Rede& RedeAtual() const;
    // The network of CriaRede("Digitos", {10}) with the 16 digits, momentum 0.9, learning rate 0.1
    // and no error rate, trained by the core alone for `rodadas` rounds, which `observador` sees
    // when given.
    static Rede RedeDeReferencia(int32_t rodadas, ObservadorTreinamento* observador = nullptr);

    DialogosRoteiro Dialogos;
    std::unique_ptr<TFormPrincipal> Janela;
};
