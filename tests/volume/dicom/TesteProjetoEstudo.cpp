// A converted study saved as its case project set and opened again; saves
// that fail at one file; the patient filters a save keeps and removes.

#include "../../views/slices/EstudoVistas.h"
#include "AmbienteAberturaDicom.h"

#include "app/CPosicao.h"
#include "app/ListasPontos.h"
#include "app/ParametrosImagem2d.h"
#include "drawings/CEditorDesenhos.h"
#include "stores/ArquivoCaso.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/Filtro.h"
#include "stores/RegistroCaso.h"
#include "support/LimiteGravacao.h"
#include "support/OuvinteVazio.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/ImportacaoDicom.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>
#include <cstring>

using ozra::teste::gravarSerie;
using ozra::teste::OpcoesSerie;

namespace {

/// The files a save writes into the case folder of a volume study with
/// drawings.
const QStringList kArquivosProjeto{"desenhos.dat", "filtros.dat",  "paciente.cef", "paciente.plan",
                                   "posicao.dat",  "projeto.json", "reload.dat"};

/// The axial pane's frame (the third window), rendered now; kept for
/// review under the build folder's screenshots/volume/.
vtkSmartPointer<vtkImageData> quadroAxial(CVolumeCTR& v, vtkRenderWindow* janela, const QString& nome) {
    // The slices are drawn first, so that the frame taken shows the current crop, position and
    // window and not an earlier picture.
    v.cortes->renderizarCortes();
    auto q = ozra::teste::quadro(janela);
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/volume");
    QDir().mkpath(pasta);
    auto w = vtkSmartPointer<vtkPNGWriter>::New();
    w->SetInputData(q);
    w->SetFileName((pasta + "/" + nome).toLocal8Bit().constData());
    w->Write();
    return q;
}

// Counts colour components, not pixels, so one changed pixel can add up to three. Both images must
// have the same size and three unsigned char components per point, since the loop runs on the size
// of the first one alone. A step of up to 2 is let through as rendering noise: 10 against 12 does
// not count, 10 against 13 does.
int diferencas(vtkImageData* a, vtkImageData* b) {
    const auto* pa = static_cast<const unsigned char*>(a->GetScalarPointer());
    const auto* pb = static_cast<const unsigned char*>(b->GetScalarPointer());
    int d = 0;
    for (long k = 0; k < a->GetNumberOfPoints() * 3; ++k)
        if (std::abs(pa[k] - pb[k]) > 2) ++d;
    return d;
}

/// A study opened as the window opens one: its own data store, published,
/// with its axial, sagittal and coronal panes in offscreen windows.
struct EstudoAberto {
    // Members are destroyed in reverse order, so the store and the listener, declared before the
    // study, outlive the study that was given pointers to them.
    CBuildPST dados;
    ozra::teste::OuvinteVazio ouvinte;
    std::unique_ptr<CVolumeCTR> v;
    QList<vtkSmartPointer<vtkRenderWindow>> janelas;

    explicit EstudoAberto(const QString& caminho) {
        v = std::make_unique<CVolumeCTR>(&dados);
        // The study is published before it is opened, so code that asks for the current volume
        // during the opening finds this one.
        configuracaoGlobal()->volumeAtual = v.get();
        v->setListener(&ouvinte);
        // A constructor returns nothing, so the result is kept in a field and each test has to
        // check it before it uses the study.
        aberto = v->abrir(caminho);
        // After a failed open, or when the study has no slice views, no windows are made and the
        // list stays empty.
        if (!aberto || !v->cortes) return;
        // The windows are stored in pane order, so index 2 of the list is pane 3, the axial one
        // that quadroAxial is given.
        for (int pane : {1, 2, 3}) {
            auto j = vtkSmartPointer<vtkRenderWindow>::New();
            j->SetSize(120, 120);
            j->OffScreenRenderingOn();
            janelas << j;
            v->cortes->adicionarCorte(j, pane);
        }
    }
    ~EstudoAberto() {
        // The published pointer is cleared only if it still names this study. When a second study
        // was opened while this one lived, the pointer belongs to that one and must not be touched
        // here.
        if (configuracaoGlobal()->volumeAtual == v.get()) configuracaoGlobal()->volumeAtual = nullptr;
    }
    bool aberto = false;
};

// Each test starts from a small series that has just been imported, with the paths of the DICOM
// folder, the volume file and the case folder at hand.
class ProjetoEstudo : public AmbienteAberturaDicom {
protected:
    void SetUp() override {
        AmbienteAberturaDicom::SetUp();
        // These studies have their slice views.
        configuracaoGlobal()->gravarValor(QStringLiteral("Teste"), QStringLiteral("N"), false);
        const QString serie = novaPasta(QStringLiteral("serie"));
        OpcoesSerie o;
        o.fatias = 8;
        o.lado = 24;
        ASSERT_FALSE(gravarSerie(serie, o).isEmpty());
        dicom = serie;
        QString erro;
        // The series folder serves as source and target. The import writes to the folder beside it
        // with "_Imagens" added, so the DICOM files and the case stay apart and the tests can open
        // either.
        ASSERT_TRUE(salvarVolumeInterno(serie, serie, 0, true, true, nullptr, &erro)) << erro.toStdString();
        volume = serie + QStringLiteral("_Imagens/Volume.dquz");
        caso = serie + QStringLiteral("_Imagens");
        ASSERT_TRUE(QFile::exists(volume));
    }

