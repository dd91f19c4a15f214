/*
 * Saves the view state that belongs to a finished JPEG capture. The guards run first, so a bad
 * call leaves the disk alone; then the study fills a CPosicao, which is trimmed, tagged and saved
 * under a name derived from the picture's. The trimming and tagging must follow capturarEstado,
 * since they edit what it filled in.
 */
#include "volume/GravacaoEstadoCaptura.h"

#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QFileInfo>

#include <cstring>

namespace {
constexpr int kLadoCortes = 8;

/// The 3D filter's file name as the record names it: no folder, and ".f3d"
/// added when it has neither filter suffix.
QString nomeFiltroCaptura(const QString& caminho) {
    QString nome = QFileInfo(caminho.trimmed()).fileName();
    // "C:/filtros/osso" becomes "osso.f3d", while "osso.FLT" keeps its name.
    if (!nome.endsWith(QLatin1String(".flt"), Qt::CaseInsensitive) &&
        !nome.endsWith(QLatin1String(".f3d"), Qt::CaseInsensitive))
        nome += QStringLiteral(".f3d");
    return nome;
}

/// At most 49 UTF-8 bytes, cut on a character boundary.
void copiarFiltro(char (&destino)[50], const QString& nome) {
    // With at most 49 bytes copied over the zeros, the last byte stays a terminator.
    std::memset(destino, 0, sizeof destino);
    QByteArray b = nome.toUtf8();
    if (b.size() > 49) {
        // b[49] is the first byte dropped. If a two-byte character fills bytes 48 and 49, b[49] is
        // a continuation byte, so the cut moves back to 48 and the whole character goes.
        int fim = 49;
        while (fim > 0 && (static_cast<unsigned char>(b[fim]) & 0xC0) == 0x80) --fim;
        b.truncate(fim);
    }
    std::memcpy(destino, b.constData(), static_cast<std::size_t>(b.size()));
}
}  // namespace

bool gravarEstadoCaptura(CVolumeCTR* estudo, const QString& imagem, int lado, const ConfigCortesCaptura* cortes) {
    if (!estudo || imagem.isEmpty()) return false;
    const QFileInfo info(imagem);
    if (!info.isFile() || info.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0) return false;

    CPosicao estado;
    estudo->capturarEstado(&estado);
    limparCamerasPosicao(&estado);
    setTagCaptura(&estado, QStringLiteral("SRC_LADO"), QString::number(lado));
    if (lado == kLadoCortes && cortes) setTagCaptura(&estado, QStringLiteral("CCFG"), formatarCCFG(*cortes));
    if (estudo->volume3d && !estudo->volume3d->caminhoFiltro.trimmed().isEmpty())
        copiarFiltro(estado.filtro3d, nomeFiltroCaptura(estudo->volume3d->caminhoFiltro));
    return salvarPosicao(estado, arquivoEstadoCaptura(imagem));
}
