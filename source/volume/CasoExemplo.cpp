/*
 * Turns the example DICOM series into a case folder and draws the thumbnail that goes with it. The
 * series is read once, and its volume, DICOM summary, case file and thumbnail are written into a
 * side folder, which takes the final name as the last step. The case file under the final name is
 * the sign that the work is done, so later calls return at once. Failures go through one helper
 * that logs the reason and hands it to the caller.
 */
#include "volume/CasoExemplo.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "platform/CGuardaDicom.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "volume/ArquivosVolume.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <vtkImageData.h>

#include <algorithm>

namespace {

// Always returns false, so a caller can report and leave in one statement.
bool falhar(QString* erro, const QString& motivo) {
    if (erro) *erro = motivo;
    gravarLog(QStringLiteral("[OzraDxViewer] Caso do exemplo nao criado: %1").arg(motivo));
    return false;
}

/// One slice across axis `eixo` (0 x, 1 y, 2 z) at index `n`, in grey.
QImage fatia(vtkImageData* imagem, int eixo, int n) {
    int d[3];
    imagem->GetDimensions(d);
    // Axial: x across, y down; sagittal and coronal: z up.
    const int largura = eixo == 0 ? d[1] : d[0];
    const int altura = eixo == 2 ? d[1] : d[2];
    QImage img(largura, altura, QImage::Format_Grayscale8);
    for (int v = 0; v < altura; ++v) {
        // One byte per pixel, written row by row through scanLine because QImage pads its rows.
        uchar* linha = img.scanLine(v);
        for (int u = 0; u < largura; ++u) {
            // Outside the axial case the rows run against z: with 100 slices, row 0 reads z = 99
            // and row 99 reads z = 0, which puts the top of the volume at the top of the picture.
            const int z = eixo == 2 ? n : altura - 1 - v;
            const int x = eixo == 0 ? n : u;
            const int y = eixo == 0 ? u : (eixo == 1 ? n : v);
            const double valor = imagem->GetScalarComponentAsDouble(x, y, z, 0);
            // Maps -1000 to 0, 500 to 127 and 2000 to 255. The clamp comes before the cast, since
            // a value beyond a byte's range would not convert properly.
            linha[u] = uchar(std::clamp((valor + 1000.0) * 255.0 / 3000.0, 0.0, 255.0));
        }
    }
    return img;
}

}  // namespace

QString serieExemplo() {
    return caminhoDados(QStringLiteral("exemplos/FantasmaCBCT"));
}

QImage miniaturaVolume(vtkImageData* imagem) {
    QImage mosaico(200, 200, QImage::Format_RGB32);
    mosaico.fill(Qt::black);
    int d[3] = {0, 0, 0};
    if (imagem) imagem->GetDimensions(d);
    // A null image leaves the sizes at zero, so it gives the plain black square, as an empty
    // volume does.
    if (d[0] <= 0 || d[1] <= 0 || d[2] <= 0) return mosaico;
    const QImage celulas[] = {fatia(imagem, 2, d[2] / 3), fatia(imagem, 2, d[2] / 2), fatia(imagem, 0, d[0] / 2),
                              fatia(imagem, 1, d[1] / 2)};
    QPainter p(&mosaico);
    for (int i = 0; i < 4; ++i) {
        const QImage e = celulas[i].scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Cells fill left to right, then down. A slice scaled to 100 x 50 is moved down by 25,
        // which centres it in its cell.
        p.drawImage((i % 2) * 100 + (100 - e.width()) / 2, (i / 2) * 100 + (100 - e.height()) / 2, e);
    }
    p.setPen(Qt::gray);
    p.drawLine(0, 100, 200, 100);
    p.drawLine(100, 0, 100, 200);
    return mosaico;
}

bool prepararCasoExemplo(const QString& serie, QString* erro) {
    if (erro) erro->clear();
    const QString caso = serie + QStringLiteral("_imagens");
    // Looks for the case file and not just the folder, so a folder without it is made anew.
    if (QFileInfo(caso + QStringLiteral("/paciente.cef")).isFile()) return true;
    if (!QFileInfo(serie).isDir()) return falhar(erro, QStringLiteral("no example series at %1").arg(serie));
    ozra::plataforma::PedidoVolumeDicom pedido;
    pedido.leitor = ozra::plataforma::LeitorDicom::Vtk;
    pedido.pasta = serie;
    const ozra::plataforma::VolumeDicom lido = ozra::plataforma::CGuardaDicom::compartilhada().lerVolume(pedido);
    if (!lido.lido || !lido.imagem || lido.imagem->GetNumberOfPoints() == 0)
        return falhar(erro, QStringLiteral("the series %1 could not be read: %2").arg(serie, lido.motivo));
    const QString parcial = caso + QStringLiteral(".parcial");
    // Clears what an interrupted run may have left, so no old file ends up in the finished case.
    QDir(parcial).removeRecursively();
    if (!QDir().mkpath(parcial)) return falhar(erro, QStringLiteral("could not create %1").arg(parcial));
    const QDir destino(parcial);
    QString motivo;
    // Once the side folder exists, failures must leave through here, or it would stay on disk.
    const auto desistir = [&](const QString& porque) {
        QDir(parcial).removeRecursively();
        return falhar(erro, porque);
    };
    if (!ozra::volume::salvarVolumeArquivo(destino.filePath(QStringLiteral("Volume.dquz")), lido.imagem, 0, &motivo))
        return desistir(motivo);
    // A missing summary is only logged; the case is still made without it.
    if (!exportarDicomInfoPasta(destino.filePath(QStringLiteral("Dicom.xml")), serie))
        gravarLog(QStringLiteral("[OzraDxViewer] Resumo DICOM do exemplo nao gravado: %1").arg(serie));
    RegistroCaso registro;
    registro.limpar();
    const QByteArray nome = lido.nomePaciente.isEmpty() ? QByteArray("Exemplo^Fantasma") : lido.nomePaciente;
    // The record's fields are fixed arrays: qstrncpy cuts a longer name and always ends it with a
    // zero byte.
    qstrncpy(registro.paciente, nome.constData(), sizeof registro.paciente);
    qstrncpy(registro.dataAtend, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1().constData(),
             sizeof registro.dataAtend);
    const ListasPontos listas;
    if (!salvarCaso(destino.filePath(QStringLiteral("paciente.cef")), listas, registro, &motivo))
        return desistir(motivo);
    if (!miniaturaVolume(lido.imagem).save(destino.filePath(QStringLiteral("inicio.png")), "PNG"))
        return desistir(QStringLiteral("the start thumbnail could not be written"));
    // A folder left by an earlier, cut run holds no case file: replaced.
    QDir(caso).removeRecursively();
    // The rename comes last because it makes the case file visible under its final name. QDir does
    // not rename onto an existing folder, hence the removal just before.
    if (!QDir().rename(parcial, caso)) return desistir(QStringLiteral("could not rename %1").arg(parcial));
    gravarLog(QStringLiteral("[OzraDxViewer] Caso do exemplo criado: %1").arg(caso));
    return true;
}
