// The camera videos of the main window (the player of the video scripts,
// one script played at once) and the help-video menu.
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/FuncoesBotoes.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CGaleriaWidget.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/video/CSessaoGravacao.h"
#include "stores/CBuildPST.h"
#include "stores/CGravaVideo.h"
#include "stores/CGravaVideoPST.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "web/VideosAjuda.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>

namespace {

vtkCamera* camera3d(CVolumeCTR* estudo) {
    if (!estudo || !estudo->volume3d || !estudo->volume3d->renderizador) return nullptr;
    return estudo->volume3d->renderizador->GetActiveCamera();
}

/// Frames per second of the camera videos (the setting "frameVideo"; 30
/// when it holds nothing usable).
int quadrosPorSegundo() {
    const int f = configuracaoGlobal()->frameVideo;
    return f > 0 ? f : 30;
}

/// The render window of a script's pane: 0 the 3D view, 1 axial, 2
/// sagittal, 3 coronal, 4 the second axial pane; null for another code or
/// a pane the study lacks.
vtkRenderWindow* janelaDoPainel(CVolumeCTR* estudo, int janela, bool* conhecido) {
    *conhecido = janela >= 0 && janela <= 4;
    if (!estudo || !*conhecido) return nullptr;
    if (janela == 0) return estudo->volume3d ? estudo->volume3d->janela.Get() : nullptr;
    CCortesMPR* c = estudo->cortes;
    if (!c) return nullptr;
    CCorte2d* v = janela == 1   ? c->axial
                  : janela == 2 ? c->sagital
                  : janela == 3 ? c->coronal
                                : c->buscarCorte(kLadoAxial2);
    return v ? v->janela.Get() : nullptr;
}

/// "%0/%1.mp4": the study's image folder and the video name.
QString arquivoDoVideo(const CVolumeCTR& estudo, const QString& nome) {
    return QDir(pastaImagensEstudo(estudo)).filePath(nome + QStringLiteral(".mp4"));
}

bool arquivoComDados(const QString& caminho) {
    const QFileInfo f(caminho);
    return f.isFile() && f.size() > 0;
}

}  // namespace

void QUZ3dView::ligarVideosEGaleria() {
    ui->widAvaliacao->setDadosEstudo([this] { return m_dados.get(); });
    ui->widAvaliacao->setJanela3d([this] {
        CVolumeCTR* e = this->estudo();
        return e && e->volume3d ? e->volume3d->janela.Get() : nullptr;
    });
    CGaleriaWidget* galeria = ui->widGaleria;
    galeria->setAbrirImageViewer([this](const QString& caminho) { abrirImageViewer(caminho); });
    galeria->setEnviarArquivo([this](const QString& url, const QString& arquivo) {
        QString u = url, a = arquivo;
        m_ultimaRespostaEnvio = sendfile(0, &u, &a, false);
    });
    galeria->setPastaImagens([](const CVolumeCTR& e) { return pastaImagensEstudo(e); });
    // A click toggles the checkable button after its press has started or
    // stopped the recording: the mark follows the recording, not the click.
    connect(ui->btnScreenRecord, &QAbstractButton::clicked, this,
            [this] { marcarBotaoExclusivoSemSinal(ui->btnScreenRecord, m_sessaoTela && m_sessaoTela->gravando()); });
}

QTimer* QUZ3dView::timerVideos() const {
    return m_timerVideo.data();
}

vtkRenderWindow* QUZ3dView::janelaGravacaoVideo() const {
    return m_janelaGravacao.Get();
}

