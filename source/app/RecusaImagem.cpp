#include "app/RecusaImagem.h"

#include "app/Traducao.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSize>

#include <cmath>

#include <sys/stat.h>

namespace {

QString extensao(const QString& caminho) {
    return QFileInfo(caminho).suffix().toLower();
}

/// Whether the JPEG on `d` has the end marker after the scan of its main
/// picture (the segments before the scan, an embedded thumbnail among
/// them, are stepped over by their lengths).
bool jpegCompleto(QIODevice& dispositivo) {
    if (!dispositivo.seek(0)) return false;
    const QByteArray d = dispositivo.readAll();
    const auto byte = [&d](qsizetype i) { return static_cast<unsigned char>(d.at(i)); };
    qsizetype i = 2;
    while (i + 4 <= d.size()) {
        if (byte(i) != 0xFF) return false;
        const int marca = byte(i + 1);
        if (marca == 0xFF) {  // fill bytes
            ++i;
            continue;
        }
        if (marca == 0xDA) break;
        if (marca == 0xD9) return false;
        i += 2 + ((int(byte(i + 2)) << 8) | byte(i + 3));
    }
    return i + 4 <= d.size() && d.indexOf("\xFF\xD9", i) > i;
}

/// Whether the BMP on `dispositivo` holds all the pixel data its headers
/// promise: Qt's BMP reader fills a cut file's missing rows and calls it
/// read. Uncompressed and bit-field pictures need offset + stride x rows
/// bytes; run-length ones their stated image size.
bool bmpCompleto(QIODevice& dispositivo) {
    if (!dispositivo.seek(0)) return false;
    const QByteArray d = dispositivo.read(54);
    if (d.size() < 26 || !d.startsWith("BM")) return false;
    const auto u16 = [&d](int i) {
        return static_cast<quint32>(static_cast<unsigned char>(d.at(i))) |
               static_cast<quint32>(static_cast<unsigned char>(d.at(i + 1))) << 8;
    };
    const auto u32 = [&](int i) { return u16(i) | u16(i + 2) << 16; };
    const qint64 deslocamento = u32(10);
    const quint32 cabecalho = u32(14);
    qint64 largura = 0, altura = 0, bits = 0, compressao = 0, tamanhoImagem = 0;
    if (cabecalho == 12) {  // the OS/2 core header
        largura = u16(18);
        altura = u16(20);
        bits = u16(24);
    } else {
        if (d.size() < 54 || cabecalho < 40) return false;
        largura = static_cast<qint32>(u32(18));
        altura = static_cast<qint32>(u32(22));
        bits = u16(28);
        compressao = u32(30);
        tamanhoImagem = u32(34);
    }
    if (largura <= 0 || altura == 0 || bits == 0) return false;
    const qint64 linhas = altura < 0 ? -altura : altura;
    qint64 necessario = 0;
    if (compressao == 0 || compressao == 3 || compressao == 6)
        necessario = (largura * bits + 31) / 32 * 4 * linhas;
    else if (compressao == 1 || compressao == 2)
        necessario = tamanhoImagem;
    else
        return false;
    return necessario > 0 && deslocamento + necessario <= dispositivo.size();
}

QString textoDanificada() {
    return textoIdioma(QStringLiteral("a imagem esta danificada ou incompleta"),
                       QStringLiteral("the picture is damaged or incomplete"));
}

/// The judgement of an open device holding a picture that should be
/// `esperado`.
QString motivoDispositivo(QIODevice& dispositivo, const QByteArray& esperado) {
    if (dispositivo.size() == 0)
        return textoIdioma(QStringLiteral("o arquivo esta vazio"), QStringLiteral("the file is empty"));
    // What the bytes are, not what the name says: a PNG named ".jpg" would
    // otherwise reach a decoder of another format's promises.
    const QByteArray conteudo = QImageReader::imageFormat(&dispositivo);
    if (conteudo != esperado)
        return textoIdioma(QStringLiteral("o conteudo nao e uma imagem %1 como o nome diz"),
                           QStringLiteral("its content is not a %1 picture as its name says"))
            .arg(QString::fromLatin1(esperado).toUpper());
    // Qt's JPEG decoder fills a cut file's missing rows with grey and calls
    // it read: the scan of the main picture must reach its end marker (and
    // a file cut before its scan is not handed to the header reader). Its
    // BMP reader does the same: the pixel data must all be there.
    if ((esperado == "jpeg" && !jpegCompleto(dispositivo)) || (esperado == "bmp" && !bmpCompleto(dispositivo)))
        return textoDanificada();
    dispositivo.seek(0);
    QImageReader leitor(&dispositivo, esperado);
    leitor.setDecideFormatFromContent(false);
    const QSize tamanho = leitor.size();
    if (!tamanho.isValid() || tamanho.isEmpty()) return textoDanificada();
    if (tamanho.width() > kLadoMaximoImagem || tamanho.height() > kLadoMaximoImagem ||
        qint64(tamanho.width()) * tamanho.height() > kPixelsMaximosImagem)
        return textoIdioma(QStringLiteral("a imagem diz ter %1 x %2 pixels, grande demais para abrir"),
                           QStringLiteral("the picture claims %1 x %2 pixels, too large to open"))
            .arg(tamanho.width())
            .arg(tamanho.height());
    return QString();
}

}  // namespace

