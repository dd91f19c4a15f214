// The window's open road on studies written here: a DICOM series (its folder,
// one of its files), a study folder and a volume file, opened from the start
// and through the open command (the file chooser answered by the scripted
// question seam), each seen in the pixels of the coronal, sagittal, axial and
// 3D panes; the path rules of the command; the per-study defaults; the
// failures that must leave the window as it was; case archives, hostile ones
// among them; the recent-case menu.
#include "../ui/ApoioAbertura.h"
#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/Traducao.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/Janelas.h"
#include "captures/CfrmImagens.h"
#include "filters/frmAparelho.h"
#include "mainwindow/ui/AberturaJanelaEmCurso.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/ImagemInicio.h"
#include "mainwindow/ui/PacoteCaso.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/Rotinas.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CGaleriaWidget.h"
#include "platform/CGuardaDicom.h"
#include "platform/DescompactacaoPacote.h"
#include "stores/ArquivoCaso.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CCrop.h"
#include "stores/CFases.h"
#include "stores/CFiltroPreset.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/ImagemSlide.h"
#include "stores/ListaRecentes.h"
#include "stores/ListaRegistros.h"
#include "stores/Ponto.h"
#include "stores/RegistroCaso.h"
#include "stores/Slide.h"
#include "stores/SobreposicaoSlide.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "support/MalhasTeste.h"
#include "support/dicom/FabricaDicom.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CCranio.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/JanelaAuxiliar.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/ApoioGradientes.h"
#include "views/volume3d/ApoioVista3d.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "volume/ArquivosVolume.h"
#include "volume/CVolumeCTR.h"
#include "volume/EtapasAbertura.h"
#include "volume/caso/PlanoTratamentoArquivo.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <gtest/gtest.h>

#include <vtkOrientationMarkerWidget.h>
#include <vtkPlaneCollection.h>
#include <vtkPlaneSource.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QVTKOpenGLStereoWidget.h>
#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTexture.h>
#include <vtkVolume.h>
#include <vtkWeakPointer.h>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWheelEvent>

#include <archive.h>
#include <archive_entry.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace ozra::teste;

namespace {

constexpr int kLado = 32;
constexpr int kFatias = 24;

/// The block of the phantom series: x, y and z index ranges [from, to).
constexpr int kBlocoCentral[6] = {10, 22, 8, 20, 6, 18};

/// A CT series with a bright block (2000 HU) in a dim gradient.
QStringList gravarFantasma(const QString& pasta, const int (&caixa)[6] = kBlocoCentral) {
    QDir().mkpath(pasta);
    QStringList r;
    for (int z = 0; z < kFatias; ++z) {
        QByteArray px;
        for (int y = 0; y < kLado; ++y)
            for (int x = 0; x < kLado; ++x) {
                const bool bloco =
                    x >= caixa[0] && x < caixa[1] && y >= caixa[2] && y < caixa[3] && z >= caixa[4] && z < caixa[5];
                const int v = bloco ? 3000 : 1000 + 4 * x + 2 * y;
                px.append(static_cast<char>(v & 0xff));
                px.append(static_cast<char>((v >> 8) & 0xff));
            }
        const QString nome = pasta + QStringLiteral("/corte%1.dcm").arg(z, 3, 10, QLatin1Char('0'));
        if (!FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.77", z + 1, kLado)
                 .campo(0x7FE0, 0x0010, "OW", px)
                 .gravar(nome))
            return {};
        r << nome;
    }
    return r;
}

/// A CT series of a bone sphere (3000) in a dim gradient (below the bone
/// filter), with enough slices
/// for the gradients of its shaded 3D frame to be prepared off the UI thread
/// (two per thread of VTK's ray caster).
QStringList gravarEsfera(const QString& pasta, const QByteArray& serie) {
    QDir().mkpath(pasta);
    const int fatias = std::max(32, 2 * vtkMultiThreader::GetGlobalDefaultNumberOfThreads());
    QStringList r;
    for (int z = 0; z < fatias; ++z) {
        QByteArray px;
        for (int y = 0; y < kLado; ++y)
            for (int x = 0; x < kLado; ++x) {
                const double d = std::hypot(std::hypot(x - 15.5, y - 16.5), (z - fatias / 2.0) * 16.0 / fatias);
                const int v = d < 11 ? 3000 : 100 + 4 * x + 2 * y;
                px.append(static_cast<char>(v & 0xff));
                px.append(static_cast<char>((v >> 8) & 0xff));
            }
        const QString nome = pasta + QStringLiteral("/corte%1.dcm").arg(z, 3, 10, QLatin1Char('0'));
        if (!FabricaDicom::tomografia(serie, z + 1, kLado).campo(0x7FE0, 0x0010, "OW", px).gravar(nome)) return {};
        r << nome;
    }
    return r;
}

/// Colours of a picture (a uniform one has one).
int cores(const QImage& img) {
    QSet<QRgb> s;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) s.insert(img.pixel(x, y) & 0xffffff);
    return s.size();
}

/// A tar archive with the given members: name, contents, kind (0 file,
/// 1 symbolic link to the contents, 2 hard link to the contents), and the
/// size written in the header (-1: the contents' size).
struct Membro {
    QByteArray nome;
    QByteArray dados;
    int tipo = 0;
};
bool gravarTar(const QString& caminho, const std::vector<Membro>& membros) {
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    if (archive_write_open_filename(a, QFile::encodeName(caminho).constData()) != ARCHIVE_OK) return false;
    for (const Membro& m : membros) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.nome.constData());
        archive_entry_set_perm(e, 0644);
        if (m.tipo == 1) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, m.dados.constData());
            archive_write_header(a, e);
        } else if (m.tipo == 2) {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, m.dados.constData());
            archive_write_header(a, e);
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, m.dados.size());
            archive_write_header(a, e);
            archive_write_data(a, m.dados.constData(), static_cast<size_t>(m.dados.size()));
        }
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    return true;
}

class AberturaJanela : public ::testing::Test {
protected:
    void SetUp() override {
        cfg = prepararAbertura();
        antes = CInteracaoUsuario::instalar(&roteiro);
        raiz = pastaPessoal() + QStringLiteral("/abertura-") +
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
        // The 3D view's default filter: bone white from 1000.
        QDir().mkpath(cfg->pastaDados + QStringLiteral("filtros"));
        filtroOsso().gravar(cfg->pastaDados + QStringLiteral("filtros/FLT016.flt"));
        QDir(cfg->pastaDados + QStringLiteral("filtros/tomo ")).removeRecursively();
        QFile::remove(cfg->pastaDados + QStringLiteral("design.shw"));
    }
    void TearDown() override {
        CInteracaoUsuario::instalar(antes);
        QUZ3dView::definirReinicio(nullptr);
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
    }

    QString serie(const QString& nome, const int (&caixa)[6] = kBlocoCentral) {
        const QString p = raiz + QLatin1Char('/') + nome;
        arquivos = gravarFantasma(p, caixa);
        EXPECT_EQ(arquivos.size(), kFatias);
        return p;
    }
    /// A phantom series `nome` opened in `j`, shown and exposed; its study
    /// (with its element list), or null.
    CVolumeCTR* abrirSerieNaJanela(QUZ3dView& j, const QString& nome, const int (&caixa)[6] = kBlocoCentral) {
        const QString pasta = serie(nome, caixa);
        if (!mostrarJanela(j)) return nullptr;
        j.podeExecutar(pasta);
        CVolumeCTR* e = j.estudo();
        if (!e || !e->elementos || !QTest::qWaitForWindowExposed(&j)) return nullptr;
        return e;
    }
    /// The texts of the messages shown since the last call.
    QStringList mensagens() {
        QStringList r;
        for (const auto& m : roteiro.mostradas) r << m.texto;
        roteiro.mostradas.clear();
        return r;
    }

    /// The four main panes draw the study: each shows more than one colour
    /// and the block's bright pixels.
    /// A shaded default 3D filter (its first frame needs gradients) and a
    /// sphere series of that UID in each of the folders under the test's
    /// own; false when one could not be written.
    bool esferasSombreadas(std::initializer_list<std::pair<QString, const char*>> series) {
        TextoFiltro sombreado = filtroOsso();
        sombreado.shade = 1;
        sombreado.gravar(cfg->pastaDados + QStringLiteral("filtros/FLT016.flt"));
        for (const auto& [pasta, uid] : series)
            if (gravarEsfera(pasta, uid).isEmpty()) return false;
        return true;
    }
    void conferirPaineis(QUZ3dView& j, const QString& nome) {
        // The open may have laid the panes out again: let that settle.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
        QTest::qWait(30);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        for (CFormBuilder* b : j.formBuilders()) b->renderJan();
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura";
        QDir().mkpath(pasta);
        for (int lado : {0, 1, 2, 3}) {
            CFormBuilder* b = j.builderDoLado(lado);
            ASSERT_TRUE(b->janelaVTK()->isVisible()) << nome.toStdString() << " " << lado;
            const QImage img = b->janelaVTK()->grabFramebuffer();
            ASSERT_FALSE(img.isNull()) << lado;
            EXPECT_GT(cores(img), 3) << nome.toStdString() << " pane " << lado << " is uniform";
            EXPECT_GT(claros(img, 100), 20) << nome.toStdString() << " pane " << lado << " shows no block";
            if (lado != kLado3d) {
                EXPECT_TRUE(b->corte()) << lado;
            }
        }
        // The 3D pane shows the block over its background, not white alone.
        const QImage tres = j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();
        EXPECT_LT(claros(tres, 150), tres.width() * tres.height() * 3 / 4) << nome.toStdString();
        EXPECT_TRUE(j.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png")));
    }
    /// The title spells the opened path as it is, capitals and all.
    void conferirTitulo(QUZ3dView& j, const QString& caminho) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("%1 - %2").arg(QGuiApplication::applicationDisplayName(), caminho));
    }

    /// A study folder: the phantom's volume file and its case file.
    QString pastaEstudo(QUZ3dView& j) {
        const QString dicom = serie(QStringLiteral("origem"));
        j.podeExecutar(dicom);
        EXPECT_TRUE(j.estudo());
        const QString p = raiz + QStringLiteral("/estudo");
        QDir().mkpath(p);
        EXPECT_TRUE(j.estudo()->exportarVolume(p + QStringLiteral("/volume.dquz"), 0, true, false, 0));
        EXPECT_TRUE(salvarCaso(p + QStringLiteral("/paciente.cef"), *j.estudo()->pontos, *j.estudo()->caso));
        return p;
    }

    /// A phantom series whose case folder holds a plan with one model phase
    /// (number 7, colour `cor`) naming `arquivo`; the series folder, empty
    /// when the plan could not be written.
    QString comModelo(const QString& nome, const QString& arquivo, int cor) {
        const QString pasta = serie(nome);
        const QString caso = pasta + QStringLiteral("_imagens");
        QDir().mkpath(caso);
        CPlanoTratamento plano;
        CFases raiz;
        raiz.numero = 1;
        raiz.setDescricao(QStringLiteral("Caso"));
        CFases modelo;
        modelo.numero = 7;
        modelo.tipoElemento = 5;
        modelo.elemento = 1;
        modelo.cor = cor;
        modelo.setDescricao(QStringLiteral("Arquivos"));
        modelo.setArquivo(arquivo);
        adicionarFasePlano(&plano, &raiz);
        adicionarFasePlano(&plano, &modelo);
        QString erro;
        const bool ok = salvarPlano(&plano, caso + QStringLiteral("/paciente.plan"), nullptr, nullptr, &erro);
        EXPECT_TRUE(ok) << erro.toStdString();
        return ok ? pasta : QString();
    }

    CConfiguracaoGlobal* cfg = nullptr;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
    QString raiz;
    QStringList arquivos;
};

TEST_F(AberturaJanela, DicomFolderAndFileOpenFromTheStartAndShowInEveryPane) {
    const QString pasta = serie(QStringLiteral("serie"));
    const struct {
        const char* nome;
        QString arquivo;
    } casos[] = {{"pasta-dicom", pasta},
                 {"arquivo-dcm", arquivos.at(3)},
                 // A case file written the other platform's way, in capitals:
                 // its folder.
                 {"plano-barras", QString(pasta).replace('/', '\\') + QStringLiteral("\\paciente.PLAN")},
                 {"caso-maiusculo", pasta + QStringLiteral("/PACIENTE.CEF")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        EXPECT_EQ(j.podeExecutar(c.arquivo), 0);
        ASSERT_TRUE(j.estudo());
        EXPECT_EQ(configuracaoGlobal()->volumeAtual, j.estudo());
        // A file of the series opens the whole folder.
        EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
        conferirTitulo(j, pasta);
        EXPECT_EQ(j.estudo()->imagemAtual()->GetDimensions()[2], kFatias);
        conferirPaineis(j, QString::fromLatin1(c.nome));
        EXPECT_FALSE(j.dialogoProgresso()->isVisible());
        // The open finished: nothing is left to say it did not.
        cfg->cacheValores.clear();
        cfg->carregarIni();
        EXPECT_TRUE(cfg->valor(QStringLiteral("UltimoAberto")).isEmpty());
        const QString log = QString::fromUtf8(lerArquivo(cfg->caminhoLog()));
        EXPECT_TRUE(log.contains(QStringLiteral("[OzraDxViewer] Estudo aberto: '%1'").arg(pasta)));
    }
}

TEST_F(AberturaJanela, OpenCommandOpensTheChosenFileAndStudyFolderAndVolumeFileOpen) {
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    const QString estudo = pastaEstudo(j);
    const QString dicom = raiz + QStringLiteral("/origem");

    // The open button on a DICOM file: its folder, and "pastaDicom" follows.
    roteiro.responderArquivo(dicom + QStringLiteral("/corte005.dcm"));
    j.abrirPasta(QStringLiteral("btnAbrir"));
    EXPECT_EQ(j.estudo()->pastaEstudo, dicom);
    conferirTitulo(j, dicom);
    EXPECT_EQ(cfg->valor(QStringLiteral("pastaDicom")), dicom);
    ASSERT_FALSE(roteiro.arquivosPedidos.isEmpty());
    EXPECT_EQ(roteiro.arquivosPedidos.last().titulo, QStringLiteral("Abrir arquivo Dicom..."));
    conferirPaineis(j, QStringLiteral("comando-dcm"));

    // The study folder from the start: its volume file through its case file.
    {
        QUZ3dView k;
        ASSERT_TRUE(mostrarJanela(k));
        k.podeExecutar(estudo);
        ASSERT_TRUE(k.estudo());
        EXPECT_EQ(k.estudo()->volumeProprio, 1);
        conferirTitulo(k, estudo + QStringLiteral("/volume.dquz"));
        conferirPaineis(k, QStringLiteral("pasta-estudo"));
    }
    // The volume file itself, from the start and through the open command.
    {
        QUZ3dView k;
        ASSERT_TRUE(mostrarJanela(k));
        k.podeExecutar(estudo + QStringLiteral("/volume.dquz"));
        ASSERT_TRUE(k.estudo());
        conferirTitulo(k, estudo + QStringLiteral("/volume.dquz"));
        conferirPaineis(k, QStringLiteral("arquivo-dquz"));
    }
    roteiro.responderArquivo(estudo + QStringLiteral("/volume.dquz"));
    CVolumeCTR* antes = j.estudo();
    const QPointer<QObject> vivoAntes = antes->contexto();
    j.abrirPasta(QStringLiteral("actionAbrir_DICOM"));
    // The chooser starts where the last DICOM open was.
    EXPECT_EQ(roteiro.arquivosPedidos.last().pasta, dicom);
    EXPECT_NE(j.estudo(), antes);
    // The study before is gone, with its volumes, once another one shows.
    EXPECT_TRUE(vivoAntes.isNull());
    EXPECT_EQ(CVolumeCTR::estudosVivos(), 1);
    conferirTitulo(j, estudo + QStringLiteral("/volume.dquz"));
    conferirPaineis(j, QStringLiteral("comando-dquz"));
}

TEST_F(AberturaJanela, FolderNameLengthAndAccentRulesOfTheOpenCommand) {
    QUZ3dView j;
    // The last "/" at index 197 opens; at 198 the command refuses.
    for (int indice : {197, 198}) {
        SCOPED_TRACE(indice);
        QString pasta = raiz + QLatin1Char('/');
        pasta += QString(indice - pasta.size(), QLatin1Char('p'));
        ASSERT_EQ(pasta.size(), indice);
        gravarFantasma(pasta);
        roteiro.responderArquivo(pasta + QStringLiteral("/corte001.dcm"));
        mensagens();
        j.abrirPasta(QStringLiteral("btnAbrir"));
        const QStringList m = mensagens();
        if (indice == 197) {
            ASSERT_TRUE(j.estudo());
            EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
            EXPECT_TRUE(m.isEmpty()) << m.join('|').toStdString();
        } else {
            ASSERT_EQ(m.size(), 1);
            EXPECT_EQ(m.at(0), QStringLiteral("Nome da pasta muito longo!"));
            EXPECT_EQ(j.estudo()->pastaEstudo.size(), 197);
        }
    }
    // Several accented characters: one warning, and the study still opens.
    const QString acentos = raiz + QString::fromUtf8("/Conceição João");
    gravarFantasma(acentos);
    roteiro.responderArquivo(acentos + QStringLiteral("/corte002.dcm"));
    j.abrirPasta(QStringLiteral("btnAbrir"));
    const QStringList m = mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.at(0).contains(QStringLiteral("nao use acentos"))) << m.at(0).toStdString();
    EXPECT_EQ(j.estudo()->pastaEstudo, acentos);
    // A cancelled chooser changes nothing.
    CVolumeCTR* aberto = j.estudo();
    j.abrirPasta(QStringLiteral("btnAbrir"));
    EXPECT_EQ(j.estudo(), aberto);
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(AberturaJanela, ScannerPresetWrittenOnTheFirstOpenIsReadOnTheSecondAndDisplayProfileCreated) {
    const QString pasta = serie(QStringLiteral("aparelho"));
    const QString perfil = cfg->pastaDados + QStringLiteral("design.shw");
    ASSERT_FALSE(QFile::exists(perfil));
    QString preset;
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        j.podeExecutar(pasta);
        ASSERT_TRUE(j.estudo());
        // No display profile: the default one is written.
        EXPECT_TRUE(QFile::exists(perfil));
        ASSERT_TRUE(j.estudo()->volume3d && j.estudo()->volume3d->marcadorOrientacao);
        EXPECT_TRUE(j.estudo()->volume3d->marcadorOrientacao->GetEnabled());
        const QString log = QString::fromUtf8(lerArquivo(cfg->caminhoLog()));
        const int i = log.lastIndexOf(QStringLiteral("Filtro 2D do aparelho gravado: "));
        ASSERT_GE(i, 0);
        preset = log.mid(i + 31, log.indexOf(QLatin1Char('\n'), i) - i - 31).trimmed();
        ASSERT_TRUE(QFile::exists(preset)) << preset.toStdString();
        EXPECT_TRUE(preset.startsWith(cfg->pastaDados + QStringLiteral("filtros/"))) << preset.toStdString();
    }
    // The second open reads it: a changed window shows in the slice views.
    CFiltroPreset p;
    p.carregar(preset);
    p.mpr2d.window = 1234;
    p.mpr2d.level = 567;
    p.mpr2d.difuso = 1.0;
    ASSERT_TRUE(p.salvar(preset));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.podeExecutar(pasta);
    ASSERT_TRUE(j.estudo() && j.estudo()->cortes);
    const ParametrosImagem2d atual = j.estudo()->cortes->janelaAtual();
    EXPECT_DOUBLE_EQ(atual.window, 1234);
    EXPECT_DOUBLE_EQ(atual.level, 567);
    EXPECT_TRUE(QString::fromUtf8(lerArquivo(cfg->caminhoLog()))
                    .contains(QStringLiteral("Filtro 2D do aparelho lido: %1").arg(preset)));
    // The profile read switches the orientation cube on; the open's own
    // step after it must not switch it off again (it vanished from the
    // second open on).
    ASSERT_TRUE(j.estudo()->volume3d && j.estudo()->volume3d->marcadorOrientacao);
    EXPECT_TRUE(j.estudo()->volume3d->marcadorOrientacao->GetEnabled());
}

