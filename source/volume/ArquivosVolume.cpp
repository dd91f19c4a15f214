#include "volume/ArquivosVolume.h"

#include "volume/ErrosVtk.h"

#include <QFile>
#include <QFileInfo>

#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkXMLImageDataReader.h>
#include <vtkXMLImageDataWriter.h>

#include <zlib.h>

#include <QSysInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace ozra::volume {

namespace {

void definirErro(QString* erro, const QString& texto) {
    if (erro) *erro = texto;
}

bool terminaComDfx(const QString& caminho) {
    return caminho.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive) ||
           caminho.endsWith(QLatin1String(".dfx.mha"), Qt::CaseInsensitive);
}

// zlib's deflate cannot expand data by more than this (1032:1 for a stream
// of repeated bytes); a header that announces more voxels than its
// compressed bytes can hold lies.
constexpr double kExpansaoMaximaZlib = 1032.0;
// No axis of a dental volume comes near this; it keeps products in range.
constexpr long long kMaximoPorEixo = 1 << 16;

struct CabecalhoMeta {
    int ndims = 0;
    long long dim[3] = {1, 1, 1};
    double espacamento[3] = {1, 1, 1};
    double origem[3] = {0, 0, 0};
    int tipoVtk = -1;
    int bytesElemento = 0;
    int canais = 1;
    bool msb = false;
    bool comprimido = false;
    long long tamanhoComprimido = -1;
    long long inicioDados = 0;
};

bool tipoElemento(const QByteArray& v, CabecalhoMeta& c) {
    static const struct {
        const char* nome;
        int tipo;
        int bytes;
    } tipos[] = {{"MET_CHAR", VTK_SIGNED_CHAR, 1}, {"MET_UCHAR", VTK_UNSIGNED_CHAR, 1},
                 {"MET_SHORT", VTK_SHORT, 2},      {"MET_USHORT", VTK_UNSIGNED_SHORT, 2},
                 {"MET_INT", VTK_INT, 4},          {"MET_UINT", VTK_UNSIGNED_INT, 4},
                 {"MET_FLOAT", VTK_FLOAT, 4},      {"MET_DOUBLE", VTK_DOUBLE, 8}};
    for (const auto& t : tipos)
        if (v == t.nome) {
            c.tipoVtk = t.tipo;
            c.bytesElemento = t.bytes;
            return true;
        }
    return false;
}

bool lerNumeros(const QByteArray& v, int n, double* saida) {
    const QList<QByteArray> partes = v.simplified().split(' ');
    if (partes.size() < n) return false;
    for (int i = 0; i < n; ++i) {
        bool ok = false;
        saida[i] = partes[i].toDouble(&ok);
        if (!ok || !std::isfinite(saida[i])) return false;
    }
    return true;
}

/// The value of the attribute `nome` in the tag text `tag`; empty when
/// absent (a name ending another, "WholeExtent" for "Extent", is skipped).
QByteArray atributoXml(const QByteArray& tag, const char* nome) {
    const QByteArray chave = QByteArray(nome) + "=\"";
    for (int k = tag.indexOf(chave); k >= 0; k = tag.indexOf(chave, k + 1)) {
        if (k > 0 && (std::isalnum(static_cast<unsigned char>(tag[k - 1])) || tag[k - 1] == '_')) continue;
        const int fim = tag.indexOf('"', k + chave.size());
        if (fim < 0) return {};
        return tag.mid(k + chave.size(), fim - k - chave.size());
    }
    return {};
}

