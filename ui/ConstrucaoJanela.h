#pragma once

// Small helpers that place the main window's controls: every control at a fixed position and
// size in the window's client area, named as the code names it, with its help context.

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <algorithm>

// The help context number of a control; 0 means "ask the enclosing control".
inline const char* const PropriedadeContexto = "ContextoAjuda";

inline void DefineContexto(QWidget* controle, int contexto) {
    controle->setProperty(PropriedadeContexto, contexto);
}

// The context of `controle` or, when it has none, of its nearest enclosing control; 0 if none.
inline int ContextoAjudaDe(const QWidget* controle) {
    for (; controle; controle = controle->parentWidget()) {
        const int contexto = controle->property(PropriedadeContexto).toInt();
        if (contexto != 0) return contexto;
    }
    return 0;
}

template <typename Controle>
Controle* Cria(QWidget* pai, const char* nome, int esquerda, int topo, int largura, int altura,
               int contexto) {
    auto* controle = new Controle(pai);
    controle->setObjectName(QString::fromLatin1(nome));
    controle->setGeometry(esquerda, topo, largura, altura);
    if (contexto) DefineContexto(controle, contexto);
    return controle;
}

// A label at (esquerda, topo), 13 pixels high. A left-aligned label on one line grows to its
// text's width, as labels sized to their text do; a centred or word-wrapped one keeps its width.
inline QLabel* CriaRotulo(QWidget* pai, const char* nome, const QString& texto, int esquerda,
                          int topo, int contexto, int largura = 0, int altura = 13,
                          Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop,
                          bool quebraLinhas = false) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(QString::fromLatin1(nome));
    rotulo->setAlignment(alinhamento);
    rotulo->setWordWrap(quebraLinhas);
    if ((alinhamento & Qt::AlignLeft) && !quebraLinhas)
        largura = std::max(largura, rotulo->sizeHint().width());
    rotulo->setGeometry(esquerda, topo, largura, altura);
    if (contexto) DefineContexto(rotulo, contexto);
    return rotulo;
}

// A panel's caption on the top edge of its frame: it paints the window colour over the line.
inline QLabel* CriaTitulo(QWidget* pai, const char* nome, const QString& texto, int esquerda,
                          int topo, int contexto) {
    QLabel* titulo = CriaRotulo(pai, nome, texto, esquerda, topo, contexto);
    titulo->setAutoFillBackground(true);
    titulo->raise();
    return titulo;
}

// A bevel frame drawn as an etched line.
inline QFrame* CriaMoldura(QWidget* pai, const char* nome, int esquerda, int topo, int largura,
                           int altura, int contexto) {
    auto* moldura = Cria<QFrame>(pai, nome, esquerda, topo, largura, altura, contexto);
    moldura->setFrameStyle(QFrame::Box | QFrame::Sunken);
    moldura->lower();
    return moldura;
}