TEST_F(AberturaJanela, FailedOpensSayWhyAndLeaveTheWindowAsItWas) {
    const QString boa = serie(QStringLiteral("boa"));
    const QString vazia = raiz + QStringLiteral("/vazia");
    QDir().mkpath(vazia);
    const QString texto = raiz + QStringLiteral("/texto");
    QDir().mkpath(texto);
    for (int i = 0; i < 3; ++i) gravarArquivo(texto + QStringLiteral("/nota%1.txt").arg(i), "nada de DICOM aqui\n");
    const QString fechada = raiz + QStringLiteral("/fechada");
    gravarFantasma(fechada);
    QFile::setPermissions(fechada, QFileDevice::Permissions());
    struct Caso {
        const char* nome;
        QString pasta;
    };
    std::vector<Caso> casos = {{"ausente", raiz + QStringLiteral("/nao-existe")}, {"vazia", vazia}, {"texto", texto}};
    // Only a user without every right is kept out of a folder.
    if (geteuid() != 0) casos.push_back({"sem-leitura", fechada});
    for (bool comEstudo : {false, true}) {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        if (comEstudo) j.podeExecutar(boa);
        CVolumeCTR* antes = j.estudo();
        const QString titulo = j.windowTitle();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (comEstudo ? " with a study" : " empty window"));
            mensagens();
            j.abrirG(c.pasta);
            const QStringList m = mensagens();
            ASSERT_FALSE(m.isEmpty());
            EXPECT_TRUE(m.last().startsWith(QStringLiteral("Nao foi possivel abrir o estudo:\n")))
                << m.last().toStdString();
            EXPECT_GT(m.last().size(), 34);
            EXPECT_EQ(j.estudo(), antes);
            EXPECT_EQ(configuracaoGlobal()->volumeAtual, antes);
            EXPECT_EQ(j.windowTitle(), titulo);
            EXPECT_FALSE(j.dialogoProgresso() && j.dialogoProgresso()->isVisible());
            EXPECT_TRUE(QString::fromUtf8(lerArquivo(cfg->caminhoLog())).contains(QStringLiteral("Abertura falhou")));
        }
        if (comEstudo) {
            // A case whose plan is read before its volume fails: the plan
            // of the study shown stays.
            const QString comPlano = raiz + QStringLiteral("/com-plano");
            QDir().mkpath(comPlano + QStringLiteral("_imagens"));
            QDir().mkpath(comPlano);
            CPlanoTratamento outro;
            CFases fase;
            fase.numero = 4242;
            fase.setDescricao(QStringLiteral("De outro caso"));
            adicionarFasePlano(&outro, &fase);
            ASSERT_TRUE(salvarPlano(&outro, comPlano + QStringLiteral("_imagens/paciente.plan"), nullptr, nullptr));
            const QList<CFases*> antesFases = j.dados()->fases()->fases;
            j.abrirG(comPlano);
            EXPECT_EQ(j.estudo(), antes);
            EXPECT_EQ(j.dados()->fases()->fases, antesFases);
            conferirPaineis(j, QStringLiteral("depois-das-falhas"));
        }
    }
    QFile::setPermissions(fechada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(AberturaJanela, HostileArchiveWritesNothingOutsideItsFolder) {
    const QString fora = raiz + QStringLiteral("/fora");
    QDir().mkpath(fora);
    const struct {
        const char* nome;
        std::vector<Membro> membros;
        qint64 limite;
    } casos[] = {
        {"absoluto", {{"ok.txt", "a"}, {(fora + "/absoluto.txt").toUtf8(), "x"}}, kLimiteMembroPacote},
        {"subida", {{"../fora/subida.txt", "x"}}, kLimiteMembroPacote},
        {"subida-interna", {{"a/../../fora/interna.txt", "x"}}, kLimiteMembroPacote},
        {"ligacao", {{"link", fora.toUtf8(), 1}, {"link/pela-ligacao.txt", "x"}}, kLimiteMembroPacote},
        {"ligacao-fisica", {{"duro", (fora + "/alvo.txt").toUtf8(), 2}}, kLimiteMembroPacote},
        {"grande", {{"grande.bin", QByteArray(4096, 'g')}}, 1024},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pacote = raiz + QStringLiteral("/%1.ezip").arg(QLatin1String(c.nome));
        ASSERT_TRUE(gravarTar(pacote, c.membros));
        QString erro;
        EXPECT_FALSE(
            ozra::plataforma::descompactarPacote(pacote, pastaAlvoPacote(pacote), c.limite, kLimiteTotalPacote, &erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_TRUE(QDir(fora).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).isEmpty())
            << QDir(fora).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(',').toStdString();
        EXPECT_FALSE(QFileInfo(pastaAlvoPacote(pacote) + QStringLiteral("/link")).isSymLink());
    }
    // Through the window: the archive is refused with a message and nothing opens.
    QUZ3dView j;
    const QString pacote = raiz + QStringLiteral("/subida.ezip");
    mensagens();
    EXPECT_EQ(j.podeExecutar(pacote), 0);
    EXPECT_FALSE(j.estudo());
    const QStringList m = mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.at(0).startsWith(QStringLiteral("O pacote do caso nao pode ser aberto:"))) << m.at(0).toStdString();
}

TEST_F(AberturaJanela, CaseArchiveUnpacksBesideItselfAndOpensItsVolume) {
    EXPECT_EQ(pastaAlvoPacote("/c/casos/caso1.ezip"), "/c/casos/caso1_ozra");
    EXPECT_EQ(pastaAlvoPacote("/c/x.zip.d/caso1.ZIP"), "/c/x_ozra.d/caso1_ozra");
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    const QString estudo = pastaEstudo(j);
    const QString pacote = raiz + QStringLiteral("/caso1.ezip");
    ASSERT_TRUE(gravarTar(pacote, {{"volume.dquz", lerArquivo(estudo + "/volume.dquz")},
                                   {"paciente.cef", lerArquivo(estudo + "/paciente.cef")}}));
    QUZ3dView k;
    ASSERT_TRUE(mostrarJanela(k));
    k.podeExecutar(pacote);
    ASSERT_TRUE(k.estudo());
    EXPECT_EQ(k.estudo()->pastaEstudo, raiz + QStringLiteral("/caso1_ozra"));
    conferirPaineis(k, QStringLiteral("pacote-ezip"));
}

TEST_F(AberturaJanela, RecentCaseReopensFromTheMenu) {
    const QString primeira = serie(QStringLiteral("primeira"));
    const QString segunda = serie(QStringLiteral("segunda"));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.podeExecutar(primeira);
    j.abrirG(segunda);
    ASSERT_EQ(j.estudo()->pastaEstudo, segunda);
    // The menu is rebuilt before each open; once more for what it holds now.
    j.criaMenuRecentes();
    QAction* recente = nullptr;
    for (QAction* a : j.ui->menuRecentes->actions())
        if (a->text() == primeira) recente = a;
    ASSERT_TRUE(recente) << "no recent entry for the first study";
    recente->trigger();
    EXPECT_EQ(j.estudo()->pastaEstudo, primeira);
    conferirTitulo(j, primeira);
    conferirPaineis(j, QStringLiteral("recente"));
    // In anonymous mode the title keeps the path it had.
    cfg->modoAnonimo = true;
    j.abrirG(segunda);
    cfg->modoAnonimo = false;
    EXPECT_EQ(j.estudo()->pastaEstudo, segunda);
    conferirTitulo(j, primeira);
}

TEST_F(AberturaJanela, RestartHandOverAndLogoRequestGoThroughTheirSeams) {
    const QString a = serie(QStringLiteral("a"));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    // No address: no request.
    j.podeExecutar(a);
    EXPECT_TRUE(j.ultimoPedidoLogo().isEmpty());

    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    QByteArray pedido;
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = servidor.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&, s] {
            pedido += s->readAll();
            if (!pedido.contains("\r\n\r\n")) return;
            QImage logo(109, 38, QImage::Format_RGB32);
            logo.fill(Qt::red);
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            logo.save(&b, "PNG");
            s->write("HTTP/1.0 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(png.size()) +
                     "\r\n\r\n" + png);
            s->disconnectFromHost();
        });
    });
    cfg->gravarValor(QStringLiteral("EnderecoServicoDados"),
                     QStringLiteral("http://127.0.0.1:%1/").arg(servidor.serverPort()), false);
    const QString logo3d = cfg->pastaBase + QStringLiteral("/logo3d.png");
    QFile::remove(logo3d);
    j.abrirG(a);
    // Waited for by its arrival, not for a time: under load the request
    // can take seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pedido.contains("\r\n\r\n"); }, 30000));
    EXPECT_TRUE(pedido.startsWith("GET /cli/p/getImagem.aspx?cmp=3889&nm=2&w=109&h=38&nologo=S HTTP/1.1"))
        << pedido.left(120).toStdString();
    // The reply's picture shows in the banner and becomes the 3D logo.
    EXPECT_TRUE(QTest::qWaitFor([&] { return j.ui->lblFrag->pixmap() && !j.ui->lblFrag->pixmap()->isNull(); }, 30000));
    ASSERT_TRUE(j.ui->lblFrag->pixmap());
    EXPECT_EQ(j.ui->lblFrag->pixmap()->size(), QSize(109, 38));
    EXPECT_EQ(QImage(logo3d).size(), QSize(109, 38));

    // "NaoFechar" = "F" with a study open: the path is handed over and the
    // program restarts instead of replacing the study.
    int reinicios = 0;
    QUZ3dView::definirReinicio([&] { ++reinicios; });
    cfg->gravarValor(QStringLiteral("NaoFechar"), QStringLiteral("F"), false);
    CVolumeCTR* aberto = j.estudo();
    const QString outra = serie(QStringLiteral("outra"));
    j.abrirG(outra);
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(cfg->lerArquivoAbrir(), outra);
    EXPECT_EQ(j.estudo(), aberto);
    cfg->gravarArquivoAbrir(QString());
}

}  // namespace

namespace {

TEST_F(AberturaJanela, DroppedDicomFileOpensItsFolderAndTheSingleFileCommandAsksFirst) {
    const QString pasta = serie(QStringLiteral("arrastada"));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    // A capital ending is a DICOM file too; the files after it are not opened.
    const QString maiusculo = pasta + QStringLiteral("/corte002.DCM");
    ASSERT_TRUE(QFile::rename(arquivos.at(2), maiusculo));
    QMimeData dados;
    dados.setUrls({QUrl::fromLocalFile(maiusculo), QUrl::fromLocalFile(raiz + QStringLiteral("/nao-existe.png"))});
    QDragEnterEvent entrada(QPoint(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&j, &entrada);
    EXPECT_TRUE(entrada.isAccepted());
    QDropEvent soltar(QPointF(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&j, &soltar);
    ASSERT_TRUE(j.estudo());
    EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
    EXPECT_EQ(j.estudo()->imagemAtual()->GetDimensions()[2], kFatias);

    // The single-file command on a file without a known ending asks whether
    // the series is meant: Cancel opens nothing, Yes opens the folder.
    const QString outra = serie(QStringLiteral("outra"));
    const QString semExtensao2 = outra + QStringLiteral("/fatia");
    ASSERT_TRUE(QFile::copy(arquivos.at(0), semExtensao2));
    CVolumeCTR* aberto = j.estudo();
    mensagens();
    roteiro.responderArquivo(semExtensao2);
    roteiro.responder(CInteracaoUsuario::Cancelar);
    j.abrirPasta(QStringLiteral("actionAbrir_DICOM_single_file"));
    QStringList m = mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.at(0), QStringLiteral("Deseja abrir uma serie de DICOM?"));
    EXPECT_EQ(j.estudo(), aberto);
    roteiro.responderArquivo(semExtensao2);
    roteiro.responder(CInteracaoUsuario::Sim);
    j.abrirPasta(QStringLiteral("actionAbrir_DICOM_single_file"));
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(j.estudo()->pastaEstudo, outra);
    EXPECT_FALSE(j.estudo()->arquivoUnico);
}

}  // namespace

namespace {

TEST_F(AberturaJanela, ModelOfAPhaseThatIsGoneStandsAsAPlaceholder) {
    const QString pasta = comModelo(QStringLiteral("modelos"), QStringLiteral("/lugar/que/sumiu/arcada.stl"), 0);
    ASSERT_FALSE(pasta.isEmpty());
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.podeExecutar(pasta);
    ASSERT_TRUE(j.estudo() && j.estudo()->elementos);
    QStringList nomes;
    for (const CAtor* a : j.estudo()->elementos->elementos) nomes << a->nome;
    EXPECT_TRUE(nomes.contains(pasta + QStringLiteral("/arcada.stl Nao encontrado!"))) << nomes.join('|').toStdString();
    conferirPaineis(j, QStringLiteral("modelo-ausente"));
}

}  // namespace

namespace {

TEST_F(AberturaJanela, OpenButtonDispatchesByTheChosenFilesKind) {
    // Each chosen file goes to the open with its path and type code; the
    // files are not studies, so each open is then refused with a message.
    const QString comCaso = raiz + QStringLiteral("/com-caso");
    QDir().mkpath(comCaso);
    gravarArquivo(comCaso + QStringLiteral("/paciente.cef"), "x");
    const QString pasta = raiz + QStringLiteral("/tipos");
    QDir().mkpath(pasta);
    const QString plano = serie(QStringLiteral("plana"));
    const struct {
        QString arquivo;
        QString aberto;
        int tipo;
    } casos[] = {
        {pasta + "/pilha.TIF", pasta, 1},
        {pasta + "/pilha.bmp", pasta, 2},
        {pasta + "/bruto.RAW", pasta + "/bruto.RAW", 4},
        {pasta + "/exame.vol", pasta + "/exame.vol", 5},
        {pasta + "/exame.nrrd", pasta + "/exame.nrrd", 6},
        // A file the DICOM reader cannot read: its folder is converted.
        {pasta + "/quebrado.dcm", pasta, 3},
        // A plain series: its folder as it is.
        {arquivos.at(1), plano, 0},
        // A case folder: no syntax check, its folder as it is.
        {comCaso + "/qualquer.dat", comCaso, 0},
    };
    QUZ3dView j;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        if (!QFile::exists(c.arquivo)) gravarArquivo(c.arquivo, "nada");
        roteiro.responderArquivo(c.arquivo);
        j.abrirPasta(QStringLiteral("btnAbrir"));
        const QString log = QString::fromUtf8(lerArquivo(cfg->caminhoLog()));
        const int i = log.lastIndexOf(QStringLiteral("[OzraDxViewer] Abrindo estudo: '"));
        ASSERT_GE(i, 0);
        EXPECT_EQ(log.mid(i, log.indexOf(QLatin1Char('\n'), i) - i).trimmed(),
                  QStringLiteral("[OzraDxViewer] Abrindo estudo: '%1' (tipo %2)").arg(c.aberto).arg(c.tipo));
        EXPECT_EQ(cfg->valor(QStringLiteral("pastaDicom")), QFileInfo(c.arquivo).absolutePath());
        gravarArquivo(cfg->caminhoLog(), QByteArray());
    }
}

}  // namespace

namespace {

TEST_F(AberturaJanela, PatientBannerShowsTheNameAndTheAgeAtTheExam) {
    const QString pasta = serie(QStringLiteral("paciente"));
    QUZ3dView j;
    j.podeExecutar(pasta);
    ASSERT_TRUE(j.estudo() && j.estudo()->caso);
    RegistroCaso& c = *j.estudo()->caso;
    // The case had no patient: the series' name is taken for it.
    EXPECT_EQ(QString::fromLatin1(c.paciente), QStringLiteral("Silva^Maria"));
    // The banner reads the name as a person reads it.
    EXPECT_TRUE(j.ui->lblClinica->text().startsWith(QStringLiteral("Maria Silva ")))
        << j.ui->lblClinica->text().toStdString();
    const struct {
        const char* nascimento;
        const char* atendimento;
        const char* clinica;
        const char* esperado;
        const char* nome = "Maria";
        const char* idioma = "pt-BR";
    } casos[] = {
        {"15/03/1990", "10/02/2025", "", "Maria 34a 11m\nDor"},
        {"02/01/1980", "15/03/2019", "", "Maria 39a 2m\nDor"},
        {"01/01/2019", "15/03/2019", "", "Maria \nDor"},  // under a year: no age
        {"01/01/1900", "15/03/2019", "", "Maria \nDor"},  // over a hundred years
        {"1/1/1990", "15/03/2019", "", "Maria \nDor"},    // not ten characters
        {"xx/03/1990", "15/03/2019", "", "Maria \nDor"},  // not a date
        {"15/03/1990", "10/02/2025", "Clinica Sorriso", "Clinica Sorriso \nMaria 34a 11m"},
        {"15/03/1990", "10/02/2025", "", "Maria 34y 11m\nDor", "Maria", "en"},
        {"15/03/2025", "10/02/1990", "", "Maria \nDor"},  // attendance before birth
        // Patient text shows as typed, never as markup.
        {"15/03/1990", "10/02/2025", "", "<b>x</b> 34a 11m\nDor", "<b>x</b>"},
        {"15/03/1990", "10/02/2025", "<i>C</i>", "<i>C</i> \n<b>x</b> 34y 11m", "<b>x</b>", "en"},
    };
    const QString idioma = cfg->idioma;
    for (const auto& k : casos) {
        cfg->idioma = QString::fromLatin1(k.idioma);
        c.setNome(QString::fromLatin1(k.nome));
        qstrncpy(c.indicacao, "Dor", sizeof c.indicacao);
        qstrncpy(c.dataNasc, k.nascimento, sizeof c.dataNasc);
        qstrncpy(c.dataAtend, k.atendimento, sizeof c.dataAtend);
        qstrncpy(c.clinica, k.clinica, sizeof c.clinica);
        j.setDadosPacTB();
        EXPECT_EQ(j.ui->lblClinica->text(), QString::fromLatin1(k.esperado))
            << k.nascimento << " " << k.clinica << " " << k.idioma;
        EXPECT_EQ(j.ui->lblClinica->textFormat(), Qt::PlainText);
    }
    j.ui->lblClinica->setMinimumWidth(400);
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR) + QStringLiteral("/screenshots"));
    EXPECT_TRUE(j.ui->lblClinica->grab().save(QStringLiteral(OZRA_BINARY_DIR) +
                                              QStringLiteral("/screenshots/banner-paciente.png")));
    cfg->idioma = idioma;
    c.setNome(QStringLiteral("Maria"));
    // With a name and an attendance date the check passes; without, it fails.
    EXPECT_TRUE(j.verificarDadosPaciente());
    // A new scanner is calibrated once: the scanner window opens while its
    // shift is not stored, previews it on the 3D filters panel, and after
    // Yes the check stays quiet.
    qstrncpy(c.aparelho, "Scanner/Novo", sizeof c.aparelho);
    const QString ini = ozra::aparelho::arquivoIniAparelho(QStringLiteral("Scanner/Novo"));
    QFile::remove(ini);
    const auto janelas = [&] { return j.findChildren<frmAparelho*>().size(); };
    const int abertas = janelas();
    EXPECT_TRUE(j.verificarDadosPaciente());
    ASSERT_EQ(janelas(), abertas + 1);
    frmAparelho* aparelho = j.findChildren<frmAparelho*>().last();
    EXPECT_TRUE(aparelho->isVisible());
    aparelho->ui.sldShift->setValue(90);
    EXPECT_EQ(j.ui->widFiltros3d->ui->sldShift->value(), 90);
    roteiro.responder(CInteracaoUsuario::Sim);
    aparelho->ui.btnOk->click();
    EXPECT_FALSE(aparelho->isVisible());
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Config/shift")).toInt(), 90);
    mensagens();
    EXPECT_TRUE(j.verificarDadosPaciente());
    EXPECT_EQ(janelas(), abertas + 1);
    c.dataAtend[0] = 0;
    EXPECT_FALSE(j.verificarDadosPaciente());
}

}  // namespace

namespace {

TEST_F(AberturaJanela, AChangedStudyIsOfferedForSavingBeforeAnotherOpens) {
    const QString primeira = serie(QStringLiteral("mudada"));
    const QString segunda = serie(QStringLiteral("seguinte"));
    QUZ3dView j;
    j.podeExecutar(primeira);
    ASSERT_TRUE(j.estudo());
    CVolumeCTR* mudada = j.estudo();
    mudada->alterado = true;
    mensagens();
    // Cancel: nothing changes.
    roteiro.responder(CInteracaoUsuario::Cancelar);
    j.abrirG(segunda);
    QStringList m = mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.at(0), QStringLiteral("Salvar dados?\n"));
    EXPECT_EQ(j.estudo(), mudada);
    EXPECT_EQ(j.estudo()->pastaEstudo, primeira);
    // No: the other study opens unsaved.
    roteiro.responder(CInteracaoUsuario::Nao);
    j.abrirG(segunda);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Salvar dados?\n")});
    EXPECT_EQ(j.estudo()->pastaEstudo, segunda);
    // An unchanged study is replaced without a question.
    j.abrirG(primeira);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(j.estudo()->pastaEstudo, primeira);
}

}  // namespace

