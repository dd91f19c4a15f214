/*
 * Opens studies through CVolumeCTR from volume files, image stacks and foreign formats, and checks
 * the images, folders, views and errors that follow. Tests that need input files write them under
 * the test home folder with emCasa, then usually open them through an Aberto, which publishes its
 * study as the global current volume and withdraws it at the end. Further tests cover the search
 * for study files, memory use, background loading of slots and levels, and export. Where
 * background work must come back to the UI thread, a queue drained by the test plays that thread.
 * That hook and the forced test mode are process-wide, so each test that sets one also resets it.
 */
#include "FabricaVolumes.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/ModoTeste.h"
#include "app/PerfilDisplay.h"
#include "app/PostagemInterface.h"
#include "stores/CBuildPST.h"
#include "stores/ConfigImagem2d.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/EsperaNiveis.h"
#include "support/SobSanitizador.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ArquivosVolume.h"
#include "volume/BuscaEstudo.h"
#include "volume/CVolumeCTR.h"
#include "volume/IProgressoEstudo.h"
#include "volume/vtkReamostragemDireta.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <vtkBMPWriter.h>
#include <vtkExtractVOI.h>
#include <vtkImageCast.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkTIFFWriter.h>
#include <vtkTrivialProducer.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <fstream>

using ozra::teste::escreverBytes;
using ozra::teste::volumesIguais;
using ozra::teste::volumeTeste;

namespace {

// Creates the parent folder but not the path itself: "x/estudo/Volume.dquz" makes x/estudo.
// Callers that need the last part as a folder must create it themselves.
QString emCasa(const QString& nome) {
    const QString c = QDir(ozra::teste::pastaPessoal()).filePath(nome);
    QDir().mkpath(QFileInfo(c).path());
    return c;
}

/// A study as the main window makes it: built, published, given a
/// listener slot (none here) and opened.
struct Aberto {
    std::unique_ptr<CVolumeCTR> estudo = std::make_unique<CVolumeCTR>();
    Aberto() {
        ozra::teste::aplicacao();
        configuracaoGlobal()->carregarIni();
        // A plain pointer: the unique_ptr above stays the owner, which is why the destructor has
        // to withdraw it.
        configuracaoGlobal()->volumeAtual = estudo.get();
        // Needed even without a listener, because the element list does not exist before this
        // call.
        estudo->setListener(nullptr);
    }
    // Withdraws only its own study. When a second Aberto has published another one meanwhile, that
    // one must stay current; without the reset the global pointer would outlive the study.
    ~Aberto() {
        if (configuracaoGlobal()->volumeAtual == estudo.get()) configuracaoGlobal()->volumeAtual = nullptr;
    }
};

// Records the progress calls so that tests can compare values and count builds. Tests hand it to a
// study as a raw pointer, so it must stay alive while the study may report.
class Registro : public IProgressoEstudo {
public:
    void definirValor(double v) override { valores << v; }
    void mostrar() override { ++mostrado; }
    void iniciarConstrucao(const QString& texto) override { construcoes << texto; }
    void terminarConstrucao() override { ++terminadas; }
    QList<double> valores;
    int mostrado = 0;
    QStringList construcoes;
    int terminadas = 0;
};

// Writes the side file next to the volume, with ".def" added to the full name: volume.dfx gets
// volume.dfx.def. Only the angle ax and the flag original vary between tests.
void escreverDef(const QString& volume, double ax, bool original) {
    QJsonObject o{{"ax", ax}, {"ay", 0}, {"az", 0}, {"Compactacao", 0}, {"original", original}, {"cortar", false}};
    escreverBytes(volume + ".def", QJsonDocument(o).toJson());
}

/// The slices of `img` as 2D files "<pasta>/<prefixo>NN.<ext>".
void escreverPilha(vtkImageData* img, const QString& pasta, int fatias, bool bmp) {
    QDir().mkpath(pasta);
    for (int k = 0; k < fatias; ++k) {
        vtkNew<vtkExtractVOI> voi;
        voi->SetInputData(img);
        // The equal bounds k, k cut out a single slice. The image therefore needs at least
        // `fatias` slices.
        voi->SetVOI(0, img->GetDimensions()[0] - 1, 0, img->GetDimensions()[1] - 1, k, k);
        // The number is padded to two digits, fatia00, fatia01 and so on, so that sorting by name
        // gives slice order for up to 100 slices.
        const QByteArray nome = QFile::encodeName(
            QDir(pasta).filePath(QStringLiteral("fatia%1.%2").arg(k, 2, 10, QChar('0')).arg(bmp ? "bmp" : "tif")));
        if (bmp) {
            vtkNew<vtkImageCast> cast;
            cast->SetInputConnection(voi->GetOutputPort());
            cast->SetOutputScalarTypeToUnsignedChar();
            // Test voxels start at -1500. Clamping turns negatives into 0, where a plain cast
            // would wrap them round to unrelated grey values.
            cast->ClampOverflowOn();
            vtkNew<vtkBMPWriter> w;
            w->SetInputConnection(cast->GetOutputPort());
            w->SetFileName(nome.constData());
            w->Write();
        } else {
            // TIFF holds unsigned 16-bit here (VTK's writer takes no signed
            // 16-bit).
            vtkNew<vtkImageCast> cast;
            cast->SetInputConnection(voi->GetOutputPort());
            cast->SetOutputScalarTypeToUnsignedShort();
            cast->ClampOverflowOn();
            vtkNew<vtkTIFFWriter> w;
            w->SetInputConnection(cast->GetOutputPort());
            w->SetFileName(nome.constData());
            w->Write();
        }
    }
}

// Resident memory of this process in bytes. The second number in statm counts pages, hence the
// page size factor; if the file cannot be read the result is 0.
long long residente() {
    std::ifstream f("/proc/self/statm");
    long long total = 0, res = 0;
    f >> total >> res;
    return res * sysconf(_SC_PAGESIZE);
}

}  // namespace

