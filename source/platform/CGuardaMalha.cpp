/*
 * Decides whether a 3D model file is accepted and, for the formats read by a child process, hands
 * over the meshes that process read. STL, PLY and plain OBJ are checked in this process; VTP, VRML
 * and OBJ with material go to the child program, which writes its meshes into shared memory, and
 * they are checked again here before use. Verdicts are kept by format and file signature, so an
 * unchanged file that was refused for good is not tried again. The expected order is verificar and
 * then lerNoFilho: the first leaves the meshes behind and the second takes them without another
 * child run. One mutex per guard covers that state and stays held while the child runs.
 */
#include "platform/CGuardaMalha.h"

#include "platform/LogPlataforma.h"
#include "platform/VerificacaoMalha.h"
#include "platform/protocolo/ProtocoloSondaDicom.h"
#include "platform/protocolo/ProtocoloSondaMalha.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkIdTypeArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace ozra::plataforma {

namespace {

constexpr const char* kNomeSonda = "ozra_malha_sonda";
/// The child's address space: the libraries, and the reader's copies of a
/// model (points, cells, normals and texture coordinates in doubles take a
/// few times the bytes of a binary file, more than ten of a text one).
constexpr qint64 kMemoriaBaseMb = 1024;
// A 10 MiB file, for example, gives 1024 + 10 * 32 = 1344 MiB in noFilho, before the cap set by
// the machine's memory.
constexpr qint64 kMemoriaPorByte = 32;
/// What the child may hand back, in multiples of its address space.
constexpr qint64 kFatorEntrega = 4;

// Guards only the path below. It is taken while a guard's own mutex is already held (noFilho calls
// caminhoSonda), so code holding this one must not go on to lock a guard.
std::mutex g_mutexCaminho;
QString g_caminhoSonda;

// The word passed after --formato. The empty default stands for the formats julgar checks without
// a child.
const char* nomeFormato(FormatoMalha f) {
    switch (f) {
        case FormatoMalha::PolyDataXml: return "vtp";
        case FormatoMalha::Vrml: return "wrl";
        case FormatoMalha::ObjMaterial: return "objmtl";
        default: return "";
    }
}

/// What identifies a file's content for the verdicts: path, size, time.
QString assinatura(const QString& caminho) {
    // Size and time are part of the key, so saving a changed model gives a new key and a new
    // check; the verdict under the old key is simply no longer found.
    const QFileInfo fi(caminho);
    return QStringLiteral("%1|%2|%3")
        .arg(fi.absoluteFilePath())
        .arg(fi.size())
        .arg(fi.lastModified().toMSecsSinceEpoch());
}

// The outcome for one file. A refusal built with two values is kept for later calls; passing false
// as the third value marks a passing cause, such as a child that did not start, so the next call
// tries again.
struct Veredito {
    bool ok = false;
    QString motivo;
    /// False when the file was not judged (no checker to run): not kept.
    bool definitivo = true;
};

/// The child, with the shared-memory file it writes into kept open across
/// the exec (descriptors are otherwise closed there).
class ProcessoSonda : public QProcess {
public:
    // -1 means that nothing is to be inherited.
    int fdHerdado = -1;

protected:
    // Runs in the child between fork and exec. Clearing the close-on-exec flag here changes only
    // the child's copy of the descriptor, so the parent's stays closed to other programs it
    // starts. The number is the same on both sides, which is why it can be passed as an argument.
    void setupChildProcess() override {
        if (fdHerdado >= 0) ::fcntl(fdHerdado, F_SETFD, 0);
    }
};

/// A shared-memory file, closed with its owner.
struct MemoriaCompartilhada {
    int fd = -1;
    // The descriptor is -1 when the system refuses the file; noFilho checks this only when meshes
    // are wanted.
    MemoriaCompartilhada() : fd(::memfd_create("ozra-malha", MFD_CLOEXEC)) {}
    ~MemoriaCompartilhada() {
        if (fd >= 0) ::close(fd);
    }
    // Two owners of one descriptor would close it twice, the second time perhaps hitting an
    // unrelated file that got the same number.
    MemoriaCompartilhada(const MemoriaCompartilhada&) = delete;
    MemoriaCompartilhada& operator=(const MemoriaCompartilhada&) = delete;
};

// Rejects infinities as well as NaN.
bool finito(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

/// The meshes the child wrote to `dados`, checked again; false with the
/// reason.
bool lerEntrega(const char* dados, std::size_t n, std::vector<AtorLido>& lidos, QString& motivo) {
    namespace p = ozra::sonda::malha;
    // Every value is copied out of the mapping into VTK arrays and Qt strings, so the caller may
    // unmap the memory as soon as this function returns.
    ozra::sonda::LeituraQuadro l(dados, n);
    // Drops the actors already read too: a fault in the third actor leaves none, not two.
    const auto falha = [&](const char* texto) {
        motivo = QStringLiteral("the model checker handed back %1").arg(QLatin1String(texto));
        lidos.clear();
        return false;
    };
    // The length is compared first, so that memcmp does not read past a short delivery.
    if (n < sizeof p::kAssinatura || std::memcmp(dados, p::kAssinatura, sizeof p::kAssinatura) != 0)
        return falha("nothing readable");
    // The value itself is not used; reading it moves the reader on past the opening bytes compared
    // above.
    std::uint64_t pular = 0;
    l.u64(pular);
    std::uint32_t atores = 0;
    // Each actor takes at least its flag byte, so a count above the bytes left cannot be true and
    // is refused before the loop.
    if (!l.u32(atores) || atores > l.restante()) return falha("a damaged actor list");
    for (std::uint32_t k = 0; k < atores; ++k) {
        AtorLido a;
        std::uint8_t flags = 0;
        if (!l.u8(flags)) return falha("a damaged actor");
        a.comAtor = flags & p::kComAtor;
        a.definido = flags & p::kDefinido;
        bool ok = true;
        // The reads follow the order in which the fields lie in the delivery, so this sequence can
        // change only together with the child's writer. The first failed read stops the later ones
        // through ok, and the test below covers them all.
        for (double* v : {a.corAmbiente, a.corDifusa, a.corEspecular})
            for (int i = 0; i < 3; ++i) ok = ok && l.f64(v[i]);
        for (double& c : a.coeficientes) ok = ok && l.f64(c);
        ok = ok && l.f64(a.opacidade);
        for (double& m : a.matriz) ok = ok && l.f64(m);
        std::string textura;
        ok = ok && l.texto(textura);
        if (!ok || !finito(a.corAmbiente, 3) || !finito(a.corDifusa, 3) || !finito(a.corEspecular, 3) ||
            !finito(a.coeficientes, 4) || !std::isfinite(a.opacidade) || !finito(a.matriz, 16))
            return falha("a damaged actor");
        a.textura = QString::fromUtf8(textura.data(), static_cast<int>(textura.size()));
        std::uint64_t np = 0;
        // A point is three doubles, 24 bytes: with 240 bytes left, 10 points pass and 11 are
        // refused. This comes before the allocation, and dividing the rest instead of multiplying
        // np keeps a huge count from overflowing.
        if (!l.u64(np) || np > l.restante() / 24) return falha("more points than it holds");
        auto pontos = vtkSmartPointer<vtkPoints>::New();
        pontos->SetDataTypeToDouble();
        pontos->SetNumberOfPoints(static_cast<vtkIdType>(np));
        auto* xyz = static_cast<double*>(pontos->GetVoidPointer(0));
        for (std::uint64_t i = 0; i < 3 * np; ++i)
            if (!l.f64(xyz[i]) || !std::isfinite(xyz[i])) return falha("a point that is not finite");
        a.malha = vtkSmartPointer<vtkPolyData>::New();
        a.malha->SetPoints(pontos);
        // Normals (3 components) come first, then texture coordinates (2), each behind a byte that
        // says whether it is present. An attribute has one tuple per point, so np gives its
        // length.
        for (int comps : {3, 2}) {
            std::uint8_t tem = 0;
            if (!l.u8(tem)) return falha("a damaged attribute");
            if (!tem) continue;
            if (np > l.restante() / (8 * comps)) return falha("an attribute longer than it holds");
            auto arr = vtkSmartPointer<vtkDoubleArray>::New();
            arr->SetNumberOfComponents(comps);
            arr->SetNumberOfTuples(static_cast<vtkIdType>(np));
            double* v = arr->GetPointer(0);
            for (std::uint64_t i = 0; i < comps * np; ++i)
                if (!l.f64(v[i]) || !std::isfinite(v[i])) return falha("an attribute that is not finite");
            if (comps == 3) {
                arr->SetName("Normals");
                a.malha->GetPointData()->SetNormals(arr);
            } else {
                arr->SetName("TCoords");
                a.malha->GetPointData()->SetTCoords(arr);
            }
        }
        // Four cell lists in fixed order: vertices, lines, polygons, strips. An empty list is just
        // its two zero counts and leaves the mesh without that kind.
        for (int t = 0; t < 4; ++t) {
            std::uint64_t celulas = 0, ligacoes = 0;
            if (!l.u64(celulas) || !l.u64(ligacoes)) return falha("a damaged cell list");
            if (celulas == 0) {
                if (ligacoes != 0) return falha("a damaged cell list");
                continue;
            }
            // A list holds celulas + 1 offsets and then ligacoes point ids, 8 bytes each. With 80
            // bytes left there is room for 10 values: 3 cells take 4 offsets and leave at most 6
            // ids. The first test also keeps the subtraction in the second from going below zero.
            // Once both pass, the reads below have their bytes, so their results are not tested.
            if (celulas >= l.restante() / 8 || ligacoes > (l.restante() / 8) - (celulas + 1))
                return falha("more cells than it holds");
            auto offsets = vtkSmartPointer<vtkIdTypeArray>::New();
            auto lig = vtkSmartPointer<vtkIdTypeArray>::New();
            offsets->SetNumberOfValues(static_cast<vtkIdType>(celulas + 1));
            lig->SetNumberOfValues(static_cast<vtkIdType>(ligacoes));
            std::uint64_t anterior = 0;
            for (std::uint64_t c = 0; c <= celulas; ++c) {
                std::uint64_t o = 0;
                l.u64(o);
                // Offsets must start at 0, not decrease and end at the number of ids. For 7 ids,
                // 0, 3, 7 describes a cell of 3 points and one of 4; 0, 5, 3 is refused. VTK takes
                // the arrays as given and would index with them.
                if ((c == 0 && o != 0) || o < anterior || o > ligacoes || (c == celulas && o != ligacoes))
                    return falha("a damaged cell list");
                anterior = o;
                offsets->SetValue(static_cast<vtkIdType>(c), static_cast<vtkIdType>(o));
            }
            for (std::uint64_t c = 0; c < ligacoes; ++c) {
                std::uint64_t id = 0;
                l.u64(id);
                // Valid ids run from 0 to np - 1, so with no points any id is refused.
                if (id >= np) return falha("a cell naming a point that is not there");
                lig->SetValue(static_cast<vtkIdType>(c), static_cast<vtkIdType>(id));
            }
            auto ca = vtkSmartPointer<vtkCellArray>::New();
            ca->SetData(offsets, lig);
            if (t == 0) a.malha->SetVerts(ca);
            if (t == 1) a.malha->SetLines(ca);
            if (t == 2) a.malha->SetPolys(ca);
            if (t == 3) a.malha->SetStrips(ca);
        }
        lidos.push_back(std::move(a));
    }
    return true;
}

}  // namespace

// State of one guard. Its methods take no lock themselves: the public methods hold the mutex when
// they call them.
struct CGuardaMalha::Privado {
    mutable std::mutex mutex;
    int limiteTempoMs = 60000;
    int iniciados = 0;
    // Accepted and refused files alike, for the guard's lifetime; entries are not removed.
    QHash<QString, Veredito> vereditos;
    /// What the child handed back for the last file it passed, until the
    /// import takes it.
    QString chaveEntregue;
    std::vector<AtorLido> entregue;

