// Opening a study: folders, the program's volume files, foreign volumes,
// image stacks and DICOM (AberturaDicom.h, read in the DICOM guard).

#include "app/ModoTeste.h"
#include "app/TiposEstudo.h"
#include "platform/JsonExterno.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/ArquivoCaso.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CBuildPST.h"
#include "stores/ConfigImagem2d.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/ListaRecentes.h"
#include "stores/ListagemPastas.h"
#include "stores/PastaCaso.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "stores/SeriesDicom.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "volume/AberturaDicom.h"
#include "volume/ArquivosVolume.h"
#include "volume/BuscaEstudo.h"
#include "volume/ErrosVtk.h"
#include "volume/EtapasAbertura.h"
#include "volume/IProgressoEstudo.h"
#include "volume/LeitoresVolume.h"
#include "volume/ReferencialPaciente.h"
#include "volume/VerificacaoModelo.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <vtkBMPReader.h>
#include <vtkCommand.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageReader2.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkStringArray.h>
#include <vtkTIFFReader.h>
#include <vtkVolume.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>

namespace {

bool ehArquivoProprio(const QString& nome) {
    // ".dquz" is case-exact here (the side file rule), ".dfx" is not.
    return nome.endsWith(QLatin1String(".dquz")) || nome.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive);
}

/// The endings the volume-by-extension reader knows (any case).
bool ehVolumeConhecido(const QString& nome) {
    for (const char* fim : {".dquz", ".dfx", ".raw", ".vol", ".nrrd"})
        if (nome.endsWith(QLatin1String(fim), Qt::CaseInsensitive)) return true;
    return false;
}

/// The invert flag of the DICOM road: a study whose summary gives an image
/// orientation with "-1" has its "slx" and "sly" files split off first; when
/// it holds "slz" files the user is asked whether to invert the image.
bool perguntarInversao(CVolumeCTR* estudo, const QString& caminho) {
    // Without "slx" or "slz" files the summary could change nothing: neither
    // a split nor a question. Its header read would only hold the slices
    // back (the 2D default makes the study's summary after the read).
    if (listarArquivos(caminho, QStringLiteral("slx*.dcm;slz*.dcm")).isEmpty()) return false;
    // The summary reads the files' headers through the DICOM guard: off the
    // UI thread. A cancelled open asks nothing (its read fails next).
    ResumoDicom resumo;
    if (!foraDaInterface(estudo, [&](const std::atomic<bool>&) { resumo = listarResumoDicom(caminho); })) return false;
    if (!lerTagDicom(resumo, QStringLiteral("0020,0037")).contains(QLatin1String("-1"))) return false;
    if (!listarArquivos(caminho, QStringLiteral("slx*.dcm")).isEmpty()) separarSeries(caminho);
    if (listarArquivos(caminho, QStringLiteral("slz*.dcm")).isEmpty()) return false;
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = QGuiApplication::applicationDisplayName();
    m.texto = textoIdioma(QStringLiteral("Inverter a imagem?\n"), QStringLiteral("Invert the image?\n"));
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    m.padrao = CInteracaoUsuario::Sim;
    return mostrarMensagem(m) == CInteracaoUsuario::Sim;
}

}  // namespace

bool CVolumeCTR::falharAbertura(const QString& motivo) {
    ultimoErro = motivo;
    imagemBruta = nullptr;
    imagem2 = nullptr;
    estagioImagem->RemoveAllInputs();
    if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(mapperVolume))
        m->LiberarVolume();
    else
        mapperVolume->RemoveAllInputs();
    const double inicio[6] = {0, 320, 0, 320, 0, 320};
    std::copy(inicio, inicio + 6, limites);
    // A study that did not open is not the open study.
    if (configuracaoGlobal()->volumeAtual == this) configuracaoGlobal()->volumeAtual = nullptr;
    gravarLog(QStringLiteral("Could not open the study: %1").arg(motivo));
    return false;
}

