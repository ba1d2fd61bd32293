#pragma once

#include <QGroupBox>

// A group box whose caption sits on the top edge of its frame, over the line, the frame drawn
// as the panels' etched line: the controls inside keep their positions below the caption,
// where the application's style would draw the frame's top through them.
class CaixaGrupo : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* evento) override;
};