/// Checks what VTK's XML image reader takes on trust before it reads the
/// data (`cabeca`, the file's first bytes, `f` the file): every piece's
/// extent inside the whole extent `e` and the pieces as large as the image
/// between them (else the reader gives up and leaks its arrays), and, with a compressor, the first words of
/// every array's compression header (block count, block size, last block
/// size), whose block size the reader allocates before it decompresses a
/// byte: none larger than `maximo` bytes, the most an array of the image
/// can hold. Empty when sound, else the reason.
QString verificarBlocosXml(const QByteArray& cabeca, QFile& f, const double* e, double maximo) {
    // The pieces must also hold the whole image between them: over a part
    // without data VTK's reader stops and leaks the arrays it made.
    double pedacos = 0;
    for (int k = cabeca.indexOf("<Piece"); k >= 0; k = cabeca.indexOf("<Piece", k + 1)) {
        const int fim = cabeca.indexOf('>', k);
        if (fim < 0) return QStringLiteral("a piece of the image is cut");
        double p[6];
        if (!lerNumeros(atributoXml(cabeca.mid(k, fim - k), "Extent"), 6, p))
            return QStringLiteral("a piece of the image has no extent");
        for (int i = 0; i < 3; ++i)
            if (p[2 * i] > p[2 * i + 1] || p[2 * i] < e[2 * i] || p[2 * i + 1] > e[2 * i + 1])
                return QStringLiteral("a piece's extent lies outside the image");
        pedacos += (p[1] - p[0] + 1) * (p[3] - p[2] + 1) * (p[5] - p[4] + 1);
    }
    if (pedacos != (e[1] - e[0] + 1) * (e[3] - e[2] + 1) * (e[5] - e[4] + 1))
        return QStringLiteral("the image's pieces do not hold the whole image");
    const int raiz = cabeca.indexOf("<VTKFile");
    const QByteArray cabecalhoArquivo = raiz < 0 ? QByteArray() : cabeca.mid(raiz, cabeca.indexOf('>', raiz) - raiz);
    if (atributoXml(cabecalhoArquivo, "compressor").isEmpty()) return {};
    const int palavra = atributoXml(cabecalhoArquivo, "header_type") == "UInt64" ? 8 : 4;
    const bool grande = atributoXml(cabecalhoArquivo, "byte_order") == "BigEndian";
    // Where the appended data start: the byte after the "_" that follows
    // the AppendedData tag.
    qint64 anexos = -1;
    bool anexosBase64 = true;
    const int a = cabeca.indexOf("<AppendedData");
    if (a >= 0) {
        const int fimTag = cabeca.indexOf('>', a);
        const int sublinhado = fimTag < 0 ? -1 : cabeca.indexOf('_', fimTag);
        if (sublinhado >= 0) anexos = sublinhado + 1;
        anexosBase64 = atributoXml(cabeca.mid(a, fimTag - a), "encoding") != "raw";
    }
    for (int k = cabeca.indexOf("<DataArray"); k >= 0; k = cabeca.indexOf("<DataArray", k + 1)) {
        const int fim = cabeca.indexOf('>', k);
        if (fim < 0) return QStringLiteral("an array of the image is cut");
        const QByteArray tag = cabeca.mid(k, fim - k);
        const QByteArray formato = atributoXml(tag, "format");
        qint64 inicio = -1;
        bool base64 = true;
        if (formato == "appended") {
            bool ok = false;
            const qint64 deslocamento = atributoXml(tag, "offset").trimmed().toLongLong(&ok);
            if (anexos < 0 || !ok || deslocamento < 0)
                return QStringLiteral("an appended array of the image has no data where it says");
            inicio = anexos + deslocamento;
            base64 = anexosBase64;
        } else if (formato == "binary") {
            inicio = fim + 1;
            while (inicio < cabeca.size() && std::isspace(static_cast<unsigned char>(cabeca[int(inicio)]))) ++inicio;
        } else if (formato == "ascii") {
            continue;  // no compression header
        } else {
            // VTK reads an array without a format it knows as binary data
            // all the same; every writer names one.
            return QStringLiteral("an array of the image has no format VTK names (ascii, binary, appended)");
        }
        const int bytes = 3 * palavra;
        QByteArray h;
        if (!f.seek(inicio)) return QStringLiteral("an array's data lie past the end of the file");
        h = base64 ? QByteArray::fromBase64(f.read((bytes + 2) / 3 * 4)) : f.read(bytes);
        if (h.size() < bytes) return QStringLiteral("an array's compression header is cut");
        quint64 w[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            for (int b = 0; b < palavra; ++b) {
                const int j = grande ? b : palavra - 1 - b;  // most significant first
                w[i] = (w[i] << 8) | static_cast<unsigned char>(h[i * palavra + j]);
            }
        // The block size is the writer's (VTK's 32 KiB unless it was told
        // otherwise), larger than a small image: a block is taken up to a
        // mebibyte whatever the image, beyond only as large as the image.
        // The bytes the blocks decompress to (the last one partial, or full
        // when its size is 0) must fit the image.
        const quint64 blocos = w[0], tamanho = w[1], ultimo = w[2];
        if (blocos == 0) continue;
        const double total = double(blocos - 1) * double(tamanho) + double(ultimo == 0 ? tamanho : ultimo);
        if (tamanho == 0 || ultimo > tamanho || double(tamanho) > std::max(maximo, double(1 << 20)) || total > maximo)
            return QStringLiteral("an array's compressed blocks announce more bytes than the image holds");
        // Then each block's compressed size, which the reader allocates as
        // well: none larger than the file.
        const qint64 todos = (3 + qint64(blocos)) * palavra;
        if (!f.seek(inicio)) return QStringLiteral("an array's data lie past the end of the file");
        const QByteArray inteiro = base64 ? QByteArray::fromBase64(f.read((todos + 2) / 3 * 4)) : f.read(todos);
        if (inteiro.size() < todos) return QStringLiteral("an array's compression header is cut");
        for (qint64 i = 3; i < 3 + qint64(blocos); ++i) {
            quint64 c = 0;
            for (int b = 0; b < palavra; ++b) {
                const int j = grande ? b : palavra - 1 - b;
                c = (c << 8) | static_cast<unsigned char>(inteiro[int(i * palavra + j)]);
            }
            if (c > quint64(f.size())) return QStringLiteral("an array's compressed block is larger than the file");
        }
    }
    return {};
}

bool verdadeiro(const QByteArray& v) {
    const QByteArray t = v.trimmed().toLower();
    return t == "true" || t == "1";
}

// Parses the text header up to "ElementDataFile = LOCAL" and checks it
// against the file's size.
bool lerCabecalhoMeta(QFile& f, CabecalhoMeta& c, QString* erro) {
    const qint64 tamanho = f.size();
    bool temDim = false;
    while (true) {
        if (f.pos() > 65536) return definirErro(erro, QStringLiteral("MetaImage header too long")), false;
        const QByteArray linha = f.readLine(4096);
        if (linha.isEmpty())
            return definirErro(erro, QStringLiteral("MetaImage header without ElementDataFile")), false;
        const int igual = linha.indexOf('=');
        if (igual < 0) continue;
        const QByteArray chave = linha.left(igual).trimmed();
        const QByteArray valor = linha.mid(igual + 1).trimmed();
        if (chave == "NDims") {
            c.ndims = valor.toInt();
            if (c.ndims < 1 || c.ndims > 3)
                return definirErro(erro,
                                   QStringLiteral("MetaImage with %1 dimensions").arg(QString::fromLatin1(valor))),
                       false;
        } else if (chave == "DimSize") {
            double d[3] = {1, 1, 1};
            if (c.ndims < 1 || !lerNumeros(valor, c.ndims, d))
                return definirErro(erro, QStringLiteral("MetaImage DimSize unreadable")), false;
            for (int i = 0; i < 3; ++i) {
                if (d[i] < 1 || d[i] > kMaximoPorEixo || d[i] != std::floor(d[i]))
                    return definirErro(erro, QStringLiteral("MetaImage DimSize out of range")), false;
                c.dim[i] = static_cast<long long>(d[i]);
            }
            temDim = true;
        } else if (chave == "ElementSpacing" || chave == "ElementSize") {
            if (c.ndims < 1 || !lerNumeros(valor, c.ndims, c.espacamento))
                return definirErro(erro, QStringLiteral("MetaImage ElementSpacing unreadable")), false;
            for (double e : c.espacamento)
                if (!(e > 0)) return definirErro(erro, QStringLiteral("MetaImage spacing not positive")), false;
        } else if (chave == "Offset" || chave == "Position" || chave == "Origin") {
            if (c.ndims < 1 || !lerNumeros(valor, c.ndims, c.origem))
                return definirErro(erro, QStringLiteral("MetaImage Offset unreadable")), false;
        } else if (chave == "ElementType") {
            if (!tipoElemento(valor, c))
                return definirErro(
                           erro,
                           QStringLiteral("MetaImage element type %1 not supported").arg(QString::fromLatin1(valor))),
                       false;
        } else if (chave == "ElementNumberOfChannels") {
            c.canais = valor.toInt();
            if (c.canais < 1 || c.canais > 4)
                return definirErro(erro, QStringLiteral("MetaImage channel count out of range")), false;
        } else if (chave == "BinaryDataByteOrderMSB" || chave == "ElementByteOrderMSB") {
            c.msb = verdadeiro(valor);
        } else if (chave == "CompressedData") {
            c.comprimido = verdadeiro(valor);
        } else if (chave == "CompressedDataSize") {
            bool ok = false;
            c.tamanhoComprimido = valor.toLongLong(&ok);
            if (!ok || c.tamanhoComprimido < 0)
                return definirErro(erro, QStringLiteral("MetaImage CompressedDataSize unreadable")), false;
        } else if (chave == "HeaderSize") {
            if (valor.toLongLong() != 0)
                return definirErro(erro, QStringLiteral("MetaImage HeaderSize not supported")), false;
        } else if (chave == "ElementDataFile") {
            // Data in another file would let a header name any file of the
            // machine: only the data that follow the header are read.
            if (valor.compare("LOCAL", Qt::CaseInsensitive) != 0)
                return definirErro(erro, QStringLiteral("MetaImage data must be in the file itself")), false;
            c.inicioDados = f.pos();
            break;
        }
    }
    if (!temDim || c.tipoVtk < 0)
        return definirErro(erro, QStringLiteral("MetaImage header lacks DimSize or ElementType")), false;
    const long long restante = tamanho - c.inicioDados;
    const double bytes = double(c.dim[0]) * double(c.dim[1]) * double(c.dim[2]) * c.canais * c.bytesElemento;
    if (c.comprimido) {
        if (c.tamanhoComprimido >= 0 && c.tamanhoComprimido != restante)
            return definirErro(erro, QStringLiteral("MetaImage compressed data: %1 bytes announced, %2 present")
                                         .arg(c.tamanhoComprimido)
                                         .arg(restante)),
                   false;
        if (restante <= 0 || bytes > restante * kExpansaoMaximaZlib + 64)
            return definirErro(erro, QStringLiteral("MetaImage announces more voxels than its data can hold")), false;
    } else if (double(restante) != bytes) {
        return definirErro(erro,
                           QStringLiteral("MetaImage data: %1 bytes expected, %2 present").arg(bytes).arg(restante)),
               false;
    }
    return true;
}

void trocarBytes(char* p, long long n, int largura) {
    if (largura < 2) return;
    for (long long i = 0; i < n; ++i, p += largura)
        for (int a = 0, b = largura - 1; a < b; ++a, --b) std::swap(p[a], p[b]);
}

// The image `saida` shaped for the header; its scalars are kept when they
// already have the right type and size (a second read reuses the memory).
char* prepararSaida(vtkImageData* saida, const CabecalhoMeta& c) {
    vtkDataArray* atual = saida->GetPointData() ? saida->GetPointData()->GetScalars() : nullptr;
    const long long n = c.dim[0] * c.dim[1] * c.dim[2];
    const bool reaproveitar = atual && atual->GetDataType() == c.tipoVtk &&
                              atual->GetNumberOfComponents() == c.canais && atual->GetNumberOfTuples() == n;
    int d[3];
    for (int i = 0; i < 3; ++i) d[i] = static_cast<int>(c.dim[i]);
    if (reaproveitar) {
        saida->SetExtent(0, d[0] - 1, 0, d[1] - 1, 0, d[2] - 1);
    } else {
        saida->Initialize();
        saida->SetDimensions(d);
        saida->AllocateScalars(c.tipoVtk, c.canais);
    }
    saida->SetSpacing(c.espacamento);
    saida->SetOrigin(c.origem);
    return static_cast<char*>(saida->GetScalarPointer());
}

class Emissor {
public:
    explicit Emissor(vtkCommand* cmd) {
        if (cmd) {
            m_obj = vtkSmartPointer<vtkObject>::New();
            m_obj->AddObserver(vtkCommand::StartEvent, cmd);
            m_obj->AddObserver(vtkCommand::ProgressEvent, cmd);
            m_obj->AddObserver(vtkCommand::EndEvent, cmd);
            m_obj->InvokeEvent(vtkCommand::StartEvent);
        }
    }
    ~Emissor() {
        if (m_obj) m_obj->InvokeEvent(vtkCommand::EndEvent);
    }
    void progresso(double v) {
        if (m_obj) m_obj->InvokeEvent(vtkCommand::ProgressEvent, &v);
    }

private:
    vtkSmartPointer<vtkObject> m_obj;
};

// Inflates the rest of `f` into `destino` (exactly `tamanho` bytes); one or
// more concatenated zlib streams, nothing left over.
bool inflarArquivo(QFile& f, char* destino, long long tamanho, Emissor& emissor, QString* erro) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return definirErro(erro, QStringLiteral("zlib could not start")), false;
    constexpr qint64 kBloco = 1 << 22;
    std::vector<char> entrada(kBloco);
    long long produzido = 0;
    int r = Z_OK;
    bool fimArquivo = false;
    int passo = 0;
    while (true) {
        if (z.avail_in == 0 && !fimArquivo) {
            const qint64 lidos = f.read(entrada.data(), kBloco);
            if (lidos < 0) break;
            if (lidos == 0) fimArquivo = true;
            z.next_in = reinterpret_cast<Bytef*>(entrada.data());
            z.avail_in = static_cast<uInt>(lidos);
        }
        const long long falta = tamanho - produzido;
        z.next_out = reinterpret_cast<Bytef*>(destino + produzido);
        z.avail_out = static_cast<uInt>(std::min<long long>(falta, std::numeric_limits<uInt>::max()));
        const uInt antes = z.avail_out;
        r = inflate(&z, Z_NO_FLUSH);
        produzido += antes - z.avail_out;
        if (r == Z_STREAM_END) {
            if (z.avail_in == 0 && !fimArquivo) {
                const qint64 lidos = f.read(entrada.data(), kBloco);
                fimArquivo = lidos <= 0;
                z.next_in = reinterpret_cast<Bytef*>(entrada.data());
                z.avail_in = lidos > 0 ? static_cast<uInt>(lidos) : 0;
            }
            if (z.avail_in == 0) break;  // the whole file was one or more streams
            if (produzido >= tamanho) {
                r = Z_DATA_ERROR;  // bytes after the announced voxels
                break;
            }
            inflateReset(&z);
            continue;
        }
        if (r != Z_OK && r != Z_BUF_ERROR) break;
        if (r == Z_BUF_ERROR && (fimArquivo || produzido >= tamanho)) break;
        if (++passo % 16 == 0) emissor.progresso(double(produzido) / double(tamanho));
    }
    inflateEnd(&z);
    if (r != Z_STREAM_END || produzido != tamanho) {
        definirErro(
            erro,
            QStringLiteral("MetaImage compressed data damaged or cut (%1 of %2 bytes)").arg(produzido).arg(tamanho));
        return false;
    }
    return true;
}

}  // namespace

