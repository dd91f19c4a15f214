#include "volume/AberturaDicom.h"

#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CamposFixos.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "app/ui/Janelas.h"
#include "platform/CGuardaDicom.h"
#include "platform/NomesSeguros.h"
#include "stores/AparelhoDicom.h"
#include "stores/ListagemPastas.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "stores/SeriesDicom.h"
#include "volume/CDlgSeries.h"
#include "volume/CVolumeCTR.h"
#include "volume/EtapasAbertura.h"
#include "volume/FiltrosImagem.h"
#include "volume/IProgressoEstudo.h"
#include "volume/UtilitariosVolume.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <itkImportImageFilter.h>

#include <vtkDataArray.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <future>
#include <iostream>
#include <memory>

using ozra::plataforma::CabecalhoDicom;
using ozra::plataforma::CGuardaDicom;
using ozra::plataforma::LeitorDicom;
using ozra::plataforma::PedidoVolumeDicom;
using ozra::plataforma::TagDicom;
using ozra::plataforma::VolumeDicom;

namespace {

const char* const kSintaxesComprimidas[] = {"1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.4.57",
                                            "1.2.840.10008.1.2.4.90"};

/// A header value as text: GDCM's rendering without padding and NULs.
QString valorCabecalho(const CabecalhoDicom& c, quint16 grupo, quint16 elemento) {
    const auto* e = c.buscar(grupo, elemento);
    if (!e) return QString();
    QByteArray v = e->valor;
    const int nul = v.indexOf('\0');
    if (nul >= 0) v.truncate(nul);
    return QString::fromLatin1(v).trimmed();
}

/// The first `n` numbers of a multi-valued element ("a\\b\\c"); false when
/// there are fewer or one is not a number.
bool numerosCabecalho(const CabecalhoDicom& c, quint16 grupo, quint16 elemento, double* saida, int n) {
    const QStringList partes = valorCabecalho(c, grupo, elemento).split(QLatin1Char('\\'));
    if (partes.size() < n) return false;
    for (int i = 0; i < n; ++i) {
        bool ok = false;
        saida[i] = partes.at(i).trimmed().toDouble(&ok);
        if (!ok) return false;
    }
    return true;
}

/// The patient's frame of a volume VTK's reader made of `arquivos` (in its
/// slice order) into `imagem`: the image orientation of the first file, the
/// step from the first file's position to the last one's, and the reader's
/// rows turned upside down (its row 0 is the files' last row). Only the
/// directions when the files give no positions; the default when they do
/// not say.
EixosPaciente eixosLeitorVtk(const QStringList& arquivos, vtkImageData* imagem) {
    EixosPaciente eixos;
    if (arquivos.isEmpty()) return eixos;
    QStringList pontas{arquivos.first()};
    if (arquivos.size() > 1) pontas << arquivos.last();
    const QVector<CabecalhoDicom> c =
        CGuardaDicom::compartilhada().lerCabecalhos(pontas, {{0x0020, 0x0032}, {0x0020, 0x0037}});
    double orientacao[6];
    if (c.isEmpty() || !c.first().lido || !numerosCabecalho(c.first(), 0x0020, 0x0037, orientacao, 6)) return eixos;
    double pilha[3] = {0, 0, 0}, primeira[3], ultima[3];
    const bool temPrimeira = numerosCabecalho(c.first(), 0x0020, 0x0032, primeira, 3);
    if (c.size() > 1 && c.last().lido && temPrimeira && numerosCabecalho(c.last(), 0x0020, 0x0032, ultima, 3))
        for (int k = 0; k < 3; ++k) pilha[k] = ultima[k] - primeira[k];
    if (!eixos.definir(orientacao, orientacao + 3, pilha, true) || !temPrimeira || !imagem) return eixos;
    int d[3], e[6];
    double o[3], s[3];
    imagem->GetDimensions(d);
    imagem->GetOrigin(o);
    imagem->GetSpacing(s);
    imagem->GetExtent(e);
    if (d[2] > 1 && pilha[0] == 0 && pilha[1] == 0 && pilha[2] == 0) return eixos;
    for (int k = 0; k < 3; ++k) o[k] += e[2 * k] * s[k];
    // Voxel (i, j, k): column i and row ny-1-j of the k-th file.
    double passos[3][3], p0[3];
    for (int k = 0; k < 3; ++k) {
        const double linha = orientacao[k], coluna = orientacao[3 + k];
        passos[0][k] = s[0] * linha;
        passos[1][k] = -s[1] * coluna;
        // One slice: one slice spacing along the stacking the directions chose.
        passos[2][k] = d[2] > 1 ? pilha[k] / (d[2] - 1) : s[2] * eixos.eixo[2][k];
        p0[k] = primeira[k] + (d[1] - 1) * s[1] * coluna;
    }
    eixos.definirGrade(o, s, p0, passos);
    return eixos;
}

/// The patient's frame of a volume ITK's readers made: its origin (the first
/// file's position), direction matrix (rows as they are, slices along the
/// normal) and spacing, for the image as it then stands.
EixosPaciente eixosLeitorItk(vtkImageData* imagem) {
    EixosPaciente eixos;
    vtkMatrix3x3* d = imagem ? imagem->GetDirectionMatrix() : nullptr;
    if (!d) return eixos;
    const double linha[3] = {d->GetElement(0, 0), d->GetElement(1, 0), d->GetElement(2, 0)};
    const double coluna[3] = {d->GetElement(0, 1), d->GetElement(1, 1), d->GetElement(2, 1)};
    const double pilha[3] = {d->GetElement(0, 2), d->GetElement(1, 2), d->GetElement(2, 2)};
    if (!eixos.definir(linha, coluna, pilha, false)) return eixos;
    double o[3], s[3];
    int e[6];
    imagem->GetOrigin(o);
    imagem->GetSpacing(s);
    imagem->GetExtent(e);
    double mundo[3], passos[3][3], p0[3];
    for (int k = 0; k < 3; ++k) mundo[k] = o[k] + e[2 * k] * s[k];
    // ITK's first voxel lies at the origin plus the direction times its index.
    for (int r = 0; r < 3; ++r) {
        p0[r] = o[r];
        for (int c = 0; c < 3; ++c) {
            p0[r] += d->GetElement(r, c) * e[2 * c] * s[c];
            passos[c][r] = d->GetElement(r, c) * s[c];
        }
    }
    eixos.definirGrade(mundo, s, p0, passos);
    return eixos;
}

bool sintaxeComprimida(const QString& uid) {
    for (const char* s : kSintaxesComprimidas)
        if (uid == QLatin1String(s)) return true;
    return false;
}

bool temVoxels(vtkImageData* im) {
    return im && im->GetPointData()->GetScalars() && im->GetNumberOfPoints() > 0;
}

/// The reader's request for a folder or for one file.
PedidoVolumeDicom pedidoPara(LeitorDicom leitor, const QString& caminho) {
    PedidoVolumeDicom p;
    p.leitor = leitor;
    if (QFileInfo(caminho).isDir())
        p.pasta = caminho;
    else
        p.arquivos = QStringList{caminho};
    return p;
}

/// The fast read's guard read, started on the classification's thread as
/// soon as the folder's marks say the fast read follows. Whatever way the
/// open goes on, the read ends here: the destructor (or descartar) cancels
/// a read still running and waits for it, so the guard is free for what
/// comes next.
class LeituraAntecipada {
public:
    LeituraAntecipada() = default;
    LeituraAntecipada(const LeituraAntecipada&) = delete;
    LeituraAntecipada& operator=(const LeituraAntecipada&) = delete;
    ~LeituraAntecipada() { descartar(); }
    void iniciar(const QString& caminho) {
        m_leitura = std::async(std::launch::async, [this, caminho] {
            PedidoVolumeDicom p = pedidoPara(LeitorDicom::Vtk, caminho);
            p.cancelar = &m_cancelar;
            return CGuardaDicom::compartilhada().lerVolume(p);
        });
    }
    bool iniciada() const { return m_leitura.valid(); }
    /// Its result; a cancel of the waiting work reaches the read within a
    /// few milliseconds.
    VolumeDicom aguardar(const std::atomic<bool>& cancelado) {
        while (m_leitura.wait_for(std::chrono::milliseconds(4)) != std::future_status::ready)
            if (cancelado) m_cancelar = true;
        return m_leitura.get();
    }
    void descartar() {
        m_cancelar = true;
        if (m_leitura.valid()) m_leitura.wait();
        m_leitura = {};
    }

private:
    std::atomic<bool> m_cancelar{false};
    std::future<VolumeDicom> m_leitura;
};

/// How the folder's classification marks have it read.
struct ModoMarcado {
    bool converter = false, seguro = false, separar = false;
    explicit ModoMarcado(const QString& marcas)
        : converter(marcas.contains(QLatin1String("invalido")) || marcas.contains(QLatin1String("gantry"))),
          seguro(marcas.contains(QLatin1String("black")) || marcas.contains(QLatin1String("force"))),
          separar(marcas.contains(QLatin1String("series"))) {}
    /// The fast read of the path as it stands: no conversion or split of a
    /// folder first.
    bool rapidoDireto(bool ehPasta) const { return !seguro && !(ehPasta && (converter || separar)); }
};

/// Whether the open of `caminho` asks the user how to read it: the last
/// open of this path did not end, or the user asked for the advanced open.
bool perguntarModoAbertura(const QString& caminho) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    return cfg->valor(QStringLiteral("UltimoAberto")) == caminho ||
           cfg->valor(QStringLiteral("abrirAvancado")) == QLatin1String("S");
}

