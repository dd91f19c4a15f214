// The camera videos of the 3D view as the study's recorder writes them,
// checked with Debian's ffprobe and ffmpeg: the frames, their size and
// duration, frames that show the phantom turning, the kinds of file by the
// name, and runs that fail leaving the older file whole.
#include "ApoioVista3d.h"
#include "platform/video/CSessaoGravacao.h"
#include "support/LimiteGravacao.h"
#include "support/SondaVideo.h"
#include "views/volume3d/CFonteJanelaRender.h"
#include "views/volume3d/quzVideo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <vtkCamera.h>

using namespace ozra::teste;

namespace {

/// A folder of the running test's own.
QString pastaVideos() {
    const QString p = pastaPessoal() + QStringLiteral("/videos/") +
                      QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir().mkpath(p);
    return p;
}

/// The phantom's 3D pane at 512 × 512, seen from the front: its bone block
/// off the centre of the turn, and a long bar along x (so a quarter turn
/// shows the phantom otherwise: the block alone would look the same).
void pane512(PaneVista3d& p) {
    auto* v = static_cast<short*>(p.imagem->GetScalarPointer());
    for (int z = 40; z < 46; ++z)
        for (int y = 40; y < 46; ++y)
            for (int x = 4; x < 60; ++x) v[(z * 64 + y) * 64 + x] = 2000;
    p.imagem->Modified();
    p.e.estudo->estagioImagem->Update();
    p.janela->SetSize(512, 512);
    p.e.vista->renderizador->GradientBackgroundOff();
    p.e.vista->posicionarCamera('A', true);
    p.janela->Render();
}

/// Pixels whose grey level differs by more than 40 between two pictures of
/// one size.
int diferentes(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40;
    return n;
}

/// Pixels of `img` brighter than `limiar` in grey.
int claros(const QImage& img, int limiar) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) > limiar;
    return n;
}

}  // namespace

// Rate 20 with 180 frames: 180 frames of 512 × 512 lasting 9.0 s; frame 45
// (90 degrees on) shows the block elsewhere than frame 0; the camera comes
// back as it was.
TEST(VideoCamera3d, TheTurnIsWrittenFrameByFrameAtItsRate) {
    PaneVista3d p;
    pane512(p);
    vtkCamera* camera = p.e.vista->renderizador->GetActiveCamera();
    double antes[3];
    camera->GetPosition(antes);
    const QString arquivo = pastaVideos() + "/giro.mp4";
    ASSERT_TRUE(p.e.estudo->gravarVideo(QFile::encodeName(arquivo).constData(), 20, 80, 0, 180));
    EXPECT_EQ(p.e.estudo->video->formato(), quzVideo::kEscritorMp4);
    EXPECT_EQ(p.e.estudo->video->quadroAtual(), 180);
    const InfoVideo v = sondarVideo(arquivo);
    ASSERT_TRUE(v.ok) << v.erro.toStdString();
    EXPECT_EQ(v.codec, QStringLiteral("h264"));
    EXPECT_EQ(v.quadros, 180);
    EXPECT_EQ(v.largura, 512);
    EXPECT_EQ(v.altura, 512);
    EXPECT_NEAR(v.duracao, 9.0, 0.051);
    const QImage q0 = quadroComoPng(arquivo, 0, pastaVideos() + "/q0.png");
    const QImage q45 = quadroComoPng(arquivo, 45, pastaVideos() + "/q45.png");
    const QImage q1 = quadroComoPng(arquivo, 1, pastaVideos() + "/q1.png");
    ASSERT_EQ(q0.size(), QSize(512, 512));
    ASSERT_EQ(q45.size(), QSize(512, 512));
    // The block: bright pixels in frame 0, and a turn of 90 degrees moves it.
    EXPECT_GT(claros(q0, 150), 1000);
    EXPECT_GT(diferentes(q0, q45), 1000);
    // Two degrees between frames: frame 1 is close to frame 0.
    EXPECT_LT(diferentes(q0, q1), diferentes(q0, q45) / 4);
    q0.save(pastaCapturasVista3d() + "/video-quadro-0.png");
    q45.save(pastaCapturasVista3d() + "/video-quadro-45.png");
    double depois[3];
    camera->GetPosition(depois);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(depois[i], antes[i], 1e-6);
}

// A recorder made with its defaults: rate 10, 90 frames, quality 20, turned
// by azimuth (its frames are those of an explicit azimuth run, not those of
// an elevation run).
TEST(VideoCamera3d, TheDefaultsAreTenFramesASecondNinetyFramesAzimuth) {
    PaneVista3d p;
    pane512(p);
    quzVideo padrao;
    EXPECT_EQ(padrao.taxa(), 10);
    EXPECT_EQ(padrao.quadros(), 90);
    EXPECT_EQ(padrao.qualidade(), 20);
    EXPECT_EQ(padrao.eixoVertical(), 0);
    const QString a = pastaVideos() + "/padrao.mp4";
    padrao.setArquivo(a);
    padrao.setRenderWindow(p.janela);
    ASSERT_TRUE(padrao.gravar());
    const InfoVideo v = sondarVideo(a);
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.quadros, 90);
    EXPECT_NEAR(v.duracao, 9.0, 0.11);
    const QString b = pastaVideos() + "/azimute.mp4";
    const QString c = pastaVideos() + "/elevacao.mp4";
    ASSERT_TRUE(p.e.estudo->gravarVideo(QFile::encodeName(b).constData(), 10, 20, 0, 90));
    ASSERT_TRUE(p.e.estudo->gravarVideo(QFile::encodeName(c).constData(), 10, 20, 1, 90));
    const QImage qa = quadroComoPng(a, 30, pastaVideos() + "/a30.png");
    const QImage qb = quadroComoPng(b, 30, pastaVideos() + "/b30.png");
    const QImage qc = quadroComoPng(c, 30, pastaVideos() + "/c30.png");
    ASSERT_FALSE(qa.isNull());
    EXPECT_LT(diferentes(qa, qb), 50);
    EXPECT_GT(diferentes(qa, qc), 1000);
}