    /// Changes the study as a clinician would: a marked point, a crop, the
    /// axial slice moved, a phase keeping that view, a drawing.
    void editar(CVolumeCTR& v) {
        auto* p = new RegistroPonto();
        p->id = 7;
        p->x = 3.5;
        p->y = 4.25;
        p->z = 2;
        p->setNome(QStringLiteral("Gonio"));
        // The list holds plain pointers, so the point is made with new and handed over. The value
        // 7 and the coordinates are looked for again after the reopening.
        v.pontos->lista1.append(p);
        // The crop: the middle half of the volume along x and y, its upper
        // three quarters along z; the axial slice through it.
        double b[6];
        // VTK gives the bounds as x min, x max, y min, y max, z min, z max, while the crop box
        // keeps both minima of x and y before their maxima. With bounds of 0 to 24 along x and 0
        // to 8 along z, the box runs from 6 to 18 along x and from 2 to 8 along z.
        v.imagemAtual()->GetBounds(b);
        const double caixaNova[6] = {b[0] + (b[1] - b[0]) / 4, b[2] + (b[3] - b[2]) / 4, b[1] - (b[1] - b[0]) / 4,
                                     b[3] - (b[3] - b[2]) / 4, b[4] + (b[5] - b[4]) / 4, b[5]};
        // The fixture keeps its own copy of the box, because the tests compare it after the edited
        // study has been destroyed.
        std::copy(caixaNova, caixaNova + 6, caixa);
        // The box is filled in before the crop is switched on, so the crop takes effect with the
        // new limits.
        std::copy(caixaNova, caixaNova + 6, v.cortes->caixaRecorte);
        v.setRecorte(true);
        // Three quarters of the way up the volume: for 0 to 8 this gives (0 + 24) / 4 = 6, which
        // lies inside the cropped range of 2 to 8.
        corteAxial = (b[4] + 3 * b[5]) / 4;
        v.cortes->axial->setPosicaoCorte(corteAxial);
        // A window over the series' values, so that its pattern shows.
        double faixa[2];
        v.imagemBruta->GetScalarRange(faixa);
        ParametrosImagem2d janela;
        // The window spans the values of the volume and the level is their middle: 0 to 200 gives
        // 200 and 100. The lower limit of 1 keeps the width from being zero when all voxels are
        // equal.
        janela.window = std::max(1.0, faixa[1] - faixa[0]);
        janela.level = (faixa[0] + faixa[1]) / 2;
        janela.ambiente = 1;
        janela.opacidade = 1;
        v.cortes->aplicarJanela(janela, false);
        // The phase keeps the view as it is at this moment, so it must be added after the crop,
        // the slice and the window have been set.
        ASSERT_TRUE(v.adicionarNovaFase());
        auto* d = new CDesenho();
        d->tipo = 1;
        d->x = 1;
        d->y = 2;
        d->x2 = 8;
        d->y2 = 9;
        d->lado = 3;
        d->texto = QStringLiteral("linha");
        v.cortes->editorDesenhos->desenhos.append(d);
        // The lists were written directly, so the flag is raised here by hand. A save that
        // succeeds must lower it, and one that fails must leave it up.
        v.alterado = true;
    }