double fatorCompactacao(int nivel) {
    if (nivel < 1 || nivel > 8) return 1.0;
    return (8 - nivel) * 10 / 100.0;
}

bool nivelCompactacaoValido(int nivel) {
    return nivel != 8;
}

vtkImageData* compactarImagem(vtkImageData* imagem, int nivel) {
    if (!imagem || !nivelCompactacaoValido(nivel)) return nullptr;
    const double f = fatorCompactacao(nivel);
    if (f == 1.0) {
        imagem->Register(nullptr);
        return imagem;
    }
    vtkNew<vtkImageResample> r;
    r->SetInputData(imagem);
    for (int i = 0; i < 3; ++i) r->SetAxisMagnificationFactor(i, f);
    r->Update();
    vtkImageData* saida = vtkImageData::New();
    saida->ShallowCopy(r->GetOutput());
    return saida;
}

bool gravarVolume(const QString& caminho, vtkImageData* imagem, int nivel, QString* erro, vtkCommand* progresso) {
    if (!imagem || !imagem->GetPointData() || !imagem->GetPointData()->GetScalars())
        return definirErro(erro, QStringLiteral("no volume to write")), false;
    if (!nivelCompactacaoValido(nivel))
        return definirErro(erro, QStringLiteral("compaction level 8 would reduce the volume to nothing")), false;
    vtkSmartPointer<vtkImageData> dados;
    dados.TakeReference(compactarImagem(imagem, nivel));
    const QByteArray nome = QFile::encodeName(caminho);
    ErrosVtk erros;
    if (terminaComDfx(caminho)) {
        vtkNew<vtkXMLImageDataWriter> w;
        erros.observar(w);
        if (progresso) {
            w->AddObserver(vtkCommand::StartEvent, progresso);
            w->AddObserver(vtkCommand::ProgressEvent, progresso);
            w->AddObserver(vtkCommand::EndEvent, progresso);
        }
        w->SetFileName(nome.constData());
        w->SetInputData(dados);
        if (!w->Write() || w->GetErrorCode() != 0 || erros.houve())
            return definirErro(erro, QStringLiteral("could not write %1 %2").arg(caminho, erros.texto())), false;
    } else {
        vtkNew<vtkMetaImageWriter> w;
        erros.observar(w);
        w->SetFileName(nome.constData());
        w->SetCompression(true);
        w->SetInputData(dados);
        w->Write();
        if (w->GetErrorCode() != 0 || erros.houve())
            return definirErro(erro, QStringLiteral("could not write %1 %2").arg(caminho, erros.texto())), false;
    }
    return true;
}