TEST(EstudoVolume, AFreshControllerHoldsItsInitialValues) {
    ozra::teste::aplicacao();
    configuracaoGlobal()->carregarIni();
    CVolumeCTR v;
    EXPECT_EQ(v.limites[5], 320);
    EXPECT_EQ(v.elementoSelecionado, -1);
    EXPECT_EQ(v.tipoEstudo, 0);
    EXPECT_FALSE(v.alterado);
    ASSERT_NE(v.configImagem2d, nullptr);
    EXPECT_EQ(v.configImagem2d->colorWindow, 5000);
    EXPECT_EQ(v.configImagem2d->colorLevel, 1500);
    EXPECT_EQ(v.configImagem2d->ambiente, 0.5);
    EXPECT_NE(v.dados, nullptr) << "a store of its own";
    ASSERT_NE(v.caso, nullptr);
    ASSERT_NE(v.pontos, nullptr);
    ASSERT_NE(v.atorCanal, nullptr);
    EXPECT_EQ(v.atorCanal->cor, 0xFF0000);
    ASSERT_NE(v.perfilDisplay, nullptr);
    EXPECT_FALSE(v.perfilDisplay->mostrarTodosPontos);
    EXPECT_TRUE(v.perfilDisplay->siglas);
    EXPECT_EQ(v.planoHSel, 24);
    EXPECT_EQ(v.planoVSel, 36);
    EXPECT_EQ(v.indiceImagem, 0);
    EXPECT_EQ(v.elementos, nullptr);
    EXPECT_EQ(v.imagemAtual(), nullptr);
    v.setProgresso(50);  // no dialog: nothing happens
    Registro r;
    v.progresso = &r;
    v.setProgresso(42);
    // With a progress object set, the value is passed on unchanged.
    EXPECT_EQ(r.valores, QList<double>{42});
    // The element list was null until here; setting the listener slot creates it, even for a null
    // listener.
    v.setListener(nullptr);
    ASSERT_NE(v.elementos, nullptr);

    // A store passed in is used as it is instead of one of the controller's own. It is declared
    // before the controller and so outlives it.
    CBuildPST dados;
    CVolumeCTR comLoja(&dados);
    EXPECT_EQ(comLoja.dados, &dados);
}

TEST(EstudoVolume, OpeningAProgramVolumeFile) {
    Aberto a;
    // Spacing and dimensions differ on every axis, so that swapped axes cannot go unnoticed.
    double esp[3] = {0.25, 0.3, 0.4};
    auto original = volumeTeste(20, 16, 12, esp);
    const QString arquivo = emCasa("x/estudo/Volume.dquz");
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(arquivo, original, 0));
    Registro progresso;
    a.estudo->progresso = &progresso;
    ASSERT_TRUE(a.estudo->abrir(arquivo, 0)) << a.estudo->ultimoErro.toStdString();
    CVolumeCTR& v = *a.estudo;
    EXPECT_EQ(v.pastaEstudo, QFileInfo(arquivo).absolutePath());
    EXPECT_EQ(v.pastaCaso, v.pastaEstudo);
    EXPECT_FALSE(v.arquivoUnico);
    EXPECT_EQ(v.volumeProprio, 1);
    EXPECT_TRUE(volumesIguais(original, v.imagemBruta));
    EXPECT_TRUE(volumesIguais(original, v.imagem2));
    // Equal in content but two image objects, so that one can be replaced without the other.
    EXPECT_NE(v.imagemBruta.Get(), v.imagem2.Get());
    ASSERT_NE(v.imagemAtual(), nullptr);
    EXPECT_EQ(v.imagemAtual()->GetDimensions()[0], 20);
    // Limits run to the centre of the last voxel, not to its far edge: 20 columns at 0.25 give 19
    // * 0.25 = 4.75, and 12 slices at 0.4 give 11 * 0.4 = 4.4.
    EXPECT_NEAR(v.limites[1], 19 * 0.25, 1e-5);
    EXPECT_NEAR(v.limites[5], 11 * 0.4, 1e-5);
    ASSERT_NE(v.volume3d, nullptr);
    EXPECT_TRUE(v.volume3d->sobreposicaoCriada);
    ASSERT_NE(v.cortes, nullptr);
    EXPECT_EQ(v.cortes->propriedade->GetColorWindow(), 5000);
    EXPECT_EQ(v.cortes->propriedade->GetDiffuse(), 0.5);
    // Index 2 is xmax, as the box is ordered xmin, ymin, xmax, ymax, zmin, zmax. After opening,
    // the box reaches the last column, 4.75.
    EXPECT_NEAR(v.cortes->caixaRecorte[2], 19 * 0.25, 1e-5);
    ASSERT_EQ(v.elementos->elementos.size(), 1);
    EXPECT_EQ(v.elementos->elementos[0]->nome, arquivo);
    // A successful open of this file reports its start and its end, and nothing in between.
    EXPECT_EQ(progresso.valores, (QList<double>{0, 100}));
    EXPECT_EQ(v.dados->recentes()->value(0), arquivo);
    EXPECT_EQ(configuracaoGlobal()->volumeAtual, &v);

    // The resample stage's output is the current image once it is fed.
    auto reamostrada = volumeTeste(3, 3, 3);
    // Wraps a finished image in an output port, which is what novaReamostragem takes.
    vtkNew<vtkTrivialProducer> produtor;
    produtor->SetOutput(reamostrada);
    v.novaReamostragem(produtor->GetOutputPort());
    ASSERT_NE(v.imagemAtual(), nullptr);
    EXPECT_EQ(v.imagemAtual()->GetDimensions()[0], 3);
    // At unit magnification the stage shares the voxels it is fed.
    EXPECT_EQ(v.imagemAtual()->GetScalarPointer(), reamostrada->GetScalarPointer());
    // Feeding the resample stage leaves the unresampled image as a separate object.
    EXPECT_NE(v.imagemCrua(), v.imagemAtual());

    // A reduced volume reports itself.
    const QString comp = emCasa("x/estudo/VolumeComp.dquz");
    // Saved with compaction 3, the 20 columns become 10, and opening the file sets volumeProprio
    // to 2 instead of 1.
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(comp, original, 3));
    Aberto b;
    ASSERT_TRUE(b.estudo->abrir(comp, 0));
    EXPECT_EQ(b.estudo->volumeProprio, 2);
    EXPECT_EQ(b.estudo->imagemBruta->GetDimensions()[0], 10);
}