    static QMap<QString, QByteArray> bytes(const QString& pasta) {
        // Limited to the files of the project set, so the volume and the summary that the import
        // wrote do not enter the comparison.
        QMap<QString, QByteArray> r;
        for (const QString& n : kArquivosProjeto) r.insert(n, ozra::teste::lerArquivo(pasta + "/" + n));
        return r;
    }

    QString dicom, volume, caso;
    /// The crop box (x min, y min, x max, y max, z min, z max) and the axial
    /// slice that editar set.
    double caixa[6] = {};
    double corteAxial = 0;
};

// Gives the first phase with that description, or null when there is none; empty entries in the
// list are skipped. The phase still belongs to the store, so the pointer is good only while the
// store lives.
CFases* faseNomeada(CBuildPST& dados, const QString& nome) {
    for (CFases* f : dados.fases()->fases)
        if (f && f->textoDescricao() == nome) return f;
    return nullptr;
}

}  // namespace

TEST_F(ProjetoEstudo, SavedStudyOpensAgainWithItsPointsPhasesDrawingsCropAndVolume) {
    // These outlive the block below, in which the first study is opened, edited, saved and
    // destroyed. The second study can then get its contents only from the files.
    ozra::teste::VolumeReferencia voxels;
    QStringList antes;
    vtkSmartPointer<vtkImageData> salvoNaTela;
    {
        EstudoAberto a(volume);
        ASSERT_TRUE(a.aberto) << a.v->ultimoErro.toStdString();
        EXPECT_FALSE(a.v->naoConvertido);
        // The listing is taken before the save, so whatever appears later in the folder was
        // written by the save.
        antes = QDir(caso).entryList(QDir::Files);
        voxels = ozra::teste::deVtk(a.v->imagemBruta);
        // The zoom is set before editar keeps the phase, so the picture comparison at the end
        // covers the camera as well as the crop, slice and window.
        a.v->cortes->axial->renderer->GetActiveCamera()->Zoom(1.7);
        editar(*a.v);
        salvoNaTela = quadroAxial(*a.v, a.janelas[2], QStringLiteral("projeto_antes_de_salvar.png"));
        ASSERT_TRUE(a.v->salvarProjeto()) << a.v->falhasProjeto.join(", ").toStdString();
        EXPECT_FALSE(a.v->alterado);
        EXPECT_TRUE(roteiro.mostradas.isEmpty());
    }

    // Exactly the project set beside what the import wrote, and the
    // previews of the patient filters that a saved state names.
    QSet<QString> nomeados;
    QList<CPosicao*> estados;
    carregarPosicoes(&estados, caso + "/posicao.dat");
    // The states are handed to owning pointers before the state of reload.dat joins the list. That
    // one has its own owner, and taking it in here too would delete it twice.
    std::vector<std::unique_ptr<CPosicao>> lidos(estados.cbegin(), estados.cend());
    std::unique_ptr<CPosicao> recarga(carregarPosicao(caso + "/reload.dat"));
    estados << recarga.get();
    // The names are put in lower case because the previews are written in lower case, whatever the
    // case of the filter's own name.
    for (const CPosicao* e : estados)
        nomeados.insert(QFileInfo(QString::fromUtf8(e->filtro3d)).completeBaseName().toLower());
    for (const QString& n : QDir(caso).entryList(QDir::Files)) {
        // Files that were there before and the project set are accepted by name. Anything else has
        // to be the preview of a filter that a saved state names.
        if (antes.contains(n) || kArquivosProjeto.contains(n)) continue;
        EXPECT_TRUE(n.startsWith("fltpac") && n.endsWith(".bmp") && nomeados.contains(QFileInfo(n).completeBaseName()))
            << n.toStdString();
    }
    for (const QString& n : kArquivosProjeto) EXPECT_TRUE(QFileInfo(caso + "/" + n).isFile()) << n.toStdString();
    EXPECT_FALSE(QFile::exists(caso + "/desenhos_pan.dat"));

    EstudoAberto b(volume);
    ASSERT_TRUE(b.aberto) << b.v->ultimoErro.toStdString();
    const ozra::teste::VolumeReferencia denovo = ozra::teste::deVtk(b.v->imagemBruta);
    EXPECT_EQ(denovo.voxels, voxels.voxels);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(denovo.dim[i], voxels.dim[i]);
    // The marked point.
    ASSERT_EQ(b.v->pontos->lista1.size(), 1);
    const RegistroPonto& p = *b.v->pontos->lista1.first();
    EXPECT_EQ(p.id, 7);
    EXPECT_DOUBLE_EQ(p.x, 3.5);
    EXPECT_DOUBLE_EQ(p.y, 4.25);
    EXPECT_DOUBLE_EQ(p.z, 2);
    EXPECT_EQ(p.textoNome(), "Gonio");
    // The drawing, as the window reads it with the phases.
    QList<CDesenho*> desenhos;
    // The drawings are read straight from the file, so this part of the check does not depend on
    // what opening the study does with them.
    carregarArrayOfDesenho(caso + "/desenhos.dat", desenhos);
    ASSERT_EQ(desenhos.size(), 1);
    EXPECT_EQ(desenhos[0]->texto, "linha");
    EXPECT_DOUBLE_EQ(desenhos[0]->x2, 8);
    EXPECT_EQ(desenhos[0]->lado, 3);
    // The drawings that were read belong to the caller, and the list does not delete what its
    // pointers refer to.
    qDeleteAll(desenhos);
    // The phase with its saved view, which brings the crop and the slice back.
    CFases* fase = faseNomeada(b.dados, QStringLiteral("Nova posicao"));
    ASSERT_TRUE(fase);
    ASSERT_TRUE(fase->posicao);
    EXPECT_TRUE(fase->posicao->corte);
    EXPECT_DOUBLE_EQ(fase->posicao->Cropx1, caixa[0]);
    EXPECT_DOUBLE_EQ(fase->posicao->Cropz2, caixa[5]);
    // Opening the case must not switch the crop on by itself; only then does the crop found after
    // restaurarEstado come from the phase.
    EXPECT_FALSE(b.v->recorteLigado);
    // The slice is moved to the lower face of the crop, so that the picture clearly differs from
    // the saved one. Without this difference of more than 50 components, the zero found after the
    // restoration would prove little.
    b.v->cortes->axial->setPosicaoCorte(caixa[4]);
    EXPECT_GT(diferencas(salvoNaTela, quadroAxial(*b.v, b.janelas[2], QStringLiteral("projeto_reaberto.png"))), 50);
    b.v->restaurarEstado(fase->posicao);
    EXPECT_TRUE(b.v->recorteLigado);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(b.v->cortes->caixaRecorte[i], caixa[i]) << i;
    EXPECT_DOUBLE_EQ(b.v->cortes->axial->posicaoCorte(), corteAxial);
    // The axial pane shows again what it showed when the phase was kept.
    const auto restaurado = quadroAxial(*b.v, b.janelas[2], QStringLiteral("projeto_fase_restaurada.png"));
    // Zero is meant within the tolerance of diferencas, in which a step of up to 2 in a component
    // does not count.
    EXPECT_EQ(diferencas(salvoNaTela, restaurado), 0);
    // reload.dat holds the view of the save.
    EXPECT_TRUE(recarga->corte);
    EXPECT_DOUBLE_EQ(recarga->corteAxial, corteAxial);
    EXPECT_DOUBLE_EQ(recarga->Cropy2, caixa[3]);
}