void CVolumeCTR::guardarVolume(vtkImageData* lida) {
    // Both images hold the reader's voxels without a copy: nothing writes
    // them in place, and what changes the raw image (compaction, flips)
    // gives it voxels of its own.
    imagemBruta = vtkSmartPointer<vtkImageData>::New();
    imagemBruta->ShallowCopy(lida);
    imagem2 = vtkSmartPointer<vtkImageData>::New();
    imagem2->ShallowCopy(lida);
}

void CVolumeCTR::carregarProjeto() {
    // The case record and the marked points.
    const QString cef = ozra::plataforma::encontrarSemCaixa(QDir(pastaCaso).filePath(QStringLiteral("paciente.cef")));
    if (!cef.isEmpty() && caso) carregarCaso(cef, caso, pontos);
    // The plan, read into this study. Its errors do not stop the open.
    const QString plano =
        ozra::plataforma::encontrarSemCaixa(QDir(pastaCaso).filePath(QStringLiteral("paciente.plan")));
    if (!plano.isEmpty() && dados) {
        try {
            carregarPlano(dados->fases(), plano, elementos, this);
        } catch (const std::exception& e) {
            gravarLog(QStringLiteral("The plan %1 could not be read: %2").arg(plano, QString::fromLocal8Bit(e.what())));
        }
        dados->adotarFasesPlano();
    }
    // A case without marked points takes those of the first markups
    // file of its folder.
    if (pontos && pontos->lista1.isEmpty() && !pastaCaso.isEmpty()) {
        const QStringList markups = QDir(pastaCaso).entryList({QStringLiteral("*.mrk.json")}, QDir::Files, QDir::Name);
        if (!markups.isEmpty()) lerMarkups(QDir(pastaCaso).filePath(markups.first()), false, false);
    }
    // The scanner's name from the study's first DICOM file (read in the
    // DICOM guard, off the UI thread); a folder without a readable one
    // keeps the case's.
    if (caso && !pastaEstudo.isEmpty()) lerAparelhoDicom(this, pastaEstudo, *caso);
    // A case saved with its angulation is shown unangulated in the slice
    // planes.
    if (caso && caso->angx + caso->angy + caso->angz != 0) angulacaoMPR = false;
}

namespace {
using LeitorImagem = bool (*)(const QString&, vtkImageData*, QString*, vtkCommand*);

/// Hands a reader's events to another command without holding it.
class RepasseProgresso : public vtkCommand {
public:
    static RepasseProgresso* New() { return new RepasseProgresso; }
    void Execute(vtkObject* chamador, unsigned long evento, void* dados) override {
        if (destino) destino->Execute(chamador, evento, dados);
    }
    vtkCommand* destino = nullptr;
};

/// One of the volume readers, off the UI thread through the study's seam
/// (its progress observer hands its values to the UI thread); the reason in
/// `erro` when it failed or the open was cancelled.
bool lerForaDaInterface(CVolumeCTR* estudo, const QString& caminho, vtkImageData* lida, LeitorImagem ler,
                        QString& erro) {
    bool lido = false;
    // The study's observer is held here, on the UI thread, for the whole
    // read; the reader built on the worker observes a command of the
    // worker's own that hands every event on. A command's count of
    // references is not safe across threads (its release reads and writes
    // the count apart), so the shared one is never taken or released there.
    const vtkSmartPointer<vtkCommand> observador = estudo->callbackProgresso;
    if (!foraDaInterface(estudo, [&](const std::atomic<bool>&) {
            vtkSmartPointer<RepasseProgresso> repasse;
            if (observador) {
                repasse = vtkSmartPointer<RepasseProgresso>::New();
                repasse->destino = observador;
            }
            lido = ler(caminho, lida, &erro, repasse);
        })) {
        erro = motivoAberturaCancelada();
        return false;
    }
    return lido;
}
}  // namespace

// The program's own files: progress 0 and the dialog shown, the file read
// into a new image that becomes imagemBruta; imagem2 shares its voxels.
static bool lerArquivoProprio(CVolumeCTR& v, const QString& caminho, LeitorImagem ler) {
    v.setProgresso(0);
    if (v.progresso) v.progresso->mostrar();
    auto lida = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    if (!lerForaDaInterface(&v, caminho, lida, ler, erro)) {
        v.ultimoErro = erro;
        return false;
    }
    v.imagemBruta = lida;
    v.imagem2 = vtkSmartPointer<vtkImageData>::New();
    v.imagem2->ShallowCopy(lida);
    v.setProgresso(100);
    return true;
}

