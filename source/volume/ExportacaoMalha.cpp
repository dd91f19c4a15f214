/*
 * Brings the study's surfaces and volumes out of the program. An element's mesh is placed in the
 * scene, carried to the patient's frame and written to a file, while a volume element is resampled
 * into an image the caller supplies. The mesh files all go through gravarMalha, which picks a VTK
 * writer by extension; the writer fills a temporary file, and its bytes are then saved at the
 * target. A failed export returns false and leaves its reason in `erro` when the caller passed
 * one.
 */
#include "volume/ExportacaoMalha.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/GravacaoSegura.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"
#include "volume/ErrosVtk.h"
#include "volume/ReferencialPaciente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include <vtkAbstractMapper3D.h>
#include <vtkActor.h>
#include <vtkCleanPolyData.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMapper.h>
#include <vtkMarchingCubes.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBJWriter.h>
#include <vtkPLYWriter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVolume.h>
#include <vtkXMLPolyDataWriter.h>

namespace {

// Lets a caller store the reason and fail in one return statement; a null `erro` drops the reason.
bool falha(QString* erro, const QString& motivo) {
    if (erro) *erro = motivo;
    return false;
}

/// Where the extension of `base` starts: its last "." inside the file
/// name (a "." of a folder is not the file's), or -1.
int inicioExtensao(const QString& base) {
    // "canal.stl" gives 5; "/a.b/canal" gives -1, because its last "." at 2 comes before its last
    // "/" at 4.
    const int ponto = base.lastIndexOf(QLatin1Char('.'));
    return ponto > base.lastIndexOf(QLatin1Char('/')) ? ponto : -1;
}

/// Runs the VTK writer `w` into a private temporary file and hands its
/// bytes to the safe save of `caminho`.
template <class Writer>
bool gravarPorTemporario(Writer* w, vtkPolyData* malha, const QString& caminho, QString* erro) {
    const QString pasta = ozra::plataforma::pastaTemporariaPrivada(QStringLiteral("exportacao"));
    if (pasta.isEmpty()) return falha(erro, QStringLiteral("no private temporary folder for %1").arg(caminho));
    // The PLY writer appends ".ply" to a name without it: the temporary
    // file carries the target's extension.
    QTemporaryFile temporario(
        QDir(pasta).filePath(QStringLiteral("malhaXXXXXX.") + QFileInfo(caminho).suffix().toLower()));
    // Opening creates the file and fixes its unique name; closing it lets the VTK writer open it
    // by that name. The file goes away with `temporario`, on the failing returns too.
    if (!temporario.open()) return falha(erro, QStringLiteral("%1: %2").arg(caminho, temporario.errorString()));
    temporario.close();
    ErrosVtk erros;
    erros.observar(w);
    const QByteArray nome = QFile::encodeName(temporario.fileName());
    w->SetFileName(nome.constData());
    w->SetInputData(malha);
    // A failure may show in any of the three: the return value, the error code or an observed
    // error event. A warning alone does not fail the write.
    if (!w->Write() || w->GetErrorCode() != 0 || erros.houve())
        return falha(erro, QStringLiteral("could not write %1 %2").arg(caminho, erros.texto()));
    QFile lido(temporario.fileName());
    if (!lido.open(QIODevice::ReadOnly))
        return falha(erro, QStringLiteral("could not write %1: %2").arg(caminho, lido.errorString()));
    // The target is not touched before this point, so a writer that fails or writes nothing leaves
    // an existing file as it was.
    const QByteArray dados = lido.readAll();
    if (dados.isEmpty()) return falha(erro, QStringLiteral("could not write %1: nothing was written").arg(caminho));
    QString motivo;
    if (!ozra::plataforma::gravarArquivoSeguro(caminho, dados, &motivo))
        return falha(erro, QStringLiteral("could not write %1: %2").arg(caminho, motivo));
    return true;
}

/// The input of `mapper` as poly data, brought up to date.
vtkPolyData* malhaDoMapper(vtkMapper* mapper) {
    // Null when there is no mapper, no input, or an input that is not poly data.
    if (!mapper) return nullptr;
    if (mapper->GetInputAlgorithm()) mapper->GetInputAlgorithm()->Update();
    return vtkPolyData::SafeDownCast(mapper->GetInputDataObject(0, 0));
}

/// The image a volume element is resampled from.
vtkImageData* fonteVolume(CVolumeCTR& estudo, int fonte) {
    // 0 is the current image, 1 and 2 are the inputs of the two volume mappers; any other number
    // gives null.
    vtkAbstractMapper3D* mapper = nullptr;
    if (fonte == 1) mapper = estudo.mapperVolume;
    if (fonte == 2) mapper = estudo.mapperVolume2;
    if (fonte == 0) return estudo.imagemAtual();
    if (!mapper) return nullptr;
    if (mapper->GetInputAlgorithm()) mapper->GetInputAlgorithm()->Update();
    return vtkImageData::SafeDownCast(mapper->GetInputDataObject(0, 0));
}

}  // namespace

