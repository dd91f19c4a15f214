// What the study writes for other programs lies where the study lies in the
// patient. A phantom series whose first file is at (-121.25, -96.5, 37) mm,
// in four ways a scanner may write it (slices one way and the other, rows
// the other way, a tilted series), is opened through the DICOM road; every
// export is read back as other programs read it (pydicom, nibabel and numpy
// in tests/support/leitura_paciente.py) and compared with the series in
// LPS millimetres:
//   - the bone surface as PLY and OBJ (the skull routine's writer), as STL
//     (an element's export, and the analysis drawings' writer): every
//     vertex on the 600 threshold of the CT within half a voxel, the STL
//     facets facing out;
//   - a mask on a 0.45 mm grid of its own as NIfTI: its labelled voxels on
//     the bone, qform and sform set;
//   - the derived series, in both row orders: its positions those of the
//     input, every voxel equal to the input's at the same place, instance
//     numbers 1 to N;
//   - the STL brought back in (the import's placement): on the study's
//     surface in the world.
// The case folder then records the frame, and a case opened again exports
// to the same place.

#include "AmbienteAberturaDicom.h"

#include "support/LeituraPaciente.h"

#include "stores/CAtor.h"
#include "support/dicom/FantasmaPaciente.h"
#include "views/slices/LeitorStl.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ExportacaoMalha.h"
#include "volume/ExportacaoSerieDicom.h"
#include "volume/GeometriaAnalise.h"
#include "volume/ImportacaoDicom.h"
#include "volume/ReferencialPaciente.h"
#include "volume/nifti/NIfTIUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <vtkActor.h>
#include <vtkCleanPolyData.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkImageThreshold.h>
#include <vtkMarchingCubes.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

using ozra::teste::FantasmaPaciente;