namespace {

TEST_F(AberturaJanela, PatientDataCommandOpensTheFormFilledFromTheSeries) {
    const QString pasta = serie(QStringLiteral("cadastro"));
    std::vector<bool> pedidos;
    auto antes = abridoresJanelas().cadastroPaciente;
    {
        QUZ3dView j;
        // After the window, which registers its own form.
        abridoresJanelas().cadastroPaciente = [&](QWidget* pai, bool preencher) {
            pedidos.push_back(preencher);
            return new QWidget(pai);
        };
        j.podeExecutar(pasta);
        // The open's check found no attendance date and opened the form.
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_TRUE(pedidos.at(0));
        j.ui->actionAtualizar_Dados_do_Paciente->trigger();
        ASSERT_EQ(pedidos.size(), 2u);
        EXPECT_TRUE(pedidos.at(1));
    }
    abridoresJanelas().cadastroPaciente = antes;
}

// The first open of a series writes its start thumbnail: the 3D, axial,
// sagittal and coronal panes in a 2 x 2 mosaic with a grey cross; a later
// open leaves the file as it is.
TEST_F(AberturaJanela, TheFirstOpenWritesTheStartThumbnailAndALaterOneLeavesIt) {
    const QString pasta = serie(QStringLiteral("miniatura"));
    QString inicio;
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        ASSERT_EQ(j.podeExecutar(pasta), 0);
        ASSERT_FALSE(j.estudo()->pastaCaso.isEmpty());
        inicio = j.estudo()->pastaCaso + QStringLiteral("/inicio.png");
    }
    const QImage m(inicio);
    ASSERT_EQ(m.size(), QSize(200, 200));
    EXPECT_EQ(m.pixel(150, 100), QColor(Qt::gray).rgb());
    EXPECT_EQ(m.pixel(100, 40), QColor(Qt::gray).rgb());
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura";
    QDir().mkpath(capturas);
    EXPECT_TRUE(m.save(capturas + QStringLiteral("/inicio.png")));
    // Every cell holds its pane: more than black, and the block's bright
    // voxels in the slice panes.
    for (int celula = 0; celula < 4; ++celula) {
        const QImage c = m.copy((celula % 2) * 100 + 1, (celula / 2) * 100 + 1, 98, 98);
        EXPECT_GT(cores(c), 3) << "cell " << celula << " is uniform";
        if (celula > 0) {
            EXPECT_GT(claros(c, 100), 5) << "cell " << celula << " shows no block";
        }
    }
    QImage marca(10, 10, QImage::Format_RGB32);
    marca.fill(Qt::red);
    ASSERT_TRUE(marca.save(inicio));
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        ASSERT_EQ(j.podeExecutar(pasta), 0);
    }
    EXPECT_EQ(QImage(inicio).size(), QSize(10, 10));
}

TEST(MosaicoInicio, ALandscapeCaptureSitsCentredInItsCellAndAPortraitOneStaysInside) {
    QImage largo(400, 200, QImage::Format_RGB32), alto(200, 400, QImage::Format_RGB32);
    largo.fill(Qt::white);
    alto.fill(Qt::white);
    const QImage m = montarMosaicoInicio({largo, QImage(), QImage(), alto});
    const auto branco = [&m](int x, int y) { return qGray(m.pixel(x, y)) > 200; };
    // 400 x 200 drawn 100 x 50 at y 25 of the top-left cell.
    EXPECT_FALSE(branco(50, 23));
    EXPECT_TRUE(branco(50, 26));
    EXPECT_TRUE(branco(50, 73));
    EXPECT_FALSE(branco(50, 76));
    EXPECT_TRUE(branco(2, 50));
    // An empty cell stays black.
    EXPECT_EQ(m.pixel(150, 50), qRgb(0, 0, 0));
    // 200 x 400 drawn 50 x 100 inside the bottom-right cell, centred across.
    EXPECT_FALSE(branco(123, 150));
    EXPECT_TRUE(branco(126, 150));
    EXPECT_TRUE(branco(173, 150));
    EXPECT_FALSE(branco(176, 150));
    EXPECT_TRUE(branco(150, 102));
    EXPECT_TRUE(branco(150, 198));
}

// File > Save as anonymous DICOM writes the open series into "anonimo" of
// its case folder (never into the DICOM source folder) and says where; with
// no study it does nothing.
TEST_F(AberturaJanela, TheAnonymousDicomCommandCopiesTheOpenSeriesAndSaysWhere) {
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    auto* comando = j.findChild<QAction*>(QStringLiteral("actionSalvar_como_DICOM_Anonimo"));
    ASSERT_TRUE(comando);
    comando->trigger();
    EXPECT_TRUE(mensagens().isEmpty());

    const QString pasta = serie(QStringLiteral("anonimizar"));
    EXPECT_EQ(j.podeExecutar(pasta), 0);
    ASSERT_TRUE(j.estudo());
    mensagens();
    comando->trigger();
    const QString caso = j.estudo()->pastaCaso;
    ASSERT_EQ(caso, pasta + QStringLiteral("_imagens"));
    EXPECT_EQ(mensagens(),
              QStringList{textoIdioma(QStringLiteral("Pasta %0/anonimo"), QStringLiteral("Folder %0/anonimo"))
                              .replace(QStringLiteral("%0"), caso)});
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/anonimo")));
    const QStringList copias = QDir(caso + QStringLiteral("/anonimo")).entryList(QDir::Files);
    ASSERT_EQ(copias.size(), kFatias);
    for (const QString& c : copias) EXPECT_TRUE(c.startsWith(QLatin1String("Paciente QUZ "))) << c.toStdString();
    const auto cab = ozra::plataforma::CGuardaDicom::compartilhada().lerCabecalho(
        caso + QStringLiteral("/anonimo/") + copias.first(), {{0x0010, 0x0010}});
    ASSERT_TRUE(cab.buscar(0x0010, 0x0010));
    EXPECT_EQ(cab.buscar(0x0010, 0x0010)->valor.trimmed(), QByteArray("Paciente QUZ"));

    // The other senders open the publish window, a new one each time, over
    // the main window, with its three tabs.
    const auto publicar = [&j] {
        QList<QMainWindow*> r;
        for (QMainWindow* w : j.findChildren<QMainWindow*>(QStringLiteral("frmGravador")))
            if (w->isVisible()) r << w;
        return r;
    };
    ASSERT_TRUE(publicar().isEmpty());
    j.findChild<QAction*>(QStringLiteral("actionSalvar_como_MHD"))->trigger();
    j.findChild<QAbstractButton*>(QStringLiteral("btnExportar"))->click();
    ASSERT_EQ(publicar().size(), 2);
    EXPECT_FALSE(publicar().first()->findChild<QLabel*>(QStringLiteral("lblIndisponivel")));
    auto* abas = publicar().first()->findChild<QTabWidget*>(QStringLiteral("tabGravador"));
    ASSERT_TRUE(abas);
    EXPECT_EQ(abas->count(), 3);
    EXPECT_TRUE(publicar().first()->isWindow());
}

}  // namespace

namespace {

/// A binary STL of the box [x0, x1] × [y0, y1] × [z0, z1] (12 facets).
void gravarCaixaStl(const QString& arquivo, const double b[6]) {
    const double v[8][3] = {{b[0], b[2], b[4]}, {b[1], b[2], b[4]}, {b[1], b[3], b[4]}, {b[0], b[3], b[4]},
                            {b[0], b[2], b[5]}, {b[1], b[2], b[5]}, {b[1], b[3], b[5]}, {b[0], b[3], b[5]}};
    const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    QByteArray d(80, '\0');
    const quint32 n = 12;
    d.append(reinterpret_cast<const char*>(&n), 4);
    for (const auto& t : f) {
        const float normal[3] = {0, 0, 0};
        d.append(reinterpret_cast<const char*>(normal), 12);
        for (int k : t) {
            const float p[3] = {float(v[k][0]), float(v[k][1]), float(v[k][2])};
            d.append(reinterpret_cast<const char*>(p), 12);
        }
        d.append(2, '\0');
    }
    gravarArquivo(arquivo, d);
}

TEST_F(AberturaJanela, AModelFileOpensAsAMeshStudyInThe3dPaneAndADamagedOneIsRefused) {
    const QString stl = raiz + QStringLiteral("/Arcada.STL");
    const double caixa[6] = {0, 40, 0, 30, 0, 20};
    gravarCaixaStl(stl, caixa);
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.abrirG(stl);
    CVolumeCTR* e = j.estudo();
    ASSERT_TRUE(e && e->elementos);
    EXPECT_EQ(e->tipoEstudo, 1);
    ASSERT_EQ(e->elementos->elementos.size(), 1);
    const CAtor* a = e->elementos->elementos.first();
    EXPECT_EQ(a->nome, stl);  // under its own name, upper-case ending and all
    ASSERT_TRUE(a->ator && a->ator->GetMapper());
    const double* lim = a->ator->GetMapper()->GetBounds();
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(lim[i], caixa[i], 1e-4) << i;
    EXPECT_NEAR(e->limites[5], 20, 1e-4);  // the mesh study's bounds are the model's
    EXPECT_TRUE(a->contorno);
    EXPECT_TRUE(j.builderDoLado(kLado3d)->janelaVTK()->isVisible());
    j.builderDoLado(kLado3d)->renderJan();
    const QImage tres = j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();
    EXPECT_GT(cores(tres), 3) << "the 3D pane shows no model";
    EXPECT_TRUE(j.grab().save(QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura/modelo-stl.png"));

    // A cut-short STL adds no element and says why.
    const QString ruim = raiz + QStringLiteral("/quebrado.stl");
    QByteArray d = ozra::teste::lerArquivo(stl);
    d.chop(30);
    gravarArquivo(ruim, d);
    mensagens();
    e->importarMalha(ruim);
    EXPECT_EQ(e->elementos->elementos.size(), 1);
    const QStringList m = mensagens();
    ASSERT_FALSE(m.isEmpty());
    EXPECT_TRUE(m.last().contains(ruim)) << m.last().toStdString();
}

TEST_F(AberturaJanela, AModelOpensWhereItsPropertyFileLeftItWithItsCropAndKind) {
    const QString stl = raiz + QStringLiteral("/Colocado.stl");
    const double caixa[6] = {0, 40, 0, 30, 0, 20};
    gravarCaixaStl(stl, caixa);
    gravarArquivo(stl + QStringLiteral(".prop"), "1 2 3\n0 0 90\n1 1 1\n4\n0\n1\n0 0 0 5 6 7\n12\n");
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.abrirG(stl);
    CVolumeCTR* e = j.estudo();
    ASSERT_TRUE(e && e->elementos && !e->elementos->elementos.isEmpty());
    const CAtor* a = e->elementos->elementos.first();
    ASSERT_TRUE(a->ator && a->ator->GetMapper());
    EXPECT_DOUBLE_EQ(a->ator->GetPosition()[1], 2);
    EXPECT_DOUBLE_EQ(a->ator->GetOrientation()[2], 90);
    EXPECT_EQ(a->tipo, 12);
    ASSERT_TRUE(a->recortado && a->caixaRecorte);
    EXPECT_DOUBLE_EQ(a->caixaRecorte->zmax, 7);
    // The model is cut by its own box.
    ASSERT_TRUE(a->ator->GetMapper()->GetClippingPlanes());
    EXPECT_EQ(a->ator->GetMapper()->GetClippingPlanes()->GetNumberOfItems(), 6);
}

TEST_F(AberturaJanela, APhasesModelComesBackAsAnElementOfItsPhase) {
    const QString pasta = comModelo(QStringLiteral("comModelo"), QStringLiteral("guia.stl"), 0x00FF00);
    ASSERT_FALSE(pasta.isEmpty());
    const double caixa[6] = {10, 20, 10, 20, 10, 20};
    gravarCaixaStl(pasta + QStringLiteral("/guia.stl"), caixa);
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.podeExecutar(pasta);
    ASSERT_TRUE(j.estudo() && j.estudo()->elementos);
    const CAtor* achado = nullptr;
    for (const CAtor* a : j.estudo()->elementos->elementos)
        if (a->nome == pasta + QStringLiteral("/guia.stl")) achado = a;
    ASSERT_NE(achado, nullptr);
    EXPECT_EQ(achado->fase, 7);
    EXPECT_EQ(achado->cor, 0x00FF00);  // the phase's colour
    ASSERT_TRUE(achado->ator);
    EXPECT_DOUBLE_EQ(achado->ator->GetProperty()->GetColor()[1], 1.0);
    conferirPaineis(j, QStringLiteral("modelo-da-fase"));
}

// File > Open STL on an open series adds the model as an element in a new
// phase "Arquivos" that names the file; with no study open the same command
// opens the model as the study.
TEST_F(AberturaJanela, AModelAddedFromTheMenuGetsAPhaseOfItsOwnAndWithoutAStudyOpensAsOne) {
    const QString pasta = serie(QStringLiteral("adicionar"));
    const QString stl = raiz + QStringLiteral("/arcada.stl");
    const double caixa[6] = {10, 20, 10, 20, 10, 20};
    gravarCaixaStl(stl, caixa);
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        ASSERT_EQ(j.podeExecutar(pasta), 0);
        CVolumeCTR* e = j.estudo();
        ASSERT_TRUE(e && e->elementos && e->dados && e->dados->fases());
        const int elementos = static_cast<int>(e->elementos->elementos.size());
        const int fases = e->dados->fases()->fases.size();
        e->alterado = false;
        roteiro.responderArquivo(stl);
        j.ui->actionAbrir_STL->trigger();
        ASSERT_EQ(static_cast<int>(e->elementos->elementos.size()), elementos + 1);
        ASSERT_EQ(e->dados->fases()->fases.size(), fases + 1);
        const CFases* nova = e->dados->fases()->fases.last();
        EXPECT_EQ(nova->textoDescricao(), QStringLiteral("Arquivos"));
        EXPECT_EQ(nova->tipoElemento, 5);
        EXPECT_EQ(nova->elemento, 1);
        EXPECT_EQ(nova->textoArquivo(), stl);
        EXPECT_EQ(e->faseAtual, nova);
        EXPECT_EQ(e->elementos->elementos.last()->nome, stl);
        EXPECT_EQ(e->elementos->elementos.last()->fase, nova->numero);
        EXPECT_TRUE(e->alterado);
        // A damaged model is named to the user and leaves no phase behind.
        const QString quebrado = raiz + QStringLiteral("/quebrado.stl");
        QByteArray d = lerArquivo(stl);
        d.chop(d.size() / 2);
        gravarArquivo(quebrado, d);
        mensagens();
        roteiro.responderArquivo(quebrado);
        j.ui->actionAbrir_STL->trigger();
        EXPECT_EQ(static_cast<int>(e->elementos->elementos.size()), elementos + 1);
        EXPECT_EQ(e->dados->fases()->fases.size(), fases + 1);
        EXPECT_EQ(e->faseAtual, nova);
        const QStringList ditas = mensagens();
        EXPECT_TRUE(!ditas.isEmpty() && ditas.join(QLatin1Char(' ')).contains(QStringLiteral("quebrado.stl")))
            << ditas.join(QLatin1Char('|')).toStdString();
    }
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    ASSERT_FALSE(j.estudo());
    roteiro.responderArquivo(stl);
    j.ui->actionAbrir_STL->trigger();
    ASSERT_TRUE(j.estudo());
    EXPECT_NE(j.estudo()->tipoEstudo, 0) << "the model opens as a mesh study";
}

namespace {

/// A PNG chunk with its length and CRC.
QByteArray blocoPng(const char* tipo, const QByteArray& dados) {
    QByteArray c(tipo, 4);
    c += dados;
    quint32 crc = 0xffffffffu;
    for (const char b : c) {
        crc ^= static_cast<quint8>(b);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    QByteArray r;
    const auto u32 = [&r](quint32 v) {
        for (int k = 3; k >= 0; --k) r.append(static_cast<char>((v >> (8 * k)) & 0xff));
    };
    u32(static_cast<quint32>(dados.size()));
    r += c;
    u32(crc);
    return r;
}

/// Drops `arquivos` onto the window at `ponto` (window coordinates).
void soltar(QUZ3dView& j, const QStringList& arquivos, QPoint ponto) {
    QMimeData dados;
    QList<QUrl> urls;
    for (const QString& a : arquivos) urls << QUrl::fromLocalFile(a);
    dados.setUrls(urls);
    // The drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent entrada(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&j, &entrada);
    ASSERT_TRUE(entrada.isAccepted());
    QDropEvent e(QPointF(ponto), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&j, &e);
}

/// The hostile files a user may add to a study, written into `h`: pictures
/// cut short or announcing 10^6 x 10^6 pixels, a PLY face past its points, a
/// binary STL counting more triangles than its bytes, a MetaImage short of
/// its voxels, and the files that crash GDCM. Their names.
QStringList gravarArquivosHostis(const QString& h) {
    QDir().mkpath(h);
    QImage foto(64, 64, QImage::Format_RGB32);
    foto.fill(Qt::gray);
    QByteArray png, jpg;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        foto.save(&b, "PNG");
        QBuffer c(&jpg);
        c.open(QIODevice::WriteOnly);
        foto.save(&c, "JPG");
    }
    gravarArquivo(h + "/cortada.png", png.left(png.size() / 2));
    gravarArquivo(h + "/cortada.jpg", jpg.left(jpg.size() / 2));
    QByteArray ihdr;
    for (const quint32 v : {1000000u, 1000000u})
        for (int k = 3; k >= 0; --k) ihdr.append(static_cast<char>((v >> (8 * k)) & 0xff));
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    gravarArquivo(h + "/enorme.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + blocoPng("IHDR", ihdr) +
                                         blocoPng("IDAT", QByteArray(16, '\0')) + blocoPng("IEND", QByteArray()));
    gravarArquivo(h + "/face.ply",
                  "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                  "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                  "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n");
    QByteArray stl(80, '\0');
    const quint32 triangulos = 1000;
    stl.append(reinterpret_cast<const char*>(&triangulos), 4);
    stl.append(QByteArray(50, '\0'));
    gravarArquivo(h + "/contado.stl", stl);
    // 16 x 16 x 16 voxels of two bytes announced, 100 bytes given.
    gravarArquivo(h + "/curto.dquz",
                  "ObjectType = Image\nNDims = 3\nBinaryData = True\nBinaryDataByteOrderMSB = False\n"
                  "ElementSpacing = 1 1 1\nDimSize = 16 16 16\nElementType = MET_SHORT\nElementDataFile = LOCAL\n" +
                      QByteArray(100, '\x01'));
    QStringList nomes{"cortada.png", "cortada.jpg", "enorme.png", "face.ply", "contado.stl", "curto.dquz"};
    const QString nocivos = pastaArquivosNocivos();
    for (const QString& n : QDir(nocivos).entryList({QStringLiteral("*.dcm")}, QDir::Files, QDir::Name)) {
        // Each crasher in a folder of its own: a second volume's DICOM is
        // the folder of the file chosen.
        const QString pasta = h + QStringLiteral("/dicom-") + QFileInfo(n).completeBaseName();
        QDir().mkpath(pasta);
        QFile::copy(nocivos + QLatin1Char('/') + n, pasta + QLatin1Char('/') + n);
        nomes << QFileInfo(pasta).fileName() + QLatin1Char('/') + n;
    }
    EXPECT_GE(nomes.size(), 10) << "the GDCM crashers are missing";
    return nomes;
}

}  // namespace

// Hostile files through every road that adds to the open study (the picture
// and model commands, a drop on each pane, the add-volume command): each is
// refused with a message naming it, the study keeps its elements, phases,
// 3D props and second volume, and the program lives.
TEST_F(AberturaJanela, HostileFilesAddedToTheStudyAreNamedAndChangeNothing) {
    const QString pasta = serie(QStringLiteral("hostis"));
    const QString h = raiz + QStringLiteral("/hostis-arquivos");
    const QStringList arquivos = gravarArquivosHostis(h);
    AvisoEsperado jpeg(QStringLiteral("JPEG"));

    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    ASSERT_EQ(j.podeExecutar(pasta), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    CVolumeCTR* e = j.estudo();
    ASSERT_TRUE(e && e->elementos && e->dados && e->dados->fases());
    const auto comando = [&](const char* nome) {
        return [&j, this, nome](const QString& a) {
            roteiro.responderArquivo(a);
            j.findChild<QAction*>(QLatin1String(nome))->trigger();
        };
    };
    const auto noPainel = [&j](int lado) {
        return [&j, lado](const QString& a) {
            QWidget* vtk = j.builderDoLado(lado)->janelaVTK();
            soltar(j, {a}, vtk->mapTo(&j, vtk->rect().center()));
        };
    };
    const struct {
        const char* nome;
        std::function<void(const QString&)> adicionar;
    } caminhos[] = {
        {"picture command", comando("actionAbrir_Imagem")},
        {"model command", comando("actionAbrir_STL")},
        {"drop on the 3D pane", noPainel(kLado3d)},
        {"drop on the coronal pane", noPainel(kLadoCoronal)},
        {"drop on the sagittal pane", noPainel(kLadoSagital)},
        {"drop on the axial pane", noPainel(kLadoAxial)},
        {"add-volume command", comando("actionAddVolume")},
    };
    const auto props3d = [&j] {
        vtkRenderer* r = j.builderDoLado(kLado3d)->renderWindow()->GetRenderers()->GetFirstRenderer();
        return r ? r->GetViewProps()->GetNumberOfItems() : -1;
    };
    for (const QString& nome : arquivos) {
        const QString arquivo = h + QLatin1Char('/') + nome;
        for (const auto& c : caminhos) {
            SCOPED_TRACE(nome.toStdString() + " by " + c.nome);
            const auto elementos = e->elementos->elementos.size();
            const int fases = e->dados->fases()->fases.size();
            const int props = props3d();
            vtkVolume* volume2 = e->volume2;
            CFases* faseAtual = e->faseAtual;
            mensagens();
            c.adicionar(arquivo);
            EXPECT_EQ(j.estudo(), e);
            EXPECT_EQ(e->elementos->elementos.size(), elementos);
            EXPECT_EQ(e->dados->fases()->fases.size(), fases);
            EXPECT_EQ(props3d(), props);
            EXPECT_EQ(e->volume2, volume2);
            EXPECT_EQ(e->faseAtual, faseAtual);
            const QStringList ditas = mensagens();
            EXPECT_TRUE(ditas.join(QLatin1Char(' ')).contains(arquivo)) << ditas.join(QLatin1Char('|')).toStdString();
        }
    }
}

// The add-volume command: a ".dcm" chosen hands over its folder, whose
// series becomes "Volume2"; a volume file written here does too, and the
// 3D pane then shows its block beside the study's.
TEST_F(AberturaJanela, AddVolumeReadsTheFolderOfADcmAndAVolumeFileAsVolume2) {
    QUZ3dView j;
    CVolumeCTR* e = abrirSerieNaJanela(j, QStringLiteral("principal"));
    ASSERT_TRUE(e);
    const QStringList esfera = gravarEsfera(raiz + QStringLiteral("/esfera"), "1.2.826.0.1.3680043.2.1125.79");
    ASSERT_FALSE(esfera.isEmpty());
    const auto volume2 = [e]() -> vtkImageData* {
        return e->mapperVolume2 ? vtkImageData::SafeDownCast(e->mapperVolume2->GetInputDataObject(0, 0)) : nullptr;
    };
    const auto elementos = e->elementos->elementos.size();
    roteiro.responderArquivo(esfera.at(3));
    j.findChild<QAction*>(QStringLiteral("actionAddVolume"))->trigger();
    EXPECT_TRUE(mensagens().isEmpty());
    ASSERT_TRUE(e->volume2);
    ASSERT_EQ(e->elementos->elementos.size(), elementos + 1);
    EXPECT_EQ(e->elementos->elementos.last()->nome, QStringLiteral("Volume2"));
    ASSERT_TRUE(volume2());
    EXPECT_EQ(volume2()->GetDimensions()[2], esfera.size()) << "every slice of the chosen file's folder";

    // A volume file: a bright block where the study is dim.
    vtkImageData* atual = e->imagemAtual();
    ASSERT_TRUE(atual);
    vtkNew<vtkImageData> bloco;
    bloco->SetDimensions(atual->GetDimensions());
    bloco->SetSpacing(atual->GetSpacing());
    bloco->SetOrigin(atual->GetOrigin());
    bloco->AllocateScalars(VTK_SHORT, 1);
    const int* d = bloco->GetDimensions();
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x)
                *static_cast<short*>(bloco->GetScalarPointer(x, y, z)) = x < 8 && y >= 22 && z >= 4 ? 3000 : -1500;
    const QString dquz = raiz + QStringLiteral("/bloco.dquz");
    QString erro;
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(dquz, bloco, 0, &erro)) << erro.toStdString();
    const auto pane3d = [&j] {
        j.builderDoLado(kLado3d)->renderJan();
        return j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();
    };
    const auto claros = [](const QImage& q) {
        int n = 0;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x) n += qGray(q.pixel(x, y)) > 150;
        return n;
    };
    e->volume2->SetVisibility(0);
    const QImage antes = pane3d();
    roteiro.responderArquivo(dquz);
    j.findChild<QAction*>(QStringLiteral("actionAddVolume"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mensagens().isEmpty());
    ASSERT_TRUE(volume2());
    EXPECT_EQ(e->elementos->elementos.last()->nome, QStringLiteral("Volume2"));
    EXPECT_EQ(volume2()->GetScalarComponentAsDouble(2, 28, 10, 0), 3000);
    // "Alternar Volume": the second volume alone, its block where the
    // study's volume was drawn whole.
    j.menuController(QStringLiteral("btnAlterarVolume"), QString());
    EXPECT_FALSE(e->volume->GetVisibility());
    EXPECT_TRUE(e->volume2->GetVisibility());
    const QImage depois = pane3d();
    EXPECT_GT(claros(depois), 100) << "the second volume's block is drawn in the 3D pane";
    EXPECT_LT(claros(depois), claros(antes) / 2) << "and the study's volume is not";
    const QString telas = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura";
    QDir().mkpath(telas);
    EXPECT_TRUE(antes.save(telas + "/volume2-antes.png"));
    EXPECT_TRUE(depois.save(telas + "/volume2-depois.png"));
}

// Tried as a new user would: the study's volume row right-clicked in the
// elements panel, "Exportar Dicom Multi Files" chosen, a folder picked and
// the options accepted as they come (the summary's tags, inverted): the
// series is written in the folder, one file per slice, and opens again in
// a new window with the block the study has.
TEST_F(AberturaJanela, ADerivedSeriesSavedFromTheWindowOpensAgain) {
    QUZ3dView j;
    CVolumeCTR* e = abrirSerieNaJanela(j, QStringLiteral("origem"));
    ASSERT_TRUE(e);
    int linha = -1;
    for (int i = 0; i < e->elementos->elementos.size(); ++i) {
        const CAtor* a = e->elementos->elementos.at(i);
        if (a && !a->ator && vtkVolume::SafeDownCast(a->volume) == e->volume.Get()) linha = i;
    }
    ASSERT_GE(linha, 0) << "the study's volume is an element";
    auto* arvore = j.findChild<QTreeWidget*>(QStringLiteral("tvwElemAtores"));
    ASSERT_TRUE(arvore);
    j.ui->tabWidget->setCurrentWidget(j.ui->tabAtores);
    QTreeWidgetItem* item = j.ui->widElementos->itemArvoreDaLinha(linha);
    ASSERT_TRUE(item) << "the volume row is in the tree";
    if (item->parent()) item->parent()->setExpanded(true);
    arvore->scrollToItem(item);
    const QPoint p(arvore->columnViewportPosition(1) + 30, arvore->visualItemRect(item).center().y());
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, p);