// The name decides the kind, case-sensitively: ".avi" an MPEG-4 AVI,
// ".png" numbered pictures, "MP4" in capitals nothing at all.
TEST(VideoCamera3d, TheNameDecidesTheKindOfFile) {
    PaneVista3d p;
    pane512(p);
    const QString avi = pastaVideos() + "/giro.avi";
    ASSERT_TRUE(p.e.estudo->gravarVideo(QFile::encodeName(avi).constData(), 25, 90, 1, 10));
    EXPECT_EQ(p.e.estudo->video->formato(), quzVideo::kEscritorAvi);
    const InfoVideo v = sondarVideo(avi);
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.codec, QStringLiteral("mpeg4"));
    EXPECT_TRUE(v.conteiner.contains(QStringLiteral("avi")));
    EXPECT_EQ(v.quadros, 10);
    EXPECT_NEAR(v.duracao, 0.4, 0.05);

    const QString png = pastaVideos() + "/giro.png";
    ASSERT_TRUE(p.e.estudo->gravarVideo(QFile::encodeName(png).constData(), 25, 90, 0, 3));
    EXPECT_EQ(p.e.estudo->video->formato(), quzVideo::kEscritorPng);
    for (const char* n : {"giro_0001.png", "giro_0002.png", "giro_0003.png"})
        EXPECT_EQ(QImage(pastaVideos() + "/" + n).size(), QSize(512, 512)) << n;
    EXPECT_FALSE(QFileInfo::exists(pastaVideos() + "/giro_0004.png"));

    const QString maiusculo = pastaVideos() + "/giro.MP4";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.e.estudo->gravarVideo(QFile::encodeName(maiusculo).constData(), 25, 90, 0, 3));
    const std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.e.estudo->video->formato(), quzVideo::kEscritorNenhum);
    EXPECT_NE(erro.find("quzVideo"), std::string::npos);
    EXPECT_FALSE(p.e.estudo->video->ultimoErro().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(maiusculo));
    EXPECT_FALSE(QFileInfo::exists(maiusculo + ".parcial"));
}

// A disk that fills up while the video is written: false with the reason,
// no partial file, and the older video of that name is still whole.
TEST(VideoCamera3d, AFailedRecordingKeepsTheOlderVideo) {
    PaneVista3d p;
    pane512(p);
    const QString arquivo = pastaVideos() + "/antigo.mp4";
    const QByteArray nome = QFile::encodeName(arquivo);
    ASSERT_TRUE(p.e.estudo->gravarVideo(nome.constData(), 10, 20, 0, 3));
    const QByteArray antes = lerArquivo(arquivo);
    ASSERT_FALSE(antes.isEmpty());
    testing::internal::CaptureStderr();
    bool ok = true;
    {
        LimiteGravacao limite(antes.size() + 4096);
        ok = p.e.estudo->gravarVideo(nome.constData(), 25, 100, 0, 60);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(p.e.estudo->video->ultimoErro().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(arquivo + ".parcial"));
    EXPECT_EQ(lerArquivo(arquivo), antes);
}

// A render window as the source of a screen recording: one frame per
// render; the window destroyed mid-way ends the recording with the reason
// and leaves no file.
TEST(VideoCamera3d, ARecordedWindowThatGoesEndsTheRecordingWithoutAFile) {
    aplicacao();
    const QString arquivo = pastaVideos() + "/janela.mp4";
    for (const bool fechar : {false, true}) {
        SCOPED_TRACE(fechar);
        auto janela = vtkSmartPointer<vtkRenderWindow>::New();
        janela->SetSize(128, 96);
        janela->OffScreenRenderingOn();
        janela->SetMultiSamples(0);
        vtkNew<vtkRenderer> r;
        r->SetBackground(0.2, 0.4, 0.6);
        janela->AddRenderer(r);
        janela->Render();
        ozra::video::CSessaoGravacao s;
        bool ok = true;
        QString motivo;
        QObject::connect(&s, &ozra::video::CSessaoGravacao::encerrada, [&](bool b, QString, QString m) {
            ok = b;
            motivo = m;
        });
        ASSERT_TRUE(s.iniciar(std::make_unique<CFonteJanelaRender>(janela), arquivo, 25, 80, QString()));
        for (int i = 0; i < 9; ++i) janela->Render();
        if (!fechar) {
            ASSERT_TRUE(s.parar());
            const InfoVideo v = sondarVideo(arquivo);
            ASSERT_TRUE(v.ok);
            EXPECT_EQ(v.quadros, 9);  // one per render
            EXPECT_EQ(v.largura, 128);
            const std::vector<QImage> q = quadrosCinza(arquivo, 128, 96);
            ASSERT_EQ(q.size(), 9u);
            EXPECT_NEAR(qGray(q[5].pixel(64, 48)), qGray(qRgb(51, 102, 153)), 12);
            QFile::remove(arquivo);
            continue;
        }
        janela = nullptr;  // the last reference: the window goes
        QElapsedTimer t;
        t.start();
        while (s.gravando() && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(s.gravando());
        EXPECT_FALSE(ok);
        EXPECT_FALSE(motivo.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(arquivo));
        EXPECT_FALSE(QFileInfo::exists(arquivo + ".parcial"));
    }
}