bool CVolumeCTR::lerVolumeQuz(const QString& caminho) {
    if (!ozra::volume::podeLerMetaImage(caminho)) return false;
    if (!lerArquivoProprio(*this, caminho, &ozra::volume::lerMetaImage)) return false;
    volumeProprio = caminho.endsWith(QLatin1String("volumecomp.dquz"), Qt::CaseInsensitive) ? 2 : 1;
    return true;
}

bool CVolumeCTR::lerVolumeDfx(const QString& caminho) {
    if (!lerArquivoProprio(*this, caminho, &ozra::volume::lerImagemXml)) return false;
    volumeProprio = 1;
    return true;
}

bool CVolumeCTR::lerVolMorita(const QString& caminho) {
    auto lida = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    if (!lerForaDaInterface(this, caminho, lida, &ozra::volume::lerVolMorita, erro)) {
        ultimoErro = erro;
        mostrarAviso(
            CInteracaoUsuario::Icone::Aviso,
            textoIdioma(QStringLiteral("Nao foi possivel ler o volume Morita. Arquivo incompativel, incompleto "
                                       "ou inacessivel."),
                        QStringLiteral("Could not read the Morita volume. The file is unsupported, incomplete "
                                       "or inaccessible.")),
            textoIdioma(QStringLiteral("Abrir volume Morita"), QStringLiteral("Open Morita volume")));
        return false;
    }
    guardarVolume(lida);
    if (caso) RegistroCaso::definirTexto(caso->aparelho, QStringLiteral("VolMorita"));
    return true;
}

bool CVolumeCTR::lerRawMorita(const QString& caminho) {
    auto lida = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    if (!lerForaDaInterface(this, caminho, lida, &ozra::volume::lerRawMorita, erro)) {
        ultimoErro = erro;
        return false;
    }
    if (caso) RegistroCaso::definirTexto(caso->aparelho, QStringLiteral("VolMorita"));
    guardarVolume(lida);
    return true;
}

bool CVolumeCTR::abrirVolumePorExtensao(const QString& caminho) {
    const auto termina = [&](const char* fim) { return caminho.endsWith(QLatin1String(fim), Qt::CaseInsensitive); };
    if (termina(".dquz") || termina(".dfx")) return lerVolumeQuz(caminho) || lerVolumeDfx(caminho);
    if (termina(".raw")) return lerRawMorita(caminho);
    if (termina(".vol")) return lerVolMorita(caminho);
    if (termina(".nrrd")) {
        auto lida = vtkSmartPointer<vtkImageData>::New();
        QString erro;
        // The file's metadata, for whoever reads the program's standard
        // output (a refused header says why on the error output).
        imprimirMetadadosImagem(caminho);
        if (!lerForaDaInterface(this, caminho, lida, &ozra::volume::lerNrrd, erro)) {
            ultimoErro = erro;
            return false;
        }
        guardarVolume(lida);
        return true;
    }
    return false;
}

namespace {
// VTK's stack readers trust the files' headers: a file that is not what its
// name says, or is cut short, is refused here before they read it.
bool arquivoPilhaValido(const QString& caminho, bool tiff) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray c = f.read(54);
    if (tiff) return c.startsWith(QByteArray("II*\0", 4)) || c.startsWith(QByteArray("MM\0*", 4));
    if (c.size() < 54 || !c.startsWith("BM")) return false;
    const auto u32 = [&c](int i) {
        return quint32(quint8(c[i])) | quint32(quint8(c[i + 1])) << 8 | quint32(quint8(c[i + 2])) << 16 |
               quint32(quint8(c[i + 3])) << 24;
    };
    const qint64 inicio = u32(10);
    const qint64 largura = qint32(u32(18));
    const qint64 altura = std::abs(qint64(qint32(u32(22))));
    const int bits = quint8(c[28]) | quint8(c[29]) << 8;
    if (largura <= 0 || altura <= 0 || (bits != 8 && bits != 24) || largura > 65536 || altura > 65536) return false;
    const qint64 linha = (largura * bits / 8 + 3) / 4 * 4;
    return inicio >= 54 && inicio + linha * altura <= f.size();
}
}  // namespace

