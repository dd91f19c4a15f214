// The screen recording of the report launcher: started from the menu
// ("actionIniciar"), the tool button ("btnScreenRecord") or a camera video,
// stopped from the menu ("actionPararTela") or the button. The recorder is
// the program's own (platform/video): pictures of the whole screen, of this
// window, or of the camera video's render window, encoded as H.264 MP4 into
// the study's image folder.
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/GerenciadorArquivos.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/FuncoesBotoes.h"
#include "captures/CFonteTela.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/NomesSeguros.h"
#include "platform/video/CSessaoGravacao.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CFonteJanelaRender.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkRenderWindow.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

/// The screen recording's quality (0..100; see CCodificadorVideo).
constexpr int kQualidadeTela = 80;

}  // namespace

void QUZ3dView::iniciarGravacaoTelaRelatorio(const QString& acao) {
    const auto voltar = [this] {
        ui->actionIniciar->setEnabled(true);
        ui->actionPararTela->setEnabled(false);
        marcarBotaoExclusivoSemSinal(ui->btnScreenRecord, false);
    };
    CVolumeCTR* estudo = this->estudo();
    if (m_sessaoTela && m_sessaoTela->gravando()) {
        gravarLog(QStringLiteral("[OzraDxViewer] gravacao de tela ja em andamento (%1)").arg(acao));
        return;
    }
    ui->actionIniciar->setEnabled(false);
    ui->actionPararTela->setEnabled(true);
    marcarBotaoExclusivoSemSinal(ui->btnScreenRecord, true);
    if (!estudo || estudo->pastaEstudo.isEmpty()) {
        voltar();
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QString::fromUtf8("Abra um estudo para gravar a tela: o vídeo vai para a pasta de "
                                                   "imagens do paciente."),
                                 QStringLiteral("Open a study to record the screen: the video goes to the patient's "
                                                "image folder.")));
        return;
    }
    CInteracaoUsuario::Mensagem pergunta;
    pergunta.icone = CInteracaoUsuario::Icone::Pergunta;
    pergunta.titulo = textoIdioma(QStringLiteral("Gravar"), QStringLiteral("Record"));
    pergunta.texto = textoIdioma(QStringLiteral("Gravar Tela toda?"), QStringLiteral("Record entire screen?"));
    pergunta.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    pergunta.padrao = CInteracaoUsuario::Sim;
    const bool telaToda = mostrarMensagem(pergunta) == CInteracaoUsuario::Sim;
    std::unique_ptr<ozra::video::IFonteQuadros> fonte;
    if (telaToda)
        fonte = std::make_unique<CFonteTela>();
    else if (vtkRenderWindow* janela = m_janelaGravacao.Get())
        // The 3D view renders every frame of the turn: one frame a render.
        // A slice pane is read at the rate.
        fonte =
            std::make_unique<CFonteJanelaRender>(janela, estudo->volume3d && janela == estudo->volume3d->janela.Get());
    else
        fonte = std::make_unique<CFonteTela>(this);
    const QString pasta = pastaImagensEstudo(*estudo);
    QDir().mkpath(pasta);
    // The camera video's name only while its run records: a recording
    // started from the menu after a run must not replace the run's last
    // video.
    const QString nome =
        !m_videos.rodando || m_videos.nome.isEmpty()
            ? QStringLiteral("tela_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
            : ozra::plataforma::nomeArquivoSeguro(m_videos.nome);
    const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".mp4"));
    const QString temporaria = ozra::plataforma::pastaTemporariaPrivada();
    const QString marcador = temporaria.isEmpty() ? QString() : QDir(temporaria).filePath(QStringLiteral("video.quz"));
    if (!m_sessaoTela) {
        m_sessaoTela = new ozra::video::CSessaoGravacao(this);
        connect(m_sessaoTela, &ozra::video::CSessaoGravacao::encerrada, this,
                [this, voltar](bool ok, QString feito, QString motivo) {
                    voltar();
                    if (ok) {
                        gravarLog(QStringLiteral("[OzraDxViewer] gravacao de tela: %1").arg(feito));
                        addGaleria(feito);
                        return;
                    }
                    gravarLog(QStringLiteral("[OzraDxViewer] gravacao de tela falhou: %1").arg(motivo));
                    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                                 textoIdioma(QString::fromUtf8("A gravação parou e nada foi salvo: %1"),
                                             QStringLiteral("The recording stopped and nothing was saved: %1"))
                                     .arg(motivo));
                });
    }
    QString erro;
    const int fps = configuracaoGlobal()->frameVideo > 0 ? configuracaoGlobal()->frameVideo : 30;
    if (!m_sessaoTela->iniciar(std::move(fonte), arquivo, fps, kQualidadeTela, marcador, &erro)) {
        voltar();
        gravarLog(QStringLiteral("[OzraDxViewer] gravacao de tela nao iniciada: %1").arg(erro));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(QString::fromUtf8("A gravação não começou: %1"),
                                                                  QStringLiteral("The recording did not start: %1"))
                                                          .arg(erro));
        return;
    }
    gravarLog(QStringLiteral("[OzraDxViewer] gravando %1 (%2, %3 quadros/s)")
                  .arg(arquivo, telaToda ? QStringLiteral("tela toda") : QStringLiteral("janela"))
                  .arg(fps));
}

void QUZ3dView::pararGravacaoTelaRelatorio() {
    marcarBotaoExclusivoSemSinal(ui->btnScreenRecord, false);
    pararGravacao();
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || estudo->pastaEstudo.isEmpty()) return;
    const QString pasta = pastaImagensEstudo(*estudo);
    // The newest recording, selected in the desktop's file manager.
    const QStringList videos = QDir(pasta).entryList({QStringLiteral("*.mp4")}, QDir::Files, QDir::Time);
    if (!videos.isEmpty()) mostrarNoGerenciadorArquivos(QDir(pasta).filePath(videos.first()));
}
