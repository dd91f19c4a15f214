// A volume image written as a derived DICOM series through the DICOM guard.

#include "volume/ExportacaoSerieDicom.h"

#include "app/Log.h"
#include "platform/CGuardaDicom.h"
#include "platform/protocolo/PerfilAnonimizacao.h"
#include "servicos/AnonimizacaoDicom.h"
#include "stores/ValorDicom.h"
#include "volume/FiltrosImagem.h"
#include "volume/ReferencialPaciente.h"

#include <itkFlipImageFilter.h>
#include <itkImage.h>

#include <vtkImageData.h>
#include <vtkType.h>

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

using ozra::plataforma::ElementoSerieDicom;
using ozra::plataforma::TagDicom;

namespace {

/// Secondary Capture Image Storage.
constexpr const char* kCapturaSecundaria = "1.2.840.10008.5.1.4.1.1.7";

bool naoCopiado(quint16 g, quint16 e) {
    if (g == 0x0002 || g == 0x0028 || e == 0x0000) return true;
    static const TagDicom kFora[] = {
        {0x0008, 0x0016}, {0x0008, 0x0018},                    // SOP class and instance
        {0x0020, 0x000e}, {0x0020, 0x0052},                    // series, frame of reference
        {0x0020, 0x0032}, {0x0020, 0x0037}, {0x0020, 0x1041},  // each slice's own geometry
        {0x0020, 0x0013},                                      // each slice's own number
    };
    for (const TagDicom& t : kFora)
        if (t.grupo == g && t.elemento == e) return true;
    return false;
}

void colocar(QVector<ElementoSerieDicom>& lista, quint16 g, quint16 e, const QByteArray& valor) {
    lista.push_back({{g, e}, valor});
}

/// The summary element's tag, or false for a text that is not "gggg|eeee".
bool tagDoResumo(const ElementoDicom& d, quint16& g, quint16& e) {
    static const QRegularExpression kTag(QStringLiteral("^([0-9A-Fa-f]{4})\\|([0-9A-Fa-f]{4})$"));
    // "(0010,0010)" or "0010,0010" becomes "0010|0010".
    const QString chave =
        QString(d.tag).remove(QLatin1Char('(')).remove(QLatin1Char(')')).replace(QLatin1Char(','), QLatin1Char('|'));
    const QRegularExpressionMatch m = kTag.match(chave.trimmed());
    if (!m.hasMatch()) return false;
    g = static_cast<quint16>(m.captured(1).toUInt(nullptr, 16));
    e = static_cast<quint16>(m.captured(2).toUInt(nullptr, 16));
    return true;
}

/// The elements of every file, in order; with `chaveAnonima` the summary's
/// go through the basic de-identification profile first.
QVector<ElementoSerieDicom> elementosSerie(bool copiarTags, const ResumoDicom* resumo,
                                           const QByteArray* chaveAnonima = nullptr) {
    using ozra::plataforma::anonimizacao::Acao;
    QVector<ElementoSerieDicom> r;
    colocar(r, 0x0008, 0x0060, "MR");
    colocar(r, 0x0008, 0x0008, "DERIVED\\SECONDARY");
    colocar(r, 0x0008, 0x0064, "DV");
    bool lateralidade = false;
    if (copiarTags && resumo) {
        for (const ElementoDicom& d : *resumo) {
            quint16 g = 0, e = 0;
            if (!tagDoResumo(d, g, e)) {
                gravarLog(QStringLiteral("[DICOM] Elemento do resumo nao copiado para a serie: %1 (tag invalida)")
                              .arg(d.tag));
                continue;
            }
            if (naoCopiado(g, e)) continue;
            QByteArray valor = valorDicomDoResumo(g, e, d.valor);
            if (chaveAnonima) {
                switch (ozra::plataforma::anonimizacao::acaoPerfil(g, e)) {
                    case Acao::Remover: continue;
                    case Acao::Esvaziar: valor.clear(); break;
                    case Acao::Substituir:
                        // The profile's dummies are names (PN).
                        valor = QByteArray::fromStdString(ozra::plataforma::anonimizacao::valorSubstituto("PN"));
                        break;
                    case Acao::Uid:
                        if (!valor.isEmpty()) valor = uidAnonimo(*chaveAnonima, valor);
                        break;
                    case Acao::Manter: break;
                }
            }
            if (g == 0x0020 && e == 0x0060) lateralidade = true;
            colocar(r, g, e, valor);
        }
    }
    if (chaveAnonima) colocar(r, 0x0010, 0x0010, kNomePacienteAnonimo);
    colocar(r, 0x0008, 0x0016, kCapturaSecundaria);
    // Type 2C in the general series: present and empty when unknown.
    if (!lateralidade) colocar(r, 0x0020, 0x0060, QByteArray());
    return r;
}

short limitado(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<short>(std::clamp(v, -32768.0f, 32767.0f));
}

/// Component 0 of `imagem`'s voxels into `destino`, clamped; with
/// `inverter` mirrored in y and z.
template <typename T>
void copiarVoxels(const T* origem, int componentes, const int n[3], bool inverter, std::int16_t* destino) {
    const std::size_t nx = std::size_t(n[0]);
    for (int z = 0; z < n[2]; ++z)
        for (int y = 0; y < n[1]; ++y) {
            const int zo = inverter ? n[2] - 1 - z : z;
            const int yo = inverter ? n[1] - 1 - y : y;
            const T* linha =
                origem + ((std::size_t(zo) * std::size_t(n[1]) + std::size_t(yo)) * nx) * std::size_t(componentes);
            std::int16_t* saida = destino + (std::size_t(z) * std::size_t(n[1]) + std::size_t(y)) * nx;
            for (std::size_t x = 0; x < nx; ++x)
                saida[x] = limitado(static_cast<float>(linha[x * std::size_t(componentes)]));
        }
}

/// Whether the world's y axis runs against the way a scanner's rows follow
/// one another (toward the patient's back, left or feet): the image's row
/// 0 is then the files' last one (VTK's reader).
bool linhasDeBaixo(const EixosPaciente& r) {
    int maior = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(r.paraLps[k][1]) > std::fabs(r.paraLps[maior][1])) maior = k;
    // LPS: back (+y) and left (+x) are positive, the feet (-z) negative.
    return maior == 2 ? r.paraLps[2][1] > 0 : r.paraLps[maior][1] < 0;
}