bool salvarVolumeArquivo(const QString& alvo, vtkImageData* imagem, int nivel, QString* erro, vtkCommand* progresso) {
    if (!nivelCompactacaoValido(nivel))
        return definirErro(erro, QStringLiteral("compaction level 8 would reduce the volume to nothing")), false;
    const QString temporario = alvo + QStringLiteral(".mha");
    QFile::remove(temporario);
    QString motivo;
    bool ok = gravarVolume(temporario, imagem, nivel, &motivo, progresso);
    // The writers do not notice every failed write (a full disk): the new
    // file must read back as complete before it may replace the old one.
    if (ok) {
        QFile f(temporario);
        if (!f.open(QIODevice::ReadOnly)) {
            ok = false;
            motivo = QStringLiteral("the written file %1 cannot be opened").arg(temporario);
        } else if (!terminaComDfx(alvo)) {
            CabecalhoMeta c;
            ok = lerCabecalhoMeta(f, c, &motivo);
        } else {
            const QByteArray cauda = (f.seek(std::max<qint64>(0, f.size() - 64)), f.read(64));
            ok = cauda.contains("</VTKFile>");
            if (!ok) motivo = QStringLiteral("the written file %1 is incomplete").arg(temporario);
        }
    }
    if (ok && std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(alvo).constData()) != 0) {
        ok = false;
        motivo = QStringLiteral("could not replace %1: %2").arg(alvo, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!ok) {
        QFile::remove(temporario);
        definirErro(erro, motivo);
    }
    return ok;
}