QByteArray formatoImagemPosicionavel(const QString& caminho) {
    const QString e = extensao(caminho);
    if (e == QLatin1String("png")) return "png";
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg")) return "jpeg";
    return {};
}

QByteArray formatoImagemLida(const QString& caminho) {
    const QString e = extensao(caminho);
    if (e == QLatin1String("bmp")) return "bmp";
    if (e == QLatin1String("tif") || e == QLatin1String("tiff")) return "tiff";
    return formatoImagemPosicionavel(caminho);
}

QString motivoRecusa(const QString& caminho, const QByteArray& formato) {
    if (!QFileInfo::exists(caminho))
        return textoIdioma(QStringLiteral("o arquivo nao existe"), QStringLiteral("the file does not exist"));
    // Opening a FIFO would wait for a writer, and a device never ends.
    struct stat s {};
    if (::stat(QFile::encodeName(caminho).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return textoIdioma(QStringLiteral("nao e um arquivo comum"), QStringLiteral("it is not a regular file"));
    const QByteArray esperado = formato.isEmpty() ? formatoImagemPosicionavel(caminho) : formato;
    if (esperado.isEmpty())
        return textoIdioma(QStringLiteral("so imagens PNG e JPEG podem ser colocadas"),
                           QStringLiteral("only PNG and JPEG pictures can be placed"));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return textoIdioma(QStringLiteral("o arquivo nao pode ser lido"), QStringLiteral("the file cannot be read"));
    return motivoDispositivo(arquivo, esperado);
}

QString motivoRecusaDados(const QByteArray& dados, const QByteArray& formato) {
    QByteArray copia = dados;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    QByteArray esperado = formato;
    if (esperado.isEmpty()) {
        esperado = QImageReader::imageFormat(&buffer);
        buffer.seek(0);
        if (esperado != "png" && esperado != "jpeg" && esperado != "bmp")
            return dados.isEmpty()
                       ? textoIdioma(QStringLiteral("o arquivo esta vazio"), QStringLiteral("the file is empty"))
                       : textoIdioma(QStringLiteral("o conteudo nao e uma imagem PNG, JPEG ou BMP"),
                                     QStringLiteral("its content is not a PNG, JPEG or BMP picture"));
    }
    return motivoDispositivo(buffer, esperado);
}

int pontosPorMetro(const char* caminho) {
    if (!caminho) return 0;
    QFile arquivo(QString::fromLocal8Bit(caminho));
    if (!arquivo.open(QIODevice::ReadOnly)) return 0;
    // The header chunks come before the pixels: a bounded look is enough.
    const QByteArray d = arquivo.read(1 << 20);
    const auto byte = [&d](qsizetype i) { return static_cast<unsigned char>(d.at(i)); };
    const auto be32 = [&](qsizetype i) {
        return (quint32(byte(i)) << 24) | (quint32(byte(i + 1)) << 16) | (quint32(byte(i + 2)) << 8) | byte(i + 3);
    };
    const auto be16 = [&](qsizetype i) { return int(byte(i)) << 8 | byte(i + 1); };
    if (d.startsWith("\x89PNG\r\n\x1a\n")) {
        for (qsizetype i = 8; i + 8 <= d.size();) {
            const quint32 tamanho = be32(i);
            const QByteArray tipo = d.mid(i + 4, 4);
            if (tipo == "IDAT" || tipo == "IEND" || tamanho > quint32(d.size())) break;
            if (tipo == "pHYs" && tamanho == 9 && i + 8 + 9 <= d.size()) {
                const quint32 x = be32(i + 8);
                // Unit 1: metres; 0 gives only the aspect ratio.
                return byte(i + 16) == 1 && x > 0 && x < 10000000 ? int(x) : 0;
            }
            i += 12 + qsizetype(tamanho);
        }
        return 0;
    }
    if (d.size() >= 4 && byte(0) == 0xFF && byte(1) == 0xD8) {
        for (qsizetype i = 2; i + 4 <= d.size();) {
            if (byte(i) != 0xFF) break;
            const int marca = byte(i + 1);
            if (marca == 0xDA || marca == 0xD9) break;  // pixels or the end
            const int tamanho = be16(i + 2);
            if (tamanho < 2) break;
            if (marca == 0xE0 && tamanho >= 16 && i + 4 + 12 <= d.size() &&
                d.mid(i + 4, 5) == QByteArray("JFIF\0", 5)) {
                const int unidade = byte(i + 11);
                const int x = be16(i + 12);
                if (x <= 0) return 0;
                if (unidade == 1) return int(std::lround(x / 0.0254));  // dots per inch
                if (unidade == 2) return x * 100;                       // dots per centimetre
                return 0;
            }
            i += 2 + tamanho;
        }
    }
    return 0;
}