/// Writes `imagem` as one file per slice under `arquivos` (in z order)
/// with `elementos`; the geometry in the patient's frame when `referencial`
/// knows it.
bool gravarSerieImagem(vtkImageData* imagem, const QStringList& arquivosPorFatia, bool inverter,
                       const EixosPaciente* referencial, const QVector<ElementoSerieDicom>& elementos, QString* erro) {
    const auto falhar = [erro](const QString& motivo) {
        std::cerr << "Exception thrown while writing the series " << motivo.toStdString() << std::endl;
        gravarLog(QStringLiteral("[DICOM] Serie derivada nao gravada: %1").arg(motivo));
        if (erro) *erro = motivo;
        return false;
    };
    if (!imagem || imagem->GetNumberOfPoints() <= 0 || !imagem->GetScalarPointer())
        return falhar(QStringLiteral("a imagem nao tem voxels"));

    ozra::plataforma::PedidoSerieDicom pedido;
    if (referencial && referencial->conhecido) {
        // Each voxel where it lies in the patient. Inverted, the files hold
        // the rows and the slices the other way round (as a scanner writes
        // what VTK's reader turned over), each voxel still in its place.
        const ozra::volume::GradePaciente g = ozra::volume::gradePaciente(*referencial, imagem);
        int e[6];
        imagem->GetExtent(e);
        for (int i = 0; i < 3; ++i) {
            pedido.dimensoes[i] = e[2 * i + 1] - e[2 * i] + 1;
            pedido.inicio[i] = e[2 * i];
            pedido.espacamento[i] = g.espacamento[i];
            pedido.origem[i] = g.origem[i];
            for (int j = 0; j < 3; ++j) pedido.direcao[3 * i + j] = g.direcao[i][j];
        }
        if (inverter) {
            for (int i = 0; i < 3; ++i) {
                pedido.origem[i] += (pedido.dimensoes[1] - 1) * g.espacamento[1] * g.direcao[i][1] +
                                    (pedido.dimensoes[2] - 1) * g.espacamento[2] * g.direcao[i][2];
                pedido.direcao[3 * i + 1] = -g.direcao[i][1];
                pedido.direcao[3 * i + 2] = -g.direcao[i][2];
            }
        }
    } else {
        // No patient's frame: the image's grid as ITK holds it (index,
        // spacing, origin, direction), and that of its mirror: ITK's flip
        // about the origin in y and z.
        using Grade = ozra::volume::ImagemItk;
        Grade::Pointer grade = Grade::New();
        ozra::volume::copiarGradeParaItk(imagem, grade);
        Grade::ConstPointer saida = grade.GetPointer();
        using Espelho = itk::FlipImageFilter<Grade>;
        Espelho::Pointer espelho = Espelho::New();
        if (inverter) {
            Espelho::FlipAxesArrayType eixos;
            eixos[0] = false;
            eixos[1] = true;
            eixos[2] = true;
            espelho->SetFlipAxes(eixos);
            espelho->SetInput(grade);
            // Only the grid is wanted of the filter: the voxels are mirrored
            // as they are copied below.
            espelho->UpdateOutputInformation();
            saida = espelho->GetOutput();
        }
        const Grade::RegionType regiao = saida->GetLargestPossibleRegion();
        for (int i = 0; i < 3; ++i) {
            pedido.dimensoes[i] = static_cast<int>(regiao.GetSize()[unsigned(i)]);
            pedido.inicio[i] = static_cast<int>(regiao.GetIndex()[unsigned(i)]);
            pedido.espacamento[i] = saida->GetSpacing()[unsigned(i)];
            pedido.origem[i] = saida->GetOrigin()[unsigned(i)];
            for (int j = 0; j < 3; ++j) pedido.direcao[3 * i + j] = saida->GetDirection()[unsigned(i)][unsigned(j)];
        }
    }
    const int componentes = std::max(1, imagem->GetNumberOfScalarComponents());
    void* voxels = imagem->GetScalarPointer();
    const int tipo = imagem->GetScalarType();
    pedido.preencher = [voxels, tipo, componentes, &pedido, inverter](std::int16_t* destino) {
        switch (tipo) {
            vtkTemplateMacro(
                copiarVoxels(static_cast<const VTK_TT*>(voxels), componentes, pedido.dimensoes, inverter, destino));
            default: break;
        }
    };
    if (arquivosPorFatia.size() != pedido.dimensoes[2])
        return falhar(QStringLiteral("%1 nomes para %2 fatias").arg(arquivosPorFatia.size()).arg(pedido.dimensoes[2]));
    pedido.arquivos = arquivosPorFatia;
    pedido.elementos = elementos;

    const ozra::plataforma::ResultadoSerieDicom r = ozra::plataforma::CGuardaDicom::compartilhada().gravarSerie(pedido);
    if (!r.gravada) return falhar(r.motivo);
    return true;
}

}  // namespace