    // Runs the child once on a file. With lidos null only the verdict is wanted and no shared
    // memory is passed on.
    Veredito noFilho(const QString& caminho, FormatoMalha formato, const QString& material,
                     std::vector<AtorLido>* lidos = nullptr, const QString& nomeDefinido = QString());
    Veredito julgar(const QString& chave, const QString& caminho, FormatoMalha formato, const QString& material,
                    std::vector<AtorLido>* lidos, const QString& nomeDefinido);
};

Veredito CGuardaMalha::Privado::noFilho(const QString& caminho, FormatoMalha formato, const QString& material,
                                        std::vector<AtorLido>* lidos, const QString& nomeDefinido) {
    const QString programa = CGuardaMalha::caminhoSonda();
    const QFileInfo fi(programa);
    // Not a final verdict: once the program is in place, the same file is tried again.
    if (programa.isEmpty() || !fi.isFile() || !fi.isExecutable())
        return {false, QStringLiteral("the model checker is not installed (%1)").arg(programa), false};
    const qint64 fisica = qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE)) / (1024 * 1024);
    const qint64 tamanhos = QFileInfo(caminho).size() + (material.isEmpty() ? 0 : QFileInfo(material).size());
    qint64 memoriaMb = kMemoriaBaseMb + tamanhos * kMemoriaPorByte / (1024 * 1024);
    // Caps the limit at half the physical memory, but not below the base. With 16 GiB a 1 GiB
    // model, which would ask for 33 GiB, gets 8 GiB; with 1 GiB of memory the limit stays at 1024
    // MiB.
    if (fisica > 0) memoriaMb = std::min(memoriaMb, std::max<qint64>(kMemoriaBaseMb, fisica / 2));
    QStringList argumentos{QStringLiteral("--memoria-mb"), QString::number(memoriaMb), QStringLiteral("--formato"),
                           QLatin1String(nomeFormato(formato)), QFileInfo(caminho).absoluteFilePath()};
    MemoriaCompartilhada memoria;
    if (lidos) {
        if (memoria.fd < 0) return {false, QStringLiteral("no shared memory for the model checker"), false};
        // After the limit and the format, before the file names.
        QStringList entrega{QStringLiteral("--saida-fd"), QString::number(memoria.fd)};
        if (!nomeDefinido.isEmpty()) entrega << QStringLiteral("--nome") << nomeDefinido;
        // Index 4 is the place of the model's path, behind two option and value pairs; adding i
        // keeps the inserted arguments in their own order.
        for (int i = 0; i < entrega.size(); ++i) argumentos.insert(4 + i, entrega.at(i));
    }
    if (formato == FormatoMalha::ObjMaterial) argumentos << QFileInfo(material).absoluteFilePath();
    ProcessoSonda filho;
    filho.fdHerdado = lidos ? memoria.fd : -1;
    filho.setStandardInputFile(QProcess::nullDevice());
    filho.setStandardErrorFile(QProcess::nullDevice());
    filho.start(programa, argumentos, QIODevice::ReadOnly);
    // Counted before the start is known to have worked, so failed starts count too.
    ++iniciados;
    if (!filho.waitForStarted(limiteTempoMs))
        return {false, QStringLiteral("the model checker did not start (%1)").arg(filho.errorString()), false};
    // The start and the run each get the full limit. A timeout is a final verdict, so the
    // unchanged file is not allowed to use up the limit again.
    if (!filho.waitForFinished(limiteTempoMs)) {
        filho.kill();
        // Waits without a limit for the killed child to be reaped, so that no process is left
        // behind.
        filho.waitForFinished(-1);
        return {false, QStringLiteral("reading it took longer than %1 s").arg(limiteTempoMs / 1000.0)};
    }
    if (filho.exitStatus() == QProcess::CrashExit)
        return {false, QStringLiteral("reading it took the model checker down (signal %1)").arg(filho.exitCode())};
    const QString resposta = QString::fromUtf8(filho.readAllStandardOutput()).trimmed();
    // Both signs are required: the word alone is not enough when the exit code reports a failure.
    if (resposta == QLatin1String("ok") && filho.exitCode() == 0) {
        if (!lidos) return {true, {}};
        // What the child wrote, bounded by what it was allowed to hold (its
        // single-precision points and attributes come in doubles).
        struct stat st {};
        // An empty file could not be mapped. The upper bound follows the child's limit: 1344 MiB
        // allows a delivery of up to 5376 MiB.
        if (::fstat(memoria.fd, &st) != 0 || st.st_size <= 0 || st.st_size > kFatorEntrega * memoriaMb * 1024 * 1024)
            return {false, QStringLiteral("the model checker handed back nothing readable")};
        const std::size_t n = static_cast<std::size_t>(st.st_size);
        void* base = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE, memoria.fd, 0);
        if (base == MAP_FAILED) return {false, QStringLiteral("the model checker's answer cannot be mapped"), false};
        QString m;
        const bool ok = lerEntrega(static_cast<const char*>(base), n, *lidos, m);
        ::munmap(base, n);
        if (!ok) return {false, m};
        // A texture comes only from the model's own folder.
        const QString pasta = QFileInfo(caminho).absolutePath();
        // One texture outside the folder refuses the whole model, and the meshes already read are
        // dropped.
        for (AtorLido& a : *lidos) {
            if (a.textura.isEmpty()) continue;
            if (!dentroDaPasta(a.textura, pasta)) {
                const QString nome = a.textura;
                lidos->clear();
                return {false, QStringLiteral("its texture \"%1\" lies outside the model's folder").arg(nome)};
            }
            // Relative names are resolved against the model's folder, not the working directory,
            // and links are followed. The result is empty when there is no such file, which is the
            // same as having no texture.
            a.textura = QFileInfo(QDir(pasta).filePath(a.textura)).canonicalFilePath();
        }
        return {true, {}};
    }
    // The prefix is 9 characters, eight letters and the tab; what follows is the child's own
    // reason.
    if (resposta.startsWith(QLatin1String("recusado\t"))) return {false, resposta.mid(9)};
    return {false, QStringLiteral("the model checker gave no answer (exit code %1)").arg(filho.exitCode())};
}