// An empty list must still be written. If the save skipped it, desenhos.dat would keep the line
// from the first save and the deleted drawing would come back at the next opening.
TEST_F(ProjetoEstudo, DeletingEveryDrawingIsSavedToo) {
    {
        EstudoAberto a(volume);
        ASSERT_TRUE(a.aberto);
        editar(*a.v);
        ASSERT_TRUE(a.v->salvarProjeto());
        // Deleting the objects leaves their pointers in the list, so the list has to be cleared
        // before the save walks through it.
        qDeleteAll(a.v->cortes->editorDesenhos->desenhos);
        a.v->cortes->editorDesenhos->desenhos.clear();
        // The flag is not raised again after the first save, so salvarProjeto must write the files
        // when called, whatever the flag says.
        ASSERT_TRUE(a.v->salvarProjeto());
    }
    QList<CDesenho*> desenhos;
    carregarArrayOfDesenho(caso + "/desenhos.dat", desenhos);
    EXPECT_TRUE(desenhos.isEmpty());
}

// Each file of the set in turn is made impossible to write. The save must go on past it, report it
// alone, and leave a case that still opens with all the rest.
TEST_F(ProjetoEstudo, ASaveThatFailsAtOneFileKeepsTheOthersTheStudyChangedAndTellsTheUser) {
    for (const QString& alvo : kArquivosProjeto) {
        SCOPED_TRACE(alvo.toStdString());
        // Every round starts from the imported volume and its summary only. Points or phases from
        // the round before would upset the counts below.
        for (const QString& n : QDir(caso).entryList(QDir::Files))
            if (!n.endsWith(".dquz") && n != "Dicom.xml") QFile::remove(caso + "/" + n);
        QDir(caso + "/" + alvo).removeRecursively();
        roteiro.mostradas.clear();
        EstudoAberto a(volume);
        ASSERT_TRUE(a.aberto);
        editar(*a.v);
        ASSERT_TRUE(a.v->salvarProjeto());
        // This first save succeeds in full and gives the old contents against which the blocked
        // save is compared.
        const QMap<QString, QByteArray> velhos = bytes(caso);

        // A folder where the file should be: the rename cannot replace it.
        auto* segundo = new RegistroPonto();
        // The second point makes the new case file differ from the first one, so a file that was
        // left unwritten can be told from one written anew.
        segundo->id = 8;
        a.v->pontos->lista1.append(segundo);
        a.v->alterado = true;
        ASSERT_TRUE(QFile::remove(caso + "/" + alvo));
        // The folder inside keeps the blocking folder from being empty, so removing it as an empty
        // folder fails as well.
        ASSERT_TRUE(QDir().mkpath(caso + "/" + alvo + "/bloqueio"));

        EXPECT_FALSE(a.v->salvarProjeto());
        // The flag stays up as long as one file is missing, so the study still counts as having
        // unsaved changes.
        EXPECT_TRUE(a.v->alterado);
        // Exactly one failure means that the other files were tried and written, wherever in the
        // order the blocked one comes.
        ASSERT_EQ(a.v->falhasProjeto.size(), 1);
        EXPECT_TRUE(a.v->falhasProjeto.first().endsWith("/" + alvo));
        ASSERT_EQ(roteiro.mostradas.size(), 1);
        EXPECT_TRUE(roteiro.mostradas.first().texto.contains(alvo));
        // Every other file was written anew, whole.
        const QMap<QString, QByteArray> novos = bytes(caso);
        for (const QString& n : kArquivosProjeto)
            if (n != alvo) {
                EXPECT_FALSE(novos.value(n).isEmpty()) << n.toStdString();
            }
        // Only the case file is required to change, because the points are kept there and the new
        // point is the only edit between the two saves.
        if (alvo != "paciente.cef") {
            EXPECT_NE(novos.value("paciente.cef"), velhos.value("paciente.cef"));
        }

        // The case opens again with what was written.
        EstudoAberto b(volume);
        ASSERT_TRUE(b.aberto) << b.v->ultimoErro.toStdString();
        // Both points come from paciente.cef. When that file is the blocked one, a folder stands
        // in its place and the study opens with none.
        EXPECT_EQ(b.v->pontos->lista1.size(), alvo == "paciente.cef" ? 0 : 2);
        // A phase comes back with its view only if both the plan and the positions were written,
        // so the check is left out when either of them is the blocked file.
        if (alvo != "paciente.plan" && alvo != "posicao.dat") {
            CFases* fase = faseNomeada(b.dados, QStringLiteral("Nova posicao"));
            ASSERT_TRUE(fase);
            EXPECT_TRUE(fase->posicao);
        }
        // The clearing at the start of a round removes files only, so the blocking folder has to
        // go here, together with what it holds.
        QDir(caso + "/" + alvo).removeRecursively();
    }
}