bool salvarSerieDicomDerivada(vtkImageData* imagem, const QString& prefixo, bool copiarTags, bool inverter,
                              const ResumoDicom* resumo, QString* erro, const EixosPaciente* referencial) {
    if (!imagem || imagem->GetNumberOfPoints() <= 0)
        return gravarSerieImagem(imagem, {}, inverter, referencial, {}, erro);
    // The folder the prefix names; numbers from the first z index, step 1.
    QDir().mkpath(prefixo);
    int e[6];
    imagem->GetExtent(e);
    QStringList arquivos;
    for (int k = e[4]; k <= e[5]; ++k) arquivos << prefixo + QString::asprintf("ozradx%03d.dcm", k);
    return gravarSerieImagem(imagem, arquivos, inverter, referencial, elementosSerie(copiarTags, resumo), erro);
}

bool salvarSerieDicomAnonima(vtkImageData* imagem, const QString& pasta, const ResumoDicom* resumo,
                             const EixosPaciente* referencial, QString* erro) {
    if (!imagem || imagem->GetNumberOfPoints() <= 0) return gravarSerieImagem(imagem, {}, false, referencial, {}, erro);
    QDir().mkpath(pasta);
    int e[6];
    imagem->GetExtent(e);
    QStringList arquivos;
    for (int k = 0; k <= e[5] - e[4]; ++k)
        arquivos << QStringLiteral("%0/%1 %2.dcm").arg(pasta, QLatin1String(kNomePacienteAnonimo)).arg(k);
    const QByteArray chave = novaChaveAnonimizacao();
    // Rows from the top and slices as the scanner's files hold them when
    // the study was read by VTK's reader (the usual way): the same place for
    // every voxel either way.
    const bool inverter = referencial && referencial->conhecido && linhasDeBaixo(*referencial);
    return gravarSerieImagem(imagem, arquivos, inverter, referencial, elementosSerie(true, resumo, &chave), erro);
}