TEST(EstudoVolume, FoldersOfAnOpenedFolderAndTheirCase) {
    Aberto a;
    const QString pasta = emCasa("casos/estudo");
    escreverPilha(volumeTeste(8, 6, 3), pasta, 3, false);
    // Chooses which files of a folder are read: 1 for TIFF here, 2 for BMP in the stack test.
    a.estudo->tipoExtensao = 1;
    // The trailing slash must not reach pastaEstudo, or the case folder name built from it would
    // be wrong.
    ASSERT_TRUE(a.estudo->abrir(pasta + "/", 0)) << a.estudo->ultimoErro.toStdString();
    EXPECT_EQ(a.estudo->pastaEstudo, pasta);
    EXPECT_EQ(a.estudo->pastaCaso, pasta + "_imagens");
    EXPECT_TRUE(a.estudo->arquivoUnico == false);
    EXPECT_EQ(a.estudo->dados->recentes()->value(0), pasta) << "stacks are remembered by their folder";
    // The case folder's spelling on disk wins.
    QDir().mkpath(emCasa("casos/outro_Imagens"));
    escreverPilha(volumeTeste(8, 6, 3), emCasa("casos/outro"), 3, false);
    Aberto b;
    b.estudo->tipoExtensao = 1;
    ASSERT_TRUE(b.estudo->abrir(emCasa("casos/outro"), 0));
    EXPECT_EQ(b.estudo->pastaCaso, emCasa("casos/outro_Imagens"));
}

TEST(EstudoVolume, SideFileOfAnExportedVolume) {
    auto original = volumeTeste(6, 6, 6);
    // The volume counts as angled only when the side file has a nonzero ax, original is false and
    // the case has a nonzero angle. Row a meets all three; b, c and f each miss one. The angles 10
    // and 5 differ, so they need not match.
    const struct {
        const char* nome;
        double ax;
        bool original;
        double anguloCaso;
        bool angulado;
    } casos[] = {
        {"a/volume.dfx", 10, false, 5, true},   {"b/volume.dfx", 10, true, 5, false},
        {"c/volume.dfx", 10, false, 0, false},  {"d/volume.dquz", 10, false, 5, true},
        {"e/VOLUME.DQUZ", 10, false, 5, false},  // the side-file rule is case-exact
        {"f/volume.dquz", 0, false, 5, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = emCasa(c.nome);
        ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(arquivo, original, 0));
        escreverDef(arquivo, c.ax, c.original);
        Aberto a;
        // Set before opening, because the flag is decided during abrir from the side file and the
        // case together.
        a.estudo->caso->angx = c.anguloCaso;
        ASSERT_TRUE(a.estudo->abrir(arquivo, 0)) << a.estudo->ultimoErro.toStdString();
        EXPECT_EQ(a.estudo->volumeAngulado, c.angulado);
        EXPECT_FALSE(a.estudo->arquivoUnico);
        // The side file only influences the flag; the voxels stay as they were saved.
        EXPECT_TRUE(volumesIguais(original, a.estudo->imagem2));
    }
    // A side file that is not JSON has no effect.
    const QString arquivo = emCasa("g/volume.dfx");
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(arquivo, original, 0));
    // The open itself must still succeed: only the side file is ignored, not the volume.
    escreverBytes(arquivo + ".def", "{not json");
    Aberto a;
    a.estudo->caso->angx = 5;
    ASSERT_TRUE(a.estudo->abrir(arquivo, 0));
    EXPECT_FALSE(a.estudo->volumeAngulado);
}