CGuardaMalha::CGuardaMalha() : d(std::make_unique<Privado>()) {}

CGuardaMalha::~CGuardaMalha() = default;

// Picks the checker for the format. When meshes were asked for and the file passed, it also leaves
// a copy in entregue, replacing that of an earlier file.
Veredito CGuardaMalha::Privado::julgar(const QString& chave, const QString& caminho, FormatoMalha formato,
                                       const QString& material, std::vector<AtorLido>* lidos,
                                       const QString& nomeDefinido) {
    // Not kept, as the file may appear later.
    if (!QFileInfo(caminho).isFile()) return {false, QStringLiteral("it does not exist"), false};
    Veredito v;
    QString m;
    switch (formato) {
        case FormatoMalha::Stl: v.ok = verificarStl(caminho, &m); break;
        case FormatoMalha::Ply: v.ok = verificarPly(caminho, &m); break;
        case FormatoMalha::Obj: v.ok = verificarObj(caminho, &m); break;
        case FormatoMalha::ObjMaterial:
            // The importer reads the geometry with the OBJ grammar too, and
            // its material must not send it outside the model's folder.
            v.ok = verificarObj(caminho, &m) && verificarMaterial(material, QFileInfo(caminho).absolutePath(), &m);
            // The child starts only after both checks in this process have passed; its verdict
            // then replaces theirs, including whether it is final.
            if (v.ok) {
                v = noFilho(caminho, formato, material, lidos, nomeDefinido);
                m = v.motivo;
            }
            break;
        case FormatoMalha::PolyDataXml:
        case FormatoMalha::Vrml:
            v = noFilho(caminho, formato, material, lidos, nomeDefinido);
            m = v.motivo;
            break;
    }
    v.motivo = v.ok ? QString() : m;
    if (v.ok && lidos) {
        // The defined name is part of this key but not of the verdict's key: the same file read
        // under another name is a different delivery, though the verdict on it is shared.
        chaveEntregue = chave + QLatin1Char('|') + nomeDefinido;
        entregue = *lidos;
    }
    return v;
}