    const QString saida = raiz + QStringLiteral("/derivada");
    QDir().mkpath(saida);
    roteiro.responderMenu([](QMenu* m) -> QAction* {
        for (QAction* a : m->actions())
            if (a->text() == QLatin1String("Exportar Dicom Multi Files")) return a;
        ADD_FAILURE() << "no DICOM export in the element menu";
        return nullptr;
    });
    roteiro.responderPasta(saida);
    QStringList legendas;
    roteiro.responderDialogo([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Salvar como DICOM Multi-Files"));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
        EXPECT_TRUE(ok);
        if (ok) ok->click();
        return d->result();
    });
    QContextMenuEvent direito(QContextMenuEvent::Mouse, p, arvore->viewport()->mapToGlobal(p));
    QApplication::sendEvent(arvore->viewport(), &direito);
    QCoreApplication::processEvents();
    QStringList esperados;
    for (int k = 0; k < kFatias; ++k) esperados << QString::asprintf("ozradx%03d.dcm", k);
    EXPECT_EQ(QDir(saida).entryList(QDir::Files, QDir::Name), esperados);

    QUZ3dView k;
    ASSERT_TRUE(mostrarJanela(k));
    EXPECT_EQ(k.podeExecutar(saida), 0);
    CVolumeCTR* reaberto = k.estudo();
    ASSERT_TRUE(reaberto && reaberto->imagemAtual());
    vtkImageData* a = e->imagemAtual();
    vtkImageData* b = reaberto->imagemAtual();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b->GetDimensions()[i], a->GetDimensions()[i]) << i;
    // The block's voxels: those above the middle of the study's range.
    double faixa[2];
    a->GetScalarRange(faixa);
    const double meio = (faixa[0] + faixa[1]) / 2;
    const auto blocos = [meio](vtkImageData* im) {
        int n = 0;
        for (vtkIdType i = 0; i < im->GetNumberOfPoints(); ++i)
            n += im->GetPointData()->GetScalars()->GetComponent(i, 0) > meio;
        return n;
    };
    EXPECT_EQ(blocos(b), blocos(a)) << "the block came back whole";
    EXPECT_EQ(blocos(a), 12 * 12 * 12);
    double ra[2], rb[2];
    a->GetScalarRange(ra);
    b->GetScalarRange(rb);
    EXPECT_EQ(ra[0], rb[0]);
    EXPECT_EQ(ra[1], rb[1]);
    conferirPaineis(k, QStringLiteral("serie-derivada-reaberta"));
}

TEST_F(AberturaJanela, ACurveAndAPlacedModelSavedWithTheCaseComeBackWhenItOpensAgain) {
    const QString pasta = comModelo(QStringLiteral("idaVolta"), QStringLiteral("guia.stl"), 0x00FF00);
    ASSERT_FALSE(pasta.isEmpty());
    const QString modelo = pasta + QStringLiteral("/guia.stl");
    const double caixa[6] = {10, 20, 10, 20, 10, 20};
    gravarCaixaStl(modelo, caixa);
    const auto elementoDe = [](CVolumeCTR* e, const QString& nome) -> const CAtor* {
        for (const CAtor* a : e->elementos->elementos)
            if (a && a->nome == nome) return a;
        return nullptr;
    };
    vtkNew<vtkMatrix4x4> colocado;
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        j.podeExecutar(pasta);
        CVolumeCTR* e = j.estudo();
        ASSERT_TRUE(e && e->elementos);
        const CAtor* m = elementoDe(e, modelo);
        ASSERT_TRUE(m && m->ator);
        m->ator->SetPosition(5, 6, 7);
        m->ator->SetOrientation(0, 30, 0);
        // Where the model then stands: its placement into the study's world
        // (the model is read in the patient's frame) and the user's move.
        colocado->DeepCopy(m->ator->GetMatrix());
        e->faseAtual = buscarPorIdLista(j.dados()->fases()->fases, 7);
        ASSERT_TRUE(e->faseAtual);
        CAtor* curva = e->elementos->adicionarCurva(QStringLiteral("Canal salvo"));
        ASSERT_TRUE(curva);
        curva->curva->adicionarPonto(0, 11, 12, 13);
        curva->curva->adicionarPonto(0, 14, 15, 16.5);
        e->elementos->reconstruirCurva(e->elementos->elementos.indexOf(curva));
        // Opened straight from the series, the study has no volume of its
        // own: taken here as converted, so that the case is written.
        e->naoConvertido = false;
        ASSERT_TRUE(j.salvar());
        // The model's placement belongs to the case: in the case folder,
        // not beside the model in the series' folder.
        EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("_imagens/guia.stl.prop")));
        EXPECT_FALSE(QFileInfo::exists(modelo + QStringLiteral(".prop")));
        EXPECT_TRUE(j.close());
    }
    QUZ3dView k;
    ASSERT_TRUE(mostrarJanela(k));
    k.podeExecutar(pasta);
    CVolumeCTR* e = k.estudo();
    ASSERT_TRUE(e && e->elementos);
    const CAtor* m = elementoDe(e, modelo);
    ASSERT_TRUE(m && m->ator);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m->ator->GetMatrix()->GetElement(r, c), colocado->GetElement(r, c), 1e-3);
    // The move is in it: the model's corner (10, 10, 10) is where it was put.
    const double canto[4] = {10, 10, 10, 1};
    double antes[4], depois[4];
    colocado->MultiplyPoint(canto, antes);
    m->ator->GetMatrix()->MultiplyPoint(canto, depois);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(depois[i], antes[i], 1e-3);
    const CAtor* curva = elementoDe(e, QStringLiteral("Canal salvo"));
    ASSERT_TRUE(curva && curva->curva);
    EXPECT_EQ(curva->fase, 7);
    ASSERT_EQ(curva->curva->itens.size(), 2);
    EXPECT_DOUBLE_EQ(curva->curva->itens[1].z, 16.5);
    EXPECT_DOUBLE_EQ(curva->curva->itens[0].x, 11);
    // Opened once more without a change, the curve is not doubled.
    int iguais = 0;
    for (const CAtor* a : e->elementos->elementos)
        if (a && a->nome == QStringLiteral("Canal salvo")) ++iguais;
    EXPECT_EQ(iguais, 1);
}

// An implant imported into the opened series, moved and turned, is saved
// with the case; the open flow places it again where it was left, once.
TEST_F(AberturaJanela, AnImplantSavedWithTheCaseComesBackWhereItWasLeftWhenItOpensAgain) {
    const QString pasta = serie(QStringLiteral("implanteVolta"));
    const QString stl = raiz + QStringLiteral("/biblioteca/Implante 3.5 (x10).stl");
    QDir().mkpath(QFileInfo(stl).absolutePath());
    const double caixa[6] = {0, 3.5, 0, 3.5, 0, 10};
    gravarCaixaStl(stl, caixa);
    const auto implantes = [](const CVolumeCTR* e) {
        QList<const CAtor*> r;
        for (const CAtor* a : e->elementos->elementos)
            if (a && a->tipo == 10) r << a;
        return r;
    };
    std::array<double, 16> deixada{};
    QString guardado;
    // The window shown with the series opened in it; its study.
    const auto abrir = [&](QUZ3dView& janela) -> CVolumeCTR* {
        if (!mostrarJanela(janela)) return nullptr;
        janela.podeExecutar(pasta);
        CVolumeCTR* estudo = janela.estudo();
        return estudo && estudo->elementos ? estudo : nullptr;
    };
    {
        QUZ3dView j;
        CVolumeCTR* e = abrir(j);
        ASSERT_TRUE(e);
        CAtor* a = e->importarImplante(stl);
        ASSERT_TRUE(a);
        const int i = e->elementos->elementos.indexOf(a);
        e->moverImplante(i, Ponto3d{4, -3, 2});
        e->girarImplante(i, 1, 20);
        std::copy(a->matriz, a->matriz + 16, deixada.begin());
        guardado = a->arquivoModelo;
        e->naoConvertido = false;
        ASSERT_TRUE(j.salvar());
        // The implant's copy is the case's: in the case folder, never in
        // the series' folder.
        EXPECT_TRUE(QFileInfo::exists(QDir(pasta + QStringLiteral("_imagens")).filePath(guardado)));
        EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(guardado)));
        EXPECT_TRUE(j.close());
    }
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        QUZ3dView k;
        CVolumeCTR* e = abrir(k);
        ASSERT_TRUE(e);
        const QList<const CAtor*> lista = implantes(e);
        ASSERT_EQ(lista.size(), 1);
        EXPECT_EQ(lista.first()->arquivoModelo, guardado);
        EXPECT_EQ(lista.first()->nome, QStringLiteral("Implante 3.5 (x10)"));
        for (int m = 0; m < 16; ++m) EXPECT_NEAR(lista.first()->matriz[m], deixada[m], 1e-12) << m;
        EXPECT_TRUE(mensagens().isEmpty());
        e->naoConvertido = false;
        ASSERT_TRUE(k.salvar());
        EXPECT_TRUE(k.close());
    }
}

}  // namespace

namespace {

/// A photo of `w` x `h`: the left half red, the right half blue.
QString gravarFoto(const QString& caminho, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QPainter(&img).fillRect(0, 0, w / 2, h, Qt::red);
    EXPECT_TRUE(img.save(caminho));
    return caminho;
}

/// Pixels that are mostly red, and mostly blue.
std::pair<int, int> vermelhosAzuis(const QImage& img) {
    int r = 0, b = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80) ++r;
            if (c.blue() > 150 && c.green() < 80 && c.red() < 80) ++b;
        }
    return {r, b};
}

QList<const CAtor*> imagensDoLado(const CVolumeCTR* e, int lado) {
    QList<const CAtor*> r;
    if (e && e->elementos)
        for (const CAtor* a : e->elementos->elementos)
            if (a && a->lado == lado && vtkImageActor::SafeDownCast(a->prop)) r << a;
    return r;
}

TEST_F(AberturaJanela, APhotoOpensAsAPictureStudyInTheAxialPaneAndADamagedOneOpensNothing) {
    const QString png = gravarFoto(raiz + QStringLiteral("/Foto.png"), 160, 120);
    {
        // A damaged photo opens nothing: a message, no study.
        QByteArray d = ozra::teste::lerArquivo(png);
        const QString cortada = raiz + QStringLiteral("/cortada.png");
        gravarArquivo(cortada, d.left(d.size() / 2));
        const QString lixo = raiz + QStringLiteral("/lixo.jpg");
        gravarArquivo(lixo, QByteArray(3000, '\x37'));
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        const QString titulo = j.windowTitle();
        AvisoEsperado jpeg(QStringLiteral("JPEG"));
        for (const QString& ruim : {cortada, lixo}) {
            SCOPED_TRACE(ruim.toStdString());
            mensagens();
            j.abrirG(ruim);
            EXPECT_FALSE(j.estudo());
            EXPECT_EQ(j.windowTitle(), titulo);
            const QStringList m = mensagens();
            ASSERT_FALSE(m.isEmpty());
            EXPECT_TRUE(m.last().contains(ruim)) << m.last().toStdString();
            EXPECT_FALSE(j.dialogoProgresso() && j.dialogoProgresso()->isVisible());
        }
    }
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.abrirG(png);
    CVolumeCTR* e = j.estudo();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->tipoEstudo, 2);
    conferirTitulo(j, png);
    const QList<const CAtor*> fotos = imagensDoLado(e, 3);
    ASSERT_EQ(fotos.size(), 1);
    EXPECT_EQ(fotos.first()->nome, png);  // under its own name, capitals and all
    EXPECT_TRUE(j.builderDoLado(kLadoAxial)->janelaVTK()->isVisible());
    EXPECT_FALSE(j.builderDoLado(kLado3d)->janelaVTK()->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    j.builderDoLado(kLadoAxial)->renderJan();
    const QImage axial = j.builderDoLado(kLadoAxial)->janelaVTK()->grabFramebuffer();
    const auto [vermelhos, azuis] = vermelhosAzuis(axial);
    // Both halves of the photo are on screen, red on the left.
    EXPECT_GT(vermelhos, 200);
    EXPECT_GT(azuis, 200);
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura");
    EXPECT_TRUE(j.grab().save(QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura/foto.png"));

    // A damaged photo over an open one leaves it as it was.
    const QString cortada = raiz + QStringLiteral("/cortada2.png");
    QByteArray d = ozra::teste::lerArquivo(png);
    gravarArquivo(cortada, d.left(d.size() - 40));
    const QString titulo = j.windowTitle();
    mensagens();
    j.abrirG(cortada);
    EXPECT_EQ(j.estudo(), e);
    EXPECT_EQ(j.windowTitle(), titulo);
    EXPECT_FALSE(mensagens().isEmpty());
}

TEST_F(AberturaJanela, PicturesDroppedOnAStudyLandInThePaneUnderTheDropAndJoinAPhase) {
    QUZ3dView j;
    CVolumeCTR* e = abrirSerieNaJanela(j, QStringLiteral("comFotos"));
    ASSERT_TRUE(e);
    const QString jpg = gravarFoto(raiz + QStringLiteral("/lateral.jpg"), 80, 60);
    const struct { int painel, lado; } casos[] = {{2, 2}, {1, 1}, {3, 3}, {0, 3}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.painel);
        QWidget* alvo = j.builderDoLado(k.painel)->janelaVTK();
        ASSERT_TRUE(alvo->isVisible());
        const int antes = imagensDoLado(e, k.lado).size();
        const int fases = j.dados()->fases()->fases.size();
        soltar(j, {jpg}, alvo->mapTo(&j, alvo->rect().center()));
        EXPECT_EQ(imagensDoLado(e, k.lado).size(), antes + 1);
        ASSERT_EQ(j.dados()->fases()->fases.size(), fases + 1);
        const CFases* f = j.dados()->fases()->fases.last();
        EXPECT_EQ(f->textoDescricao(), QStringLiteral("Arquivos"));
        EXPECT_EQ(f->textoArquivo(), jpg);
        EXPECT_EQ(f->tipoElemento, 5);
    }
    // A cut-short picture is refused with a message and changes nothing.
    QByteArray d = ozra::teste::lerArquivo(jpg);
    const QString cortada = raiz + QStringLiteral("/cortada.jpg");
    gravarArquivo(cortada, d.left(d.size() / 4));
    AvisoEsperado jpeg(QStringLiteral("JPEG"));
    const int elementos = e->elementos->elementos.size();
    const int fases = j.dados()->fases()->fases.size();
    mensagens();
    QWidget* sagital = j.builderDoLado(kLadoSagital)->janelaVTK();
    soltar(j, {cortada}, sagital->mapTo(&j, sagital->rect().center()));
    EXPECT_EQ(e->elementos->elementos.size(), elementos);
    EXPECT_EQ(j.dados()->fases()->fases.size(), fases);
    const QStringList m = mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.first().contains(cortada));
    conferirPaineis(j, QStringLiteral("fotos-soltas"));

    // With no study, the first file opens and the others join it.
    QUZ3dView vazia;
    ASSERT_TRUE(mostrarJanela(vazia));
    const QString png = gravarFoto(raiz + QStringLiteral("/primeira.png"), 50, 40);
    soltar(vazia, {png, jpg}, QPoint(5, 5));
    ASSERT_TRUE(vazia.estudo());
    EXPECT_EQ(vazia.estudo()->tipoEstudo, 2);
    const QList<const CAtor*> fotos = imagensDoLado(vazia.estudo(), 3);
    ASSERT_EQ(fotos.size(), 2);
    EXPECT_EQ(fotos.at(0)->nome, png);
    EXPECT_EQ(fotos.at(1)->nome, jpg);
}