namespace exportacaoMalha {

// "arcada.stl" with `posicionado`, turns in X and Z and the format "PLY" becomes
// "arcada_posicionado_giradoXZ.ply". An articulator suffix takes the place of "_posicionado", and
// the format "Manter" keeps the extension of the base.
QString nomeArquivo(const QString& base, const Opcoes& o) {
    const int ponto = inicioExtensao(base);
    // A base without "." is its own extension.
    QString extensao = ponto >= 0 ? base.mid(ponto) : base;
    QString nome = base;
    const auto trocarExtensao = [&](const char* sufixo) {
        nome = (ponto >= 0 ? base.left(ponto) : base) + QLatin1String(sufixo);
    };
    if (o.articulador == 1)
        trocarExtensao("_bioart");
    else if (o.articulador == 2)
        trocarExtensao("_type_a");
    else if (o.posicionado)
        trocarExtensao("_posicionado");
    if (o.girarX || o.girarY || o.girarZ) {
        nome += QStringLiteral("_girado");
        if (o.girarX) nome += QLatin1Char('X');
        if (o.girarY) nome += QLatin1Char('Y');
        if (o.girarZ) nome += QLatin1Char('Z');
    }
    if (!o.formato.isEmpty() && o.formato != QLatin1String("Manter")) extensao = QLatin1Char('.') + o.formato.toLower();
    return nome + extensao;
}

// An empty result means the element has no place to be written. Geometry elements share one fixed
// file name, whatever their own name is.
QString baseElemento(const CAtor& a, const QString& pastaCaso) {
    if (a.nome.isEmpty()) return QString();
    if (a.tipo == kTipoAtorGeometria)
        return pastaCaso.isEmpty() ? QString() : QDir(pastaCaso).filePath(QStringLiteral("cranio.stl"));
    if (QFileInfo(a.nome).isAbsolute()) return a.nome;
    // A name of its own (a canal, a drawn geometry) goes into the case
    // folder, never into whatever the working folder is.
    return pastaCaso.isEmpty() ? QString() : QDir(pastaCaso).filePath(a.nome);
}

// The zeros come first because a missing file, or one with fewer than three numbers, leaves the
// rest untouched: "12.5 3" gives 12.5, 3 and 0.
void lerArticulador(const QString& arquivo, double offsets[3]) {
    offsets[0] = offsets[1] = offsets[2] = 0;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray texto = f.read(4096);
    std::sscanf(texto.constData(), "%lf %lf %lf", &offsets[0], &offsets[1], &offsets[2]);
}

// The extension is compared in lower case, so ".STL" is accepted; an unknown one fails before
// anything is written.
bool gravarMalha(const QString& caminho, vtkPolyData* malha, QString* erro) {
    if (!malha) return falha(erro, QStringLiteral("no mesh to write to %1").arg(caminho));
    const QString extensao = QFileInfo(caminho).suffix().toLower();
    if (extensao == QLatin1String("stl")) {
        vtkNew<vtkSTLWriter> w;
        w->SetFileTypeToBinary();
        return gravarPorTemporario(w.GetPointer(), malha, caminho, erro);
    }
    if (extensao == QLatin1String("obj")) {
        vtkNew<vtkOBJWriter> w;
        return gravarPorTemporario(w.GetPointer(), malha, caminho, erro);
    }
    if (extensao == QLatin1String("ply")) {
        vtkNew<vtkPLYWriter> w;
        return gravarPorTemporario(w.GetPointer(), malha, caminho, erro);
    }
    if (extensao == QLatin1String("vtp")) {
        vtkNew<vtkXMLPolyDataWriter> w;
        return gravarPorTemporario(w.GetPointer(), malha, caminho, erro);
    }
    return falha(erro, QStringLiteral("no mesh writer for %1").arg(caminho));
}

// Writes two files, the second turned half round the x axis: "arcada.stl" and "arcada-Girado.stl".
// The name must end in a four-character extension, which is cut off. If the second write fails,
// the first file stays.
bool gravarStlComGirado(const QString& caminho, vtkPolyData* dados, QString* erro, const EixosPaciente* referencial) {
    const EixosPaciente proprio;
    const EixosPaciente& r = referencial ? *referencial : proprio;
    if (!gravarMalha(caminho, ozra::volume::malhaParaPaciente(r, dados), erro)) return false;
    vtkNew<vtkTransform> giro;
    // The turn is made in the study's coordinates, (x, y, z) to (x, -y, -z), so the result still
    // has to be carried to the patient's frame.
    giro->RotateX(180);
    vtkNew<vtkTransformPolyDataFilter> girado;
    girado->SetInputData(dados);
    girado->SetTransform(giro);
    girado->Update();
    return gravarMalha(caminho.left(caminho.size() - 4) + QStringLiteral("-Girado.stl"),
                       ozra::volume::malhaParaPaciente(r, girado->GetOutput()), erro);
}

bool gerarSuperficieArquivo(vtkImageData* imagem, const QString& caminho, float iso, QString* erro,
                            const EixosPaciente* referencial) {
    // Checked before the surface is built, so that a format refused here costs no marching cubes
    // run.
    const QString extensao = QFileInfo(caminho).suffix().toLower();
    if (extensao != QLatin1String("ply") && extensao != QLatin1String("obj") && extensao != QLatin1String("vtp"))
        return falha(erro, QStringLiteral("the bone surface is not written as %1").arg(caminho));
    if (!imagem || imagem->GetNumberOfPoints() == 0)
        return falha(erro, QStringLiteral("no image for the bone surface %1").arg(caminho));
    vtkNew<vtkMarchingCubes> superficie;
    superficie->SetInputData(imagem);
    superficie->SetValue(0, iso);
    superficie->ComputeNormalsOn();
    vtkNew<vtkPolyDataConnectivityFilter> maior;
    maior->SetInputConnection(superficie->GetOutputPort());
    maior->SetExtractionModeToLargestRegion();
    // The connectivity filter passes every input point on: the points of
    // the other regions are dropped, so that the file holds only the region.
    vtkNew<vtkCleanPolyData> usados;
    usados->SetInputConnection(maior->GetOutputPort());
    // Merging would join points that share a position; here the filter is wanted only for dropping
    // unused ones.
    usados->PointMergingOff();
    usados->Update();
    // An `iso` outside the image's range of values ends here, and no empty file is written.
    if (usados->GetOutput()->GetNumberOfPolys() == 0)
        return falha(erro, QStringLiteral("no surface at %1 for %2").arg(iso).arg(caminho));
    const EixosPaciente proprio;
    return gravarMalha(
        caminho, ozra::volume::malhaParaPaciente(referencial ? *referencial : proprio, usados->GetOutput()), erro);
}

}  // namespace exportacaoMalha