bool CGuardaMalha::verificar(const QString& caminho, FormatoMalha formato, QString* motivo, const QString& material) {
    std::lock_guard<std::mutex> trava(d->mutex);
    QString chave = QString::number(static_cast<int>(formato)) + QLatin1Char('|') + assinatura(caminho);
    // The material is a file of its own, so editing it alone must also lead to a new check.
    if (formato == FormatoMalha::ObjMaterial) chave += QLatin1Char('|') + assinatura(material);
    auto it = d->vereditos.constFind(chave);
    Veredito v;
    // A remembered verdict brings no meshes: if they were already taken, lerNoFilho has to run the
    // child again.
    if (it != d->vereditos.constEnd()) {
        v = it.value();
    } else {
        // The child's kinds are read whole: the import that follows takes
        // what was handed back.
        const bool noFilho = formato == FormatoMalha::PolyDataXml || formato == FormatoMalha::Vrml ||
                             formato == FormatoMalha::ObjMaterial;
        std::vector<AtorLido> lidos;
        // For VRML the path serves as the defined name. An import finds this delivery only if it
        // passes the same string; with another one the file is read again.
        const QString def = formato == FormatoMalha::Vrml ? caminho : QString();
        v = d->julgar(chave, caminho, formato, material, noFilho ? &lidos : nullptr, def);
        if (v.definitivo) d->vereditos.insert(chave, v);
    }
    if (!v.ok) escreverLog(QStringLiteral("[MALHA] Modelo recusado: %1 (%2)").arg(caminho, v.motivo));
    if (motivo) *motivo = v.motivo;
    return v.ok;
}