/// A DICOM path's classification and, when its marks call for the fast
/// read of the path as it stands and no question comes first, the guard's
/// read started right after it. Run here (classificar) or on a thread of
/// its own (iniciar). The destructor waits for that thread and then for
/// the read, which it cancels.
class ClassificacaoDicom {
public:
    explicit ClassificacaoDicom(QString caminho) : caminho(std::move(caminho)) {}
    ClassificacaoDicom(const ClassificacaoDicom&) = delete;
    ClassificacaoDicom& operator=(const ClassificacaoDicom&) = delete;
    ~ClassificacaoDicom() {
        m_parar = true;
        if (m_trabalho.valid()) m_trabalho.wait();
    }
    void classificar(bool perguntar, const std::atomic<bool>& cancelado) {
        marcas = classificarPastaDicom(caminho, &hora, &primeiro);
        if (!perguntar && !cancelado && !m_parar && ModoMarcado(marcas).rapidoDireto(QFileInfo(caminho).isDir()))
            leitura.iniciar(caminho);
    }
    void iniciar(bool perguntar) {
        m_trabalho = std::async(std::launch::async, [this, perguntar] { classificar(perguntar, m_parar); });
    }
    bool pronta() const {
        return !m_trabalho.valid() || m_trabalho.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    /// Waits for the thread (its failure comes out here); a cancel of the
    /// waiting work keeps the read from starting.
    void aguardar(const std::atomic<bool>& cancelado) {
        if (!m_trabalho.valid()) return;
        while (m_trabalho.wait_for(std::chrono::milliseconds(4)) != std::future_status::ready)
            if (cancelado) m_parar = true;
        m_trabalho.get();
    }

    const QString caminho;
    QString marcas, hora;
    CabecalhoDicom primeiro;
    LeituraAntecipada leitura;

private:
    std::atomic<bool> m_parar{false};
    std::future<void> m_trabalho;
};

/// Waits for `c` to end, off the UI thread through `estudo`'s seam when it
/// is still running; false when the open was cancelled meanwhile.
bool aguardarClassificacao(CVolumeCTR* estudo, ClassificacaoDicom& c) {
    if (!c.pronta() && !foraDaInterface(estudo, [&c](const std::atomic<bool>& cancelado) { c.aguardar(cancelado); }))
        return false;
    c.aguardar(std::atomic<bool>{false});
    return true;
}

/// The one classification started ahead of its open (AntecipacaoDicom).
/// Never destroyed at exit: the guard its threads use may be gone by then,
/// and a process that exits in the middle of an open leaves them to end
/// with it.
std::unique_ptr<ClassificacaoDicom>& classificacaoAntecipada() {
    static auto* c = new std::unique_ptr<ClassificacaoDicom>();
    return *c;
}

/// The guard's read of `pedido`, off the UI thread through the study's
/// seam; false when the open was cancelled (before or during the read).
bool lerPelaGuarda(CVolumeCTR* estudo, PedidoVolumeDicom pedido, VolumeDicom& v) {
    const bool feito = foraDaInterface(estudo, [&](const std::atomic<bool>& cancelado) {
        pedido.cancelar = &cancelado;
        v = CGuardaDicom::compartilhada().lerVolume(pedido);
    });
    return feito && !v.cancelado;
}

/// The voxels the guard read, out of its shared memory, as 32-bit float:
/// through an ITK image (which borrows them) and the ITK-to-VTK export.
bool entregarComoFloat(vtkImageData* lida, vtkImageData* saida) {
    if (!temVoxels(lida) || lida->GetNumberOfScalarComponents() != 1) return false;
    vtkSmartPointer<vtkImageData> fonte = lida;
    if (lida->GetScalarType() != VTK_FLOAT) {
        vtkNew<vtkImageCast> cast;
        cast->SetInputData(lida);
        cast->SetOutputScalarType(VTK_FLOAT);
        cast->Update();
        fonte = cast->GetOutput();
    }
    using Importacao = itk::ImportImageFilter<float, 3>;
    auto importacao = Importacao::New();
    int dim[3];
    fonte->GetDimensions(dim);
    Importacao::RegionType regiao;
    Importacao::SizeType tamanho;
    Importacao::IndexType inicio;
    double origem[3], espacamento[3];
    Importacao::DirectionType direcao;
    for (int i = 0; i < 3; ++i) {
        tamanho[i] = itk::SizeValueType(dim[i]);
        inicio[i] = 0;
        origem[i] = fonte->GetOrigin()[i];
        espacamento[i] = fonte->GetSpacing()[i];
        for (int j = 0; j < 3; ++j) direcao[i][j] = fonte->GetDirectionMatrix()->GetElement(i, j);
    }
    regiao.SetIndex(inicio);
    regiao.SetSize(tamanho);
    importacao->SetRegion(regiao);
    importacao->SetOrigin(origem);
    importacao->SetSpacing(espacamento);
    importacao->SetDirection(direcao);
    importacao->SetImportPointer(static_cast<float*>(fonte->GetScalarPointer()),
                                 itk::SizeValueType(fonte->GetNumberOfPoints()), false);
    importacao->Update();
    return ozra::volume::converterItkParaVtk(saida, VTK_FLOAT, importacao->GetOutput());
}

enum class Modo { Cancelar, Rapido, Seguro, Converter };

Modo perguntarModo() {
    QMessageBox caixa(encontrarJanelaPorNome(QStringLiteral("QUZ3dView")));
    caixa.setObjectName(QStringLiteral("msgModoDicom"));
    caixa.setWindowTitle(QGuiApplication::applicationDisplayName());
    caixa.setTextFormat(Qt::PlainText);
    caixa.setText(textoIdioma(QStringLiteral("Escolha como deseja abrir este DICOM"),
                              QStringLiteral("Choose how you would like to open this DICOM")));
    QPushButton* rapido =
        caixa.addButton(textoIdioma(QStringLiteral("Modo rapido"), QStringLiteral("Fast mode")), QMessageBox::YesRole);
    QPushButton* seguro = caixa.addButton(textoIdioma(QStringLiteral("Modo seguro"), QStringLiteral("Safe mode")),
                                          QMessageBox::ActionRole);
    QPushButton* converter =
        caixa.addButton(textoIdioma(QStringLiteral("Converter"), QStringLiteral("Convert")), QMessageBox::ActionRole);
    QPushButton* cancelar =
        caixa.addButton(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), QMessageBox::ActionRole);
    caixa.setEscapeButton(cancelar);
    executarDialogo(&caixa);
    const QAbstractButton* escolhido = caixa.clickedButton();
    if (escolhido == rapido) return Modo::Rapido;
    if (escolhido == seguro) return Modo::Seguro;
    if (escolhido == converter) return Modo::Converter;
    // Cancel, or the box closed without a choice.
    return Modo::Cancelar;
}