bool podeLerMetaImage(const QString& caminho) {
    if (caminho.isEmpty()) return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray inicio = f.read(256);
    int i = 0;
    while (i < inicio.size() && std::isspace(static_cast<unsigned char>(inicio[i]))) ++i;
    int j = i;
    while (j < inicio.size() && !std::isspace(static_cast<unsigned char>(inicio[j]))) ++j;
    // The word must end before the end of the file.
    if (j >= inicio.size() || j == i) return false;
    static const char* const chaves[] = {"NDims",      "ObjectType", "TransformType",   "ID",      "ParentID",
                                         "BinaryData", "Comment",    "AcquisitionDate", "Modality"};
    const QByteArray palavra = inicio.mid(i, j - i);
    for (const char* c : chaves)
        if (palavra == c) return true;
    return false;
}

bool lerMetaImage(const QString& caminho, vtkImageData* saida, QString* erro, vtkCommand* progresso) {
    if (!saida) return definirErro(erro, QStringLiteral("no image to read into")), false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return definirErro(erro, QStringLiteral("cannot open %1").arg(caminho)), false;
    CabecalhoMeta c;
    if (!lerCabecalhoMeta(f, c, erro)) return false;
    if (!f.seek(c.inicioDados)) return definirErro(erro, QStringLiteral("cannot read %1").arg(caminho)), false;
    const long long bytes = c.dim[0] * c.dim[1] * c.dim[2] * c.canais * c.bytesElemento;
    // The voxels go to a new image first: a damaged file leaves `saida` as
    // it was. When `saida` already has the right scalars they are read in
    // place and restored from nothing on failure (the caller's image is
    // then cleared rather than left half-read).
    vtkDataArray* atual = saida->GetPointData() ? saida->GetPointData()->GetScalars() : nullptr;
    const bool reaproveitar = atual && atual->GetDataType() == c.tipoVtk &&
                              atual->GetNumberOfComponents() == c.canais &&
                              atual->GetNumberOfTuples() == c.dim[0] * c.dim[1] * c.dim[2];
    vtkSmartPointer<vtkImageData> destino =
        reaproveitar ? vtkSmartPointer<vtkImageData>(saida) : vtkSmartPointer<vtkImageData>::New();
    char* p = prepararSaida(destino, c);
    if (!p) return definirErro(erro, QStringLiteral("no memory for the volume")), false;
    Emissor emissor(progresso);
    bool ok;
    if (c.comprimido) {
        ok = inflarArquivo(f, p, bytes, emissor, erro);
    } else {
        ok = f.read(p, bytes) == bytes;
        if (!ok) definirErro(erro, QStringLiteral("MetaImage data cut"));
    }
    if (!ok) {
        if (reaproveitar) saida->Initialize();
        return false;
    }
    if (c.msb != (QSysInfo::ByteOrder == QSysInfo::BigEndian)) trocarBytes(p, bytes / c.bytesElemento, c.bytesElemento);
    destino->Modified();
    if (!reaproveitar) saida->ShallowCopy(destino);
    return true;
}

