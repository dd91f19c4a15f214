#pragma once
// The main window as the start pages and the workstation pages see it: a
// stand-in that records the paths it is asked to open, as they come, and
// does nothing else.

#include "portas/IJanelaInicio.h"

#include <QStringList>

namespace ozra::teste {

struct JanelaInicioFalsa : IJanelaInicio {
    QStringList abertos;
    void abrirG(QString arq) override { abertos << arq; }
    void abrirG(QString arq, int) override { abertos << arq; }
    void abrirPasta(QString) override {}
    void abrirPastaBln(QString, QWidget*) override {}
    void showMessage(QString, QString, QString) override {}
    void mensagemTrayIcon(QString, QString, QString) override {}
    void abrirOzraCloud(bool) override {}
};

}  // namespace ozra::teste