TEST(EstudoVolume, ImageStacks) {
    auto fonte = volumeTeste(9, 7, 4);
    // Here `fatias` is the depth expected after reading. Two TIFF files give a single slice while
    // two BMP files give two; with three or four files each one becomes a slice.
    const struct {
        bool bmp;
        int arquivos;
        int fatias;
        int tipo;
    } casos[] = {{false, 1, 1, VTK_UNSIGNED_SHORT}, {false, 2, 1, VTK_UNSIGNED_SHORT},
                 {false, 3, 3, VTK_UNSIGNED_SHORT}, {false, 4, 4, VTK_UNSIGNED_SHORT},
                 {true, 2, 2, VTK_UNSIGNED_CHAR},   {true, 3, 3, VTK_UNSIGNED_CHAR}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.bmp ? "bmp " : "tif ") << c.arquivos);
        // The counter gives each case a folder of its own and runs on into the damaged stacks
        // below, so no case picks up files left by another.
        const QString pasta = emCasa(QStringLiteral("pilha%1").arg(n++));
        escreverPilha(fonte, pasta, c.arquivos, c.bmp);
        Aberto a;
        a.estudo->tipoExtensao = c.bmp ? 2 : 1;
        ASSERT_TRUE(a.estudo->abrir(pasta, 0)) << a.estudo->ultimoErro.toStdString();
        vtkImageData* img = a.estudo->imagemBruta;
        EXPECT_EQ(img->GetDimensions()[0], 9);
        EXPECT_EQ(img->GetDimensions()[1], 7);
        EXPECT_EQ(img->GetDimensions()[2], c.fatias);
        EXPECT_EQ(img->GetScalarType(), c.tipo);
        EXPECT_TRUE(volumesIguais(img, a.estudo->imagem2));
        if (!c.bmp) {
            // The last slice read is the last file written (values clamped
            // at 0 by the cast): same sum of voxels.
            double somaLida = 0, somaEscrita = 0;
            const int k = c.fatias - 1;
            for (int j = 0; j < 7; ++j)
                for (int i = 0; i < 9; ++i) {
                    somaLida += img->GetScalarComponentAsDouble(i, j, k, 0);
                    // The max repeats what the clamped cast did when writing: a voxel of -1500
                    // went into the file as 0.
                    somaEscrita += std::max(0.0, fonte->GetScalarComponentAsDouble(i, j, k, 0));
                }
            EXPECT_EQ(somaLida, somaEscrita);
        }
    }
    // A folder without a matching file is refused with a message rather than opened as an empty
    // study.
    Aberto vazio;
    vazio.estudo->tipoExtensao = 1;
    QDir().mkpath(emCasa("sem_tif"));
    EXPECT_FALSE(vazio.estudo->abrir(emCasa("sem_tif"), 0));
    EXPECT_FALSE(vazio.estudo->ultimoErro.isEmpty());

    // A file that only carries the name, or one cut short, among good ones:
    // refused with its name, never read by VTK (whose readers trust the
    // header).
    const struct {
        bool bmp;
        const char* nome;
        int corte;  ///< bytes kept of a good file; -1: four bytes of text
    } ruins[] = {{true, "fatia01.bmp", -1}, {true, "fatia01.bmp", 60}, {false, "fatia01.tif", -1}};
    for (const auto& r : ruins) {
        SCOPED_TRACE(testing::Message() << r.nome << " " << r.corte);
        const QString pasta = emCasa(QStringLiteral("pilha%1").arg(n++));
        escreverPilha(fonte, pasta, 3, r.bmp);
        const QString alvo = QDir(pasta).filePath(QLatin1String(r.nome));
        // Opened for reading and writing so that the content survives: cutting to 60 bytes then
        // leaves the genuine beginning of a good file.
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        if (r.corte < 0) {
            f.resize(0);
            f.write("nada");
        } else {
            f.resize(r.corte);
        }
        // Flushes the damage to disk before the study reads the folder.
        f.close();
        Aberto a;
        a.estudo->tipoExtensao = r.bmp ? 2 : 1;
        EXPECT_FALSE(a.estudo->abrir(pasta, 0));
        // The message must name the one bad file out of three by its full path, so that the user
        // can find it.
        EXPECT_TRUE(a.estudo->ultimoErro.contains(alvo)) << a.estudo->ultimoErro.toStdString();
    }
}

namespace {

// Builds a small volume file in memory: text blocks, three index ranges, then the voxels. The flag
// sets the byte order of every number in it, lengths included, so both variants hold the same
// volume.
QByteArray jmVolume(bool little) {
    auto i32 = [little](qint32 v) {
        char b[4];
        little ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        return QByteArray(b, 4);
    };
    // A block is its length as a 32-bit number followed by its bytes: "CArray3D" is preceded by 8.
    auto bloco = [&](const QByteArray& b) { return i32(b.size()) + b; };
    QByteArray r = bloco("JmVolumeVersion=1") +
                   bloco(
                       "<JmVolume><Version value=\"1\"/><Attribute><tfXGridSize value=\"0.2\"/>"
                       "<tfYGridSize value=\"0.2\"/><tfZGridSize value=\"0.2\"/><tfA value=\"1\"/>"
                       "<tfB value=\"0\"/></Attribute></JmVolume>") +
                   bloco("CArray3D");
    // Each axis is stored as first and last index, so a size of 3 is written as 0 and 2. Read
    // back, the dimensions are 4, 3, 5: the first pair is y, the second x, the third z.
    for (int n : {3, 4, 5}) r += i32(0) + i32(n - 1);
    // 3 * 4 * 5 = 60 voxels holding 0 to 59, which makes 59 the expected maximum.
    for (int i = 0; i < 60; ++i) {
        char b[2];
        little ? qToLittleEndian(qint16(i), b) : qToBigEndian(qint16(i), b);
        r.append(b, 2);
    }
    return r;
}

}  // namespace