// Fills lidos with the meshes of a file, from the last delivery when it matches and from a new
// child run otherwise. On failure lidos is empty.
bool CGuardaMalha::lerNoFilho(const QString& caminho, FormatoMalha formato, std::vector<AtorLido>& lidos,
                              QString* motivo, const QString& material, const QString& nomeDefinido) {
    std::lock_guard<std::mutex> trava(d->mutex);
    lidos.clear();
    QString chave = QString::number(static_cast<int>(formato)) + QLatin1Char('|') + assinatura(caminho);
    if (formato == FormatoMalha::ObjMaterial) chave += QLatin1Char('|') + assinatura(material);
    Veredito v;
    auto it = d->vereditos.constFind(chave);
    // These formats have no child reader. The refusal is not kept, since verificar may accept the
    // same file under the same key.
    if (formato != FormatoMalha::PolyDataXml && formato != FormatoMalha::Vrml && formato != FormatoMalha::ObjMaterial) {
        // A remembered refusal ends here; a remembered acceptance does not, because the meshes are
        // still needed.
        v = {false, QStringLiteral("it is not read by the model checker"), false};
    } else if (it != d->vereditos.constEnd() && !it.value().ok) {
        v = it.value();
    } else if (d->chaveEntregue == chave + QLatin1Char('|') + nomeDefinido) {
        // The delivery is handed over once: lidos was cleared above, so the swap empties entregue,
        // and a second read of the file starts the child again.
        lidos.swap(d->entregue);
        d->chaveEntregue.clear();
        v = {true, {}};
    } else {
        v = d->julgar(chave, caminho, formato, material, &lidos, nomeDefinido);
        // julgar has just left a second copy there, or an older delivery is still held; the caller
        // already has its meshes, so neither is kept.
        d->entregue.clear();
        d->chaveEntregue.clear();
        if (v.definitivo) d->vereditos.insert(chave, v);
    }
    if (!v.ok) {
        lidos.clear();
        escreverLog(QStringLiteral("[MALHA] Modelo recusado: %1 (%2)").arg(caminho, v.motivo));
    }
    if (motivo) *motivo = v.motivo;
    return v.ok;
}