bool QUZ3dView::esperarGravador(const std::function<bool()>& pronto, const QString& oQue) {
    QElapsedTimer t;
    t.start();
    while (!pronto()) {
        if (t.elapsed() >= kEsperaGravadorMs) {
            gravarLog(QStringLiteral("[OzraDxViewer] video: %1 nao veio em %2 ms").arg(oQue).arg(kEsperaGravadorMs));
            mostrarAviso(
                CInteracaoUsuario::Icone::Aviso,
                textoIdioma(QStringLiteral("O gravador não respondeu em 10 s (%1). A geração dos vídeos parou."),
                            QStringLiteral("The recorder did not answer within 10 s (%1). The videos stopped."))
                    .arg(oQue));
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void QUZ3dView::encerrarVideos() {
    if (m_timerVideo) m_timerVideo->stop();
    m_relogioVideo.reset();
    m_videos.tick = 0;
    m_videos.rodando = false;
    m_janelaGravacao = nullptr;
}

void QUZ3dView::girarCameraVideo(const CGravaVideo& video, double graus, bool ortogonalizar) {
    vtkCamera* camera = camera3d(this->estudo());
    if (!camera) return;
    if (video.eixo != 0) {
        camera->Elevation(graus);
        if (ortogonalizar) camera->OrthogonalizeViewUp();
    } else {
        camera->Azimuth(graus);
    }
}

void QUZ3dView::gerarVideos(bool gravar) {
    if (gravar) m_dados->recarregarVideos();
    // Only one timer drives the run.
    if (m_timerVideo) {
        m_timerVideo->stop();
        m_timerVideo->deleteLater();
    }
    m_relogioVideo.reset();
    m_videos = EstadoVideos();
    m_videos.gravar = gravar;
    m_videos.rodando = true;
    m_timerVideo = new QTimer(this);
    m_timerVideo->setObjectName(QString());  // the player's sender carries no name
    m_timerVideo->setTimerType(Qt::PreciseTimer);
    connect(m_timerVideo, &QTimer::timeout, this, &QUZ3dView::timerGeraVideo);
    m_janelaGravacao = nullptr;
    m_videos.nome.clear();
    m_timerVideo->start(0);
}

void QUZ3dView::timerGeraVideo() {
    CVolumeCTR* estudo = this->estudo();
    CGravaVideoPST* roteiros = m_dados->gravaVideo();
    const int total = roteiros ? roteiros->lista.size() : 0;
    if (!camera3d(estudo)) {
        // The study closed under the player: the run ends.
        encerrarVideos();
        return;
    }
    // A script running: one step of its turn. The script is its frames
    // (tempo × frameVideo steps, paced by the timer), not its clock: on a
    // machine that renders slower than the rate the turn still reaches its
    // end angle, and its video still holds every frame at the rate, so it
    // lasts `tempo` seconds.
    if (m_relogioVideo && m_videos.tick < m_videos.quadros && m_videos.indice >= 0 && m_videos.indice < total) {
        const CGravaVideo& v = *roteiros->lista.at(m_videos.indice);
        const bool reto = static_cast<long long>(m_videos.tick * m_videos.passo) % 90 == 0;
        girarCameraVideo(v, m_videos.passo, reto);
        estudo->renderizar3d();
        ++m_videos.tick;
        return;
    }
    // The script is over (or none has started yet).
    const bool havia = m_relogioVideo != nullptr;
    if (m_timerVideo) m_timerVideo->stop();
    m_videos.tick = 0;
    ++m_videos.indice;
    if (havia && m_videos.gravar) {
        const QString anterior = arquivoDoVideo(*estudo, m_videos.nome);
        pararGravacao();
        // A recording that failed was told to the user when it ended.
        const bool falhou = m_sessaoTela && !m_sessaoTela->ultimoErro().isEmpty();
        if (falhou || !esperarGravador([&] { return arquivoComDados(anterior); }, QFileInfo(anterior).fileName())) {
            encerrarVideos();
            return;
        }
    }
    m_relogioVideo.reset();
    if (m_videos.indice >= total) {
        encerrarVideos();
        return;
    }
    CGravaVideo& v = *roteiros->lista[m_videos.indice];
    bool conhecido = false;
    vtkRenderWindow* janela = janelaDoPainel(estudo, v.janela, &conhecido);
    if (conhecido) m_janelaGravacao = janela;
    v.nome.remove(QLatin1Char(' '));
    m_videos.nome = QStringLiteral("%0%1").arg(v.avaliacao).arg(v.nome);
    // 0 names no assessment; -1 ("Nenhum") clears the shown one.
    if (v.avaliacao != 0) selecionaAvaliacao(v.avaliacao);
    if (m_videos.gravar) {
        // The launcher's screen-recording start itself, not the whole
        // report launcher: a report command also writes the hand-off files
        // and, with the integrated report editor, would hand the editor
        // this nameless command instead of recording. The recorder is the
        // program's own: it runs as soon as the call returns (its first
        // frame is the next render); one that could not start was told to
        // the user.
        iniciarGravacaoTelaRelatorio(QString());
        if (!m_sessaoTela || !m_sessaoTela->gravando()) {
            encerrarVideos();
            return;
        }
    }
    const double quadros = static_cast<double>(quadrosPorSegundo()) * v.tempo;
    m_videos.passo = quadros > 0 ? (v.fim - v.inicio) / quadros : 0;
    m_videos.quadros = quadros > 0 ? static_cast<int>(std::lround(quadros)) : 0;
    m_videos.duracaoMs = static_cast<qint64>(v.tempo * 1000);
    const int intervalo = quadros > 0 ? static_cast<int>(m_videos.duracaoMs / quadros) : 0;
    girarCameraVideo(v, v.inicio, v.inicio % 90 == 0);
    estudo->renderizar3d();
    m_relogioVideo = std::make_unique<QElapsedTimer>();
    m_relogioVideo->start();
    if (m_timerVideo) m_timerVideo->start(std::max(0, intervalo));
}

void QUZ3dView::pararGravacao() {
    ui->actionIniciar->setEnabled(true);
    ui->actionPararTela->setEnabled(false);
    const QString pasta = ozra::plataforma::pastaTemporariaPrivada();
    bool marcado = false;
    if (!pasta.isEmpty()) {
        QFile marcador(QDir(pasta).filePath(QStringLiteral("video.quz")));
        marcado = marcador.open(QIODevice::WriteOnly);
        marcador.close();
    }
    // The recorder is ours, in this process: it looks for the marker now.
    if (m_sessaoTela && m_sessaoTela->gravando() && !(marcado && m_sessaoTela->verificarMarcador()))
        m_sessaoTela->parar();
}

bool QUZ3dView::aplicaVideo(CGravaVideo* video, int num) {
    CVolumeCTR* estudo = this->estudo();
    vtkCamera* camera = camera3d(estudo);
    if (!video || !camera) return false;
    if (video->avaliacao != 0) selecionaAvaliacao(video->avaliacao);
    if (num != 0) {
        const QString anterior = arquivoDoVideo(*estudo, m_videos.nome);
        if (!esperarGravador([&] { return arquivoComDados(anterior); }, QFileInfo(anterior).fileName())) return false;
    }
    girarCameraVideo(*video, video->inicio, video->inicio % 90 == 0);
    const double n = video->tempo * quadrosPorSegundo();
    const double passo = n > 0 ? (video->fim - video->inicio) / n : 0;
    const qint64 intervalo = n > 0 ? static_cast<qint64>(video->tempo * 1000 / n) : 0;
    QElapsedTimer relogio;
    relogio.start();
    for (int k = 0;; ++k) {
        estudo->renderizar3d();
        if (k >= n) break;
        const bool reto = static_cast<long long>(k * passo) % 90 == 0;
        girarCameraVideo(*video, passo, reto);
        // The frame interval since the previous frame, the window kept
        // responsive meanwhile.
        while (relogio.elapsed() < intervalo) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        relogio.restart();
        if (!camera3d(this->estudo())) return false;  // the study closed meanwhile
    }
    return true;
}

void QUZ3dView::criaMenuVideos() {
    ui->menuVideos->clear();
    for (QAction* a : qAsConst(m_acoesVideos)) a->deleteLater();
    m_acoesVideos.clear();
    constexpr int kMaximo = 20;
    for (const VideoAjuda& v : listarVideosAjuda()) {
        if (m_acoesVideos.size() >= kMaximo) break;
        auto* a = new QAction(v.nome, this);
        a->setData(v.link);
        connect(a, &QAction::triggered, this, &QUZ3dView::abreLinkVideo);
        m_acoesVideos << a;
        ui->menuVideos->addAction(a);
    }
}

void QUZ3dView::abreLinkVideo() {
    auto* a = qobject_cast<QAction*>(sender());
    if (!a || a->text().isEmpty()) return;
    const QUrl url = QUrl::fromUserInput(a->data().toString());
    // Only an address on the web: a list from a data package never opens
    // a local program or file.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        gravarLog(QStringLiteral("[OzraDxViewer] video de ajuda recusado: %1").arg(a->data().toString()));
        return;
    }
    abrirUrlDesktop(url);
}
