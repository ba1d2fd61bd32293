#pragma once

#include <QAction>
#include <QApplication>
#include <QWidget>

#include "ui/Ajuda.h"
#include "ui/ConstrucaoJanela.h"

// F1 in a window of its own: the help topic of the focused control or, when it has none, of the
// window, which carries its context, as a pop-up at the control's top-left corner.
inline void DefineAjudaF1(Ajuda& ajuda, QWidget* janela) {
    auto* f1 = new QAction(janela);
    f1->setObjectName(QStringLiteral("AjudaContexto"));
    f1->setShortcut(Qt::Key_F1);
    janela->addAction(f1);
    QObject::connect(f1, &QAction::triggered, janela, [&ajuda, janela] {
        QWidget* controle = QApplication::focusWidget();
        if (!controle || controle->window() != janela) controle = janela;
        ajuda.MostraTopico(ContextoAjudaDe(controle), controle->mapToGlobal(QPoint(0, 0)));
    });
}