void CGuardaMalha::definirLimiteTempoMs(int ms) {
    std::lock_guard<std::mutex> trava(d->mutex);
    // Zero and negative values become 1 ms. A negative value passed to QProcess would mean waiting
    // without a limit.
    d->limiteTempoMs = ms < 1 ? 1 : ms;
}

int CGuardaMalha::processosIniciados() const {
    // Waits for a check in progress, since that holds the same mutex for its whole run.
    std::lock_guard<std::mutex> trava(d->mutex);
    return d->iniciados;
}

CGuardaMalha& CGuardaMalha::compartilhada() {
    // Created at the first call; the language makes that initialisation happen once even when
    // threads race for it.
    static CGuardaMalha guarda;
    return guarda;
}

void CGuardaMalha::definirCaminhoSonda(const QString& caminho) {
    std::lock_guard<std::mutex> trava(g_mutexCaminho);
    // Takes effect at the next child start. An empty path brings back the default place, and
    // verdicts already kept stay as they are.
    g_caminhoSonda = caminho;
}

QString CGuardaMalha::caminhoSonda() {
    {
        std::lock_guard<std::mutex> trava(g_mutexCaminho);
        if (!g_caminhoSonda.isEmpty()) return g_caminhoSonda;
    }
    // The link resolves to the running executable whatever the working directory is: /opt/app/prog
    // gives /opt/app/ozra_malha_sonda. If it cannot be resolved the path is empty, which noFilho
    // reports as a checker that is not installed.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty()) return {};
    return QFileInfo(exe).absolutePath() + QLatin1Char('/') + QLatin1String(kNomeSonda);
}

}  // namespace ozra::plataforma