TEST(EstudoVolume, ForeignVolumeFiles) {
    escreverBytes(emCasa("m/le.vol"), jmVolume(true));
    // Differs from the first file in byte order and also in its upper-case extension, which must
    // be recognised too.
    escreverBytes(emCasa("m/be.VOL"), jmVolume(false));
    QByteArray nrrd =
        "NRRD0004\ntype: short\ndimension: 3\nsizes: 4 3 2\nspacings: 0.5 0.5 1\nendian: little\n"
        "encoding: raw\n\n";
    // 4 * 3 * 2 = 24 voxels, each written as low byte i and high byte 0, which gives the
    // little-endian values 0 to 23.
    for (int i = 0; i < 24; ++i) nrrd += QByteArray(1, char(i)) + QByteArray(1, 0);
    escreverBytes(emCasa("m/v.nrrd"), nrrd);
    const struct {
        const char* nome;
        int dims[3];
        double espX;
    } casos[] = {{"m/le.vol", {4, 3, 5}, 0.2}, {"m/be.VOL", {4, 3, 5}, 0.2}, {"m/v.nrrd", {4, 3, 2}, 0.5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Aberto a;
        ASSERT_TRUE(a.estudo->abrir(emCasa(c.nome), 0)) << a.estudo->ultimoErro.toStdString();
        vtkImageData* img = a.estudo->imagemBruta;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(img->GetDimensions()[i], c.dims[i]);
        EXPECT_NEAR(img->GetSpacing()[0], c.espX, 1e-9);
        EXPECT_EQ(img->GetScalarType(), VTK_SHORT);
        // The maximum also exposes a wrong byte order: 59 read with its bytes swapped would be 59
        // * 256 = 15104.
        EXPECT_EQ(img->GetScalarRange()[1], QString(c.nome).endsWith("nrrd") ? 23 : 59);
        EXPECT_TRUE(a.estudo->arquivoUnico == false);
        EXPECT_EQ(a.estudo->pastaEstudo, emCasa("m"));
        if (!QString(c.nome).endsWith("nrrd")) {
            EXPECT_EQ(QString::fromLatin1(a.estudo->caso->aparelho), QStringLiteral("VolMorita"));
        }
    }
}

TEST(EstudoVolume, CompactionKeepsTheAsReadCopy) {
    Aberto a;
    const QString arquivo = emCasa("c/volume.dquz");
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(arquivo, volumeTeste(20, 20, 20), 0));
    ASSERT_TRUE(a.estudo->abrir(arquivo, 3));
    // Compaction applies to imagemBruta only, 20 columns down to 10, while imagem2 keeps the 20
    // that were read.
    EXPECT_EQ(a.estudo->imagemBruta->GetDimensions()[0], 10);
    EXPECT_EQ(a.estudo->imagem2->GetDimensions()[0], 20);
    Aberto b;
    // A compaction of 8 is refused with a message instead of being replaced by another value.
    EXPECT_FALSE(b.estudo->abrir(arquivo, 8));
    EXPECT_FALSE(b.estudo->ultimoErro.isEmpty());
}

TEST(EstudoVolume, TestModeMakesNoSliceViews) {
    Aberto a;
    definirModoTeste(true);
    const QString arquivo = emCasa("t/volume.dquz");
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(arquivo, volumeTeste(4, 4, 4), 0));
    ASSERT_TRUE(a.estudo->abrir(arquivo, 0));
    EXPECT_EQ(a.estudo->cortes, nullptr);
    // Ends the forced mode. The next open on this same controller then makes the slice views that
    // the first one left out.
    definirModoTeste(std::nullopt);
    // A second open on the same controller keeps its views.
    ASSERT_TRUE(a.estudo->abrir(arquivo, 0));
    // The addresses are kept to show that a further open reuses the same view objects instead of
    // replacing them.
    CCortesMPR* cortes = a.estudo->cortes;
    CVolume3d* vista = a.estudo->volume3d;
    ASSERT_NE(cortes, nullptr);
    ASSERT_TRUE(a.estudo->abrir(arquivo, 0));
    EXPECT_EQ(a.estudo->cortes, cortes);
    EXPECT_EQ(a.estudo->volume3d, vista);
}

