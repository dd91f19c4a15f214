#pragma once
// The main window's action dispatcher: what it needs beside the window's
// own slots, shared with the tests.

#include "portas/IJanelaRotinas.h"

#include <QString>
#include <QStringList>

class CVolumeCTR;
class QUZ3dView;

/// The window side of the routine actions: forwarded names go to the
/// dispatcher, selections to the window and the elements panel.
class JanelaRotinasDespachante : public IJanelaRotinas {
public:
    explicit JanelaRotinasDespachante(QUZ3dView* janela);
    void encaminharAcao(const QString& acao, const QString& parametros) override;
    void objetoSelecionado(int tipo, int id) override;
    QList<int> linhasElementosSelecionadas() const override;

private:
    QUZ3dView* m_janela;
};

/// Appends `texto` and a line end to `caminho` (created when missing) in one
/// write, so that a line is never left half written by the program. A file
/// that cannot be opened or written is passed over: the caller's command
/// goes on. False when nothing was written.
bool acrescentarLinhaArquivo(const QString& caminho, const QString& texto);

/// The study's image folder: its case folder (stores/PastaCaso.h), where
/// every capture, video, log and export of the study is written.
QString pastaImagensEstudo(const CVolumeCTR& estudo);

/// The flip preference file of a scanner ("Filtros/<aparelho>.ini" in the
/// data folder); empty when the scanner name is not one safe file name.
QString arquivoPreferenciaFlip(const QString& aparelho);

/// The names the dispatcher accepts whose work belongs to a part of the
/// program not built yet: dispatched, they only log that the command is not
/// available yet.
QStringList comandosIndisponiveis();

/// Logs that the command `ch` is not available in this version yet; the
/// caller then changes nothing.
void registrarIndisponivel(const QString& ch);
