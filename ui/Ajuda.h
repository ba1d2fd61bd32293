#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QTextBrowser>

// The folder of the help file: where the program was installed when its contents page is
// there, otherwise the source tree the program was built from.
QString PastaAjuda();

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

// The help of the main window: context topics 2 to 7 as pop-ups, the contents page with its
// links in a help window of its own.
class Ajuda {
  public:
    // Help for the window `janela`, which owns the pop-ups and the help window.
    explicit Ajuda(QWidget* janela);

    // Shows the topic of `contexto` as a pop-up whose top-left corner is `canto` (screen
    // coordinates), closing the one shown before.
    void MostraTopico(int contexto, QPoint canto);
    // Opens the contents page in the help window, or brings the open window forward.
    void MostraConteudo();

    PopupAjuda* ObtemPopup() const { return Popup; }
    QTextBrowser* ObtemJanelaConteudo() const { return Conteudo; }

  private:
    QWidget* Janela;                  // the main window
    QPointer<PopupAjuda> Popup;       // the topic shown, until it closes
    QPointer<QTextBrowser> Conteudo;  // the help window, created at its first use
};