TEST(EstudoVolume, AFailedOpenPublishesNoHalfFilledStudy) {
    const QString bom = emCasa("f/volume.dquz");
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(bom, volumeTeste(30, 30, 30), 0));
    const QByteArray inteiro = ozra::teste::bytesArquivo(bom);
    const QString ruim = emCasa("f/ruim/volume.dquz");
    QDir().mkpath(QFileInfo(ruim).path());
    // Cuts a good file in half, so that it begins correctly and ends too early.
    escreverBytes(ruim, inteiro.left(inteiro.size() / 2));
    escreverBytes(emCasa("f/vazio/volume.vol"), QByteArray());
    // The header announces 1000 * 1000 * 1000 voxels and no data follows.
    escreverBytes(emCasa("f/lixo.nrrd"), "NRRD0004\nsizes: 1000 1000 1000\n\n");
    QDir().mkpath(emCasa("f/dicom"));
    const QString casos[] = {ruim, emCasa("f/vazio/volume.vol"), emCasa("f/lixo.nrrd"), emCasa("f/dicom"),
                             emCasa("f/nao-existe.dquz")};
    for (const QString& c : casos) {
        SCOPED_TRACE(c.toStdString());
        Aberto a;
        a.estudo->tipoExtensao = 3;
        EXPECT_FALSE(a.estudo->abrir(c, 0));
        EXPECT_FALSE(a.estudo->ultimoErro.isEmpty());
        // Aberto had already published this study, so the failed open itself must withdraw it.
        // Both images have to be null too, leaving no partly read data behind.
        EXPECT_EQ(configuracaoGlobal()->volumeAtual, nullptr);
        EXPECT_EQ(a.estudo->imagemBruta.Get(), nullptr);
        EXPECT_EQ(a.estudo->imagem2.Get(), nullptr);
        EXPECT_FALSE(a.estudo->dados->recentes()->contains(c));
    }
}

TEST(EstudoVolume, StudyFolderDiscovery) {
    const QString estudo = emCasa("d/estudo");
    QDir().mkpath(estudo);
    // When no case file is found the argument comes back unchanged, so the result is a folder and
    // not an empty string.
    EXPECT_EQ(buscarImagens(estudo), estudo) << "nothing to find";
    escreverBytes(emCasa("d/estudo_imagens/paciente.CEF"), "x");
    // Found in the sibling folder "<estudo>_imagens", and in spite of the upper-case extension.
    EXPECT_EQ(buscarImagens(estudo), emCasa("d/estudo_imagens/paciente.CEF"));
    escreverBytes(emCasa("d/estudo/caso.cef"), "x");
    // A case file inside the study folder comes before the one in the sibling folder, which is
    // still there.
    EXPECT_EQ(buscarImagens(estudo), emCasa("d/estudo/caso.cef"));
    // A path that is already a case file is returned as it is.
    EXPECT_EQ(buscarImagens(emCasa("d/estudo/caso.cef")), emCasa("d/estudo/caso.cef"));

    const QString imagens = emCasa("d/estudo_imagens");
    EXPECT_EQ(buscarVolume(imagens), emCasa("d/estudo")) << "cut before the last _";
    escreverBytes(imagens + "/VolumeComp.dquz", "x");
    EXPECT_EQ(buscarVolume(imagens), imagens + "/VolumeComp.dquz");
    escreverBytes(imagens + "/VOLUME.DQUZ", "x");
    // With both files present, the full volume is preferred to VolumeComp.dquz, and its name
    // matches in upper case.
    EXPECT_EQ(buscarVolume(imagens), imagens + "/VOLUME.DQUZ");
    escreverBytes(emCasa("d/outro/a.nrrd"), "x");
    // The second argument adds an extension to those searched for.
    EXPECT_EQ(buscarVolume(emCasa("d/outro"), "nrrd"), emCasa("d/outro/a.nrrd"));
    EXPECT_EQ(buscarVolume(emCasa("d/outro"), "*"), emCasa("d/outro")) << "only letters and digits extend the list";

    // The whole road: folder, case file, volume file, open.
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(imagens + "/VOLUME.DQUZ", volumeTeste(5, 5, 5), 0));
    // Leads to paciente.CEF in the sibling folder, whose folder is then searched for the volume.
    // VolumeComp.dquz there still holds a single byte, so choosing it would make the open fail.
    const QString achado = buscarImagens(estudo + "_imagens");
    Aberto a;
    ASSERT_TRUE(a.estudo->abrir(buscarVolume(QFileInfo(achado).absolutePath()), 0));
    EXPECT_EQ(a.estudo->pastaCaso, imagens);
    EXPECT_EQ(a.estudo->imagemBruta->GetDimensions()[0], 5);
}

TEST(EstudoVolume, AClosedStudyGivesItsMemoryBack) {
    OZRA_PULAR_SOB_SANITIZADOR("what a closed study gives back to the system");
    // Buffers above glibc's largest mmap threshold (32 MiB), so that freed
    // volumes leave the process instead of staying in its heap.
    const QString arquivo = emCasa("mem/volume.dquz");
    {
        // 256 * 256 * 300 voxels of 2 bytes are 39,321,600 bytes, or 37.5 MiB. The surrounding
        // block frees this source volume before anything is measured.
        auto grande = volumeTeste(256, 256, 300);
        ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(arquivo, grande, 0));
    }
    long long umAberto = 0;
    for (int i = 0; i < 5; ++i) {
        Aberto a;
        ASSERT_TRUE(a.estudo->abrir(arquivo, 0));
        // Measured while the study is still open.
        const long long agora = residente();
        // The first open sets the baseline, with whatever the libraries allocate once already in
        // it. Later opens may exceed it by 10 percent at most, so volumes that stayed behind would
        // soon add up to a failure.
        if (i == 0)
            umAberto = agora;
        else
            EXPECT_LE(agora, umAberto * 1.1) << "open " << i + 1;
    }
    // A controller with no file opened, so that its own cost counts in both measurements and the
    // difference comes from the volume.
    Aberto fim;
    // Must lie below the baseline by at least 90 percent of the voxels, 35,389,440 bytes.
    const long long semEstudo = residente();
    // The raw and never-compacted images share one copy of the voxels.
    EXPECT_LT(semEstudo, umAberto - 256 * 256 * 300 * 2 * 0.9) << "the volume's voxels were freed";
}