bool CVolumeCTR::lerPilha(int tipo) {
    const bool tiff = tipo == 1;
    const QStringList nomes = listarArquivos(pastaEstudo, tiff ? QStringLiteral("*.tif") : QStringLiteral("*.bmp"));
    if (nomes.isEmpty()) {
        ultimoErro = QStringLiteral("no %1 files in %2").arg(tiff ? "TIFF" : "BMP", pastaEstudo);
        return false;
    }
    for (const QString& n : nomes)
        if (!arquivoPilhaValido(QDir(pastaEstudo).filePath(n), tiff)) {
            ultimoErro = QStringLiteral("%1 is not a readable %2 file")
                             .arg(QDir(pastaEstudo).filePath(n), tiff ? "TIFF" : "BMP");
            return false;
        }
    vtkSmartPointer<vtkImageReader2> leitor;
    if (tiff)
        leitor = vtkSmartPointer<vtkTIFFReader>::New();
    else
        leitor = vtkSmartPointer<vtkBMPReader>::New();
    ErrosVtk erros;
    erros.observar(leitor);
    if (callbackProgresso) leitor->AddObserver(vtkCommand::ProgressEvent, callbackProgresso);
    const QByteArray primeiro = QFile::encodeName(QDir(pastaEstudo).filePath(nomes.first()));
    leitor->SetFileName(primeiro.constData());
    // The reads run off the UI thread; the reader is this function's alone.
    const auto atualizar = [&] {
        if (foraDaInterface(this, [&](const std::atomic<bool>&) { leitor->Update(); })) return true;
        ultimoErro = motivoAberturaCancelada();
        return false;
    };
    if (!atualizar()) return false;
    vtkImageData* lida = leitor->GetOutput();
    if (erros.houve() || !lida || !lida->GetPointData()->GetScalars()) {
        ultimoErro = QStringLiteral("could not read %1 %2").arg(QString::fromLocal8Bit(primeiro), erros.texto());
        return false;
    }
    // Three or more TIFF files, or any BMP files, are one stack: every file
    // a slice with the first file's size.
    if (!tiff || nomes.size() >= 3) {
        int e[6];
        lida->GetExtent(e);
        vtkNew<vtkStringArray> arquivos;
        for (const QString& n : nomes)
            arquivos->InsertNextValue(QFile::encodeName(QDir(pastaEstudo).filePath(n)).constData());
        leitor->SetFileName(nullptr);
        leitor->SetFileNames(arquivos);
        leitor->SetDataExtent(e[0], e[1], e[2], e[3], 0, static_cast<int>(nomes.size()) - 1);
        if (!atualizar()) return false;
        lida = leitor->GetOutput();
        if (erros.houve() || !lida || !lida->GetPointData()->GetScalars() || lida->GetDimensions()[2] != nomes.size()) {
            ultimoErro = QStringLiteral("the image stack of %1 is unreadable %2").arg(pastaEstudo, erros.texto());
            return false;
        }
    }
    guardarVolume(lida);
    return true;
}