bool falhar(CVolumeCTR* estudo, const QString& motivo) {
    if (estudo) estudo->ultimoErro = motivo;
    gravarLog(QStringLiteral("DICOM not opened: %1").arg(motivo));
    return false;
}

QString aparelhoDoCaso(const CVolumeCTR* estudo) {
    if (!estudo || !estudo->caso) return QString();
    return ozra::binario::textoCampo(estudo->caso->aparelho, ozra::binario::Codificacao::Latin1).trimmed();
}

/// The patient's frame of voxels about to be flipped along `eixo1` (and
/// `eixo2` unless 0) by espelharImagem: each voxel keeps its place in the
/// patient, so the frame turns over about the extent's centre planes.
void espelharEixos(EixosPaciente& eixos, int eixo1, int eixo2, vtkImageData* imagem) {
    if (!imagem || eixo1 < 0 || eixo1 > 2 || eixo2 < 0 || eixo2 > 2) return;
    double b[6];
    imagem->GetBounds(b);
    eixos.espelhar(eixo1, (b[2 * eixo1] + b[2 * eixo1 + 1]) / 2);
    if (eixo2 != 0) eixos.espelhar(eixo2, (b[2 * eixo2] + b[2 * eixo2 + 1]) / 2);
}

/// Safe mode: the series reader, the scanner's flips, the origin at 0.
bool lerModoSeguro(CVolumeCTR* estudo, const QString& caminho, vtkImageData* saida) {
    QString erro;
    if (!lerSerieDicomItk(estudo, saida, caminho, &erro)) return falhar(estudo, erro);
    const QString flip = lerFlipAparelho(aparelhoDoCaso(estudo));
    if (flip != QLatin1String("0/0")) {
        const QStringList eixos = flip.split(QLatin1Char('/'));
        bool ok[2] = {false, false};
        const int a = eixos.value(0).trimmed().toInt(&ok[0]);
        const int b = eixos.value(1).trimmed().toInt(&ok[1]);
        if (eixos.size() == 2 && ok[0] && ok[1] && a >= 0 && a <= 2 && b >= 0 && b <= 2) {
            // The flip runs off the UI thread on `saida` alone (new, not yet
            // shown); the study's frame follows it here.
            if (estudo) espelharEixos(estudo->eixosPaciente, a, b, saida);
            if (!foraDaInterface(estudo, [&](const std::atomic<bool>&) { espelharImagem(nullptr, a, b, saida); }))
                return falhar(estudo, motivoAberturaCancelada());
        } else
            gravarLog(QStringLiteral("Scanner flip \"%1\" is not two axes 0 to 2: not flipped").arg(flip));
    }
    // The world starts at the first voxel: the frame moves with it.
    if (estudo) {
        double o[3];
        saida->GetOrigin(o);
        const double deslocamento[3] = {-o[0], -o[1], -o[2]};
        estudo->eixosPaciente.transladar(deslocamento);
    }
    saida->SetOrigin(0, 0, 0);
    return true;
}

