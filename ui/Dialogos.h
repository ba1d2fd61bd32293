#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// Variants of the stored patterns asked for a test set: `PorPadrao` of each with `Celulas` cells
// flipped, drawn from `Semente`.
struct PedidoVariantes {
    int32_t Celulas = 1;
    int64_t PorPadrao = 100;
    uint32_t Semente = 1;
};

// The modal dialogs of the program: message boxes titled "Lumivarta", the two file dialogs and
// the two that ask for the noise and for variants.
// The window asks for every one of them here, so the window tests can answer them.
class Dialogos {
  public:
    virtual ~Dialogos() = default;

    // A refused command's message, with an OK button.
    virtual void MostraMensagem(QWidget* pai, const QString& texto) = 0;
    // The report of an error that ended a command, with an OK button.
    virtual void MostraErro(QWidget* pai, const QString& texto) = 0;
    // A yes-or-no question; true for yes.
    virtual bool Pergunta(QWidget* pai, const QString& texto) = 0;
    // The save dialog with the filter `filtro` ("Arquivo de Rede (*.Rede)") and the default
    // extension `extensao` (".Rede"), proposing the file name `nomeProposto` (a name without a
    // folder) in the folder `pasta`, or in the folder last used in any file dialog when `pasta`
    // is empty. It does not ask before overwriting: the command asks about the name it writes,
    // once its extension is forced on. The chosen name, or empty when cancelled.
    virtual QString EscolheArquivoSalvar(QWidget* pai, const QString& filtro,
                                         const QString& extensao, const QString& nomeProposto,
                                         const QString& pasta = QString()) = 0;
    // The open dialog with the filter `filtro` and no file name, in the folder `pasta` or, when
    // it is empty, the folder last used; the chosen file need not exist. The chosen name, or
    // empty when cancelled.
    virtual QString EscolheArquivoAbrir(QWidget* pai, const QString& filtro,
                                        const QString& pasta = QString()) = 0;
    // "Ruído no Treinamento": the cells flipped per presentation, 0 to 20, proposing `celulas`;
    // none when cancelled.
    virtual std::optional<int32_t> EscolheRuido(QWidget* pai, int32_t celulas) = 0;
    // "Gerar Variantes": the variants asked for, proposing `proposta`; none when cancelled.
    virtual std::optional<PedidoVariantes> EscolheVariantes(QWidget* pai,
                                                            const PedidoVariantes& proposta) = 0;
};

// The dialogs on screen: QMessageBox and QFileDialog.
class DialogosQt : public Dialogos {
  public:
    void MostraMensagem(QWidget* pai, const QString& texto) override;
    void MostraErro(QWidget* pai, const QString& texto) override;
    bool Pergunta(QWidget* pai, const QString& texto) override;
    // The same defaults as above, for a call through this type.
    QString EscolheArquivoSalvar(QWidget* pai, const QString& filtro, const QString& extensao,
                                 const QString& nomeProposto,
                                 const QString& pasta = QString()) override;
    QString EscolheArquivoAbrir(QWidget* pai, const QString& filtro,
                                const QString& pasta = QString()) override;
    std::optional<int32_t> EscolheRuido(QWidget* pai, int32_t celulas) override;
    std::optional<PedidoVariantes> EscolheVariantes(QWidget* pai,
                                                    const PedidoVariantes& proposta) override;
};

// The name a save command writes: the save dialog's choice with `extensao` (".Rede") forced on
// it, once the user has agreed to replace a file of that name; empty when cancelled. The dialog
// opens in the folder last chosen for that extension and proposes `identificacao` as the file
// name, made safe to stand in the dialog's own folder.
QString EscolheArquivoParaGravar(Dialogos& dialogos, QWidget* pai, const QString& filtro,
                                 const QString& extensao, const std::string& identificacao);

// Runs `tratador` as the handler of a user event in the window `pai`: an exception ends it and is
// reported in an error box, and the program goes on.
void ExecutaTratador(Dialogos& dialogos, QWidget* pai, const std::function<void()>& tratador);
