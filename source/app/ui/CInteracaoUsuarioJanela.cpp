#include "app/ui/CInteracaoUsuarioJanela.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

bool CInteracaoUsuarioJanela::escolherImpressora(QPrinter& impressora) {
    QPrintDialog dialogo(&impressora);
    return dialogo.exec() == QDialog::Accepted;
}

int CInteracaoUsuarioJanela::mostrar(const Mensagem& m) {
    QMessageBox::Icon icone = QMessageBox::Information;
    switch (m.icone) {
        case Icone::Informacao: icone = QMessageBox::Information; break;
        case Icone::Aviso: icone = QMessageBox::Warning; break;
        case Icone::Critico: icone = QMessageBox::Critical; break;
        case Icone::Pergunta: icone = QMessageBox::Question; break;
    }
    QMessageBox caixa(icone, m.titulo, m.texto, QMessageBox::StandardButtons(m.botoes));
    caixa.setTextFormat(Qt::PlainText);
    caixa.setDefaultButton(static_cast<QMessageBox::StandardButton>(m.padrao));
    return caixa.exec();
}