namespace {

constexpr double kLimiar = 600;

QJsonObject leitura(const QStringList& argumentos) {
    return ozra::teste::leituraPaciente(argumentos);
}

struct Caso {
    const char* nome;
    FantasmaPaciente fantasma;
};

std::vector<Caso> casos() {
    std::vector<Caso> r;
    FantasmaPaciente base;
    r.push_back({"slices along the normal", base});
    FantasmaPaciente contrario = base;
    contrario.sentidoFatias = -1;
    r.push_back({"slices against the normal", contrario});
    FantasmaPaciente linhas = base;
    linhas.coluna = {0, -1, 0};
    r.push_back({"rows the other way", linhas});
    FantasmaPaciente inclinado = base;
    const double a = 20 * M_PI / 180;
    inclinado.coluna = {0, std::cos(a), std::sin(a)};
    inclinado.linha = {std::cos(a / 2), 0, -std::sin(a / 2)};
    // Keep the two directions orthogonal.
    const auto& c = inclinado.coluna;
    auto& l = inclinado.linha;
    const double d = l[0] * c[0] + l[1] * c[1] + l[2] * c[2];
    for (int e = 0; e < 3; ++e) l[e] -= d * c[e];
    const double n = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    for (double& v : l) v /= n;
    r.push_back({"tilted", inclinado});
    return r;
}

/// The bone surface of the study's current image in its world.
vtkSmartPointer<vtkPolyData> superficie(vtkImageData* imagem) {
    vtkNew<vtkMarchingCubes> mc;
    mc->SetInputData(imagem);
    mc->SetValue(0, kLimiar);
    mc->ComputeNormalsOff();
    mc->Update();
    auto m = vtkSmartPointer<vtkPolyData>::New();
    m->DeepCopy(mc->GetOutput());
    return m;
}

/// The bone of `imagem` on a 0.45 mm grid of its own (as the canal's mask
/// has), 1 on bone and 0 elsewhere.
vtkSmartPointer<vtkImageData> mascaraPropria(vtkImageData* imagem) {
    vtkNew<vtkImageThreshold> osso;
    osso->SetInputData(imagem);
    osso->ThresholdByUpper(kLimiar);
    osso->SetInValue(1);
    osso->SetOutValue(0);
    osso->SetOutputScalarTypeToUnsignedChar();
    vtkNew<vtkImageReslice> grade;
    grade->SetInputConnection(osso->GetOutputPort());
    grade->SetOutputSpacing(0.45, 0.45, 0.45);
    grade->SetInterpolationModeToNearestNeighbor();
    grade->Update();
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->DeepCopy(grade->GetOutput());
    return m;
}

class ReferencialPaciente : public AmbienteAberturaDicom {
protected:
    /// Every export of the study `e` (read from `serie`) into `pasta`,
    /// checked in LPS against `serie`.
    void conferirExportacoes(CVolumeCTR& e, const QString& serie, const QString& pasta, const FantasmaPaciente& f) {
        ASSERT_TRUE(e.eixosPaciente.conhecido);
        QDir().mkpath(pasta);
        const EixosPaciente r = ozra::volume::referencialAtual(e);
        vtkImageData* imagem = e.imagemAtual();
        ASSERT_TRUE(imagem);
        const auto c = f.centro();

        // The skull routine's writer: PLY and OBJ.
        for (const char* nome : {"Cranio.ply", "Cranio.obj"}) {
            const QString arquivo = QDir(pasta).filePath(QString::fromLatin1(nome));
            QString erro;
            ASSERT_TRUE(exportacaoMalha::gerarSuperficieArquivo(imagem, arquivo, kLimiar, &erro, &r))
                << erro.toStdString();
            const QJsonObject o = leitura({QStringLiteral("malha-limiar"), serie, arquivo, QString::number(kLimiar)});
            ASSERT_GT(o["vertices"].toInt(), 200) << nome;
            EXPECT_EQ(o["no_limiar"].toInt(), o["vertices"].toInt()) << nome;
        }

        // An element's STL export, placed as in the scene.
        const QString baseStl = QDir(pasta).filePath(QStringLiteral("osso"));
        vtkSmartPointer<vtkPolyData> osso = superficie(imagem);
        CAtor a;
        a.nome = baseStl;
        vtkNew<vtkActor> ator;
        a.ator = ator;
        vtkNew<vtkPolyDataMapper> mapper;
        mapper->SetInputData(osso);
        ator->SetMapper(mapper);
        exportacaoMalha::Opcoes o;
        o.formato = QStringLiteral("stl");
        o.posicionado = true;
        QString stl, erro;
        ASSERT_TRUE(exportarMalha(e, &a, o, nullptr, 0, &stl, &erro)) << erro.toStdString();
        {
            const QJsonObject m = leitura({QStringLiteral("malha-limiar"), serie, stl, QString::number(kLimiar)});
            ASSERT_GT(m["vertices"].toInt(), 200);
            EXPECT_EQ(m["no_limiar"].toInt(), m["vertices"].toInt());
            // A mirrored frame turns the triangles round: they still face out.
            const QJsonObject n = leitura({QStringLiteral("malha-normais"), stl, QString::number(c[0]),
                                           QString::number(c[1]), QString::number(c[2])});
            EXPECT_GT(n["para_fora"].toInt(), 0.9 * n["facetas"].toInt());
        }

        // The analysis drawings' STL writer (the turned twin aside).
        {
            const QString desenho = QDir(pasta).filePath(QStringLiteral("desenho.stl"));
            ASSERT_TRUE(exportacaoMalha::gravarStlComGirado(desenho, osso, &erro, &r)) << erro.toStdString();
            const QJsonObject m = leitura({QStringLiteral("malha-limiar"), serie, desenho, QString::number(kLimiar)});
            EXPECT_EQ(m["no_limiar"].toInt(), m["vertices"].toInt());
        }

        // The mask on its own grid as NIfTI.
        {
            const QString nii = QDir(pasta).filePath(QStringLiteral("mascara.nii"));
            vtkSmartPointer<vtkImageData> mascara = mascaraPropria(imagem);
            ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nii.toStdString(), mascara, -1, &r.paraLps[0][0]));
            const QJsonObject m = leitura({QStringLiteral("nifti-estrutura"), serie, nii, QString::number(kLimiar)});
            ASSERT_GT(m["rotulados"].toInt(), 1000);
            EXPECT_GT(m["na_estrutura"].toInt(), 0.98 * m["rotulados"].toInt());
            EXPECT_GE(m["qform"].toInt(), 1);
            EXPECT_GE(m["sform"].toInt(), 1);
            for (const QJsonValue v : m["espacamento"].toArray()) EXPECT_NEAR(v.toDouble(), 0.45, 1e-3);
            // Read back with the frame it comes back onto its world grid.
            vtkSmartPointer<vtkImageData> lida = NIfTIUtils::LoadNIfTI(nii.toStdString(), &r.paraLps[0][0]);
            ASSERT_TRUE(lida);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(lida->GetOrigin()[i], mascara->GetOrigin()[i] + mascara->GetExtent()[2 * i] * 0.45, 1e-3);
                EXPECT_NEAR(lida->GetSpacing()[i], 0.45, 1e-4);
            }
        }

        // The derived series, rows and slices either way: every voxel in its
        // place, and in one of the two orders the files are the input's.
        int ordensComoEntrada = 0;
        for (const bool inverter : {true, false}) {
            const QString derivada =
                QDir(pasta).filePath(inverter ? QStringLiteral("derivada-inv/") : QStringLiteral("derivada/"));
            ASSERT_TRUE(salvarSerieDicomDerivada(imagem, derivada, false, inverter, nullptr, &erro, &r))
                << erro.toStdString();
            const QJsonObject s = leitura({QStringLiteral("serie-igual"), serie, derivada});
            if (s["posicoes_iguais"].toBool()) ++ordensComoEntrada;
            EXPECT_EQ(s["no_lugar"].toInt(), s["voxels"].toInt()) << "inverter " << inverter;
            EXPECT_EQ(s["iguais"].toInt(), s["voxels"].toInt()) << "inverter " << inverter;
            const QJsonArray n = s["instancias"].toArray();
            ASSERT_EQ(n.size(), f.fatias);
            for (int k = 0; k < n.size(); ++k) EXPECT_EQ(n[k].toInt(), k + 1);
        }
        EXPECT_EQ(ordensComoEntrada, 1);

        // The STL back in: the import's placement (patient to world) puts it
        // on the study's surface.
        {
            auto lida = vtkSmartPointer<vtkPolyData>::New();
            ASSERT_TRUE(lerStl(stl, lida, &erro, true)) << erro.toStdString();
            vtkNew<vtkMatrix4x4> paraMundo;
            ASSERT_TRUE(ozra::volume::matrizDoPaciente(r, paraMundo));
            vtkNew<vtkTransform> t;
            t->SetMatrix(paraMundo);
            vtkNew<vtkTransformPolyDataFilter> mundo;
            mundo->SetInputData(lida);
            mundo->SetTransform(t);
            mundo->Update();
            double b1[6], b2[6];
            mundo->GetOutput()->GetBounds(b1);
            osso->GetBounds(b2);
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(b1[i], b2[i], 1e-3) << i;
        }
    }
};