// An element with an actor is exported as a mesh, even if it also has a volume. `saida` and
// `fonte` matter only to a volume element, `arquivo` only to a mesh.
bool exportarMalha(CVolumeCTR& estudo, CAtor* a, const exportacaoMalha::Opcoes& o, vtkImageData* saida, int fonte,
                   QString* arquivo, QString* erro) {
    using namespace exportacaoMalha;
    if (!a) return falha(erro, QStringLiteral("no element to export"));
    vtkVolume* volumeElemento = a->ator ? nullptr : vtkVolume::SafeDownCast(a->volume);
    // The placement: the study volume's for a volume element, else the
    // element's actor's.
    vtkNew<vtkTransform> t;
    // Each later step then acts after the placement, about the scene's origin and axes: a placed
    // point (10, 20, 30) turned in X goes to (10, -20, -30). Without it the turns would act on the
    // mesh before it is placed.
    t->PostMultiply();
    if (volumeElemento) {
        if (estudo.volume) t->SetMatrix(estudo.volume->GetMatrix());
    } else if (a->ator) {
        t->SetMatrix(a->ator->GetMatrix());
    } else {
        return falha(erro, QStringLiteral("the element %1 has no mesh").arg(a->nome));
    }
    if (o.girarX) t->RotateX(180);
    if (o.girarY) t->RotateY(180);
    if (o.girarZ) t->RotateZ(180);
    if (o.articulador == 1 || o.articulador == 2) {
        double offsets[3];
        lerArticulador(caminhoDados(QStringLiteral("Articulador.txt")), offsets);
        const CCortesMPR* c = estudo.cortes;
        const double px = c && c->coronal ? c->coronal->posicaoCorte() : 0;
        const double py = c && c->sagital ? c->sagital->posicaoCorte() : 0;
        const double pz = c && c->axial ? c->axial->posicaoCorte() : 0;
        // Comes after the turns, so the shift itself is not turned.
        t->Translate(px + offsets[0] - 159, py + offsets[1] - 185, pz + offsets[2] - 335);
    }

    if (volumeElemento) {
        if (!saida) return falha(erro, QStringLiteral("no image to receive the volume of %1").arg(a->nome));
        // A counted reference, because the cropped image made below must outlive the block that
        // creates it.
        vtkSmartPointer<vtkImageData> origem = fonteVolume(estudo, fonte);
        if (estudo.recorteLigado && origem) {
            auto recorte = vtkSmartPointer<vtkImageData>::New();
            estudo.extrairRecorteObliquo(fonte, recorte);
            origem = recorte;
        }
        if (!origem || origem->GetNumberOfPoints() == 0)
            return falha(erro, QStringLiteral("no volume source %1 to resample").arg(fonte));
        vtkNew<vtkImageReslice> reslice;
        reslice->SetInputData(origem);
        reslice->SetResliceTransform(t);
        reslice->SetInterpolationModeToLinear();
        // The value given to output voxels that fall outside the source.
        reslice->SetBackgroundLevel(-1500);
        // Fits the output's extent to the turned volume, whose corners would otherwise be cut.
        reslice->AutoCropOutputOn();
        reslice->Update();
        // A deep copy gives the caller voxels of its own, independent of the filter that ends
        // here.
        saida->DeepCopy(reslice->GetOutput());
        return true;
    }

    vtkPolyData* malha = malhaDoMapper(a->ator->GetMapper());
    if (!malha) return falha(erro, QStringLiteral("the element %1 has no mesh").arg(a->nome));
    const QString base = baseElemento(*a, estudo.pastaCaso);
    if (base.isEmpty())
        return falha(erro, QStringLiteral("the element %1 has no file name and the study no case folder").arg(a->nome));
    const QString destino = nomeArquivo(base, o);
    // Set before the write, so the caller learns the name even when the write fails.
    if (arquivo) *arquivo = destino;
    vtkNew<vtkTransformPolyDataFilter> colocada;
    colocada->SetInputData(malha);
    colocada->SetTransform(t);
    colocada->Update();
    // The file is for other programs: where the study lies in the patient.
    vtkSmartPointer<vtkPolyData> paciente =
        ozra::volume::malhaParaPaciente(ozra::volume::referencialAtual(estudo), colocada->GetOutput());
    QString motivo;
    if (!gravarMalha(destino, paciente, &motivo)) {
        // Logged as well, since a caller may pass no `erro`.
        gravarLog(QStringLiteral("[exportacao] %1").arg(motivo));
        return falha(erro, motivo);
    }
    // The texture goes with an OBJ model; a picture already there is kept.
    if (destino.endsWith(QLatin1String(".obj")) && a->nome.endsWith(QLatin1String(".obj"))) {
        // "dente.obj" exported as "dente_posicionado.obj" takes "dente.png" along as
        // "dente_posicionado.png". A failed copy is only logged: the mesh is already written and
        // the export still succeeds.
        const QString textura = base.left(base.size() - 4) + QStringLiteral(".png");
        const QString novaTextura = destino.left(destino.size() - 4) + QStringLiteral(".png");
        if (QFileInfo::exists(textura) && !QFileInfo::exists(novaTextura) && !QFile::copy(textura, novaTextura))
            gravarLog(QStringLiteral("[exportacao] the texture %1 was not copied to %2").arg(textura, novaTextura));
    }
    return true;
}