// Here the write itself breaks off part of the way, unlike the blocked name above. The old file
// must survive because the new contents take its place only once they are complete.
TEST_F(ProjetoEstudo, ASaveCutByTheFileSizeLimitLeavesTheOldFilesWhole) {
    EstudoAberto a(volume);
    ASSERT_TRUE(a.aberto);
    editar(*a.v);
    ASSERT_TRUE(a.v->salvarProjeto());
    const QMap<QString, QByteArray> velhos = bytes(caso);
    // Twenty more points enlarge the case file, which is the one that must run into the limit.
    for (int i = 0; i < 20; ++i) {
        auto* p = new RegistroPonto();
        p->id = 100 + i;
        a.v->pontos->lista1.append(p);
    }
    a.v->alterado = true;
    // It starts as true, so the check below passes only if the save ran and reported its failure.
    bool salvo = true;
    {
        // The limit holds only inside this block. Reading the files back, reporting results and
        // opening the second study all happen after it is gone.
        ozra::teste::LimiteGravacao limite(600);
        salvo = a.v->salvarProjeto();
    }
    EXPECT_FALSE(salvo);
    EXPECT_TRUE(a.v->alterado);
    ASSERT_FALSE(a.v->falhasProjeto.isEmpty());
    // However many files fail, the user gets one message, and it has to name each of them.
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    const QMap<QString, QByteArray> depois = bytes(caso);
    for (const QString& f : a.v->falhasProjeto) {
        const QString n = QFileInfo(f).fileName();
        EXPECT_TRUE(roteiro.mostradas.first().texto.contains(n)) << n.toStdString();
        // A failure may concern a file outside the project set, for which no old contents were
        // kept to compare.
        if (velhos.contains(n)) {
            EXPECT_EQ(depois.value(n), velhos.value(n)) << n.toStdString();
        }
    }
    EXPECT_TRUE(a.v->falhasProjeto.join(' ').contains("paciente.cef"));
    // Nothing half written is left behind.
    for (const QString& n : QDir(caso).entryList(QDir::Files))
        EXPECT_FALSE(n.contains(".dat.") || n.contains(".cef.") || n.contains(".plan.")) << n.toStdString();

    EstudoAberto b(volume);
    ASSERT_TRUE(b.aberto);
    EXPECT_EQ(b.v->pontos->lista1.size(), 1);  // the case file of the first save
}