bool CVolumeCTR::abrir(const QString& caminhoDado, int nivel) {
    ultimoErro.clear();
    naoConvertido = false;
    if (!ozra::volume::nivelCompactacaoValido(nivel) || nivel < 0 || nivel > 7)
        return falharAbertura(QStringLiteral("compaction level %1 is not one of 0 to 7").arg(nivel));
    const QString caminho = caminhoDaAbertura(caminhoDado);
    const QFileInfo info(caminho);
    const bool ehPasta = info.isDir();

    // Study and case folders: the case folder by the one rule, so a case
    // opened again from its own folder or volume file stays where it is.
    pastaEstudo = ehPasta ? caminho : info.absolutePath();
    pastaCaso = ozra::caso::pastaCasoDaAbertura(caminho);
    // A single file that is neither a folder nor one of the program's own volume files.
    arquivoUnico = !ehPasta && !ehArquivoProprio(info.fileName());

    // A picture from outside that does not decode opens no study.
    if (tipoEstudo == kEstudoImagem && !filtrosImagem::abreArqImg(QFile::encodeName(caminho).constData()))
        return falharAbertura(
            QStringLiteral("%1 is not a readable PNG or JPEG picture (damaged or incomplete)").arg(caminho));
    // Nor does a model the guard refuses: the import comes after the study
    // before has been let go.
    QString motivoModelo;
    if (tipoEstudo == kEstudoMalha && !modeloLegivel(caminho, &motivoModelo))
        return falharAbertura(QStringLiteral("%1 is not a readable model: %2").arg(caminho, motivoModelo));
    // The per-case data of the store.
    if (tipoEstudo == kEstudoVolume && dados) dados->caminhosArquivos(pastaCaso);
    // The 3D view is made once per study.
    if (!volume3d) {
        m_volume3d = std::make_unique<CVolume3d>(this);
        volume3d = m_volume3d.get();
    }

    if (tipoEstudo == kEstudoVolume) {
        // Project files and the ".def" side file of an exported volume.
        carregarProjeto();
        ozra::volume::marcarEtapaAbertura("projeto");
        if (!ehPasta && ehArquivoProprio(info.fileName())) {
            QFile def(caminho + QStringLiteral(".def"));
            if (def.open(QIODevice::ReadOnly)) {
                const QJsonObject o = ozra::plataforma::lerJson(def.read(1 << 20)).object();
                const double soma = o.value(QLatin1String("ax")).toDouble() + o.value(QLatin1String("ay")).toDouble() +
                                    o.value(QLatin1String("az")).toDouble();
                const bool original = o.value(QLatin1String("original")).toBool();
                if (caso && caso->angx + caso->angy + caso->angz != 0 && soma != 0 && !original) volumeAngulado = true;
            }
        }

        // The volume.
        imagemBruta = vtkSmartPointer<vtkImageData>::New();
        imagem2 = vtkSmartPointer<vtkImageData>::New();
        bool lido = false;
        if (!ehPasta && abrirVolumePorExtensao(caminho)) {
            lido = true;
            arquivoUnico = false;
            // A case volume knows only its grid: the case recorded where it
            // lies in the patient.
            ozra::volume::lerReferencial(info.absolutePath(), eixosPaciente);
        } else if (!ehPasta && ehVolumeConhecido(info.fileName())) {
            // A volume file its reader refused is not tried as DICOM.
            return falharAbertura(ultimoErro.isEmpty() ? QStringLiteral("could not read %1").arg(caminho) : ultimoErro);
        } else if (tipoExtensao == 1 || tipoExtensao == 2) {
            lido = lerPilha(tipoExtensao);
        } else {
            ultimoErro.clear();
            lido = lerDicom(this, caminho, perguntarInversao(this, caminho));
            naoConvertido = lido;
        }
        if (!lido)
            return falharAbertura(ultimoErro.isEmpty() ? QStringLiteral("could not read %1").arg(caminho) : ultimoErro);
        // The compaction and the count of the voxels' range (the views and
        // the 3D preparation read it) run off the UI thread.
        vtkSmartPointer<vtkImageData> reduzida;
        const bool feito = foraDaInterface(this, [&](const std::atomic<bool>&) {
            if (nivel > 0) reduzida.TakeReference(ozra::volume::compactarImagem(imagemBruta, nivel));
            calcularFaixaVoxels(nivel > 0 ? reduzida.Get() : imagemBruta.Get());
        });
        if (!feito) return falharAbertura(motivoAberturaCancelada());
        if (nivel > 0) {
            if (!reduzida) return falharAbertura(QStringLiteral("the volume could not be compacted"));
            imagemBruta = reduzida;
        }
        // The 3D view's set-up of the volume: the raw stage feeds the mapper
        // and the study's bounds follow the current image.
        estagioImagem->SetInputData(imagemBruta);
        mapperVolume->SetInputConnection(estagioImagem->GetOutputPort());
        volume->SetMapper(mapperVolume);
        imagemAtual()->GetBounds(limites);
        if (elementos) elementos->adicionarVolume(volume, caminho);
        ozra::volume::marcarEtapaAbertura("volume3d");
    }

    // The slice-view set.
    if (!modoTeste()) {
        if (!cortes) {
            m_cortes = std::make_unique<CCortesMPR>(this);
            cortes = m_cortes.get();
            if (volume3d) volume3d->criarSobreposicao();
        }
        if (configImagem2d) {
            CCortesMPR::iniciarPropriedade(cortes->propriedade, *configImagem2d);
            CCortesMPR::iniciarPropriedade(cortes->propriedade2, *configImagem2d);
        }
        resetarCaixaRecorte();
        // The case's drawings and measurements, as its last save left them
        // (the save writes them; without this they were lost on reopening).
        if (tipoEstudo == kEstudoVolume && cortes->editorDesenhos && cortes->editorDesenhos->desenhos.isEmpty()) {
            const QString desenhos =
                ozra::plataforma::encontrarSemCaixa(QDir(pastaCaso).filePath(QStringLiteral("desenhos.dat")));
            if (!desenhos.isEmpty()) carregarArrayOfDesenho(desenhos, cortes->editorDesenhos->desenhos);
        }
        ozra::volume::marcarEtapaAbertura("conjuntoCortes");
    }

    // The recent list, once the study is open (a study that failed is
    // not offered again).
    if (dados && dados->recentes()) {
        const bool pelaPasta =
            tipoEstudo != kEstudoVolume || tipoExtensao == 1 || tipoExtensao == 2 || tipoExtensao > 6;
        // The list's file is written off the UI thread, on a copy: the
        // window's recent-case menu reads the store's list meanwhile.
        QStringList lista = *dados->recentes();
        const QString entrada = pelaPasta ? pastaEstudo : caminho;
        // A cancel during the write finds it done (the worker is waited for):
        // the store keeps what the file holds.
        const bool feito =
            foraDaInterface(this, [&lista, &entrada](const std::atomic<bool>&) { adicionarRecente(lista, entrada); });
        *dados->recentes() = lista;
        if (!feito) return falharAbertura(motivoAberturaCancelada());
    }
    return true;
}