TEST_F(ReferencialPaciente, EveryExportLiesOnTheCtInThePatientsFrame) {
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(caso.nome);
        const QString serie =
            novaPasta(QStringLiteral("serie-%1").arg(QString::fromLatin1(caso.nome).replace(' ', '-')));
        ASSERT_FALSE(caso.fantasma.gravar(serie).isEmpty());
        Estudo e;
        ASSERT_TRUE(e.v->abrir(serie)) << e.v->ultimoErro.toStdString();
        conferirExportacoes(*e.v, serie, serie + QStringLiteral("_exportado"), caso.fantasma);
    }
}

// The voxels flipped by the scanner's setting ("FlipZ" 3, y and z) keep
// their place in the patient: the exports still lie on the CT.
TEST_F(ReferencialPaciente, AFlipOnReadingKeepsEachVoxelInItsPlace) {
    const FantasmaPaciente f;
    const QString serie = novaPasta(QStringLiteral("serie"));
    ASSERT_FALSE(f.gravar(serie).isEmpty());
    configuracaoGlobal()->gravarValor(QStringLiteral("FlipZ"), QStringLiteral("3"), false);
    Estudo e;
    ASSERT_TRUE(e.v->abrir(serie)) << e.v->ultimoErro.toStdString();
    configuracaoGlobal()->gravarValor(QStringLiteral("FlipZ"), QString(), false);
    conferirExportacoes(*e.v, serie, raiz + QStringLiteral("/invertido"), f);
}