/// Fast mode: VTK's reader, then the flips of "FlipZ" or the invert flag.
bool lerModoRapido(CVolumeCTR* estudo, const QString& caminho, bool inverter, vtkImageData* saida,
                   const std::function<void()>& antesDosVoxels, LeituraAntecipada* antecipada) {
    mostrarProgressoAbertura(estudo);
    const QString flipZ = configuracaoGlobal()->valor(QStringLiteral("FlipZ"));
    int eixo1 = -1, eixo2 = 0;
    if (inverter || flipZ == QLatin1String("3"))
        eixo1 = 1, eixo2 = 2;
    else if (flipZ == QLatin1String("1"))
        eixo1 = 1;
    else if (flipZ == QLatin1String("2"))
        eixo1 = 2;
    // The read, the axes from the files' headers and the flips run off the
    // UI thread; only `saida` (new, not yet shown) and locals are written.
    VolumeDicom v;
    EixosPaciente eixos;
    bool lido = false;
    const bool feito = foraDaInterface(estudo, [&](const std::atomic<bool>& cancelado) {
        if (antecipada && antecipada->iniciada()) {
            v = antecipada->aguardar(cancelado);
        } else {
            PedidoVolumeDicom p = pedidoPara(LeitorDicom::Vtk, caminho);
            p.cancelar = &cancelado;
            v = CGuardaDicom::compartilhada().lerVolume(p);
        }
        if (antesDosVoxels) antesDosVoxels();
        lido = v.lido && temVoxels(v.imagem);
        if (!lido || cancelado) return;
        // The voxels stay where the guard's children wrote them: the image
        // takes that memory over (a copy would cost its size again, in
        // fresh pages).
        saida->ShallowCopy(v.imagem);
        eixos = eixosLeitorVtk(v.arquivosLidos, saida);
        if (eixo1 >= 0) {
            espelharEixos(eixos, eixo1, eixo2, saida);
            espelharImagem(nullptr, eixo1, eixo2, saida);
        }
    });
    ozra::volume::marcarEtapaAbertura("leituraGuarda");
    if (!feito || v.cancelado) return falhar(estudo, motivoAberturaCancelada());
    if (estudo) estudo->setProgresso(100);
    if (!lido)
        return falhar(estudo, QStringLiteral("no DICOM volume in %1: %2")
                                  .arg(caminho, v.motivo.isEmpty() ? QStringLiteral("no voxels") : v.motivo));
    if (estudo && estudo->nomePacienteDicom) *estudo->nomePacienteDicom = QString::fromLatin1(v.nomePaciente).trimmed();
    avisarArquivosDemorados(v);
    if (estudo) estudo->eixosPaciente = eixos;
    return true;
}

}  // namespace