QString buscarImagens(const QString& caminho) {
    const QFileInfo info(caminho);
    if (!info.isDir()) return caminho;
    for (const QString& pasta :
         {caminho, ozra::plataforma::caminhoExistenteOu(caminhoDaAbertura(caminho) + QStringLiteral("_imagens"))}) {
        const QStringList cef = listarArquivos(pasta, QStringLiteral("*.cef"));
        if (!cef.isEmpty()) return QStringLiteral("%1/%2").arg(pasta, cef.first());
    }
    return caminho;
}

QString buscarVolume(const QString& pasta, const QString& extensaoExtra) {
    QString filtros = QStringLiteral("volume*.dquz;volume*.dfx;*.dct;*.dfx");
    // The extra extension becomes a pattern: letters and digits only.
    const bool extensaoValida = !extensaoExtra.isEmpty() && std::all_of(extensaoExtra.begin(), extensaoExtra.end(),
                                                                        [](QChar c) { return c.isLetterOrNumber(); });
    if (extensaoValida) filtros += QStringLiteral(";*.") + extensaoExtra;
    const QStringList nomes = listarArquivos(pasta, filtros);
    if (!nomes.isEmpty()) {
        for (const QString& n : nomes)
            if (n.endsWith(QLatin1String("volume.dquz"), Qt::CaseInsensitive))
                return QStringLiteral("%1/%2").arg(pasta, n);
        return QStringLiteral("%1/%2").arg(pasta, nomes.first());
    }
    const int sub = pasta.lastIndexOf(QLatin1Char('_'));
    return sub < 0 ? pasta : pasta.left(sub);
}