// The safe mode reads with ITK (rows as they are, the origin moved to 0):
// the frame follows.
TEST_F(ReferencialPaciente, TheSafeModesReadGivesTheSamePlace) {
    FantasmaPaciente f;
    f.coluna = {0, -1, 0};
    const QString serie = novaPasta(QStringLiteral("serie"));
    ASSERT_FALSE(f.gravar(serie).isEmpty());
    escolherSeguro();
    configuracaoGlobal()->gravarValor(QStringLiteral("abrirAvancado"), QStringLiteral("S"), false);
    Estudo e;
    ASSERT_TRUE(e.v->abrir(serie)) << e.v->ultimoErro.toStdString();
    EXPECT_DOUBLE_EQ(e.v->imagemBruta->GetOrigin()[0], 0);
    conferirExportacoes(*e.v, serie, raiz + QStringLiteral("/seguro"), f);
}

// The case keeps the frame beside its volume: opened again from the case
// (the volume file knows only its grid), the study exports to the same
// place; a damaged record leaves the program's own frame.
TEST_F(ReferencialPaciente, TheCaseRecordsTheFrameForItsNextOpening) {
    FantasmaPaciente f;
    f.sentidoFatias = -1;
    const QString serie = novaPasta(QStringLiteral("serie"));
    ASSERT_FALSE(f.gravar(serie).isEmpty());
    QString caso;
    {
        Estudo e;
        ASSERT_TRUE(e.v->abrir(serie)) << e.v->ultimoErro.toStdString();
        QString erro;
        ASSERT_TRUE(gravarVolumeCaso(*e.v, &erro)) << erro.toStdString();
        caso = e.v->pastaCaso;
    }
    ASSERT_TRUE(QFileInfo::exists(ozra::volume::arquivoReferencial(caso)));
    {
        Estudo e;
        ASSERT_TRUE(e.v->abrir(QDir(caso).filePath(QStringLiteral("Volume.dquz")))) << e.v->ultimoErro.toStdString();
        conferirExportacoes(*e.v, serie, raiz + QStringLiteral("/reaberto"), f);
    }
    QFile danificado(ozra::volume::arquivoReferencial(caso));
    ASSERT_TRUE(danificado.open(QIODevice::WriteOnly));
    danificado.write("{\"lps\": [1, 2, \"x\"]}");
    danificado.close();
    Estudo e;
    ASSERT_TRUE(e.v->abrir(QDir(caso).filePath(QStringLiteral("Volume.dquz"))));
    EXPECT_FALSE(e.v->eixosPaciente.conhecido);
}

