#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/ContextosAjuda.h"
#include "ui/LugarJanela.h"

class Ajuda;
class Dialogos;
class QPushButton;
class Sessao;
struct AmostraExecucao;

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
// not modal, named and titled, its help topic on F1, closed by Esc. The first time it opens at the
// size its content needs, where it covers neither the main window nor the other windows while the
// screen has room (LugarLivre); once the user moves or resizes it, its place and size are kept in
// the settings, and it opens there again, also at the next start of the program. JanelasAnalise
// makes each view at its first opening and tells it what changed.
class JanelaDaRede : public QWidget {
    Q_OBJECT

  public:
    // Shows the window as its menu item asks, or refuses with a message and shows nothing.
    virtual void Mostra() = 0;
    // The threads of ComecaFio whose end has not yet been handled.
    int FiosEmCurso() const { return static_cast<int>(Fios.size()); }
    // The network, its weights or its patterns changed: after every change "Treinar" hears of,
    // and at the end of a run.
    virtual void RedeMudou() {}
    // The curves of the runs gained rounds, or were forgotten for a new network.
    virtual void CurvasMudaram() {}
    // Whether the window, as it is now, follows a run under way: it is then handed the run's
    // weights at each repaint of the window (MostraExecucao).
    virtual bool SegueExecucao() const { return false; }
    // The weights of the run under way after one of its rounds, copied by the run.
    virtual void MostraExecucao(const AmostraExecucao& amostra) { (void)amostra; }

  protected:
    JanelaDaRede(const ArgumentosJanela& argumentos, const FeicaoJanela& feicao);
    // Keeps a place the user gave the window that is not kept yet.
    ~JanelaDaRede() override;

    // The sizes the window's client area asks for the first time it opens: by default the size it
    // was given or, if none, its layout's, and the layout's least.
    virtual NecessidadeJanela Necessidade();

    // A "Fechar" button named `nome` that hides the window; what it shows stays for the next
    // opening.
    QPushButton* CriaBotaoFechar(const char* nome);
    // Puts the window in its place the first time (its remembered one, else a free one beside the
    // main window), then shows it and brings it forward.
    void MostraAoLado();
    // Runs `tratador` as the handler of a user event in this window: an exception ends it and is
    // reported in an error box.
    void Executa(const std::function<void()>& tratador);
    // Runs `trabalho` on a thread of its own, which must not touch a widget; once it has ended,
    // `termina` runs on this window's thread as a handler (Executa).
    void ComecaFio(std::function<void()> trabalho, std::function<void()> termina);
    // Waits for every thread of ComecaFio not yet ended: the destructor of a window that started
    // one calls it, once the work has been told to stop, before its members go.
    void EsperaFios();
    // Writes what `desenho` shows as the PNG file `nome` through the programs' one atomic save (a
    // link is written through, a target that is not a regular file refused). Throws ErroLumivarta.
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

    // Esc closes the window; while a run is under way the run's own filter takes Esc first, to
    // stop the run.
    void keyPressEvent(QKeyEvent* evento) override;
    void moveEvent(QMoveEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

  private:
    std::vector<QPointer<QThread>> Fios;  // every thread of ComecaFio not yet ended
    void LigaClique(QPushButton* botao, std::function<void()> tratador);
    // F1: the topic of the focused control or, when it has none, of the window.
    void MostraAjuda();
    // Moves and sizes the window, not yet shown, to its remembered place or to a free one.
    void Posiciona();
    // The window's frame top left corner and its size, as the settings keep them.
    QRect LugarAtual() const;
    // The window was moved or resized: when not by Posiciona, the place is kept soon after.
    void NotaLugar();
    void GuardaLugar();

    FeicaoJanela::Aspecto Feitio;  // where F1's topic opens
    bool Posicionada = false;      // placed at its first showing
    QRect LugarDado;               // where Posiciona put it, as LugarAtual gives it
    QTimer AdiaGuarda;             // keeps the place once a move or a resize has settled
};