// Tried as a new user would, in Portuguese and in English (the window made
// in that language): a picture dropped on the axial pane and a model on the
// 3D pane join the study, then a right click (the pane's own mouse press
// and release) in each of the four panes opens its menu. Each menu is saved
// over the window under the build folder's screenshots/menus/.
TEST_F(AberturaJanela, APictureAndAModelDroppedOnThePanesThenARightClickInEachPane) {
    const QString foto = gravarFoto(raiz + QStringLiteral("/sorriso.jpg"), 80, 60);
    const QString stl = raiz + QStringLiteral("/modelo.stl");
    const double caixa[6] = {8, 20, 8, 20, 8, 16};
    gravarCaixaStl(stl, caixa);
    const QString telas = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/menus";
    QDir().mkpath(telas);
    const struct {
        int lado;
        const char* nome;
    } paineis[] = {{kLado3d, "3d"}, {kLadoCoronal, "coronal"}, {kLadoSagital, "sagital"}, {kLadoAxial, "axial"}};
    const struct {
        const char* codigo;
        const char* filtros;
        const char* exibir;
    } idiomas[] = {{"pt-BR", "Filtros", "Exibir"}, {"en-US", "Filters", "Show"}};
    const QString idiomaAntes = cfg->idioma;
    for (const auto& idioma : idiomas) {
        SCOPED_TRACE(idioma.codigo);
        cfg->idioma = QLatin1String(idioma.codigo);
        QUZ3dView j;
        j.resize(1280, 860);
        CVolumeCTR* e = abrirSerieNaJanela(j, QStringLiteral("menus-") + QLatin1String(idioma.codigo));
        ASSERT_TRUE(e);
        QWidget* axial = j.builderDoLado(kLadoAxial)->janelaVTK();
        QWidget* tres = j.builderDoLado(kLado3d)->janelaVTK();
        const auto elementos = e->elementos->elementos.size();
        soltar(j, {foto}, axial->mapTo(&j, axial->rect().center()));
        soltar(j, {stl}, tres->mapTo(&j, tres->rect().center()));
        EXPECT_TRUE(mensagens().isEmpty());
        ASSERT_EQ(e->elementos->elementos.size(), elementos + 2);
        EXPECT_EQ(imagensDoLado(e, kLadoAxial).size(), 1);
        EXPECT_EQ(e->elementos->elementos.last()->nome, stl);
        for (const auto& p : paineis) {
            SCOPED_TRACE(p.nome);
            QWidget* vtk = j.builderDoLado(p.lado)->janelaVTK();
            ASSERT_TRUE(vtk->isVisible());
            const QPoint clique(vtk->width() / 3, vtk->height() / 3);
            QStringList textos;
            roteiro.responderMenu([&](QMenu* m) -> QAction* {
                for (QAction* a : m->actions())
                    if (!a->isSeparator()) textos << a->text();
                // The menu over the window, where the click was.
                m->adjustSize();
                QPixmap tela = j.grab();
                QPainter pintor(&tela);
                pintor.drawPixmap(vtk->mapTo(&j, clique), m->grab());
                pintor.end();
                EXPECT_TRUE(tela.save(telas + QStringLiteral("/%1-%2.png").arg(idioma.codigo, p.nome)));
                return nullptr;
            });
            const int pedidos = roteiro.menusPedidos.size();
            QTest::mousePress(vtk, Qt::RightButton, Qt::NoModifier, clique);
            QTest::mouseRelease(vtk, Qt::RightButton, Qt::NoModifier, clique);
            QCoreApplication::processEvents();
            ASSERT_EQ(roteiro.menusPedidos.size(), pedidos + 1) << "the right click opened the pane's menu";
            EXPECT_TRUE(textos.contains(QLatin1String(idioma.filtros))) << textos.join('|').toStdString();
            EXPECT_TRUE(textos.contains(QLatin1String(idioma.exibir))) << textos.join('|').toStdString();
        }
        // The menus changed nothing of the study.
        EXPECT_EQ(e->elementos->elementos.size(), elementos + 2);
    }
    cfg->idioma = idiomaAntes;
}

TEST_F(AberturaJanela, APhotographDroppedOnTheAxialPaneIsInThatPanesSavedPicture) {
    // The offscreen platform's note on the question box the save asks.
    AvisoEsperado dicas(QStringLiteral("propagateSizeHints"));
    QUZ3dView j;
    CVolumeCTR* e = abrirSerieNaJanela(j, QStringLiteral("capturaFoto"));
    ASSERT_TRUE(e);
    // As a user would: the photograph dropped on the axial pane...
    const QString foto = gravarFoto(raiz + QStringLiteral("/rosto.jpg"), 400, 300);
    QWidget* axial = j.builderDoLado(kLadoAxial)->janelaVTK();
    soltar(j, {foto}, axial->mapTo(&j, axial->rect().center()));
    ASSERT_EQ(imagensDoLado(e, kLadoAxial).size(), 1);
    EXPECT_TRUE(mensagens().isEmpty());
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const QString telas = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura";
    QDir().mkpath(telas);
    EXPECT_TRUE(j.grab().save(telas + "/foto-no-axial.png"));
    // ...then the axial pane saved through the window's "save as picture".
    const QString destino = raiz + QStringLiteral("/axial.jpg");
    roteiro.responderArquivo(destino);
    roteiro.responderDialogo([](QDialog* d) {
        for (QAbstractButton* b : static_cast<QMessageBox*>(d)->buttons())
            if (b->text() == QLatin1String("Axial")) b->click();
        return 0;
    });
    QAction* salvarComo = j.findChild<QAction*>(QStringLiteral("actionSalvar_como_imagem"));
    ASSERT_TRUE(salvarComo);
    salvarComo->trigger();
    QCoreApplication::processEvents();
    const QImage q(destino);
    ASSERT_FALSE(q.isNull());
    EXPECT_TRUE(q.save(telas + "/axial-salvo-com-foto.png"));
    // Both halves of the photograph are in the saved picture, red left of
    // blue, at 192 dots per inch (magnification 2).
    const auto [vermelhos, azuis] = vermelhosAzuis(q);
    EXPECT_GT(vermelhos, 200);
    EXPECT_GT(azuis, 200);
    EXPECT_EQ(q.dotsPerMeterX(), 7559);
    // The window's pane is the size it was.
    EXPECT_EQ(j.builderDoLado(kLadoAxial)->janelaVTK()->size(), axial->size());
}

}  // namespace