// Two filters are in the study's list, but only one is named by a saved state. The save must
// remove the other's files and its entry in the list, and must not touch files that are not
// patient filters.
TEST_F(ProjetoEstudo, PatientFiltersNoSavedStateNamesAreRemoved) {
    EstudoAberto a(volume);
    ASSERT_TRUE(a.aberto);
    const QString velho = QStringLiteral("fltPac01012020101010");
    const QString vivo = QStringLiteral("fltPac02022020101010");
    for (const QString& n : {velho, vivo}) {
        // The preview has a lower-case name while the filter file keeps its capital P, so the
        // clearing must find both spellings on a file system that tells them apart.
        ozra::teste::gravarArquivo(caso + "/" + n.toLower() + ".bmp", "BM");
        ozra::teste::gravarArquivo(caso + "/" + n + ".f3d", "f3d");
        auto f = std::make_unique<Filtro>();
        f->nome = caso + "/" + n + ".f3d";
        a.v->filtrosUsados.push_back(std::move(f));
    }
    auto* estado = new CPosicao();
    // The state names the filter by file name alone, while the study's list holds the full path.
    // The two must be matched by name, or the filter in use would be deleted.
    std::strcpy(estado->filtro3d, (vivo + ".f3d").toLatin1().constData());
    a.dados.posicoes()->append(estado);
    ozra::teste::gravarArquivo(caso + "/FLT016.bmp", "BM");  // not a patient filter

    ASSERT_TRUE(a.v->salvarProjeto());
    EXPECT_FALSE(QFile::exists(caso + "/" + velho.toLower() + ".bmp"));
    EXPECT_FALSE(QFile::exists(caso + "/" + velho + ".f3d"));
    EXPECT_TRUE(QFile::exists(caso + "/" + vivo.toLower() + ".bmp"));
    EXPECT_TRUE(QFile::exists(caso + "/" + vivo + ".f3d"));
    EXPECT_TRUE(QFile::exists(caso + "/FLT016.bmp"));
    QStringList usados;
    // The list must lose the removed filter too, or the study would go on naming a file that is no
    // longer there.
    for (const auto& f : a.v->filtrosUsados) usados << QFileInfo(f->nome).fileName();
    EXPECT_FALSE(usados.contains(velho + ".f3d"));
    EXPECT_TRUE(usados.contains(vivo + ".f3d"));
}

