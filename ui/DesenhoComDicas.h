#pragma once

#include <QEvent>
#include <QHelpEvent>
#include <QString>
#include <QToolTip>
#include <QWidget>

// A drawing whose parts each have a hint: resting the pointer on one shows DicaEm of that point,
// and nothing is shown between them.
class DesenhoComDicas : public QWidget {
  public:
    using QWidget::QWidget;

    // The hint of the part drawn at `ponto`; empty when there is none.
    virtual QString DicaEm(QPoint ponto) const = 0;

  protected:
    bool event(QEvent* evento) override {
        if (evento->type() != QEvent::ToolTip) return QWidget::event(evento);
        auto* ajuda = static_cast<QHelpEvent*>(evento);
        const QString dica = DicaEm(ajuda->pos());
        if (dica.isEmpty()) {
            QToolTip::hideText();
            evento->ignore();
        } else {
            QToolTip::showText(ajuda->globalPos(), dica, this);
        }
        return true;
    }
};