// The map itself: LPS and back, a mirror about a plane, a move, a
// composition, and its record; degenerate input changes nothing.
TEST(EixosPacienteMapa, GoesToThePatientAndBack) {
    EixosPaciente r;
    const double o[3] = {5, -2, 10}, s[3] = {0.5, 0.5, 2};
    const double p0[3] = {-121.25, -96.5, 37};
    const double passos[3][3] = {{0.5, 0, 0}, {0, -0.5, 0}, {0, 0, -1.9}};
    ASSERT_TRUE(r.definirGrade(o, s, p0, passos));
    const double mundo[3] = {7.5, 3, 14};
    double lps[3], volta[3];
    r.paraPaciente(mundo, lps);
    // Voxel (5, 10, 2): p0 + 5 * (0.5, 0, 0) + 10 * (0, -0.5, 0) + 2 * (0, 0, -1.9).
    EXPECT_NEAR(lps[0], -118.75, 1e-9);
    EXPECT_NEAR(lps[1], -101.5, 1e-9);
    EXPECT_NEAR(lps[2], 33.2, 1e-9);
    ASSERT_TRUE(r.doPaciente(lps, volta));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(volta[i], mundo[i], 1e-9);
    EXPECT_EQ(r.ladoDoEixo(1, false), 'A');

    // Mirrored about y = 8: the voxel now at 2 * 8 - 3 lies where the one at
    // 3 lay.
    EixosPaciente m = r;
    m.espelhar(1, 8);
    const double espelho[3] = {7.5, 13, 14};
    double lpsEspelho[3];
    m.paraPaciente(espelho, lpsEspelho);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lpsEspelho[i], lps[i], 1e-9);
    EXPECT_EQ(m.ladoDoEixo(1, false), 'P');

    // The origin moved to 0 (by -o): the voxel keeps its LPS place.
    EixosPaciente t = r;
    const double menosO[3] = {-o[0], -o[1], -o[2]};
    t.transladar(menosO);
    const double movido[3] = {mundo[0] - o[0], mundo[1] - o[1], mundo[2] - o[2]};
    double lpsMovido[3];
    t.paraPaciente(movido, lpsMovido);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lpsMovido[i], lps[i], 1e-9);

    // A new world whose x was the old world's x + (1, 0, 0).
    EixosPaciente c = r;
    const double desloca[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    c.compor(desloca);
    const double antes[3] = {mundo[0] - 1, mundo[1], mundo[2]};
    double lpsComposto[3];
    c.paraPaciente(antes, lpsComposto);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lpsComposto[i], lps[i], 1e-9);

    // The record, and what it refuses.
    EixosPaciente lido;
    ASSERT_TRUE(lido.deJson(r.paraJson()));
    EXPECT_TRUE(lido.conhecido);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(lido.paraLps[i][j], r.paraLps[i][j]);
    EixosPaciente recusado;
    QJsonObject singular = r.paraJson();
    singular[QStringLiteral("lps")] = QJsonArray{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_FALSE(recusado.deJson(singular));
    EXPECT_FALSE(recusado.deJson(QJsonObject{{QStringLiteral("lps"), QJsonArray{1, 2, 3}}}));
    // Frames no scan has, whose round trip loses millimetres (from the
    // frame's fuzz target): an axis of 10^15, axes nearly in one plane, an
    // origin kilometres away; a tilted frame of a tenth of a mm still reads.
    const struct {
        QJsonArray lps;
        bool lido;
    } quadros[] = {
        {{6.7e15, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, false},
        {{1, 1, 0, 0, 0, 1e-7, 0, 0, 0, 0, 1, 0}, false},
        {{1, 0, 0, 9e13, 0, 1, 0, 0, 0, 0, 1, 0}, false},
        {{1e-4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, false},
        {{0.1, 0.02, 0, -75.5, -0.02, 0.1, 0, -90.25, 0, 0, -0.1, 120}, true},
    };
    for (const auto& q : quadros) {
        EixosPaciente e;
        EXPECT_EQ(e.deJson(QJsonObject{{QStringLiteral("lps"), q.lps}}), q.lido) << q.lps.at(0).toDouble();
        EXPECT_EQ(e.conhecido, q.lido);
    }
    EXPECT_FALSE(recusado.conhecido);
    const double zero[3] = {0, 0, 0};
    EXPECT_FALSE(recusado.definirGrade(o, zero, p0, passos));

    // Unknown, the program's own frame stands.
    double proprio[3];
    recusado.paraPaciente(mundo, proprio);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(proprio[i], mundo[i]);
}

// Tried as a new user would: the example study's bone surface exported as
// STL and its canal's mask as NIfTI, opened together with the study's DICOM
// series in another DICOM-aware library's readers (ITK reads the series and
// the NIfTI, VTK the STL: tests/cruzada/verificar_cruzado.py): the three
// agree in patient space.
TEST_F(ReferencialPaciente, TheExampleStudysExportsAgreeInItkAndVtk) {
    const QString exemplo = novaPasta(QStringLiteral("FantasmaCBCT"));
    QProcess gerador;
    gerador.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OZRA_SOURCE_DIR "/scripts/exemplo-cbct"), exemplo,
                                                       QStringLiteral("--voxel"), QStringLiteral("1.0")});
    ASSERT_TRUE(gerador.waitForFinished(180000));
    ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
    Estudo e;
    ASSERT_TRUE(e.v->abrir(exemplo)) << e.v->ultimoErro.toStdString();
    ASSERT_TRUE(e.v->eixosPaciente.conhecido);
    vtkImageData* imagem = e.v->imagemAtual();
    const QString saida = raiz + QStringLiteral("/exportado");
    QDir().mkpath(saida);

    // The bone surface, as an element's STL export.
    constexpr double kOsso = 700;
    vtkNew<vtkMarchingCubes> mc;
    mc->SetInputData(imagem);
    mc->SetValue(0, kOsso);
    mc->Update();
    CAtor a;
    a.nome = QDir(saida).filePath(QStringLiteral("osso"));
    vtkNew<vtkActor> ator;
    a.ator = ator;
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(mc->GetOutputPort());
    ator->SetMapper(mapper);
    exportacaoMalha::Opcoes o;
    o.formato = QStringLiteral("stl");
    QString stl, erro;
    ASSERT_TRUE(exportarMalha(*e.v, &a, o, nullptr, 0, &stl, &erro)) << erro.toStdString();

    // The canal's mask (the phantom's canal, 120) on a 0.45 mm grid of its own.
    vtkNew<vtkImageThreshold> canal;
    canal->SetInputData(imagem);
    canal->ThresholdBetween(100, 140);
    canal->SetInValue(1);
    canal->SetOutValue(0);
    canal->SetOutputScalarTypeToUnsignedChar();
    vtkNew<vtkImageReslice> grade;
    grade->SetInputConnection(canal->GetOutputPort());
    grade->SetOutputSpacing(0.45, 0.45, 0.45);
    grade->SetInterpolationModeToNearestNeighbor();
    grade->Update();
    const EixosPaciente r = ozra::volume::referencialAtual(*e.v);
    const QString nii = QDir(saida).filePath(QStringLiteral("canal_mandibular.nii"));
    ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nii.toStdString(), grade->GetOutput(), -1, &r.paraLps[0][0]));

    QProcess script;
    script.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(OZRA_SOURCE_DIR "/tests/cruzada/verificar_cruzado.py"), QStringLiteral(OZRA_LEITOR_ITK),
         exemplo, stl, nii, QString::number(kOsso), QStringLiteral("100"), QStringLiteral("140")});
    ASSERT_TRUE(script.waitForFinished(180000));
    const QByteArray relato = script.readAllStandardOutput();
    EXPECT_EQ(script.exitCode(), 0) << relato.constData() << script.readAllStandardError().constData();
    const QJsonObject j = QJsonDocument::fromJson(relato).object();
    EXPECT_GT(j["vertices"].toInt(), 1000);
    EXPECT_GT(j["rotulados"].toInt(), 1000);
}