TEST(EstudoVolume, TheSlotLoaderIsOwnedAndJoined) {
    // Plays the UI thread's event queue: background work posts calls here and they run only when
    // the test drains them.
    std::deque<std::function<void()>> fila;
    std::mutex m;
    ozra::volume::definirPostagemInterface([&](std::function<void()> f) {
        // Posts can come from a worker thread while the test thread drains, so both sides take the
        // same mutex.
        std::lock_guard<std::mutex> t(m);
        fila.push_back(std::move(f));
    });
    // Takes the waiting calls out under the lock and runs them after releasing it. A call that
    // posts another one would otherwise lock the same mutex twice and hang.
    const auto drenar = [&] {
        std::deque<std::function<void()>> agora;
        {
            std::lock_guard<std::mutex> t(m);
            agora.swap(fila);
        }
        for (auto& f : agora) f();
    };
    std::vector<vtkSmartPointer<vtkImageData>> volumesSlot;
    {
        Aberto a;
        // No study file is opened in this test, so the case folder and the number used in the slot
        // file names are set by hand.
        a.estudo->pastaCaso = emCasa("volumesSlot");
        QDir().mkpath(a.estudo->pastaCaso);
        a.estudo->caso->seqAtend = 77;
        for (int s : {5, 6, 7}) {
            // The widths 15, 16 and 17 differ, so a volume put into the wrong slot fails the
            // comparison.
            volumesSlot.push_back(volumeTeste(10 + s, 10, 10));
            ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(a.estudo->caminhoVolumeMulti(s), volumesSlot.back(), 0));
        }
        EXPECT_TRUE(a.estudo->caminhoVolumeMulti(6).endsWith("volumesSlot/77-mquz6.dquz"));
        EXPECT_FALSE(a.estudo->carregarVolumesMulti(1, true)) << "only kind 2";
        a.estudo->indiceImagem = 6;
        ASSERT_TRUE(a.estudo->carregarVolumesMulti(2, true));
        // Waiting also installs the volumes: the images are checked next although the queue has
        // not been drained yet.
        a.estudo->aguardarVolumesMulti();
        EXPECT_FALSE(a.estudo->carregandoVolumesMulti());
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(volumesIguais(volumesSlot[i], a.estudo->imagens[5 + i]));
        // Loading the slots has put the selected image back from 6 to 0.
        EXPECT_EQ(a.estudo->indiceImagem, 0);
        drenar();  // the posted installation finds nothing left to do

        // Without the background flag the volumesSlot are there at return.
        for (auto& img : a.estudo->imagens) img = nullptr;
        ASSERT_TRUE(a.estudo->carregarVolumesMulti(2, false));
        EXPECT_TRUE(volumesIguais(volumesSlot[0], a.estudo->imagens[5]));

        // Installation through the posted call on the "UI thread".
        for (auto& img : a.estudo->imagens) img = nullptr;
        ASSERT_TRUE(a.estudo->carregarVolumesMulti(2, true));
        while (a.estudo->carregandoVolumesMulti()) std::this_thread::yield();
        // The worker being done does not yet put the images in place; that happens in a posted
        // call. The number of tries is limited so that a call which never comes fails the test
        // instead of hanging it.
        for (int tentativas = 0; tentativas < 1000 && !a.estudo->imagens[7]; ++tentativas) {
            drenar();
            std::this_thread::yield();
        }
        EXPECT_TRUE(volumesIguais(volumesSlot[2], a.estudo->imagens[7]));

        // A multi-scale level the loader is reading is waited for, not made
        // again as a median; other levels are made from the current image.
        a.estudo->estagioImagem->SetInputData(volumeTeste(12, 10, 10));
        for (auto& img : a.estudo->imagens) img = nullptr;
        ASSERT_TRUE(a.estudo->carregarVolumesMulti(2, true));
        EXPECT_TRUE(volumesIguais(volumesSlot[1], a.estudo->imagemNivel(6)));
        // Level 0 is the current image itself, not a copy.
        EXPECT_EQ(a.estudo->imagemNivel(0), a.estudo->imagemAtual());
        // Level 2 is not there until the study's builder has made it, on
        // its worker, and its result came back to the UI thread.
        EXPECT_EQ(a.estudo->imagemNivel(2), nullptr);
        bool pronto = false;
        vtkImageData* dois = nullptr;
        // Returns false when the level still has to be made, and the callback delivers it later.
        // For a level that exists already it returns true.
        EXPECT_FALSE(a.estudo->pedirNivel(2, &pronto, [&](bool p, vtkImageData* im) {
            pronto = p;
            dois = im;
        }));
        // Gets drenar so that results posted by the worker can run during the wait; otherwise they
        // would stay in the queue.
        ASSERT_TRUE(ozra::teste::esperarNiveis(*a.estudo, drenar));
        ASSERT_TRUE(pronto);
        ASSERT_NE(dois, nullptr);
        int d[3], atual[3];
        dois->GetDimensions(d);
        a.estudo->imagemAtual()->GetDimensions(atual);
        // A level has the same dimensions as the image it is made from.
        EXPECT_TRUE(std::equal(d, d + 3, atual));
        EXPECT_EQ(a.estudo->imagens[2].Get(), dois);
        drenar();

        // Making a level shows the study's progress (beside the work) until
        // it is in place; taking a level already made shows nothing.
        Registro andamento;
        IProgressoEstudo* antes = a.estudo->progresso;
        a.estudo->progresso = &andamento;
        // The callback can stay empty, because the result is read from imagemNivel(3) below.
        a.estudo->pedirNivel(3, &pronto, [](bool, vtkImageData*) {});
        ASSERT_TRUE(ozra::teste::esperarNiveis(*a.estudo, drenar));
        ASSERT_NE(a.estudo->imagemNivel(3), nullptr);
        EXPECT_EQ(andamento.construcoes.size(), 1);
        EXPECT_TRUE(andamento.construcoes.value(0).contains(QLatin1String("3")));
        EXPECT_EQ(andamento.terminadas, 1);
        // Progress may repeat a value but must not go backwards.
        EXPECT_TRUE(std::is_sorted(andamento.valores.begin(), andamento.valores.end()));
        EXPECT_TRUE(a.estudo->pedirNivel(3, &pronto, [](bool, vtkImageData*) {}));
        // Still one build: the second request found level 3 in place and announced nothing.
        EXPECT_EQ(andamento.construcoes.size(), 1);
        // Put back before the block ends, since andamento is destroyed before the study and the
        // study would keep a pointer to it.
        a.estudo->progresso = antes;

        // A study freed while its loader runs stops and joins it first.
        ASSERT_TRUE(a.estudo->carregarVolumesMulti(2, true));
    }
    drenar();  // a call posted for the freed study leaves it alone
    // The hook captures the queue and the mutex by reference, so it has to be removed before both
    // go out of scope.
    ozra::volume::definirPostagemInterface({});
}