namespace {

TEST_F(AberturaJanela, AModelsPictureBesideItBecomesItsTextureAndADamagedOneIsLeftOut) {
    const QByteArray obj = "v 0 0 0\nv 20 0 0\nv 0 20 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n";
    const struct {
        const char* nome;
        bool danificada;
    } casos[] = {{"inteira", false}, {"cortada", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString base = raiz + QLatin1Char('/') + QLatin1String(c.nome);
        gravarArquivo(base + QStringLiteral(".obj"), obj);
        gravarFoto(base + QStringLiteral(".png"), 16, 16);
        if (c.danificada) {
            const QByteArray d = ozra::teste::lerArquivo(base + QStringLiteral(".png"));
            gravarArquivo(base + QStringLiteral(".png"), d.left(d.size() / 2));
        }
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        j.abrirG(base + QStringLiteral(".obj"));
        CVolumeCTR* e = j.estudo();
        ASSERT_TRUE(e && e->elementos);
        ASSERT_EQ(e->elementos->elementos.size(), 1);
        const CAtor* a = e->elementos->elementos.first();
        ASSERT_TRUE(a->ator);
        EXPECT_EQ(a->ator->GetTexture() != nullptr, !c.danificada);
        if (!c.danificada) {
            auto* im = vtkImageData::SafeDownCast(a->ator->GetTexture()->GetInputDataObject(0, 0));
            ASSERT_TRUE(im);
            EXPECT_EQ(im->GetDimensions()[0], 16);
        }
    }
}

}  // namespace

namespace {

TEST_F(AberturaJanela, APhasesPictureComesBackInTheAxialViewOfItsPhase) {
    const QString pasta = comModelo(QStringLiteral("comFoto"), QStringLiteral("sorriso.png"), 0);
    ASSERT_FALSE(pasta.isEmpty());
    gravarFoto(pasta + QStringLiteral("/sorriso.png"), 40, 30);
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.podeExecutar(pasta);
    const QList<const CAtor*> fotos = imagensDoLado(j.estudo(), 3);
    ASSERT_EQ(fotos.size(), 1);
    EXPECT_EQ(fotos.first()->nome, pasta + QStringLiteral("/sorriso.png"));
    EXPECT_EQ(fotos.first()->fase, 7);
    EXPECT_EQ(fotos.first()->status, 0);  // its phase is shown
    EXPECT_TRUE(j.estudo()->cortes->axial->renderer->HasViewProp(fotos.first()->prop));
    EXPECT_FALSE(j.estudo()->alterado);
}

}  // namespace

namespace {

/// What a refused model must leave as it was: the study, its elements and
/// the 3D pane's props.
struct EstadoEstudo {
    CVolumeCTR* estudo = nullptr;
    int elementos = -1;
    int props3d = -1;
    static EstadoEstudo de(QUZ3dView& j) {
        EstadoEstudo e;
        e.estudo = j.estudo();
        if (e.estudo && e.estudo->elementos) e.elementos = static_cast<int>(e.estudo->elementos->elementos.size());
        if (vtkRenderer* r = j.builderDoLado(0)->renderWindow()->GetRenderers()->GetFirstRenderer())
            e.props3d = r->GetViewProps()->GetNumberOfItems();
        return e;
    }
    bool operator==(const EstadoEstudo& o) const {
        return estudo == o.estudo && elementos == o.elementos && props3d == o.props3d;
    }
};

}  // namespace

// Every road a model takes into the window (the command line, the open
// button, the picture command's dialog, a drop on the window and on a pane,
// a phase's model in the case plan, a case archive's model) goes through
// the model check before VTK reads it: a hostile STL, PLY, OBJ or VRML file
// gives a message naming it, the study shown stays as it was, the log says
// why.
TEST_F(AberturaJanela, HostileModelsAreRefusedOnEveryRoadAndTheStudyStaysAsItWas) {
    const QString boa = serie(QStringLiteral("boa"));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.podeExecutar(boa);
    ASSERT_TRUE(j.estudo());
    const QString pasta = raiz + QStringLiteral("/malhas");
    QDir().mkpath(pasta);
    const struct Caminho {
        const char* nome;
        std::function<void(const QString&)> abrir;
    } caminhos[] = {
        {"command line", [&](const QString& a) { j.podeExecutar(a); }},
        {"open button",
         [&](const QString& a) {
             roteiro.responderArquivo(a);
             j.abrirPasta(QStringLiteral("btnAbrir"));
         }},
        {"picture dialog",
         [&](const QString& a) {
             roteiro.responderArquivo(a);
             j.findChild<QAction*>(QStringLiteral("actionAbrir_Imagem"))->trigger();
         }},
        {"drop on the window", [&](const QString& a) { soltar(j, {a}, QPoint(5, 5)); }},
        {"drop on the 3D pane",
         [&](const QString& a) {
             QWidget* vtk = j.builderDoLado(0)->janelaVTK();
             soltar(j, {a}, vtk->mapTo(&j, vtk->rect().center()));
         }},
    };
    for (const MalhaHostil& m : malhasHostis()) {
        const QString arquivo = pasta + QLatin1Char('/') + QLatin1String(m.nome);
        gravarArquivo(arquivo, m.dados);
        for (const Caminho& c : caminhos) {
            SCOPED_TRACE(std::string(m.nome) + " by " + c.nome);
            const EstadoEstudo antes = EstadoEstudo::de(j);
            mensagens();
            gravarArquivo(cfg->caminhoLog(), QByteArray());
            c.abrir(arquivo);
            EXPECT_TRUE(EstadoEstudo::de(j) == antes) << "the study changed";
            const QStringList msgs = mensagens();
            ASSERT_FALSE(msgs.isEmpty()) << "no message";
            EXPECT_TRUE(msgs.last().contains(arquivo)) << msgs.last().toStdString();
            const QString log = QString::fromUtf8(lerArquivo(cfg->caminhoLog()));
            EXPECT_TRUE(log.contains(arquivo)) << log.toStdString();
        }
    }
    conferirPaineis(j, QStringLiteral("malhas-recusadas"));
}

// A hostile model named by a phase of the case plan, or packed in a case
// archive with its plan, is left out: the study opens without it, and the
// message and the log name it.
TEST_F(AberturaJanela, AHostileModelOfAPhaseOrOfACaseArchiveIsLeftOut) {
    for (const MalhaHostil& m : malhasHostis()) {
        SCOPED_TRACE(m.nome);
        const QString nome = QLatin1String(m.nome);
        const QString pasta = comModelo(QStringLiteral("fase-") + nome, nome, 0x00FF00);
        ASSERT_FALSE(pasta.isEmpty());
        const QString arquivo = pasta + QLatin1Char('/') + nome;
        gravarArquivo(arquivo, m.dados);
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        mensagens();
        gravarArquivo(cfg->caminhoLog(), QByteArray());
        j.podeExecutar(pasta);
        ASSERT_TRUE(j.estudo() && j.estudo()->elementos);
        for (const CAtor* a : j.estudo()->elementos->elementos) EXPECT_NE(a->nome, arquivo);
        const QStringList msgs = mensagens();
        ASSERT_FALSE(msgs.isEmpty());
        EXPECT_TRUE(msgs.last().contains(arquivo)) << msgs.last().toStdString();
        EXPECT_TRUE(QString::fromUtf8(lerArquivo(cfg->caminhoLog())).contains(arquivo));

        // The same plan and model packed with the study.
        const QString estudo = pastaEstudo(j);
        const QString pacote =
            raiz + QStringLiteral("/pacote-") + QFileInfo(nome).completeBaseName() + QStringLiteral(".ezip");
        ASSERT_TRUE(gravarTar(pacote, {{"volume.dquz", lerArquivo(estudo + "/volume.dquz")},
                                       {"paciente.cef", lerArquivo(estudo + "/paciente.cef")},
                                       {"paciente.plan", lerArquivo(pasta + "_imagens/paciente.plan")},
                                       {QByteArray(m.nome), m.dados}}));
        QUZ3dView k;
        ASSERT_TRUE(mostrarJanela(k));
        mensagens();
        k.podeExecutar(pacote);
        ASSERT_TRUE(k.estudo() && k.estudo()->elementos);
        const QString desempacotado = k.estudo()->pastaEstudo + QLatin1Char('/') + nome;
        for (const CAtor* a : k.estudo()->elementos->elementos) EXPECT_NE(a->nome, desempacotado);
        const QStringList deArquivo = mensagens();
        ASSERT_FALSE(deArquivo.isEmpty());
        EXPECT_TRUE(deArquivo.last().contains(desempacotado)) << deArquivo.last().toStdString();
    }
}

TEST_F(AberturaJanela, AScrollOfTheAxialPaneIsServedWhileThe3dViewPreparesAndThe3dPaneThenShowsTheShadedFrame) {
    // A shaded default 3D filter: its first frame needs gradients.
    const QString pasta = raiz + QStringLiteral("/esfera");
    ASSERT_TRUE(esferasSombreadas({{pasta, "1.2.826.0.1.3680043.2.1125.78"}}));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    CFormBuilder* tres = j.builderDoLado(kLado3d);
    ASSERT_TRUE(axial && tres && axial->barraRolagem());
    QImage provisorio;
    {
        // The workers are held: the preparation stays pending while the
        // pane is scrolled.
        Portao portao;
        const ContaRender cortesAbertura(axial->renderWindow());
        j.abrirG(pasta);
        ASSERT_TRUE(j.estudo());
        auto* mapper = vtkMapperVolumeEstudo::SafeDownCast(j.estudo()->mapperVolume);
        ASSERT_TRUE(mapper);
        EXPECT_GT(cortesAbertura.n, 0) << "the axial slice was drawn by the open";
        ASSERT_TRUE(portao.aguardarAlguem());
        EXPECT_TRUE(mapper->GetPreparando()) << "the shaded frame's gradients are being prepared";
        QCoreApplication::processEvents();
        provisorio = tres->janelaVTK()->grabFramebuffer();
        EXPECT_GT(claros(provisorio, 100), 20) << "the 3D pane shows the sphere at once, unshaded";

        // The user drags the axial scroll bar's handle: the slice moves and
        // the pane draws it while the 3D view still prepares.
        CCorte2d* vista = j.estudo()->cortes->axial;
        ASSERT_TRUE(vista);
        const double antes = vista->posicaoCorte();
        QScrollBar* barra = axial->barraRolagem();
        QStyleOptionSlider opcao;
        opcao.initFrom(barra);
        opcao.orientation = barra->orientation();
        opcao.minimum = barra->minimum();
        opcao.maximum = barra->maximum();
        opcao.sliderPosition = barra->sliderPosition();
        opcao.sliderValue = barra->value();
        opcao.pageStep = barra->pageStep();
        opcao.singleStep = barra->singleStep();
        opcao.upsideDown = barra->invertedAppearance();
        const QRect alca =
            barra->style()->subControlRect(QStyle::CC_ScrollBar, &opcao, QStyle::SC_ScrollBarSlider, barra);
        ASSERT_TRUE(alca.isValid());
        // The gate holds the 3D view's work until the end: a scroll that
        // waited for it would never be served, so being served here at all
        // is the check (no clock: a slow machine is not a failure).
        const ContaRender cortes(axial->renderWindow());
        QTest::mousePress(barra, Qt::LeftButton, {}, alca.center());
        QMouseEvent movimento(QEvent::MouseMove, alca.center() + QPoint(0, barra->height() / 4), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(barra, &movimento);
        QTest::mouseRelease(barra, Qt::LeftButton, {}, alca.center() + QPoint(0, barra->height() / 4));
        EXPECT_NE(vista->posicaoCorte(), antes) << "the slice moved";
        EXPECT_GT(cortes.n, 0) << "the axial pane drew it";
        EXPECT_TRUE(mapper->GetPreparando()) << "while the 3D view still prepares";

        // The user turns the wheel over the axial pane: its interactor steps
        // the slice, and the pane shows another slice of the sphere.
        QVTKOpenGLNativeWidget* painel = axial->janelaVTK();
        const QImage antesRoda = painel->grabFramebuffer();
        const double posicaoAntesRoda = vista->posicaoCorte();
        const ContaRender cortesRoda(axial->renderWindow());
        const QPoint centro(painel->width() / 2, painel->height() / 2);
        for (int passo = 0; passo < 6; ++passo) {
            QWheelEvent roda(QPointF(centro), QPointF(painel->mapToGlobal(centro)), QPoint(), QPoint(0, -120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(painel, &roda);
        }
        EXPECT_NE(vista->posicaoCorte(), posicaoAntesRoda) << "the wheel moved the slice";
        EXPECT_GE(cortesRoda.n, 1) << "the axial pane drew it";
        EXPECT_NE(painel->grabFramebuffer(), antesRoda) << "another slice of the sphere";
        EXPECT_TRUE(mapper->GetPreparando()) << "while the 3D view still prepares";
        // The gradients come back on the UI thread; the full-quality frame is
        // cast off it (held here) while the pane keeps the coarse picture,
        // and the wheel is served meanwhile too.
        Portao quadro(Portao::Alvo::Quadro);
        portao.abrir();
        QElapsedTimer espera;
        espera.start();
        while (!quadro.alguemEsperando() && espera.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(quadro.alguemEsperando());
        EXPECT_TRUE(mapper->GetPreparando()) << "the full-quality frame is being cast";
        const double posicaoAntesQuadro = vista->posicaoCorte();
        const ContaRender cortesQuadro(axial->renderWindow());
        QWheelEvent roda(QPointF(centro), QPointF(painel->mapToGlobal(centro)), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(painel, &roda);
        EXPECT_NE(vista->posicaoCorte(), posicaoAntesQuadro) << "the wheel moved the slice";
        EXPECT_GE(cortesQuadro.n, 1) << "the axial pane drew it";
        EXPECT_TRUE(mapper->GetPreparando()) << "while the frame is still cast";
        quadro.abrir();
        // The frame comes back on the UI thread and the study renders its 3D
        // pane again.
        const ContaRender tres3d(tres->renderWindow());
        espera.restart();
        while ((mapper->GetPreparando() || tres3d.n == 0) && espera.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(mapper->GetPreparando());
        EXPECT_GT(tres3d.n, 0);
    }
    auto* mapper = vtkMapperVolumeEstudo::SafeDownCast(j.estudo()->mapperVolume);
    const QImage final = tres->janelaVTK()->grabFramebuffer();
    EXPECT_NE(final, provisorio) << "the frame is shaded now";
    // The same pixels as the shaded frame rendered synchronously (VTK's
    // gradients computed inside the render).
    mapper->SetPreparoAssincrono(false);
    mapper->GetRayCastSombreado()->LiberarGradientes();
    tres->renderJan();
    const QImage sincrono = tres->janelaVTK()->grabFramebuffer();
    mapper->SetPreparoAssincrono(true);
    EXPECT_EQ(final, sincrono);
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura";
    QDir().mkpath(capturas);
    provisorio.save(capturas + QStringLiteral("/sombreado-provisorio.png"));
    final.save(capturas + QStringLiteral("/sombreado-final.png"));
}

TEST_F(AberturaJanela, HiddenSlicePanesDrawNothingOnAScrollAndShowTheSliceOfTheMomentWhenTheyShow) {
    const QString pasta = raiz + QStringLiteral("/ocultos");
    ASSERT_FALSE(gravarFantasma(pasta).isEmpty());
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.abrirG(pasta);
    ASSERT_TRUE(j.estudo() && j.estudo()->cortes);
    QCoreApplication::processEvents();
    CCortesMPR* cortes = j.estudo()->cortes;
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    CFormBuilder* coronal = j.builderDoLado(kLadoCoronal);
    CFormBuilder* axial2 = j.builderDoLado(kLadoAxial2);
    ASSERT_TRUE(axial && coronal && axial2 && axial->btnExpandir && cortes->axial && cortes->coronal);
    CCorte2d* vistaAxial2 = cortes->buscarCorte(kLadoAxial2);
    ASSERT_TRUE(vistaAxial2);
    QVTKOpenGLNativeWidget* painel = axial->janelaVTK();
    QVTKOpenGLNativeWidget* painelCoronal = coronal->janelaVTK();
    const QImage coronalAntes = painelCoronal->grabFramebuffer();
    ASSERT_FALSE(coronalAntes.isNull());

    // The user expands the axial pane with its button: the other panes hide.
    QTest::mouseClick(axial->btnExpandir, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(painelCoronal->isVisible());
    ASSERT_FALSE(axial2->janelaVTK()->isVisible());
    ASSERT_TRUE(painel->isVisible());

    // Then turns the wheel over it: the axial pane draws each step once, the
    // hidden panes nothing.
    const double antes = cortes->axial->posicaoCorte();
    constexpr int kPassos = 4;
    {
        const ContaRender desenhosAxial(axial->renderWindow());
        const ContaRender desenhosCoronal(coronal->renderWindow());
        const ContaRender desenhosAxial2(axial2->renderWindow());
        const QPoint centro(painel->width() / 2, painel->height() / 2);
        for (int passo = 0; passo < kPassos; ++passo) {
            QWheelEvent roda(QPointF(centro), QPointF(painel->mapToGlobal(centro)), QPoint(), QPoint(0, -120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(painel, &roda);
        }
        ASSERT_NE(cortes->axial->posicaoCorte(), antes) << "the wheel moved the slice";
        EXPECT_EQ(desenhosAxial.n, kPassos) << "one render of the axial pane per step";
        EXPECT_EQ(desenhosCoronal.n, 0) << "the hidden coronal pane renders nothing";
        EXPECT_EQ(desenhosAxial2.n, 0) << "the hidden Axial 2 pane renders nothing";
        EXPECT_TRUE(cortes->coronal->renderPendente());
        EXPECT_TRUE(vistaAxial2->renderPendente());
    }

    // The user expands it back: the panes show, and the coronal one shows
    // the axial plane's guide where the wheel left it, as a render now
    // gives it.
    {
        const ContaRender desenhosCoronal(coronal->renderWindow());
        const ContaRender desenhosAxial2(axial2->renderWindow());
        QTest::mouseClick(axial->btnExpandir, Qt::LeftButton);
        QElapsedTimer espera;
        espera.start();
        // The layout gives the shown panes their size after the show.
        while ((desenhosCoronal.n == 0 || desenhosAxial2.n == 0 || painelCoronal->width() == 0) &&
               espera.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(painelCoronal->isVisible());
        EXPECT_GE(desenhosCoronal.n, 1) << "the pane drew when it showed";
        EXPECT_GE(desenhosAxial2.n, 1) << "the pane drew when it showed";
        EXPECT_FALSE(cortes->coronal->renderPendente());
        EXPECT_FALSE(vistaAxial2->renderPendente());
    }
    const QImage mostrado = painelCoronal->grabFramebuffer();
    ASSERT_FALSE(mostrado.isNull()) << "a null picture would make the comparisons below hold whatever was drawn";
    EXPECT_NE(mostrado, coronalAntes) << "the guide of the axial plane moved";
    coronal->renderWindow()->Render();
    const QImage sincrono = painelCoronal->grabFramebuffer();
    EXPECT_EQ(mostrado, sincrono);
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/abertura";
    QDir().mkpath(capturas);
    mostrado.save(capturas + QStringLiteral("/coronal-mostrado-apos-rolagem.png"));
}

TEST_F(AberturaJanela, AnotherOpenWhileThe3dViewPreparesCancelsThatWorkAndKeepsNothingOfTheFirstStudy) {
    const QString primeira = raiz + QStringLiteral("/primeira");
    const QString segunda = raiz + QStringLiteral("/segunda");
    ASSERT_TRUE(
        esferasSombreadas({{primeira, "1.2.826.0.1.3680043.2.1125.79"}, {segunda, "1.2.826.0.1.3680043.2.1125.80"}}));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    const int antes = ozra::cena::PreparoGradientes::ativos();
    // While the gradients are prepared, then while the full-quality frame is
    // cast off the UI thread.
    for (const Portao::Alvo etapa : {Portao::Alvo::Gradientes, Portao::Alvo::Quadro}) {
        const bool gradientes = etapa == Portao::Alvo::Gradientes;
        SCOPED_TRACE(gradientes ? "gradients" : "full-quality frame");
        vtkWeakPointer<vtkDataArray> voxels;
        vtkWeakPointer<vtkMapperVolumeEstudo> mapperPrimeira;
        Portao portao(etapa);
        const QString& antiga = gradientes ? primeira : segunda;
        const QString& nova = gradientes ? segunda : primeira;
        j.abrirG(antiga);
        ASSERT_TRUE(j.estudo());
        mapperPrimeira = vtkMapperVolumeEstudo::SafeDownCast(j.estudo()->mapperVolume);
        ASSERT_TRUE(mapperPrimeira);
        voxels = j.estudo()->imagemBruta->GetPointData()->GetScalars();
        ASSERT_TRUE(voxels);
        QElapsedTimer espera;
        espera.start();
        while (!portao.alguemEsperando() && espera.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(portao.alguemEsperando());
        ASSERT_TRUE(mapperPrimeira->GetPreparando());
        EXPECT_EQ(ozra::cena::PreparoGradientes::ativos(), antes + (gradientes ? 1 : 0));
        // The other study opens while the first one's work is held.
        j.abrirG(nova);
        ASSERT_TRUE(j.estudo());
        EXPECT_EQ(j.estudo()->pastaEstudo, nova);
        if (mapperPrimeira) {
            EXPECT_FALSE(mapperPrimeira->GetPreparando()) << "the first study's work stopped";
        }
        EXPECT_FALSE(voxels) << "no copy of the first study's voxels is left";
        EXPECT_LE(ozra::cena::PreparoGradientes::ativos(), antes + 1) << "only the second study's work";
        portao.abrir();
    }
    // The second study's 3D pane then shows its shaded frame.
    auto* mapper = vtkMapperVolumeEstudo::SafeDownCast(j.estudo()->mapperVolume);
    QElapsedTimer espera;
    espera.start();
    while (mapper->GetPreparando() && espera.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(mapper->GetPreparando());
    EXPECT_EQ(ozra::cena::PreparoGradientes::ativos(), antes);
    conferirPaineis(j, QStringLiteral("segunda-durante-preparo"));
}

/// Counts what reaches a widget while a study opens and after.
struct EntradaDuranteAbertura : QObject {
    bool terminou = false;
    int rodas = 0, teclas = 0, rodasDurante = 0, teclasDurante = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Wheel) {
            ++rodas;
            if (!terminou) ++rodasDurante;
        } else if (e->type() == QEvent::KeyPress) {
            ++teclas;
            if (!terminou) ++teclasDurante;
        }
        return false;
    }
};

/// Removes the stage observer a test set, however the test ends.
struct ObservadorEtapas {
    explicit ObservadorEtapas(std::function<void(const QString&)> f) {
        ozra::volume::definirObservadorEtapas(std::move(f));
    }
    ~ObservadorEtapas() { ozra::volume::definirObservadorEtapas(nullptr); }
};

TEST_F(AberturaJanela, TheStudyBeforesThumbnailRetryCapturesNothingOfTheStudyAnOpenIsShowing) {
    // The study before ends its open while its 3D view prepares its shaded
    // frame: its start thumbnail is put off until that is done. The next
    // open replaces it before the retry comes, and runs the event loop
    // between its steps.
    const QString serieAntes = raiz + QStringLiteral("/antes");
    const QString serieDepois = raiz + QStringLiteral("/depois");
    ASSERT_TRUE(esferasSombreadas(
        {{serieAntes, "1.2.826.0.1.3680043.2.1125.81"}, {serieDepois, "1.2.826.0.1.3680043.2.1125.82"}}));
    const QString miniaturaAntes = serieAntes + QStringLiteral("_imagens/inicio.png");
    const QString miniaturaDepois = serieDepois + QStringLiteral("_imagens/inicio.png");
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Portao gradientes(Portao::Alvo::Gradientes);
    j.abrirG(serieAntes);
    ASSERT_TRUE(j.estudo());
    QElapsedTimer espera;
    espera.start();
    while (!gradientes.alguemEsperando() && espera.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(gradientes.alguemEsperando());
    ASSERT_FALSE(QFileInfo::exists(miniaturaAntes)) << "the thumbnail waits for the shaded frame";

    // The second open waits well past the retry's delay once its panes
    // show, before its 3D pane draws: whatever the retry does, it does then.
    Portao quadro(Portao::Alvo::Quadro);
    bool miniaturaDurante = false, esperou = false;
    const ObservadorEtapas observador([&](const QString& etapa) {
        if (etapa == QLatin1String("paineis") && !esperou) {
            esperou = true;
            QTest::qWait(700);
            gradientes.abrir();
        }
        if (etapa == QLatin1String("fim")) miniaturaDurante = QFileInfo::exists(miniaturaDepois);
    });
    j.abrirG(serieDepois);
    ASSERT_TRUE(esperou);
    ASSERT_TRUE(j.estudo());
    EXPECT_EQ(j.estudo()->pastaEstudo, serieDepois);
    EXPECT_FALSE(miniaturaDurante) << "the half-opened study was captured by the retry of the one before";
    EXPECT_FALSE(QFileInfo::exists(miniaturaAntes)) << "nothing is captured for a study that went";
    // Its shaded frame is still cast off the UI thread: a capture would have
    // made it wait on the UI thread instead.
    espera.restart();
    while (!quadro.alguemEsperando() && espera.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(quadro.alguemEsperando()) << "the full-quality frame was cast on the UI thread";
    quadro.abrir();
    // Once its preparation is over, the study shown gets its own thumbnail.
    espera.restart();
    while (!QFileInfo::exists(miniaturaDepois) && espera.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(QFileInfo::exists(miniaturaDepois));
    EXPECT_FALSE(QFileInfo::exists(miniaturaAntes));
}

/// Holds the open's work off the UI thread (AberturaEmCurso's hook) from
/// the moment it is armed until it is let go.
struct PortaoLeitura {
    std::mutex m;
    std::condition_variable cv;
    bool armado = false, segurando = false, solto = false, naInterface = false;
    PortaoLeitura() {
        AberturaEmCurso::definirGancho([this](const std::atomic<bool>& cancelado) {
            std::unique_lock<std::mutex> l(m);
            if (!armado) return;
            // Run on the UI thread, holding would hold the test itself.
            if (QThread::currentThread() == qApp->thread()) {
                naInterface = true;
                return;
            }
            armado = false;
            segurando = true;
            while (!solto && !cancelado) cv.wait_for(l, std::chrono::milliseconds(5));
            segurando = false;
        });
    }
    ~PortaoLeitura() {
        soltar();
        AberturaEmCurso::definirGancho(nullptr);
    }
    bool segurandoAgora() {
        std::lock_guard<std::mutex> l(m);
        return segurando;
    }
    void soltar() {
        std::lock_guard<std::mutex> l(m);
        solto = true;
        cv.notify_all();
    }
};

/// Sees every event the application dispatches before any filter the open
/// installs (the last installed runs first): the keys of `tecla` posted while
/// the read is held.
struct VigiaTeclas : QObject {
    PortaoLeitura* portao = nullptr;
    int durante = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F35 &&
            portao->segurandoAgora()) {
            ++durante;
            portao->soltar();
        }
        return false;
    }
};

TEST_F(AberturaJanela, AKeyDuringTheReadAndAWheelTurnAndAKeyOnTheAxialPaneOnceItShowsAreAnsweredBeforeTheOpenEnds) {
    const QString pasta = serie(QStringLiteral("durante"));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    ASSERT_TRUE(axial);
    QVTKOpenGLNativeWidget* painel = axial->janelaVTK();
    EntradaDuranteAbertura recebidas;
    painel->installEventFilter(&recebidas);
    PortaoLeitura portao;
    VigiaTeclas vigia;
    vigia.portao = &portao;
    QTimer relogio;
    relogio.setInterval(5);
    QObject::connect(&relogio, &QTimer::timeout, painel, [&] {
        // The user presses a key while the series is read.
        if (portao.segurandoAgora())
            QCoreApplication::postEvent(painel, new QKeyEvent(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier));
    });
    double centro = 0;
    bool enviadas = false;
    int rodasAntes3d = -1, teclasAntes3d = -1, desenhosAntes3d = -1;
    std::unique_ptr<ContaRender> desenhos;
    const ObservadorEtapas observador([&](const QString& etapa) {
        if (etapa == QLatin1String("preparo")) qApp->installEventFilter(&vigia);
        // The next work off the UI thread is the read: it is held there.
        if (etapa == QLatin1String("classificacao")) {
            {
                std::lock_guard<std::mutex> l(portao.m);
                portao.armado = true;
            }
            relogio.start();
        }
        if (etapa == QLatin1String("leituraGuarda")) relogio.stop();
        if (etapa == QLatin1String("render3d")) {
            rodasAntes3d = recebidas.rodas;
            teclasAntes3d = recebidas.teclas;
            if (desenhos) desenhosAntes3d = desenhos->n;
        }
        if (etapa == QLatin1String("fim")) recebidas.terminou = true;
        // The slices are on screen: the user turns the wheel over the axial
        // pane and presses a key there, while the 3D view and the panels
        // are still to come.
        if (etapa != QLatin1String("padrao2d") || enviadas) return;
        enviadas = true;
        centro = j.estudo()->cortes->axial->posicaoCorte();
        desenhos = std::make_unique<ContaRender>(axial->renderWindow());
        const QPoint meio(painel->width() / 2, painel->height() / 2);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::postEvent(
                painel, new QWheelEvent(QPointF(meio), QPointF(painel->mapToGlobal(meio)), QPoint(), QPoint(0, -120),
                                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        QCoreApplication::postEvent(painel, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    });
    j.abrirG(pasta);
    qApp->removeEventFilter(&vigia);
    painel->removeEventFilter(&recebidas);
    ASSERT_TRUE(enviadas);
    ASSERT_TRUE(j.estudo() && j.estudo()->cortes && j.estudo()->cortes->axial);
    EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
    // With the open's stages run one after the other on the UI thread, the
    // read holds the window (no key is taken while it runs) and the pane's
    // events wait until the panels are filled.
    EXPECT_FALSE(portao.naInterface) << "the read ran on the UI thread";
    EXPECT_GE(vigia.durante, 1) << "a key was taken while the series was read";
    EXPECT_EQ(rodasAntes3d, 3) << "the wheel reached the axial pane before the 3D frame";
    EXPECT_EQ(teclasAntes3d, 1) << "the key reached the axial pane before the 3D frame";
    EXPECT_EQ(recebidas.rodasDurante, 3);
    EXPECT_NE(j.estudo()->cortes->axial->posicaoCorte(), centro) << "the wheel moved the axial slice";
    EXPECT_GT(desenhosAntes3d, 0) << "the axial pane drew the slice the wheel chose";
    conferirPaineis(j, QStringLiteral("roda-durante-abertura"));
}

TEST_F(AberturaJanela, TheOpenMarkIsOnDiskWhenTheReadHandsInItsVoxelsAndTheRecentListIsWrittenWhileTheWindowTakesKeys) {
    const QString pasta = serie(QStringLiteral("recentes"));
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const auto marcaNoDisco = [cfg] {
        QSettings s(cfg->caminhoIni, QSettings::IniFormat);
        s.beginGroup(cfg->grupo);
        return s.value(QStringLiteral("UltimoAberto")).toString();
    };
    const auto listada = [&pasta] {
        QStringList lista;
        carregarRecentes(lista);
        return lista.contains(pasta);
    };
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    QVTKOpenGLNativeWidget* painel = j.builderDoLado(kLadoAxial)->janelaVTK();
    ASSERT_FALSE(listada());
    PortaoLeitura portao;
    VigiaTeclas vigia;
    vigia.portao = &portao;
    // While the recent list's write is held, the file does not list the
    // series yet, and a key pressed then is taken.
    int vistasSegurando = 0;
    bool listadaSegurando = false;
    QTimer relogio;
    relogio.setInterval(5);
    QObject::connect(&relogio, &QTimer::timeout, painel, [&] {
        if (!portao.segurandoAgora()) return;
        ++vistasSegurando;
        listadaSegurando = listadaSegurando || listada();
        QCoreApplication::postEvent(painel, new QKeyEvent(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier));
    });
    QString marcaDepoisDaLeitura;
    const ObservadorEtapas observador([&](const QString& etapa) {
        if (etapa == QLatin1String("preparo")) qApp->installEventFilter(&vigia);
        // The guard's child has read the files, and their voxels are just
        // in: the mark, written beside that read, is on disk by now.
        if (etapa == QLatin1String("leituraGuarda")) marcaDepoisDaLeitura = marcaNoDisco();
        // The slice set is made: the next work off the UI thread is the
        // recent list's write.
        if (etapa == QLatin1String("conjuntoCortes")) {
            {
                std::lock_guard<std::mutex> l(portao.m);
                portao.armado = true;
            }
            relogio.start();
        }
        if (etapa == QLatin1String("estudo")) relogio.stop();
    });
    j.abrirG(pasta);
    qApp->removeEventFilter(&vigia);
    ASSERT_TRUE(j.estudo());
    EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
    EXPECT_EQ(marcaDepoisDaLeitura, pasta) << "the mark of the open was not on disk when the voxels came in";
    EXPECT_FALSE(portao.naInterface);
    EXPECT_GE(vistasSegurando, 1) << "no work off the UI thread came after the slice set";
    EXPECT_FALSE(listadaSegurando) << "the recent list was written on the UI thread, before the held work";
    EXPECT_GE(vigia.durante, 1) << "no key was taken while the list was written";
    EXPECT_TRUE(listada());
    // The open ended: its mark is gone from the file too.
    EXPECT_TRUE(marcaNoDisco().isEmpty());
}

/// The shared memories the DICOM guard reads volumes into that this process
/// holds open or mapped.
int memoriasDeVolume() {
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        n += fd.symLinkTarget().contains(QLatin1String("memfd:ozra-volume-dicom"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) n += maps.readAll().count("memfd:ozra-volume-dicom");
    return n;
}

TEST_F(AberturaJanela, TheReadStartsOnceTheFilesAreClassifiedEvenWhileTheWindowIsBusy) {
    const QString pasta = serie(QStringLiteral("lida-antes"));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    const int antes = memoriasDeVolume();
    // The first turn of the event loop in the open (the classification's
    // wait, where the window repaints) is held until the guard holds the
    // series' voxels: a read that waits for that turn to end never comes.
    bool lidaDurante = false, segurou = false;
    const ObservadorEtapas observador([&](const QString& e) {
        if (e != QLatin1String("resumoDicom")) return;
        QTimer::singleShot(0, &j, [&] {
            segurou = true;
            QElapsedTimer espera;
            espera.start();
            while (memoriasDeVolume() == antes && espera.elapsed() < 20000) QThread::msleep(2);
            lidaDurante = memoriasDeVolume() > antes;
        });
    });
    j.abrirG(pasta);
    ASSERT_TRUE(segurou);
    EXPECT_TRUE(lidaDurante) << "the read waited for the window's turn of the event loop";
    ASSERT_TRUE(j.estudo());
    EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
    conferirPaineis(j, QStringLiteral("lida-antes"));
}

TEST_F(AberturaJanela, TheSeriesIsReadWhileTheReadingQualityIsAskedAndAnotherOpenThenLeavesNoReadBehind) {
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    const int antes = memoriasDeVolume();
    // The user takes their time over the question: it is answered once the
    // guard holds the series' voxels (or after 20 s, when the read waits
    // for the answer).
    {
        const QString pasta = serie(QStringLiteral("lida-na-pergunta"));
        bool perguntado = false, lidaDurante = false;
        roteiro.responderDialogo([&](QDialog*) {
            perguntado = true;
            QElapsedTimer espera;
            espera.start();
            while (memoriasDeVolume() == antes && espera.elapsed() < 20000) QThread::msleep(2);
            lidaDurante = memoriasDeVolume() > antes;
            return 0;
        });
        j.abrirG(pasta);
        ASSERT_TRUE(perguntado);
        EXPECT_TRUE(lidaDurante) << "the read waited for the reading-quality question";
        ASSERT_TRUE(j.estudo());
        EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
        // The scanner's name comes from the header the classification read.
        ASSERT_TRUE(j.estudo()->caso);
        EXPECT_EQ(RegistroCaso::texto(j.estudo()->caso->aparelho), QStringLiteral("tomo "));
        conferirPaineis(j, QStringLiteral("lida-na-pergunta"));
    }
    // What the guard's memory of one study shows here.
    const int umEstudo = memoriasDeVolume();
    // Another open asked for during the question: the first one's read,
    // begun meanwhile, is cancelled with it, and the second study alone
    // holds voxels of the guard.
    {
        const QString primeira = serie(QStringLiteral("deixada-na-pergunta"));
        const QString segunda = serie(QStringLiteral("aberta-depois-da-pergunta"));
        bool perguntado = false;
        roteiro.responderDialogo([&](QDialog*) {
            perguntado = true;
            j.abrirG(segunda);
            return 0;
        });
        j.abrirG(primeira);
        ASSERT_TRUE(perguntado);
        ASSERT_TRUE(j.estudo());
        EXPECT_EQ(j.estudo()->pastaEstudo, segunda);
        EXPECT_EQ(CVolumeCTR::estudosVivos(), 1);
        // The study shown before went with its voxels.
        QElapsedTimer espera;
        espera.start();
        while (memoriasDeVolume() > umEstudo && espera.elapsed() < 10000) QCoreApplication::processEvents();
        EXPECT_EQ(memoriasDeVolume(), umEstudo);
        conferirPaineis(j, QStringLiteral("aberta-depois-da-pergunta"));
    }
}

TEST_F(AberturaJanela, AnOpenFromTheOpenButtonDuringAnotherCancelsThatOneAndShowsItsOwnStudy) {
    const QString primeira = serie(QStringLiteral("primeira"));
    // The second series' block lies elsewhere: voxel (26, 26, 12) is in it.
    const int caixa[6] = {16, 30, 14, 30, 6, 18};
    const QString segunda = serie(QStringLiteral("segunda"), caixa);
    const QString arquivoSegunda = arquivos.first();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    auto* botao = j.findChild<QAbstractButton*>(QStringLiteral("btnAbrir"));
    ASSERT_TRUE(botao);
    // While the first series is read, and once its slices and its first 3D
    // frame are up (the study shown before is gone by then).
    for (const char* etapa : {"classificacao", "render3d"}) {
        SCOPED_TRACE(etapa);
        bool clicado = false;
        const ObservadorEtapas observador([&](const QString& e) {
            if (e != QLatin1String(etapa) || clicado) return;
            clicado = true;
            roteiro.responderArquivo(arquivoSegunda);
            // The click is handled by the event loop the open runs.
            QTimer::singleShot(0, botao, [botao] { QTest::mouseClick(botao, Qt::LeftButton); });
        });
        j.abrirG(primeira);
        ASSERT_TRUE(clicado);
        ASSERT_TRUE(j.estudo());
        EXPECT_EQ(j.estudo()->pastaEstudo, segunda);
        EXPECT_EQ(configuracaoGlobal()->volumeAtual, j.estudo());
        EXPECT_EQ(CVolumeCTR::estudosVivos(), 1) << "nothing of the first study is left";
        // Only the second series' block (its brightest voxels) reaches
        // column 26.
        vtkImageData* img = j.estudo()->imagemAtual();
        ASSERT_TRUE(img && img->GetScalarType() == VTK_SHORT);
        const int* d = img->GetDimensions();
        const double bloco = img->GetScalarRange()[1];
        int blocoColuna26 = 0;
        for (int z = 0; z < d[2]; ++z)
            for (int y = 0; y < d[1]; ++y)
                blocoColuna26 += *static_cast<const std::int16_t*>(img->GetScalarPointer(26, y, z)) == bloco;
        EXPECT_EQ(blocoColuna26, 16 * 12) << "the second series' voxels (block " << bloco << ")";
        const QString log = QString::fromUtf8(lerArquivo(cfg->caminhoLog()));
        EXPECT_FALSE(log.contains(QStringLiteral("[OzraDxViewer] Estudo aberto: '%1'").arg(primeira)));
        EXPECT_TRUE(log.contains(QStringLiteral("[OzraDxViewer] Abertura desfeita: '%1'").arg(primeira)));
        conferirPaineis(j, QStringLiteral("segunda-apos-%1").arg(QLatin1String(etapa)));
        QFile::remove(cfg->caminhoLog());
    }
}

// A study replaced by another the user picked while it was still opening,
// once the study shown before had gone, whose read then fails: no study is
// left, so the start page comes up over the window instead of empty panes,
// and the user is told which file failed.
TEST_F(AberturaJanela, AFailedOpenAfterTheStudyBeforeWentBringsTheStartPageAndSaysWhy) {
    const QString anterior = serie(QStringLiteral("anterior"));
    const QString primeira = serie(QStringLiteral("primeira"));
    const QString ruim = raiz + QStringLiteral("/ruim");
    QDir().mkpath(ruim);
    gravarArquivo(ruim + QStringLiteral("/corte.dcm"), QByteArray(4096, 'x'));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.abrirG(anterior);
    ASSERT_TRUE(j.estudo());
    // The start page the window shows in sight, whichever the settings choose.
    const auto paginaInicialAberta = []() -> QWidget* {
        if (QWidget* p = paginaBoasVindasAberta(); p && p->isVisible()) return p;
        if (QWidget* p = paginaInicioAberta(); p && p->isVisible()) return p;
        return nullptr;
    };
    if (QWidget* p = paginaInicialAberta()) p->close();
    auto* botao = j.findChild<QAbstractButton*>(QStringLiteral("btnAbrir"));
    ASSERT_TRUE(botao);
    bool clicado = false;
    {
        // The study before is destroyed once the new slices are drawn.
        const ObservadorEtapas observador([&](const QString& e) {
            if (e != QLatin1String("render3d") || clicado) return;
            clicado = true;
            roteiro.responderArquivo(ruim + QStringLiteral("/corte.dcm"));
            QTimer::singleShot(0, botao, [botao] { QTest::mouseClick(botao, Qt::LeftButton); });
        });
        mensagens();
        j.abrirG(primeira);
    }
    ASSERT_TRUE(clicado);
    EXPECT_FALSE(j.estudo());
    EXPECT_EQ(CVolumeCTR::estudosVivos(), 0);
    QWidget* pagina = paginaInicialAberta();
    ASSERT_TRUE(pagina) << "the window was left with empty panes";
    EXPECT_TRUE(pagina->isVisible());
    const QStringList ditas = mensagens();
    EXPECT_TRUE(std::any_of(ditas.begin(), ditas.end(), [](const QString& m) { return m.contains("ruim"); }))
        << ditas.join('\n').toStdString();
    pagina->close();
}

TEST_F(AberturaJanela, AnOpenThatFailsAfterCancellingAnotherLeavesTheStudyBeforeAsItWas) {
    const QString anterior = serie(QStringLiteral("anterior"));
    const QString primeira = serie(QStringLiteral("primeira"));
    // A file that is no DICOM in a folder of its own.
    const QString ruim = raiz + QStringLiteral("/ruim");
    QDir().mkpath(ruim);
    gravarArquivo(ruim + QStringLiteral("/corte.dcm"), QByteArray(4096, 'x'));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.abrirG(anterior);
    ASSERT_TRUE(j.estudo());
    const QString titulo = j.windowTitle();
    auto* botao = j.findChild<QAbstractButton*>(QStringLiteral("btnAbrir"));
    ASSERT_TRUE(botao);
    bool clicado = false;
    {
        const ObservadorEtapas observador([&](const QString& e) {
            if (e != QLatin1String("classificacao") || clicado) return;
            clicado = true;
            roteiro.responderArquivo(ruim + QStringLiteral("/corte.dcm"));
            QTimer::singleShot(0, botao, [botao] { QTest::mouseClick(botao, Qt::LeftButton); });
        });
        mensagens();
        j.abrirG(primeira);
    }
    ASSERT_TRUE(clicado);
    ASSERT_TRUE(j.estudo());
    EXPECT_EQ(j.estudo()->pastaEstudo, anterior) << "the study before comes back";
    EXPECT_EQ(j.windowTitle(), titulo);
    EXPECT_EQ(CVolumeCTR::estudosVivos(), 1);
    EXPECT_EQ(configuracaoGlobal()->volumeAtual, j.estudo());
    const QStringList ditas = mensagens();
    EXPECT_TRUE(std::any_of(ditas.begin(), ditas.end(), [](const QString& m) { return m.contains("ruim"); }))
        << ditas.join('\n').toStdString();
    conferirPaineis(j, QStringLiteral("anterior-apos-falha"));
}

// An open draws its slices before it sets the study's buttons (a picture
// study before left them off), and the 2D default that comes before the
// slices reads the DICOM summary of the study being opened (the patient's
// name of its files), not the one of the study before.
// The slices come before what only the 3D view needs: its space-leaping
// ranges, computed on threads of their own, start once the slices are drawn
// (beside them they took the cores the slices' renders run on), and are
// there for its first frame.
TEST_F(AberturaJanela,
       TheSlicesDrawBeforeTheStudyBeforeGoesAndTheStudysButtonsAndThe3dRangesAndThe2dDefaultReadsItsOwnSummary) {
    const auto gravarSerie = [this](const QString& nome, const QByteArray& paciente) {
        const QString pasta = raiz + QLatin1Char('/') + nome;
        QDir().mkpath(pasta);
        QByteArray px;
        for (int i = 0; i < kLado * kLado; ++i) px.append(char(0xE8)).append(char(0x03 + (i % 3)));
        for (int z = 0; z < kFatias; ++z)
            if (!FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.78", z + 1, kLado)
                     .campo(0x0010, 0x0010, "PN", paciente)
                     .campo(0x7FE0, 0x0010, "OW", px)
                     .gravar(pasta + QStringLiteral("/corte%1.dcm").arg(z, 3, 10, QLatin1Char('0'))))
                return QString();
        return pasta;
    };
    const QString primeira = gravarSerie(QStringLiteral("resumo-primeira"), "PRIMEIRA^PACIENTE");
    const QString segunda = gravarSerie(QStringLiteral("resumo-segunda"), "SEGUNDA^PACIENTE");
    ASSERT_FALSE(primeira.isEmpty());
    ASSERT_FALSE(segunda.isEmpty());
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.abrirG(gravarFoto(raiz + QStringLiteral("/resumo-foto.png"), 160, 120));
    ASSERT_TRUE(j.estudo());
    auto* salvar = j.findChild<QAbstractButton*>(QStringLiteral("btnSalvar"));
    ASSERT_TRUE(salvar);
    ASSERT_FALSE(salvar->isEnabled());
    const auto paciente = [&j] {
        const ResumoDicom* r = j.dados()->resumoDicom();
        return r ? lerTagDicom(*r, QStringLiteral("0010,0010")).trimmed() : QString();
    };
    for (const auto& [pasta, nome] : {std::make_pair(primeira, QStringLiteral("PRIMEIRA^PACIENTE")),
                                      std::make_pair(segunda, QStringLiteral("SEGUNDA^PACIENTE"))}) {
        SCOPED_TRACE(nome.toStdString());
        bool salvarNosCortes = true;
        QString pacienteNosCortes;
        // Whether the study's 3D ray caster holds ranges begun for it, at the
        // first slice, at the last slice pane's first render and at the 3D
        // filter: -1 when the stage never came.
        int faixasNoCorte = -1, faixasNosCortes = -1, faixasNo3d = -1;
        // The studies alive at the first slice and once the slice panes drew:
        // the study shown before goes only after them.
        int vivosNoCorte = -1, vivosNo3d = -1;
        const auto faixasIniciadas = [&j] {
            auto* m = j.estudo() ? vtkMapperVolumeEstudo::SafeDownCast(j.estudo()->mapperVolume) : nullptr;
            vtkRayCastSombreado* r = m ? m->GetRayCastSombreado() : nullptr;
            return r && r->GetEspacoVazioPreparado() ? 1 : 0;
        };
        {
            const ObservadorEtapas observador([&](const QString& e) {
                if (e == QLatin1String("primeiroCorte")) {
                    salvarNosCortes = salvar->isEnabled();
                    pacienteNosCortes = paciente();
                    faixasNoCorte = faixasIniciadas();
                    vivosNoCorte = CVolumeCTR::estudosVivos();
                } else if (e == QLatin1String("padrao2d")) {
                    faixasNosCortes = faixasIniciadas();
                } else if (e == QLatin1String("filtro3d")) {
                    faixasNo3d = faixasIniciadas();
                    vivosNo3d = CVolumeCTR::estudosVivos();
                }
            });
            j.abrirG(pasta);
        }
        ASSERT_TRUE(j.estudo());
        EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
        EXPECT_EQ(faixasNoCorte, 0) << "the 3D ranges were begun before the first slice";
        EXPECT_EQ(faixasNosCortes, 0) << "the 3D ranges were begun while the slice panes drew";
        EXPECT_EQ(faixasNo3d, 1) << "the 3D view's first frame finds no ranges begun for it";
        EXPECT_EQ(pacienteNosCortes, nome) << "the 2D default read another study's summary";
        EXPECT_EQ(paciente(), nome);
        EXPECT_TRUE(salvar->isEnabled());
        EXPECT_EQ(vivosNoCorte, 2) << "the study before was destroyed before the first slice";
        EXPECT_EQ(vivosNo3d, 1) << "the study before outlived the slices";
        EXPECT_EQ(CVolumeCTR::estudosVivos(), 1);
        // Only the open after the picture study finds the buttons off.
        if (pasta == primeira) {
            EXPECT_FALSE(salvarNosCortes) << "the study's buttons were set before its slices";
        }
    }
    conferirPaineis(j, QStringLiteral("resumo-segunda"));
}

namespace {

// The open road hands the 3D filters panel's landmark grid the case's
// model, and a click on its row reaches the panel; the data check copies a
// long DICOM name into the case cut to 49 Latin-1 bytes and opens the form.
TEST_F(AberturaJanela, TheOpenGivesTheLandmarkGridTheCaseModelAndTheDataCheckTakesTheDicomName) {
    // A catalogue landmark the case model shows.
    Ponto ponto;
    ponto.id = 7;
    qstrncpy(ponto.nome, "Nasion", sizeof ponto.nome);
    qstrncpy(ponto.descricao, "<i>raiz</i> do nariz", sizeof ponto.descricao);
    ponto.sequencia = 1;
    ASSERT_TRUE(CPontosPST::salvarPonto(QStringLiteral("7.pto"), ponto, true));
    const QString pasta = serie(QStringLiteral("banner"));
    int pedidos = 0;
    auto anterior = abridoresJanelas().cadastroPaciente;
    {
        QUZ3dView j;
        // After the window, which registers its own form.
        abridoresJanelas().cadastroPaciente = [&](QWidget* pai, bool) {
            ++pedidos;
            return new QWidget(pai);
        };
        j.podeExecutar(pasta);
        ASSERT_TRUE(j.estudo() && j.estudo()->caso && j.estudo()->dados);
        EXPECT_EQ(pedidos, 1);
        RegistroCaso& c = *j.estudo()->caso;

        // The grid shows the case's landmarks and a click on a row makes it
        // the pending landmark with its instruction.
        CFiltros3dWidget* painel = j.ui->widFiltros3d;
        QTableView* grade = painel->ui->grdPontos;
        CPontosPST* modelo = j.estudo()->dados->pontosCaso();
        ASSERT_EQ(grade->model(), modelo);
        ASSERT_GE(modelo->lista.size(), 1);
        ASSERT_EQ(modelo->lista.at(0)->id, 7);
        EXPECT_FALSE(grade->isHidden());
        EXPECT_FALSE(painel->ui->btnAdicionarAnalise->isHidden());
        j.ui->tabWidget->setCurrentWidget(j.ui->tabFiltros3d);
        painel->abrirAcordeon(false, false, true);
        QApplication::processEvents();
        const QModelIndex primeira = modelo->index(0, 1);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, grade->visualRect(primeira).center());
        EXPECT_EQ(grade->currentIndex().row(), 0);
        EXPECT_TRUE(painel->ui->lblPontos->text().contains(QStringLiteral("<b>Nasion</b>")));
        EXPECT_TRUE(painel->ui->lblPontos->text().contains(QStringLiteral("&lt;i&gt;raiz")));
        ASSERT_TRUE(j.estudo()->cortes && j.estudo()->cortes->pontoPendente);
        EXPECT_EQ(j.estudo()->cortes->pontoPendente->id, 7);

        // No name: the series' name, cut to 49 Latin-1 bytes, and the form.
        const QString longo = QString::fromUtf8("Conceição Araújo ") + QString(40, QLatin1Char('x'));
        *j.estudo()->nomePacienteDicom = longo;
        c.paciente[0] = 0;
        EXPECT_FALSE(j.verificarDadosPaciente());
        EXPECT_EQ(pedidos, 2);
        EXPECT_EQ(qstrnlen(c.paciente, sizeof c.paciente), 49u);
        EXPECT_EQ(QString::fromLatin1(c.paciente, 49), longo.left(49));
    }
    abridoresJanelas().cadastroPaciente = anterior;
}

}  // namespace

namespace {

/// The panoramic elements of the study (pane 4).
int elementosPan(CVolumeCTR* e) {
    int n = 0;
    for (CAtor* a : e->elementos->elementos)
        if (a && a->lado == kLadoPan) ++n;
    return n;
}

// A stamp double-clicked in the gallery (its signal, as the gallery's list
// sends it) lands on the panoramic of a converted study, listed in the
// orientation entry shown; a picture outside "Carimbos/", a missing file, a
// hidden panoramic and a study read straight from DICOM get nothing.
TEST_F(AberturaJanela, AStampOfTheGalleryLandsOnTheShownPanoramic) {
    const QString carimbos = cfg->pastaDados + QStringLiteral("Carimbos");
    QDir().mkpath(carimbos);
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(carimbos + QStringLiteral("/ok.png")));
    ASSERT_TRUE(imagem.save(cfg->pastaDados + QStringLiteral("fora.png")));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    const QString estudo = pastaEstudo(j);
    j.podeExecutar(estudo);
    ASSERT_TRUE(j.estudo() && j.estudo()->elementos && j.estudo()->cortes);
    CVolumeCTR* e = j.estudo();
    ASSERT_FALSE(e->naoConvertido);
    // The study frees its orientation entries: one made here is its own.
    if (e->posicoes.isEmpty()) e->posicoes << new CListaCortes;
    CListaCortes* atual = e->cortes->posicaoAngulacaoAtual();
    ASSERT_TRUE(atual);
    const int listados = atual->elementos.size();
    const auto clicar = [&](const QString& arquivo) {
        QListWidgetItem item;
        item.setToolTip(arquivo);
        emit j.ui->widGaleria->signalCarimboDoubleClicked(&item);
        QApplication::processEvents();
    };
    // The panoramic hidden: nothing.
    j.ui->widPan->hide();
    clicar(carimbos + QStringLiteral("/ok.png"));
    EXPECT_EQ(elementosPan(e), 0);
    j.ui->widPan->show();
    ASSERT_TRUE(j.isPanVisible());
    for (const QString& fora : {cfg->pastaDados + QStringLiteral("fora.png"), carimbos + QStringLiteral("/../fora.png"),
                                carimbos + QStringLiteral("/nada.png"), QString()}) {
        clicar(fora);
        EXPECT_EQ(elementosPan(e), 0) << fora.toStdString();
    }
    clicar(carimbos + QStringLiteral("/ok.png"));
    ASSERT_EQ(elementosPan(e), 1);
    ASSERT_EQ(atual->elementos.size(), listados + 1);
    // The entry keeps a record of its own of the new element.
    ASSERT_TRUE(atual->elementos.last());
    EXPECT_NE(atual->elementos.last(), e->elementos->elementos.last());
    EXPECT_EQ(atual->elementos.last()->lado, kLadoPan);
    EXPECT_EQ(atual->elementos.last()->tipo, e->elementos->elementos.last()->tipo);
    // A study read straight from DICOM is not converted: nothing.
    e->naoConvertido = true;
    clicar(carimbos + QStringLiteral("/ok.png"));
    EXPECT_EQ(elementosPan(e), 1);
}

}  // namespace

namespace {

/// A catalogue landmark file.
void gravarPontoCatalogo(int id, int sequencia, int tipo, int tipoCalculo, int grupo) {
    Ponto p;
    p.id = id;
    qstrncpy(p.nome, QByteArray("P").append(QByteArray::number(id)).constData(), sizeof p.nome);
    p.sequencia = sequencia;
    p.tipo = tipo;
    p.tipoCalculo = tipoCalculo;
    p.grupo = grupo;
    ASSERT_TRUE(CPontosPST::salvarPonto(QString::number(id) + QStringLiteral(".pto"), p, true));
}

/// A presentation of one slide: a picture showing analysis `idRel` and an
/// overlay naming `pontos`.
void gravarApresentacao(const QString& nome, int idRel, const QList<int>& pontos) {
    ApresentacaoLida slides;
    auto* s = new Slide;
    s->id = 1;
    auto* imagem = new ImagemSlide;
    imagem->idRel = idRel;
    s->imagens << imagem;
    SobreposicaoSlide sobreposicao;
    for (int i = 0; i < pontos.size(); ++i) sobreposicao.definirIdPonto(i, pontos.at(i));
    s->sobreposicoes << sobreposicao;
    slides.adicionar(s);
    ASSERT_TRUE(slides.salvar(nome));
}

/// Answers the next dialog: ticks exactly the named presentations, then
/// clicks the button named `botao`.
CInteracaoUsuarioRoteiro::RespostaDialogo escolherAnalises(QStringList marcar, QString botao,
                                                           QStringList* listadas = nullptr,
                                                           QStringList* marcadasAntes = nullptr) {
    return [=](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("lstAnalises"));
        if (!lista) return -1;
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem* it = lista->item(i);
            if (listadas) *listadas << it->text();
            if (marcadasAntes && it->checkState() == Qt::Checked) *marcadasAntes << it->text();
            it->setCheckState(marcar.contains(it->text()) ? Qt::Checked : Qt::Unchecked);
        }
        auto* b = d->findChild<QPushButton*>(botao);
        if (!b) return -1;
        b->click();
        return d->result();
    };
}

// The analyses chosen from the 3D filters panel's "Análise" button decide
// the landmarks to mark: cancel changes nothing; accepted, the points the
// presentations need are collected once each, catalogue points join the
// case (calculated and unknown ones skipped), the model is sorted, the
// landmark section opens and the marking tool is chosen; none chosen empties
// the list and keeps the tool; "Gerar" and "Gerar PDF" reach the builder
// with the kinds present.
TEST_F(AberturaJanela, TheAnalysesChosenDecideTheLandmarksToMark) {
    gravarPontoCatalogo(31, 5, 0, 0, 0);
    gravarPontoCatalogo(32, 3, 0, 0, 0);
    gravarPontoCatalogo(35, 1, 0, 0, 2);  // not of the case's groups: copied in
    gravarPontoCatalogo(33, 4, 1, 1, 0);  // calculated: never marked
    for (const auto& [id, tipo] : {std::pair{901, 1}, std::pair{902, 0}}) {
        CRelatorios r;
        r.id = id;
        r.tipo = tipo;
        ASSERT_TRUE(CRelatoriosPST::salvarRelatorio(QString::number(id) + QStringLiteral(".rel"), r, true));
    }
    gravarApresentacao(QStringLiteral("Grafico"), 901, {31, 32, 35});
    gravarApresentacao(QStringLiteral("Fator"), 902, {32, 33, 34});
    gravarApresentacao(QStringLiteral("temp-rascunho"), 901, {31});
    const QString pasta = serie(QStringLiteral("analises"));
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    j.podeExecutar(pasta);
    CVolumeCTR* e = j.estudo();
    ASSERT_TRUE(e && e->dados && e->cortes && e->idsPontosAnalises);
    CPontosPST* caso = e->dados->pontosCaso();
    ASSERT_EQ(buscarPorId(*caso, 35), nullptr);
    ASSERT_TRUE(buscarPorId(*caso, 31));
    CFiltros3dWidget* painel = j.ui->widFiltros3d;
    QPushButton* botao = painel->ui->btnAdicionarAnalise;
    j.ui->tabWidget->setCurrentWidget(j.ui->tabFiltros3d);
    painel->abrirAcordeon(false, false, true);
    QApplication::processEvents();
    const auto clicar = [&] {
        QTest::mouseClick(botao, Qt::LeftButton);
        QApplication::processEvents();
    };

    // Cancel: nothing changes.
    *e->idsPontosAnalises = {99};
    const int ferramenta = e->cortes->ferramentaAtual();
    QStringList listadas;
    roteiro.responderDialogo(escolherAnalises({"Grafico"}, QStringLiteral("btnCancelar"), &listadas));
    clicar();
    listadas.sort();
    EXPECT_EQ(listadas, QStringList({"Fator", "Grafico"}));
    EXPECT_TRUE(e->analisesSelecionadas.isEmpty());
    EXPECT_EQ(*e->idsPontosAnalises, QList<int>{99});
    EXPECT_EQ(e->cortes->ferramentaAtual(), ferramenta);

    // Both chosen with OK.
    j.ui->tabWidget->setCurrentWidget(j.ui->tabPlanejamento);
    roteiro.responderDialogo(escolherAnalises({"Grafico", "Fator"}, QStringLiteral("btnOk")));
    j.ui->tabWidget->setCurrentWidget(j.ui->tabFiltros3d);
    clicar();
    EXPECT_EQ(e->analisesSelecionadas, QStringList({"Fator", "Grafico"}));
    // Collected in list order (Fator, then Grafico), each once.
    EXPECT_EQ(*e->idsPontosAnalises, QList<int>({32, 31, 35}));
    EXPECT_EQ(j.ui->tabWidget->currentWidget(), j.ui->tabFiltros3d);
    EXPECT_EQ(painel->secaoAberta(), CFiltros3dWidget::Secao::Pontos);
    EXPECT_EQ(e->cortes->ferramentaAtual(), kFerramentaPontos);
    ASSERT_TRUE(buscarPorId(*caso, 35));
    // Sorted by sequence: 35 (1) before 32 (3) before 31 (5).
    for (int i = 1; i < caso->lista.size(); ++i)
        EXPECT_LE(caso->lista.at(i - 1)->sequencia, caso->lista.at(i)->sequencia) << i;
    EXPECT_LT(caso->indicePorId(35), caso->indicePorId(32));
    EXPECT_LT(caso->indicePorId(32), caso->indicePorId(31));
    EXPECT_EQ(buscarPorId(*caso, 33), nullptr);
    EXPECT_EQ(buscarPorId(*caso, 34), nullptr);
    EXPECT_EQ(e->cortes->totalPontosDefinicao, caso->lista.size());
    for (int id : {31, 32, 35}) EXPECT_TRUE(e->pontosNecessarios->contains(id)) << id;
    // OK asks for no document.
    const QString graficos = e->pastaCaso + QStringLiteral("/Cefalometria-Graficos.xml");
    const QString fatores = e->pastaCaso + QStringLiteral("/Cefalometria-Fatores.xml");
    EXPECT_FALSE(QFileInfo::exists(graficos) || QFileInfo::exists(fatores));

    // The generate buttons reach the builder with the kinds present: the
    // documents of those kinds are laid out in the case folder.
    const struct {
        QStringList marcar;
        const char* botao;
        bool graficos, fatores;
    } geracoes[] = {
        {{"Grafico"}, "btnGerar", true, false},
        {{"Fator"}, "btnGerarPdf", false, true},
        {{"Fator", "Grafico"}, "btnGerarPdf", true, true},
    };
    for (const auto& g : geracoes) {
        SCOPED_TRACE(g.marcar.join(',').toStdString());
        QFile::remove(graficos);
        QFile::remove(fatores);
        QStringList antes;
        roteiro.responderDialogo(escolherAnalises(g.marcar, QString::fromLatin1(g.botao), nullptr, &antes));
        clicar();
        EXPECT_EQ(QFileInfo::exists(graficos), g.graficos);
        EXPECT_EQ(QFileInfo::exists(fatores), g.fatores);
        EXPECT_FALSE(antes.isEmpty()) << "the chosen names come back ticked";
        EXPECT_EQ(e->analisesSelecionadas, g.marcar);
    }

    // None chosen: the list empties and the tool stays.
    j.setFerramenta(QStringLiteral("btnNavegar"));
    const int navegar = e->cortes->ferramentaAtual();
    ASSERT_NE(navegar, kFerramentaPontos);
    roteiro.responderDialogo(escolherAnalises({}, QStringLiteral("btnOk")));
    clicar();
    EXPECT_TRUE(e->analisesSelecionadas.isEmpty());
    EXPECT_TRUE(e->idsPontosAnalises->isEmpty());
    EXPECT_EQ(e->cortes->ferramentaAtual(), navegar);
}

}  // namespace

namespace {

/// The bright pixels of a render widget's frame (green above `limiar`):
/// how many, and on which side of the frame's centre their centroid lies
/// (+1 right or up, -1 left or down).
struct LadoClaro {
    int n = 0;
    int x = 0, y = 0;
};
LadoClaro ladoClaro(const QImage& img, int limiar) {
    LadoClaro r;
    double sx = 0, sy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGreen(img.pixel(x, y)) > limiar) {
                ++r.n;
                sx += x;
                sy += y;
            }
    if (r.n) {
        r.x = sx / r.n > img.width() / 2.0 ? 1 : -1;
        // Qt's rows run downwards.
        r.y = sy / r.n < img.height() / 2.0 ? 1 : -1;
    }
    return r;
}

/// The centre of the voxels above `limiar` of `im` minus the image's
/// centre (world mm).
std::array<double, 3> desvioBloco(vtkImageData* im, double limiar) {
    std::array<double, 3> soma{0, 0, 0};
    int n = 0;
    int d[3];
    im->GetDimensions(d);
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                if (im->GetScalarComponentAsDouble(x, y, z, 0) <= limiar) continue;
                double p[3];
                const int ijk[3] = {x, y, z};
                im->TransformIndexToPhysicalPoint(ijk, p);
                for (int i = 0; i < 3; ++i) soma[i] += p[i];
                ++n;
            }
    double c[3];
    im->GetCenter(c);
    for (int i = 0; i < 3; ++i) soma[i] = n ? soma[i] / n - c[i] : 0;
    return soma;
}

int sinal(double v) {
    return v > 0 ? 1 : -1;
}

}  // namespace

// A new user opens a study, then "Slice View" and "Registro" from the
// routine panels. The slice view's three skull windows show the thin slabs
// through the block where "L", "A" and "I" put it; the registration's
// buttons "R", "A" and "L" turn both its windows. Once the dialogs are gone
// the study's 3D filter changes without them.
TEST_F(AberturaJanela, SliceViewAndRegistrationShowTheStudyAndTurnWithTheirButtons) {
    // The block at high x, low y and low z of the series' voxels.
    const int caixa[6] = {20, 30, 2, 12, 2, 10};
    QUZ3dView j;
    CVolumeCTR* e = abrirSerieNaJanela(j, QStringLiteral("cranio"), caixa);
    ASSERT_TRUE(e);
    // What the program's start does.
    registrarRotinas();
    registrarJanelaCranio();
    vtkImageData* im = e->imagemAtual();
    double faixa[2];
    im->GetScalarRange(faixa);
    const std::array<double, 3> d = desvioBloco(im, (faixa[0] + faixa[1]) / 2);
    ASSERT_NE(d[0], 0);
    // The cut through the block's centre.
    double c[3];
    im->GetCenter(c);
    e->cortes->moverCortes(c[0] + d[0], c[1] + d[1], c[2] + d[2]);
    EXPECT_NEAR(e->posicaoCorteEixo('Y'), c[0] + d[0], im->GetSpacing()[0]);
    EXPECT_NEAR(e->posicaoCorteEixo('Z'), c[2] + d[2], im->GetSpacing()[2]);

    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/janelas";
    QDir().mkpath(pasta);
    const auto quadro = [](QWidget* w) {
        auto* v = qobject_cast<QVTKOpenGLStereoWidget*>(w);
        EXPECT_TRUE(v);
        if (!v) return QImage();
        // The widget's window draws what it was asked on its next paint.
        QTest::qWait(30);
        v->renderWindow()->Render();
        return v->grabFramebuffer();
    };
    // Where each standard view puts a block at (dx, dy, dz) from the centre.
    const auto onde = [&](char letra) -> std::pair<int, int> {
        switch (letra) {
            case 'L': return {sinal(-d[1]), sinal(-d[2])};
            case 'R': return {sinal(d[1]), sinal(-d[2])};
            case 'A': return {sinal(d[0]), sinal(-d[2])};
            default: return {sinal(d[0]), sinal(d[1])};  // 'I'
        }
    };

    carregarRotina(QStringLiteral("Fatira3d"))->findChild<QPushButton*>(QStringLiteral("btnSlice3d"))->click();
    QPointer<QWidget> fatiar = encontrarJanelaPorNome(QStringLiteral("sliceview"));
    ASSERT_TRUE(fatiar);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fatiar));
    EXPECT_EQ(e->volumesExtras.size(), 3);
    EXPECT_EQ(e->janelas3dExtras.size(), 3);
    auto* grade = qobject_cast<CGUIGrid*>(fatiar.data());
    ASSERT_TRUE(grade);
    const char letras[3] = {'L', 'A', 'I'};
    for (int coluna = 0; coluna < 3; ++coluna) {
        const QImage q = quadro(grade->controleNaCelula(0, coluna));
        const LadoClaro l = ladoClaro(q, 120);
        EXPECT_GT(l.n, 20) << letras[coluna];
        EXPECT_EQ(std::make_pair(l.x, l.y), onde(letras[coluna])) << letras[coluna];
        q.save(pasta + QStringLiteral("/sliceview-%1.png").arg(QChar(letras[coluna])));
    }
    fatiar->grab().save(pasta + QStringLiteral("/sliceview.png"));

    carregarRotina(QStringLiteral("Marcar"))->findChild<QPushButton*>(QStringLiteral("btnMarcarPontos"))->click();
    QPointer<QWidget> registro = encontrarJanelaPorNome(QStringLiteral("dicomview"));
    ASSERT_TRUE(registro);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(registro));
    EXPECT_EQ(e->volumesExtras.size(), 5);
    auto* gradeRegistro = qobject_cast<CGUIGrid*>(registro.data());
    ASSERT_TRUE(gradeRegistro);
    const struct {
        const char* botao;
        char letra;
    } botoes[] = {{"pbDir", 'R'}, {"pbAnt", 'A'}, {"pbEsq", 'L'}};
    for (const auto& b : botoes) {
        QTest::mouseClick(registro->findChild<QPushButton*>(QString::fromLatin1(b.botao)), Qt::LeftButton);
        for (int coluna : {0, 2}) {
            const QImage q = quadro(gradeRegistro->controleNaCelula(0, coluna));
            q.save(pasta + QStringLiteral("/registro-%1-%2.png").arg(QChar(b.letra)).arg(coluna));
            const LadoClaro l = ladoClaro(q, 120);
            EXPECT_GT(l.n, 20) << b.letra << coluna;
            EXPECT_EQ(std::make_pair(l.x, l.y), onde(b.letra)) << b.letra << " window " << coluna;
        }
        registro->grab().save(pasta + QStringLiteral("/registro-%1.png").arg(QChar(b.letra)));
    }

    // A 3D filter change reaches the dialogs' volumes while they live ...
    CVolume3d* v = e->volume3d;
    filtroOsso().gravar(cfg->pastaDados + QStringLiteral("osso2.flt"));
    v->carregarFiltro(cfg->pastaDados + QStringLiteral("osso2.flt"));
    for (vtkVolume* extra : e->volumesExtras) EXPECT_EQ(extra->GetProperty(), e->volume->GetProperty());
    // ... and, once they are gone, runs without them.
    fatiar->close();
    registro->close();
    delete fatiar.data();
    delete registro.data();
    EXPECT_TRUE(e->volumesExtras.isEmpty());
    EXPECT_TRUE(e->janelas3dExtras.isEmpty());
    v->carregarFiltro(cfg->pastaDados + QStringLiteral("osso2.flt"));
    e->renderizar3d();
    CGUIGrid::definirDespachante({});
    definirFabricaJanelaCranio({});
}

// The test setting "Teste" "S": the open lays three auxiliary slice windows
// over the coronal, sagittal and axial panes, each showing the reslice and
// the planes of the other two; they go with the study.
TEST_F(AberturaJanela, TheTestSettingOpensThreeAuxiliarySliceWindowsOverTheSlicePanes) {
    cfg->gravarValor(QStringLiteral("Teste"), QStringLiteral("S"), false);
    QUZ3dView j;
    CVolumeCTR* e = abrirSerieNaJanela(j, QStringLiteral("auxiliares"));
    cfg->gravarValor(QStringLiteral("Teste"), QString(), false);
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->panControle);
    const QList<JanelaAuxiliar*> js = e->panControle->janelasAuxiliares();
    ASSERT_EQ(js.size(), 3);
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/janelas";
    QDir().mkpath(pasta);
    const int lados[3] = {kLadoCoronal, kLadoSagital, kLadoAxial};
    for (int i = 0; i < 3; ++i) {
        CFormBuilder* b = j.builderDoLado(lados[i]);
        ASSERT_TRUE(b);
        EXPECT_EQ(js[i]->tipo, i + 1);
        EXPECT_EQ(js[i]->janelaRender, b->renderWindow());
        EXPECT_TRUE(b->renderWindow()->HasRenderer(js[i]->renderizador)) << i;
        EXPECT_EQ(js[i]->imagem, e->imagemAtual());
        EXPECT_TRUE(js[i]->fontePlano1 && js[i]->fontePlano2 && js[i]->fontePlano3) << i;
        EXPECT_STREQ(b->renderWindow()->GetInteractor()->GetInteractorStyle()->GetClassName(), "CNovoInteractor");
        b->renderJan();
        const QImage q = b->janelaVTK()->grabFramebuffer();
        EXPECT_GT(cores(q), 3) << "pane " << lados[i] << " shows its reslice";
        q.save(pasta + QStringLiteral("/auxiliar-janela-%1.png").arg(i + 1));
    }
    EXPECT_EQ(e->panControle->rendererAxial.Get(), js[2]->renderizador.Get());
}

// Before a DICOM folder without a case opens through the open button, the
// patient photos dialog asks for its photos (modal, through the question
// seam); they land beside the folder, in "<folder>_imagens".
TEST_F(AberturaJanela, TheOpenButtonAsksForThePhotosOfAFolderWithoutACaseFirst) {
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    const QString pasta = serie(QStringLiteral("fotos"));
    const QString foto = raiz + QStringLiteral("/face.jpg");
    QImage vermelha(40, 40, QImage::Format_RGB32);
    vermelha.fill(Qt::red);
    ASSERT_TRUE(vermelha.save(foto));
    int vistos = 0, outros = 0;
    const auto resposta = [&](QDialog* d) {
        auto* f = qobject_cast<CfrmImagens*>(d);
        if (!f) {
            // The open's other questions (the scanner's) keep their default.
            ++outros;
            return 0;
        }
        EXPECT_EQ(outros, 0) << "the photos come first";
        ++vistos;
        EXPECT_EQ(f->prefixo(), pasta + QStringLiteral("_imagens/"));
        EXPECT_FALSE(j.estudo()) << "the photos come before the open";
        EXPECT_TRUE(f->isVisible());
        // A real drop on the frontal photo's button.
        QMimeData dados;
        dados.setUrls({QUrl::fromLocalFile(foto)});
        QToolButton* b = f->botao(QStringLiteral("ffr"));
        QDragEnterEvent entrada(b->rect().center(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &entrada);
        QDropEvent soltura(b->rect().center(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &soltura);
        EXPECT_TRUE(soltura.isAccepted());
        return int(QDialog::Accepted);
    };
    for (int i = 0; i < 8; ++i) roteiro.responderDialogo(resposta);
    roteiro.responderArquivo(arquivos.at(3));
    QTest::mouseClick(j.findChild<QAbstractButton*>(QStringLiteral("btnAbrir")), Qt::LeftButton);
    EXPECT_EQ(vistos, 1);
    ASSERT_TRUE(j.estudo());
    EXPECT_EQ(j.estudo()->pastaEstudo, pasta);
    EXPECT_GT(QImage(pasta + QStringLiteral("_imagens/ffr.jpg")).pixelColor(5, 5).red(), 200);
    // A folder that holds its case opens without asking.
    const QString estudo = pastaEstudo(j);
    roteiro.responderArquivo(estudo + QStringLiteral("/volume.dquz"));
    j.abrirPasta(QStringLiteral("actionAbrir_DICOM"));
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(j.estudo()->pastaEstudo, estudo);
}