bool lerImagemXml(const QString& caminho, vtkImageData* saida, QString* erro, vtkCommand* progresso) {
    if (!saida) return definirErro(erro, QStringLiteral("no image to read into")), false;
    const QByteArray nome = QFile::encodeName(caminho);
    vtkNew<vtkXMLImageDataReader> r;
    if (!QFileInfo(caminho).isFile() || !r->CanReadFile(nome.constData()))
        return definirErro(erro, QStringLiteral("%1 is not VTK XML image data").arg(caminho)), false;
    // The reader allocates the extent its header announces before it reads
    // a byte of data: check the announcement against the file's size.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return definirErro(erro, QStringLiteral("cannot open %1").arg(caminho)), false;
    const QByteArray cabeca = f.read(65536);
    const int k = cabeca.indexOf("WholeExtent=\"");
    if (k < 0) return definirErro(erro, QStringLiteral("VTK XML image without WholeExtent")), false;
    const int fim = cabeca.indexOf('"', k + 13);
    double e[6];
    if (fim < 0 || !lerNumeros(cabeca.mid(k + 13, fim - k - 13), 6, e))
        return definirErro(erro, QStringLiteral("VTK XML WholeExtent unreadable")), false;
    double voxels = 1;
    for (int i = 0; i < 3; ++i) {
        const double n = e[2 * i + 1] - e[2 * i] + 1;
        if (n < 1 || n > kMaximoPorEixo) return definirErro(erro, QStringLiteral("VTK XML extent out of range")), false;
        voxels *= n;
    }
    // At most 8 bytes and 4 components per voxel, compressed at best 1032:1.
    if (voxels > double(f.size()) * kExpansaoMaximaZlib * 4 + 4096)
        return definirErro(erro, QStringLiteral("VTK XML image announces more voxels than its data can hold")), false;
    // A file cut after its data still reads in VTK: it must end whole.
    if (!f.seek(std::max<qint64>(0, f.size() - 64)) || !f.read(64).contains("</VTKFile>"))
        return definirErro(erro, QStringLiteral("VTK XML image %1 is cut").arg(caminho)), false;
    // At most 8 bytes and 4 components per voxel in one array.
    const QString blocos = verificarBlocosXml(cabeca, f, e, voxels * 32 + 4096);
    if (!blocos.isEmpty()) return definirErro(erro, QStringLiteral("VTK XML image %1: %2").arg(caminho, blocos)), false;
    f.close();

    ErrosVtk erros;
    erros.observar(r);
    if (progresso) {
        r->AddObserver(vtkCommand::StartEvent, progresso);
        r->AddObserver(vtkCommand::ProgressEvent, progresso);
        r->AddObserver(vtkCommand::EndEvent, progresso);
    }
    r->SetFileName(nome.constData());
    r->Update();
    vtkImageData* lida = r->GetOutput();
    if (erros.houve() || r->GetErrorCode() != 0 || !lida || !lida->GetPointData()->GetScalars() ||
        lida->GetPointData()->GetScalars()->GetNumberOfTuples() != lida->GetNumberOfPoints())
        return definirErro(erro, QStringLiteral("could not read %1 %2").arg(caminho, erros.texto())), false;
    saida->ShallowCopy(lida);
    return true;
}

}  // namespace ozra::volume
