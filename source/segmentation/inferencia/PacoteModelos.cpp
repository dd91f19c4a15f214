/*
 * Finds the model package, unpacks it into a fresh folder for this run and picks the model file
 * out of it. extrairPacoteModelos locates the source, creates the folder, places a copy there and
 * unpacks that copy. Its failures go through falhar, which logs the reason, deletes the folder if
 * one is given and throws a general message. The returned folder is then passed to caminhoModelo,
 * which searches it by file name.
 */
#include "segmentation/inferencia/PacoteModelos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/DescompactacaoPacote.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kArquivoDados = "f6a91c4d0b7e43aab3c55f7d2e8a1904.dat";
const char* const kArquivoExecutavel = "segmentation_models.zip";
const char* const kCopiaPacote = "segmentation_models.pkg";

// The package's bytes (a resource) or its file, whichever is found first.
struct Fonte {
    // A successful search fills one of the two: an empty arquivo tells extrairPacoteModelos to
    // write out the bytes instead of copying a file.
    QByteArray bytes;
    QString arquivo;
};

bool acharFonte(Fonte& f) {
    // Source 1, a resource of the program file, does not exist on this
    // platform: the executable has no resource table.
    static const QResource recurso(QStringLiteral(":/ai/models/segmentation_models.pkg"));
    if (recurso.isValid() && recurso.size() > 0) {
        f.bytes = recurso.uncompressedData();
        // A resource that yields no data does not end the search; the files on disk are tried
        // next.
        if (!f.bytes.isEmpty()) return true;
    }
    const QString dados = caminhoDados(QString::fromLatin1(kArquivoDados));
    if (QFileInfo(dados).isFile()) {
        f.arquivo = dados;
        return true;
    }
    const QString exe = QDir(configuracaoGlobal()->pastaExecutavel()).filePath(QString::fromLatin1(kArquivoExecutavel));
    if (QFileInfo(exe).isFile()) {
        f.arquivo = exe;
        return true;
    }
    return false;
}

// A new folder of this run under the private cache folder, made
// exclusively: an entry of that name put there first is never used. Two
// runs in one millisecond get a suffix.
QString criarPastaRun(QString* motivo) {
    // An empty base means no usable private folder, and nothing is created elsewhere instead.
    const QString base = ozra::plataforma::pastaTemporariaPrivada(QStringLiteral("ozraCache"));
    if (base.isEmpty()) {
        *motivo = QStringLiteral("the private temporary folder cannot be made safe");
        return QString();
    }
    const QString nome = QStringLiteral("%1_%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    // The first try uses the plain name, such as 812_5000, and later ones add _1 up to _99.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString pasta =
            base + QLatin1Char('/') + (tentativa ? nome + QStringLiteral("_%1").arg(tentativa) : nome);
        // mkdir checks and creates in one step and fails on an existing entry, links included, so
        // success means this call made the folder. Testing for existence first would leave a gap
        // between the two.
        if (::mkdir(QFile::encodeName(pasta).constData(), 0700) == 0) return pasta;
        // Only a name clash can be cured by another name; other errors, such as a full disk or
        // denied access, end the loop.
        if (errno != EEXIST) break;
    }
    *motivo = QStringLiteral("cannot create a cache folder under %1").arg(base);
    return QString();
}

// The detailed reason goes to the log only, while the user gets the translated general message.
// Pass pasta once the folder exists, because the throw leaves no later chance to remove it here.
[[noreturn]] void falhar(const QString& motivo, const QString& pasta = QString()) {
    gravarLog(QStringLiteral("[OzraDxViewer] Pacote de modelos indisponivel: %1").arg(motivo));
    if (!pasta.isEmpty()) QDir(pasta).removeRecursively();
    lancarModeloIndisponivel();
}

}  // namespace

void lancarModeloIndisponivel() {
    throw std::runtime_error(textoIdioma(QStringLiteral("Modelo de segmentacao indisponivel."),
                                         QStringLiteral("Segmentation model is unavailable."))
                                 .toStdString());
}

std::string extrairPacoteModelos() {
    Fonte fonte;
    // Done before the folder is created, so a missing package leaves nothing to remove.
    if (!acharFonte(fonte)) falhar(QStringLiteral("no package in the data folder or beside the executable"));
    QString motivo;
    const QString pasta = criarPastaRun(&motivo);
    if (pasta.isEmpty()) falhar(motivo);
    const QString copia = pasta + QLatin1Char('/') + QLatin1String(kCopiaPacote);
    if (!fonte.arquivo.isEmpty()) {
        if (!QFile::copy(fonte.arquivo, copia)) falhar(QStringLiteral("cannot copy %1").arg(fonte.arquivo), pasta);
    } else {
        QFile f(copia);
        // NewOnly makes the open fail if the file already exists, matching QFile::copy, which does
        // not overwrite either.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            falhar(QStringLiteral("cannot write %1").arg(copia), pasta);
        const qint64 escritos = f.write(fonte.bytes);
        f.close();
        // Tested after close because writes are buffered: a full disk may show only when close
        // flushes the data, even though write reported the full count.
        if (escritos != fonte.bytes.size() || f.error() != QFileDevice::NoError)
            falhar(QStringLiteral("cannot write %1").arg(copia), pasta);
    }
    if (!ozra::plataforma::descompactarPacote(copia, pasta, kLimiteMembroPacoteModelos, kLimiteTotalPacoteModelos,
                                              &motivo))
        falhar(motivo, pasta);
    // Only the unpacked files are needed from here on, so the package's space is given back. On
    // success the folder stays, and removing it is up to the caller.
    QFile::remove(copia);
    return pasta.toStdString();
}

std::vector<std::string> nomesModeloPorTipo(int tipo) {
    if (tipo == kModeloCanalMandibular)
        return {"mandibular_canal_3d_fullres.onnx", "dental_segmentator_inference.onnx"};
    return {};
}

std::string localizarArquivoModelo(const std::string& pasta, int tipo) {
    const std::vector<std::string> nomes = nomesModeloPorTipo(tipo);
    if (nomes.empty() || pasta.empty()) return std::string();
    // Hidden and system entries are included so that a model carrying such an attribute is still
    // found.
    QDirIterator it(QString::fromStdString(pasta), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString nome = it.fileName();
        // Files form the outer loop and names the inner one, so the order of the candidates gives
        // no priority: if the walk meets dental_segmentator_inference.onnx first, it is returned
        // even when the other name exists further on.
        for (const std::string& candidato : nomes)
            if (nome.compare(QString::fromStdString(candidato), Qt::CaseInsensitive) == 0) return caminho.toStdString();
    }
    return std::string();
}

// Turns the empty result into the logged error. Unlike falhar it leaves the folder in place, so
// the caller must still clean up after the throw.
std::string caminhoModelo(const std::string& pasta, int tipo) {
    const std::string caminho = localizarArquivoModelo(pasta, tipo);
    if (caminho.empty()) {
        gravarLog(QStringLiteral("[OzraDxViewer] Pacote de modelos sem o modelo do tipo %1").arg(tipo));
        lancarModeloIndisponivel();
    }
    return caminho;
}