TEST(EstudoVolume, ExportOfTheCropBox) {
    Aberto a;
    double esp[3] = {0.25, 0.25, 0.25};
    auto original = volumeTeste(100, 12, 10, esp);
    const QString arquivo = emCasa("exp/volume.dquz");
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(arquivo, original, 0));
    ASSERT_TRUE(a.estudo->abrir(arquivo, 0));
    ASSERT_NE(a.estudo->cortes, nullptr);
    double* c = a.estudo->cortes->caixaRecorte;  // xmin, ymin, xmax, ymax, zmin, zmax
    // At a spacing of 0.25, x from 10 to 20 covers columns 10 / 0.25 = 40 to 20 / 0.25 = 80. Both
    // ends are included, which makes 41 columns; y and z keep their full range.
    c[0] = 10;
    c[2] = 20;
    c[1] = 0;
    c[3] = 11 * 0.25;
    c[4] = 0;
    c[5] = 9 * 0.25;
    const QString saida = emCasa("exp/recorte.dquz");
    ASSERT_TRUE(a.estudo->exportarVolume(saida, 0, true, true, 0)) << a.estudo->ultimoErro.toStdString();
    auto lida = vtkSmartPointer<vtkImageData>::New();
    ASSERT_TRUE(ozra::volume::lerMetaImage(saida, lida));
    // Columns 40 to 80, the first of them at the world origin.
    EXPECT_EQ(lida->GetDimensions()[0], 41);
    EXPECT_EQ(lida->GetDimensions()[1], 12);
    // Position of the first voxel. The first index is taken into account because an image extent
    // need not start at 0, in which case the origin alone is not that position.
    const double primeiro = lida->GetOrigin()[0] + lida->GetExtent()[0] * lida->GetSpacing()[0];
    EXPECT_NEAR(primeiro, 0, 1e-6);
    // Indexes by the extent for the same reason. Original column 40 holds 40 * 7 - 1500 = -1220
    // and column 80 holds 80 * 7 - 1500 = -940, so a crop shifted by one column would show.
    EXPECT_EQ(lida->GetScalarComponentAsDouble(lida->GetExtent()[0], 0, 0, 0),
              original->GetScalarComponentAsDouble(40, 0, 0, 0));
    EXPECT_EQ(lida->GetScalarComponentAsDouble(lida->GetExtent()[1], 0, 0, 0),
              original->GetScalarComponentAsDouble(80, 0, 0, 0));
    // Without the crop, the whole volume; the second volume is missing.
    ASSERT_TRUE(a.estudo->exportarVolume(emCasa("exp/todo.dfx"), 0, true, false, 0));
    // The extension decides the format written: .dfx is read back as an XML image, while the .dquz
    // above was read as a MetaImage.
    ASSERT_TRUE(ozra::volume::lerImagemXml(emCasa("exp/todo.dfx"), lida));
    EXPECT_TRUE(volumesIguais(original, lida));
    // Asking for the second volume when none is loaded returns false instead of exporting the
    // first one in its place.
    EXPECT_FALSE(a.estudo->exportarVolume(emCasa("exp/segundo.dquz"), 0, false, false, 2));
    EXPECT_FALSE(a.estudo->salvarVolumeStitch(2));
    // The refused stitch must not leave a file behind.
    EXPECT_FALSE(QFile::exists(emCasa("exp/VolumeStitch.dquz")));
}