// The state kept beside a captured image also counts as a use of a filter, although neither the
// study's positions nor its phases mention it.
TEST_F(ProjetoEstudo, APatientFilterNamedOnlyByACapturesStateFileIsKept) {
    EstudoAberto a(volume);
    ASSERT_TRUE(a.aberto);
    const QString capturado = QStringLiteral("fltPac03032020101010");
    const QString solto = QStringLiteral("fltPac04042020101010");
    // Neither file is added to filtrosUsados, so the save has to find them by looking through the
    // case folder.
    for (const QString& n : {capturado, solto}) ozra::teste::gravarArquivo(caso + "/" + n + ".f3d", "f3d");
    CPosicao estado;
    std::strcpy(estado.filtro3d, (capturado + ".f3d").toLatin1().constData());
    ASSERT_TRUE(salvarPosicao(estado, caso + "/Coro_1x1_30x40_1_1.jpg.ozpos"));
    // A state file that is not one (a folder of that name) names nothing.
    QDir().mkpath(caso + "/pasta.jpg.ozpos");

    // The folder with the name of a state file must neither make the save fail nor stop the real
    // state file beside it from being read.
    ASSERT_TRUE(a.v->salvarProjeto());
    EXPECT_TRUE(QFile::exists(caso + "/" + capturado + ".f3d"));
    EXPECT_FALSE(QFile::exists(caso + "/" + solto + ".f3d"));
}

// The same series is opened in two ways, from its DICOM folder and from the volume that the import
// made of it. Only the first may carry the mark.
TEST_F(ProjetoEstudo, AStudyReadStraightFromDicomIsMarkedUnconverted) {
    Estudo e;
    ASSERT_TRUE(e.v->abrir(dicom)) << e.v->ultimoErro.toStdString();
    EXPECT_TRUE(e.v->naoConvertido);
    // The case takes the scanner of the first DICOM file: five characters
    // of its model, in lower case.
    EXPECT_EQ(RegistroCaso::texto(e.v->caso->aparelho), "tomo ");
    EstudoAberto convertido(volume);
    ASSERT_TRUE(convertido.aberto);
    EXPECT_FALSE(convertido.v->naoConvertido);
}

// The live point stays in the angulated frame, and the file gets it turned about the centre of the
// volume. An angle of 0 must leave the point alone; 10 shows the turn.
TEST_F(ProjetoEstudo, AnAngulatedCaseIsSavedUnangulatedAndTheLiveStudyStaysAsItIs) {
    const struct { double angz; } casos[] = {{0}, {10}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.angz);
        // Without this the second round would open with the point saved by the first, and the list
        // would hold two.
        QFile::remove(caso + "/paciente.cef");
        EstudoAberto a(volume);
        ASSERT_TRUE(a.aberto);
        // With the other two angles at zero the turn is about z alone, so the expected point can
        // be worked out below in two dimensions.
        a.v->caso->angx = a.v->caso->angy = 0;
        a.v->caso->angz = k.angz;
        auto* p = new RegistroPonto();
        p->id = 9;
        p->x = 7;
        p->y = 1;
        p->z = 3;
        a.v->pontos->lista1.append(p);
        ASSERT_TRUE(a.v->salvarProjeto());
        // If the save turned the study's own points and not copies, every save would move them a
        // little further.
        EXPECT_DOUBLE_EQ(p->x, 7);  // the live point
        EXPECT_DOUBLE_EQ(p->y, 1);

        double c[3];
        a.v->imagemAtual()->GetCenter(c);
        const double r = k.angz * M_PI / 180;
        // A plain rotation about the centre. For a centre of (10, 10) and 10 degrees, the point
        // (7, 1) goes to x = 10 - 0.985 * 3 + 0.174 * 9, about 8.61, and y = 10 - 0.174 * 3 -
        // 0.985 * 9, about 0.62. For 0 degrees it stays (7, 1).
        const double ex = c[0] + std::cos(r) * (7 - c[0]) - std::sin(r) * (1 - c[1]);
        const double ey = c[1] + std::sin(r) * (7 - c[0]) + std::cos(r) * (1 - c[1]);
        RegistroCaso lido{};
        ListasPontos listas;
        carregarCaso(caso + "/paciente.cef", &lido, &listas);
        ASSERT_EQ(listas.lista1.size(), 1);
        EXPECT_NEAR(listas.lista1[0]->x, ex, 1e-9);
        EXPECT_NEAR(listas.lista1[0]->y, ey, 1e-9);
        EXPECT_NEAR(listas.lista1[0]->z, 3, 1e-9);
        // The angle is stored unchanged beside the turned points, so the file still tells how the
        // case was angulated.
        EXPECT_DOUBLE_EQ(lido.angz, k.angz);
        // carregarCaso fills the lists with new points that belong to the caller, so both lists
        // are emptied here.
        qDeleteAll(listas.lista1);
        qDeleteAll(listas.lista2);
    }
}

