#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTextBrowser>

class QAction;

// The folder of the help pages: beside the program as `cmake --install` lays it out
// (bin/../share/lumivarta/ajuda), wherever the installed tree was put; then the folder of the
// prefix chosen when the program was built; then the source tree it was built from.
QString PastaAjuda();
// The manual's contents page in PastaAjuda.
QString PaginaManual();

// One help topic in a small frameless pop-up; a key or a click anywhere closes it.
class PopupAjuda : public QFrame {
    Q_OBJECT

  public:
    PopupAjuda(int contexto, const QString& html, QWidget* pai);

    int ObtemContexto() const { return Contexto; }

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

  private:
    int Contexto;  // the help context number of the topic shown
};

// The manual: its pages with their links, and buttons to go back, forward and to the contents
// (Alt+Left and Alt+Right do the first two). It remembers its size when it closes.
class JanelaManual : public QWidget {
    Q_OBJECT

  public:
    // The manual from `pagina` as a window of its own over `pai`, at its remembered size.
    JanelaManual(const QString& pagina, QWidget* pai);
    ~JanelaManual() override;

    QTextBrowser* ObtemTexto() const { return Texto; }
    QAction* ObtemVoltar() const { return Voltar; }
    QAction* ObtemAvancar() const { return Avancar; }
    QAction* ObtemConteudo() const { return Conteudo; }

    // The size it opens at the first time.
    static constexpr QSize TamanhoInicial{560, 480};

  private:
    QTextBrowser* Texto;  // the page shown and its history
    QAction* Voltar;      // the page before, in the history
    QAction* Avancar;     // the page after, once gone back
    QAction* Conteudo;    // the contents page
};

// The help of the main window: context topics 2 to 7 as pop-ups, the contents page with its
// links in a help window of its own.
class Ajuda {
  public:
    // Help for the window `janela`, which owns the pop-ups and the help window.
    explicit Ajuda(QWidget* janela);

    // Shows the topic of `contexto` as a pop-up whose top-left corner is `canto` (screen
    // coordinates), closing the one shown before.
    void MostraTopico(int contexto, QPoint canto);
    // Opens the contents page in the manual window beside the main window, or brings the open
    // window forward.
    void MostraConteudo();

    PopupAjuda* ObtemPopup() const { return Popup; }
    QTextBrowser* ObtemJanelaConteudo() const { return Manual ? Manual->ObtemTexto() : nullptr; }
    JanelaManual* ObtemManual() const { return Manual; }

  private:
    QWidget* Janela;                // the main window
    QPointer<PopupAjuda> Popup;     // the topic shown, until it closes
    QPointer<JanelaManual> Manual;  // the manual window, from its opening to its closing
};
