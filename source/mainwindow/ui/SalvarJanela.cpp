// The window's save command, its named pane pictures and the close of the
// window with the question to save a changed study.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/Rotinas.h"
#include "platform/NomesSeguros.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"
#include "panels/CGaleriaWidget.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace {

CVolumeCTR* estudoAberto() {
    return static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
}

}  // namespace

bool QUZ3dView::salvar() {
    CVolumeCTR* estudo = estudoAberto();
    if (!estudo) return false;
    if (estudo->naoConvertido) {
        // The case has no volume of its own yet: the routine makes it.
        carregarRotina(QStringLiteral("Gerar3d"));
        return false;
    }
    return estudo->salvarProjeto();
}

void QUZ3dView::salvarImg(QString nomeImg, int q) {
    CVolumeCTR* estudo = estudoAberto();
    if (!estudo) return;
    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);
    // The pane name becomes part of a file name: one safe component only.
    const QString nome = QStringLiteral("%1_%2.jpg")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HHmmss")),
                                  ozra::plataforma::nomeArquivoSeguro(nomeImg));
    const QString caminho = QDir(pasta).filePath(nome);
    if (estudo->capturarImagem3d(caminho, q, 2, false))
        ui->widGaleria->adicionarImagem(caminho);
    else
        gravarLog(QStringLiteral("Pane picture not written: %1").arg(caminho));
}

void QUZ3dView::closeEvent(QCloseEvent* e) {
    CVolumeCTR* estudo = estudoAberto();
    if (estudo && estudo->alterado) {
        bool salvarAgora = configuracaoGlobal()->valor(QStringLiteral("AutoSave")) == QLatin1String("S");
        if (!salvarAgora) {
            CInteracaoUsuario::Mensagem m;
            m.icone = CInteracaoUsuario::Icone::Pergunta;
            m.titulo = QGuiApplication::applicationDisplayName();
            m.texto = textoIdioma(QStringLiteral("Salvar dados?\n"), QStringLiteral("Save project?\n"));
            m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
            m.padrao = CInteracaoUsuario::Sim;
            const int r = mostrarMensagem(m);
            if (r == CInteracaoUsuario::Cancelar) {
                e->ignore();
                return;
            }
            salvarAgora = r == CInteracaoUsuario::Sim;
        }
        // A save that did not write the whole case (the user was told which
        // files) keeps the window, and the changes, open.
        if (salvarAgora && !salvar()) {
            e->ignore();
            return;
        }
    }
    const QRect g = geometry();
    configuracaoGlobal()->salvarJanela(QStringLiteral("principal"), g.x(), g.y(), g.width(), g.height());
    if (m_tray) m_tray->hide();
    QMainWindow::closeEvent(e);
}