namespace {

/// Keeps what the study asked the window to show.
struct OuvinteMensagens : ozra::teste::OuvinteVazio {
    struct Mensagem {
        QString texto, controle, parametro;
    };
    QList<Mensagem> mensagens;
    void showMessage(QString msg, QString controle, QString parametro) override {
        // The three parts are kept apart, so a test can check the message key and the parameter
        // without depending on the language of the text.
        mensagens.append({msg, controle, parametro});
    }
};

}  // namespace

TEST_F(ProjetoEstudo, AModelWhosePropertyFileCannotBeWrittenIsNamedToTheUser) {
    OuvinteMensagens ouvinte;  // outlives the study that calls it
    EstudoAberto a(volume);
    ASSERT_TRUE(a.aberto);
    // Replaces the silent listener that EstudoAberto installed, so messages from here on are
    // recorded.
    a.v->setListener(&ouvinte);
    // An imported model beside the case, placed by the user.
    const QString modelo = caso + QStringLiteral("/guia ç.stl");
    ozra::teste::gravarArquivo(modelo, "solid x\nendsolid x\n");
    vtkNew<vtkActor> ator;
    // The position is what the property file must record: its first line is checked below as
    // "1.000 2.000 3.000".
    ator->SetPosition(1, 2, 3);
    ASSERT_TRUE(a.v->elementos->adicionarAtor(ator, modelo, 0, 0, 0, false));
    a.v->alterado = true;
    ASSERT_TRUE(a.v->salvarProjeto());
    EXPECT_TRUE(ouvinte.mensagens.isEmpty());
    const QByteArray antes = ozra::teste::lerArquivo(modelo + ".prop");
    EXPECT_TRUE(antes.startsWith("1.000 2.000 3.000\n"));

    // The file cannot be made: a folder holds its name (permissions would
    // not stop the root user the tests may run as).
    ASSERT_TRUE(QFile::remove(modelo + ".prop"));
    ASSERT_TRUE(QDir().mkpath(modelo + ".prop/bloqueio"));
    roteiro.mostradas.clear();
    a.v->alterado = true;
    // The property file is not one of the project set, yet its failure must fail the whole save
    // and keep the study marked as changed.
    EXPECT_FALSE(a.v->salvarProjeto());
    EXPECT_TRUE(a.v->alterado);
    ASSERT_EQ(ouvinte.mensagens.size(), 1);
    EXPECT_EQ(ouvinte.mensagens.first().controle, QStringLiteral("msg.impossivelsalvar"));
    // The parameter is the model's path without ".prop", because the text adds that ending itself
    // after its %0.
    EXPECT_EQ(ouvinte.mensagens.first().parametro, modelo);
    EXPECT_TRUE(ouvinte.mensagens.first().texto == QStringLiteral("Impossible to save element %0.prop") ||
                ouvinte.mensagens.first().texto == QStringLiteral("Impossivel salvar elemento %0.prop"));
    EXPECT_TRUE(a.v->falhasProjeto.contains(modelo + ".prop"));
    QDir(modelo + ".prop").removeRecursively();
}
