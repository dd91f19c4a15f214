/*
 * Answers the program's questions to the user with Qt's modal dialogs. Each method builds its
 * dialog from the request, blocks until it closes and turns the outcome into a plain result. The
 * three file choosers share escolherComDialogo and differ in its modes and in whether they return
 * one path or a list. Cancelling shows as false, an empty value, a null action or the dialog's
 * result code.
 */
#include "app/ui/CInteracaoUsuarioJanela.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

bool CInteracaoUsuarioJanela::escolherImpressora(QPrinter& impressora) {
    // The dialog works on the caller's printer object, so accepted settings are already in
    // impressora on return.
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
    // Buttons are passed by number: m.botoes and m.padrao must use QMessageBox::StandardButton
    // values, and the returned int is one too.
    QMessageBox caixa(icone, m.titulo, m.texto, QMessageBox::StandardButtons(m.botoes));
    // Markup in the message is shown literally instead of being interpreted.
    caixa.setTextFormat(Qt::PlainText);
    caixa.setDefaultButton(static_cast<QMessageBox::StandardButton>(m.padrao));
    return caixa.exec();
}

QAction* CInteracaoUsuarioJanela::escolherMenu(QMenu* menu, const QPoint& ponto) {
    return menu ? menu->exec(ponto) : nullptr;
}

int CInteracaoUsuarioJanela::executarDialogo(QDialog* dialogo) {
    // A null dialog gives 0, the same value as QDialog::Rejected, so callers see it as a
    // cancellation.
    return dialogo ? dialogo->exec() : 0;
}

namespace {

QStringList escolherComDialogo(const CInteracaoUsuario::PedidoArquivo& pedido, QFileDialog::AcceptMode modo,
                               QFileDialog::FileMode arquivos) {
    QFileDialog dialogo(pedido.pai, pedido.titulo, pedido.pasta);
    dialogo.setAcceptMode(modo);
    dialogo.setFileMode(arquivos);
    // Without filters the dialog keeps its default, which shows all files.
    if (!pedido.filtros.isEmpty()) dialogo.setNameFilters(pedido.filtros);
    if (dialogo.exec() != QDialog::Accepted) return QStringList();
    return dialogo.selectedFiles();
}

}  // namespace

QString CInteracaoUsuarioJanela::escolherArquivo(const PedidoArquivo& pedido) {
    // value(0) on the empty list of a cancelled dialog gives an empty string instead of an
    // out-of-range access.
    return escolherComDialogo(pedido, QFileDialog::AcceptOpen, QFileDialog::ExistingFile).value(0);
}

QStringList CInteracaoUsuarioJanela::escolherArquivos(const PedidoArquivo& pedido) {
    return escolherComDialogo(pedido, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

QString CInteracaoUsuarioJanela::escolherArquivoSalvar(const PedidoArquivo& pedido) {
    return escolherComDialogo(pedido, QFileDialog::AcceptSave, QFileDialog::AnyFile).value(0);
}

QString CInteracaoUsuarioJanela::escolherPasta(QWidget* pai, const QString& titulo, const QString& inicio) {
    return QFileDialog::getExistingDirectory(pai, titulo, inicio,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

bool CInteracaoUsuarioJanela::pedirTexto(const PedidoTexto& pedido, QString& texto) {
    bool ok = false;
    const QString t =
        QInputDialog::getText(pedido.pai, pedido.titulo, pedido.rotulo,
                              pedido.senha ? QLineEdit::Password : QLineEdit::Normal, pedido.proposto, &ok);
    // A cancelled dialog leaves the caller's text untouched; an accepted empty text does replace
    // it.
    if (ok) texto = t;
    return ok;
}

bool CInteracaoUsuarioJanela::escolherItem(const PedidoItem& pedido, QString& item) {
    // An empty list that cannot be typed into offers nothing to choose, so no dialog opens.
    if (pedido.itens.isEmpty() && !pedido.editavel) return false;
    // Brings the index into the list: with 5 items, 9 becomes 4 and -1 becomes 0. An empty
    // editable list gives -1, raised to 0.
    const int atual = std::max(0, std::min(pedido.atual, static_cast<int>(pedido.itens.size()) - 1));
    bool ok = false;
    const QString t =
        QInputDialog::getItem(pedido.pai, pedido.titulo, pedido.rotulo, pedido.itens, atual, pedido.editavel, &ok);
    if (ok) item = t;
    return ok;
}
