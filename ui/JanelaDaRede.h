#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "ui/ContextosAjuda.h"

class Ajuda;
class Dialogos;
class QPushButton;
class Sessao;

// What every view window is given by the main window.
struct ArgumentosJanela {
    QWidget* Principal;   // the main window: it owns the view, which opens beside it
    Dialogos& Dialogo;    // answers every message box and file dialog
    Ajuda& AjudaJanela;   // the program's help topics
    char Separador;       // decimal separator of the numbers shown and exported
    Sessao& SessaoAtual;  // the current network and the curves of its runs
};

// What sets one view window apart within the frame.
struct FeicaoJanela {
    enum class Aspecto {
        // The main window's face; F1 opens the topic at the focused control, as the main
        // window does.
        Painel,
        // The desktop's own face, in which the plot's axes and legend are laid out; F1 opens the
        // topic at the window's corner, as the plot fills the window.
        Grafico,
    };

    const char* Nome;                  // the object name the window is found by
    QString Titulo;                    // the title bar's text
    ContextoAjuda Contexto;            // the topic F1 shows
    Aspecto Feitio = Aspecto::Painel;  // the face and where F1's topic opens
};

// The frame of every view window of the main window: a window of its own over the main window,
// not modal, named and titled, its help topic on F1. It opens beside the main window the first
// time, and where the user left it afterwards. JanelasAnalise makes each view at its first opening
// and tells it what changed.
class JanelaDaRede : public QWidget {
    Q_OBJECT

  public:
    // Shows the window as its menu item asks, or refuses with a message and shows nothing.
    virtual void Mostra() = 0;
    // The network, its weights or its patterns changed: after every change "Treinar" hears of,
    // and at the end of a run.
    virtual void RedeMudou() {}
    // The curves of the runs gained rounds, or were forgotten for a new network.
    virtual void CurvasMudaram() {}

  protected:
    JanelaDaRede(const ArgumentosJanela& argumentos, const FeicaoJanela& feicao);

    // A "Fechar" button named `nome` that hides the window; what it shows stays for the next
    // opening.
    QPushButton* CriaBotaoFechar(const char* nome);
    // Puts the window beside the main window the first time, then shows it and brings it forward.
    void MostraAoLado();
    // Runs `tratador` as the handler of a user event in this window: an exception ends it and is
    // reported in an error box.
    void Executa(const std::function<void()>& tratador);
    // Writes what `desenho` shows as the PNG file `nome` through the programs' one atomic save (a link is
    // written through, a target that is not a regular file refused). Throws ErroLumivarta.
    static void GravaPng(QWidget& desenho, const QString& nome);
    // Writes `imagem` as the PNG file `nome` the same way.
    static void GravaPng(const QImage& imagem, const QString& nome);
    // Connects the button's click to `tratador`, run through Executa.
    template <typename Janela>
    void Liga(QPushButton* botao, void (Janela::*tratador)()) {
        LigaClique(botao, [this, tratador] { (static_cast<Janela*>(this)->*tratador)(); });
    }

    Dialogos& Dialogo;          // answers the message boxes and the save dialogs
    Ajuda& AjudaJanela;         // the program's help topics
    const char Separador;       // decimal separator of the numbers shown and exported
    const Sessao& SessaoAtual;  // the current network and the curves of its runs, as shown

  private:
    void LigaClique(QPushButton* botao, std::function<void()> tratador);
    // F1: the topic of the focused control or, when it has none, of the window.
    void MostraAjuda();

    FeicaoJanela::Aspecto Feitio;  // where F1's topic opens
    bool Posicionada = false;      // placed beside the main window at its first showing
};