// Turned as a whole (the 3D view's angulation), the study shows the voxels
// in a turned world: what it exports from that world still lies on the CT.
TEST_F(ReferencialPaciente, AnAngulatedStudyExportsWhereItsVoxelsLie) {
    const FantasmaPaciente f;
    const QString serie = novaPasta(QStringLiteral("serie"));
    ASSERT_FALSE(f.gravar(serie).isEmpty());
    Estudo e;
    ASSERT_TRUE(e.v->abrir(serie)) << e.v->ultimoErro.toStdString();
    ASSERT_TRUE(e.v->volume3d);
    e.v->volume3d->setAngulacao(12, -7, 20, false, false);
    ASSERT_TRUE(e.v->angulado);
    const EixosPaciente r = ozra::volume::referencialAtual(*e.v);
    const QString ply = raiz + QStringLiteral("/angulado/Cranio.ply");
    QDir().mkpath(QFileInfo(ply).absolutePath());
    QString erro;
    ASSERT_TRUE(exportacaoMalha::gerarSuperficieArquivo(e.v->imagemAtual(), ply, kLimiar, &erro, &r))
        << erro.toStdString();
    const QJsonObject m = leitura({QStringLiteral("malha-limiar"), serie, ply, QString::number(kLimiar)});
    ASSERT_GT(m["vertices"].toInt(), 200);
    // The turned image is resampled (linear): its surface may stray a little.
    EXPECT_GT(m["no_limiar"].toInt(), 0.97 * m["vertices"].toInt());
    // The reading frame alone would put it elsewhere.
    const QJsonObject semGiro = [&] {
        exportacaoMalha::gerarSuperficieArquivo(e.v->imagemAtual(), ply, kLimiar, &erro, &e.v->eixosPaciente);
        return leitura({QStringLiteral("malha-limiar"), serie, ply, QString::number(kLimiar)});
    }();
    EXPECT_LT(semGiro["no_limiar"].toInt(), 0.8 * semGiro["vertices"].toInt());
}

}  // namespace