QString formatarHoraDicom(const QString& valor) {
    const QString t = valor.trimmed();
    if (t.size() <= 5) return QString();
    bool ok[3];
    const int h = t.mid(0, 2).toInt(&ok[0]);
    const int m = t.mid(2, 2).toInt(&ok[1]);
    const int s = t.mid(4, 2).toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

namespace {

/// The gantry tilt (0018,1120) present with an empty value.
bool inclinacaoGantryVazia(const CabecalhoDicom& c) {
    return c.lido && c.buscar(0x0018, 0x1120) && valorCabecalho(c, 0x0018, 0x1120).isEmpty();
}

}  // namespace

bool temInclinacaoGantryVazia(const QString& arquivo) {
    return inclinacaoGantryVazia(CGuardaDicom::compartilhada().lerCabecalho(arquivo, {{0x0018, 0x1120}}));
}

QString classificarPastaDicom(const QString& pasta, QString* horaEstudo, CabecalhoDicom* primeiro) {
    QString marcas;
    // The folder is listed once, and its headers read in one call: the
    // classification comes before the read, on the open's way.
    const QStringList todos = listarArquivos(pasta, QStringLiteral("*"));
    for (const QString& n : todos)
        if (n.endsWith(QLatin1String(".force"), Qt::CaseInsensitive)) {
            marcas += QLatin1String("force;");
            break;
        }
    const QStringList arquivos = filtrarArquivosDicom(todos);
    if (arquivos.isEmpty()) return marcas;
    const QVector<TagDicom> tags = {
        {0x0002, 0x0010}, {0x0018, 0x1120}, {0x0008, 0x0030}, {0x0008, 0x1090}, {0x0008, 0x0070}};
    CabecalhoDicom c;
    if (listarSeriesDicom(pasta, arquivos, true, tags, &c).size() > 1) marcas += QLatin1String("series;");
    if (primeiro) *primeiro = c;
    if (!c.lido) return marcas;
    if (sintaxeComprimida(valorCabecalho(c, 0x0002, 0x0010))) marcas += QLatin1String("invalido;");
    if (inclinacaoGantryVazia(c)) marcas += QLatin1String("gantry");
    if (horaEstudo && horaEstudo->isEmpty()) *horaEstudo = formatarHoraDicom(valorCabecalho(c, 0x0008, 0x0030));
    QString modelo = valorCabecalho(c, 0x0008, 0x1090);
    if (modelo.isEmpty()) modelo = valorCabecalho(c, 0x0008, 0x0070);
    for (const char* escuro : {"Acteon", "CS 8100 3D", "Emotion"})
        if (modelo.contains(QLatin1String(escuro), Qt::CaseInsensitive)) marcas += QLatin1String("black;");
    return marcas;
}

bool lerTransferSyntax(const QString& arquivo) {
    const CabecalhoDicom c = CGuardaDicom::compartilhada().lerCabecalho(arquivo, {{0x0002, 0x0010}});
    if (!c.lido) {
        std::cerr << "Failed to read: " << arquivo.toLocal8Bit().constData() << std::endl;
        return false;
    }
    return !sintaxeComprimida(valorCabecalho(c, 0x0002, 0x0010));
}

QString lerFlipAparelho(const QString& aparelho) {
    const QString caminho = ozra::aparelho::arquivoIniAparelho(aparelho);
    if (!QFileInfo(caminho).isFile()) return QStringLiteral("1/2");
    QSettings ini(caminho, QSettings::IniFormat);
    return ini.value(QStringLiteral("Config/flip"), QStringLiteral("1/2")).toString();
}

bool lerSerieDicomItk(CVolumeCTR* estudo, vtkImageData* saida, const QString& pasta, QString* erro) {
    mostrarProgressoAbertura(estudo);
    PedidoVolumeDicom pedido = pedidoPara(LeitorDicom::ItkSerie, pasta);
    VolumeDicom v;
    const auto cancelada = [erro] {
        if (erro) *erro = motivoAberturaCancelada();
        return false;
    };
    if (!lerPelaGuarda(estudo, pedido, v)) return cancelada();
    if (v.series.size() >= 2) {
        QList<RegistroSerie> series;
        for (int i = 0; i < v.series.size(); ++i)
            series.append({v.series.at(i), i < v.arquivosSeries.size() ? v.arquivosSeries.at(i) : QStringList()});
        const QString escolhida = CDlgSeries::escolher(series);
        if (!escolhida.isEmpty() && escolhida != v.serieLida) {
            pedido.serie = escolhida;
            if (!lerPelaGuarda(estudo, pedido, v)) return cancelada();
        }
    }
    if (estudo) estudo->setProgresso(100);
    bool entregue = false;
    if (v.lido &&
        !foraDaInterface(estudo, [&](const std::atomic<bool>&) { entregue = entregarComoFloat(v.imagem, saida); }))
        return cancelada();
    if (entregue) {
        if (estudo) estudo->eixosPaciente = eixosLeitorItk(v.imagem);
        avisarArquivosDemorados(v);
        return true;
    }
    if (erro)
        *erro = QStringLiteral("the DICOM series of %1 could not be read: %2")
                    .arg(pasta, v.motivo.isEmpty() ? QStringLiteral("no voxels") : v.motivo);
    return false;
}

bool lerDicomItkPasta(CVolumeCTR* estudo, vtkImageData* saida, const QString& pasta, QString* erro) {
    mostrarProgressoAbertura(estudo);
    VolumeDicom v;
    bool entregue = false;
    const bool feito = lerPelaGuarda(estudo, pedidoPara(LeitorDicom::ItkPasta, pasta), v) &&
                       (!v.lido || foraDaInterface(estudo, [&](const std::atomic<bool>&) {
                           entregue = entregarComoFloat(v.imagem, saida);
                       }));
    if (!feito) {
        if (erro) *erro = motivoAberturaCancelada();
        return false;
    }
    if (estudo) estudo->setProgresso(100);
    if (entregue) {
        if (estudo) estudo->eixosPaciente = eixosLeitorItk(v.imagem);
        avisarArquivosDemorados(v);
        return true;
    }
    const QString motivo = v.motivo.isEmpty() ? QStringLiteral("no voxels") : v.motivo;
    std::cerr << "Exception thrown while reading the image" << std::endl
              << motivo.toLocal8Bit().constData() << std::endl;
    if (erro) *erro = QStringLiteral("the DICOM files of %1 could not be read: %2").arg(pasta, motivo);
    return false;
}

void avisarArquivosDemorados(const VolumeDicom& v) {
    if (v.arquivosDemorados.isEmpty()) return;
    QStringList nomes;
    for (const QString& a : v.arquivosDemorados) nomes << QFileInfo(a).fileName();
    const int n = nomes.size();
    if (n > 10) nomes = nomes.mid(0, 10) << QStringLiteral("...");
    gravarLog(QStringLiteral("DICOM volume read without %1 file(s) whose read ran out of time: %2")
                  .arg(n)
                  .arg(v.arquivosDemorados.join(QStringLiteral(", "))));
    mostrarAviso(
        CInteracaoUsuario::Icone::Aviso,
        textoIdioma(QStringLiteral("%1 arquivo(s) ficaram fora do volume: a leitura nao terminou a tempo.\n%2"),
                    QStringLiteral("%1 file(s) were left out of the volume: their reading did not finish in "
                                   "time.\n%2"))
            .arg(n)
            .arg(nomes.join(QLatin1Char('\n'))),
        QStringLiteral("DICOM"));
}

void mostrarProgressoAbertura(CVolumeCTR* estudo) {
    if (!estudo || !estudo->progresso) return;
    estudo->setProgresso(0);
    estudo->progresso->mostrar();
}

bool foraDaInterface(CVolumeCTR* estudo, const IProgressoEstudo::Trabalho& trabalho) {
    if (estudo && estudo->progresso) return estudo->progresso->foraDaInterface(trabalho);
    const std::atomic<bool> nunca{false};
    trabalho(nunca);
    return true;
}

QString motivoAberturaCancelada() {
    return QStringLiteral("the open was cancelled");
}

QString caminhoDaAbertura(const QString& caminho) {
    QString p = QDir::fromNativeSeparators(caminho);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

AntecipacaoDicom::AntecipacaoDicom(const QString& caminho) {
    const QString c = caminhoDaAbertura(caminho);
    classificacaoAntecipada() = std::make_unique<ClassificacaoDicom>(c);
    classificacaoAntecipada()->iniciar(perguntarModoAbertura(c));
}

AntecipacaoDicom::~AntecipacaoDicom() {
    classificacaoAntecipada().reset();
}

bool lerAparelhoDicom(CVolumeCTR* estudo, const QString& pasta, RegistroCaso& caso) {
    RegistroCaso lido = caso;
    ClassificacaoDicom* c = classificacaoAntecipada().get();
    bool feito = false;
    if (c && c->caminho == pasta) {
        feito = aguardarClassificacao(estudo, *c);
        if (feito) aparelhoDoCabecalho(c->primeiro, lido);
    } else {
        feito = foraDaInterface(estudo, [&](const std::atomic<bool>&) { listarDicom(pasta, lido); });
    }
    if (feito) std::memcpy(caso.aparelho, lido.aparelho, sizeof caso.aparelho);
    return feito;
}

bool abrirDicom(CVolumeCTR* estudo, const QString& caminho, bool inverter, vtkImageData* saida) {
    ozra::volume::marcarEtapaAbertura("resumoDicom");
    if (!saida) return false;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // The last open of this path did not end (or the user asked for the
    // advanced open): the mode is asked below, from what the settings held
    // before this open marks itself.
    const bool perguntar = perguntarModoAbertura(caminho);
    // The mark of an open in progress is on disk before this process takes
    // in anything read from the series (a read that takes the program down
    // is then known at the next start). Its write waits for the disk, so it
    // runs on a thread of its own, unless a question comes first: beside the
    // folder's classification and the guard's read, whose child alone parses
    // the files (a fault there ends only the child). The fast read waits for
    // it before it takes the voxels in; every other read before it starts.
    // The future joins the write whatever way this returns, so the mark's
    // clearing at the open's end always comes after it.
    std::future<void> marca;
    if (!perguntar) marca = std::async(std::launch::async, cfg->gravacaoValor(QStringLiteral("UltimoAberto"), caminho));
    const std::function<void()> aguardarMarca = [&marca] {
        if (marca.valid()) marca.get();
    };
    const bool ehPasta = QFileInfo(caminho).isDir();
    // The classification started ahead of this open, when it is this path's
    // (one of another path is let go first: its read holds the guard);
    // otherwise made here. Whatever way this returns, a read it started
    // ends before the guard is used again.
    std::unique_ptr<ClassificacaoDicom> classificacao = std::move(classificacaoAntecipada());
    if (classificacao && classificacao->caminho != caminho) classificacao.reset();
    if (classificacao) {
        if (!aguardarClassificacao(estudo, *classificacao)) return falhar(estudo, motivoAberturaCancelada());
        // The settings changed since it started: the question comes first.
        if (perguntar) classificacao->leitura.descartar();
    } else {
        classificacao = std::make_unique<ClassificacaoDicom>(caminho);
        if (!foraDaInterface(
                estudo, [&](const std::atomic<bool>& cancelado) { classificacao->classificar(perguntar, cancelado); }))
            return falhar(estudo, motivoAberturaCancelada());
    }
    ozra::volume::marcarEtapaAbertura("classificacao");
    const QString marcas = classificacao->marcas;
    if (estudo) estudo->horaEstudo = classificacao->hora;
    LeituraAntecipada& antecipada = classificacao->leitura;
    const ModoMarcado marcado(marcas);
    bool converter = marcado.converter;
    bool seguro = marcado.seguro;
    const bool separar = marcado.separar;

    if (perguntar) {
        cfg->gravarValor(QStringLiteral("abrirAvancado"), QString(), false);
        if (estudo) estudo->setProgresso(100);
        const Modo modo = perguntarModo();
        if (estudo && estudo->progresso) estudo->progresso->mostrar();
        switch (modo) {
            case Modo::Cancelar: return falhar(estudo, QStringLiteral("the DICOM open was cancelled"));
            case Modo::Rapido:
                converter = false;
                seguro = false;
                break;
            case Modo::Seguro:
                converter = false;
                seguro = true;
                break;
            case Modo::Converter:
                converter = true;
                seguro = false;
                break;
        }
        // Asked: the mark goes on once the user chose.
        cfg->gravarValor(QStringLiteral("UltimoAberto"), caminho, true);
    }

    try {
        if (seguro) {
            aguardarMarca();
            return lerModoSeguro(estudo, caminho, saida);
        }
        if ((converter || separar) && ehPasta) aguardarMarca();
        if (converter && ehPasta)
            mostrarProgressoConversao(caminho, true);
        else if (separar && ehPasta &&
                 !foraDaInterface(estudo, [&](const std::atomic<bool>&) { separarSeries(caminho); }))
            return falhar(estudo, motivoAberturaCancelada());
        if (!lerModoRapido(estudo, caminho, inverter, saida, aguardarMarca, &antecipada)) return false;
        int e[6];
        saida->GetExtent(e);
        if (e[5] < 1) {
            CInteracaoUsuario::Mensagem m;
            m.icone = CInteracaoUsuario::Icone::Pergunta;
            m.titulo = QGuiApplication::applicationDisplayName();
            m.texto = textoIdioma(QStringLiteral("Isto é um arquivo Dicom Single File?"),
                                  QStringLiteral("Is this a DICOM Single File?")) +
                      QStringLiteral("\r\n") + caminho;
            m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
            m.padrao = CInteracaoUsuario::Sim;
            const int resposta = mostrarMensagem(m);
            if (resposta == CInteracaoUsuario::Cancelar) {
                cfg->gravarValor(QStringLiteral("UltimoAberto"), QString(), true);
                return falhar(estudo, QStringLiteral("the DICOM open was cancelled"));
            }
            // A file that ITK cannot read as a whole keeps its one slice.
            QString erro;
            if (resposta == CInteracaoUsuario::Sim && !lerDicomItkPasta(estudo, saida, caminho, &erro) &&
                erro == motivoAberturaCancelada())
                return falhar(estudo, erro);
        }
        return true;
    } catch (const std::exception& e) {
        return falhar(estudo, QStringLiteral("reading %1 failed: %2").arg(caminho, QString::fromLocal8Bit(e.what())));
    }
}

EixosPaciente referencialLeitorVtk(const QStringList& arquivos, vtkImageData* imagem) {
    return eixosLeitorVtk(arquivos, imagem);
}

bool lerDicom(CVolumeCTR* estudo, const QString& caminho, bool inverter) {
    auto lida = vtkSmartPointer<vtkImageData>::New();
    if (!abrirDicom(estudo, caminho, inverter, lida)) return false;
    if (!foraDaInterface(estudo, [&](const std::atomic<bool>&) { calcularFaixaVoxels(lida); }))
        return falhar(estudo, motivoAberturaCancelada());
    ozra::volume::marcarEtapaAbertura("dicom");
    if (!estudo) return true;
    // imagem2 shares the voxels: nothing writes them in place, and what
    // changes the raw image (compaction, flips) gives it voxels of its own.
    estudo->imagemBruta = lida;
    estudo->imagem2 = vtkSmartPointer<vtkImageData>::New();
    estudo->imagem2->ShallowCopy(lida);
    ozra::volume::marcarEtapaAbertura("copias");
    return true;
}
