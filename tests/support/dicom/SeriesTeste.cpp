/*
 * Builds DICOM series on disk for the tests and lists them as ready-made cases. gravarSerie writes
 * the slices from FabricaDicom; transcodificar replaces each file by a tool's output under the
 * same name, and serieTranscodificada chains both and checks the outcome with sintaxe. The cases
 * of casosSerie write nothing until their `gravar` is called with a folder. Failure travels up as
 * an empty list or false, and files already written stay in the folder.
 */
#include "SeriesTeste.h"

#include "FabricaDicom.h"

#include <QDir>
#include <QFile>

#include <gdcmReader.h>
#include <gdcmTransferSyntax.h>

namespace ozra::teste {

QStringList gravarSerie(const QString& pasta, const OpcoesSerie& o) {
    QStringList r;
    for (int i = 0; i < o.fatias; ++i) {
        // Shuffled: file names in another order than the slice positions.
        const int z = o.embaralhar ? (i * 5 + 2) % o.fatias : i;
        // With 7 slices the shuffled files get z = 2, 0, 5, 3, 1, 6, 4. Shuffling needs a count
        // that is not a multiple of 5: with 10, only 2 and 7 would come up.
        FabricaDicom f = FabricaDicom::tomografia(o.serie, z + 1, o.lado);
        f.campo(0x0008, 0x0021, "DA", o.dataSerie);
        if (o.bits == 8) {
            // Bits allocated, bits stored, high bit (7, counted from 0) and unsigned, as
            // little-endian 16-bit values. The explicit length 2 keeps the zero byte, at which a
            // plain C string would end.
            f.campo(0x0028, 0x0100, "US", QByteArray("\x08\x00", 2))
                .campo(0x0028, 0x0101, "US", QByteArray("\x08\x00", 2))
                .campo(0x0028, 0x0102, "US", QByteArray("\x07\x00", 2))
                .campo(0x0028, 0x0103, "US", QByteArray("\x00\x00", 2))
                .campo(0x7FE0, 0x0010, "OB", voxelsTeste(o.lado, z, 8));
        } else {
            f.campo(0x7FE0, 0x0010, "OW", voxelsTeste(o.lado, z));
            if (o.semSinal) f.campo(0x0028, 0x0103, "US", QByteArray("\x00\x00", 2));
        }
        // A stored 100 then means 100 * 2.5 - 1024 = -774.
        if (o.rescala) f.campo(0x0028, 0x1053, "DS", "2.5").campo(0x0028, 0x1052, "DS", "-1024");
        const QString c =
            pasta + QLatin1Char('/') + o.prefixo + QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')) + o.sufixo;
        if (!f.gravar(c)) return {};
        r << c;
    }
    return r;
}

bool gravarDuasSeries(const QString& pasta) {
    OpcoesSerie a;
    a.serie = "1.2.826.0.1.3680043.2.1125.21";
    a.fatias = 4;
    OpcoesSerie b;
    b.serie = "1.2.826.0.1.3680043.2.1125.22";
    b.fatias = 5;
    // Both series number their files from 1, so without its own prefix the second would take the
    // first one's names.
    b.prefixo = QStringLiteral("outra");
    b.dataSerie = "20190320";
    return gravarSerie(pasta, a).size() == 4 && gravarSerie(pasta, b).size() == 5;
}

bool transcodificar(const QStringList& arquivos, const QString& programa, const QStringList& modelo) {
    for (const QString& a : arquivos) {
        const QString saida = a + QStringLiteral(".novo");
        QStringList args;
        // `m` is a copy, so the placeholders stay in `modelo` for the next file.
        for (QString m : modelo) args << m.replace(QLatin1String("{in}"), a).replace(QLatin1String("{out}"), saida);
        if (!executarFerramenta(programa, args)) return false;
        // QFile::rename does not replace an existing file, so the old one goes first.
        QFile::remove(a);
        if (!QFile::rename(saida, a)) return false;
    }
    return true;
}

std::string sintaxe(const QString& arquivo) {
    gdcm::Reader r;
    r.SetFileName(QFile::encodeName(arquivo).constData());
    if (!r.Read()) return {};
    return gdcm::TransferSyntax::GetTSString(r.GetFile().GetHeader().GetDataSetTransferSyntax());
}

QStringList serieTranscodificada(const QString& pasta, const char* programa, const QStringList& modelo,
                                 const char* ts) {
    const QStringList a = gravarSerie(pasta, {});
    // The order matters: a[0] is read only once the list is known not to be empty. Its syntax
    // stands for the whole series.
    if (a.isEmpty() || !transcodificar(a, QString::fromLatin1(programa), modelo) || sintaxe(a[0]) != ts) return {};
    return a;
}

const std::vector<CasoSerie>& casosSerie() {
    static const std::vector<CasoSerie> c = {
        {"little endian", [](const QString& p) { return gravarSerie(p, {}); }, CasoSerie::Sim},
        {"big endian",
         [](const QString& p) {
             return serieTranscodificada(p, "dcmconv", {"+tb", "{in}", "{out}"}, "1.2.840.10008.1.2.2");
         },
         CasoSerie::Igual},
        {"JPEG lossless SV1",
         [](const QString& p) {
             return serieTranscodificada(p, "gdcmconv", {"-J", "{in}", "{out}"}, "1.2.840.10008.1.2.4.70");
         },
         CasoSerie::Nao, true},
        {"JPEG lossless process 14",
         [](const QString& p) {
             // Process 14 with a free choice of predictor has its own UID, ending in .57; the .70
             // above is the same process fixed to selection value 1.
             return serieTranscodificada(p, "dcmcjpeg", {"+el", "{in}", "{out}"}, "1.2.840.10008.1.2.4.57");
         },
         CasoSerie::Nao, true},
        {"JPEG 2000 lossless",
         [](const QString& p) {
             return serieTranscodificada(p, "gdcmconv", {"--j2k", "{in}", "{out}"}, "1.2.840.10008.1.2.4.90");
         },
         CasoSerie::Nao, true},
        {"RLE",
         [](const QString& p) {
             // `comprimidaInvalida` keeps its default false here, unlike in the JPEG cases.
             return serieTranscodificada(p, "gdcmconv", {"--rle", "{in}", "{out}"}, "1.2.840.10008.1.2.5");
         },
         CasoSerie::Nao},
        {"file order differs from position",
         [](const QString& p) {
             OpcoesSerie o;
             o.embaralhar = true;
             o.fatias = 7;
             return gravarSerie(p, o);
         },
         CasoSerie::Sim},
        {"rescale slope and intercept",
         [](const QString& p) {
             OpcoesSerie o;
             o.rescala = true;
             return gravarSerie(p, o);
         },
         CasoSerie::Sim},
        {"unsigned 16-bit",
         [](const QString& p) {
             OpcoesSerie o;
             o.semSinal = true;
             return gravarSerie(p, o);
         },
         CasoSerie::Sim},
        {"8-bit",
         [](const QString& p) {
             OpcoesSerie o;
             o.bits = 8;
             return gravarSerie(p, o);
         },
         CasoSerie::Sim},
        {"files without extension and a DICOMDIR",
         [](const QString& p) {
             OpcoesSerie o;
             // Prefix and six digits make names such as IM000001, exactly the eight characters
             // that DICOM allows in a file ID component.
             o.prefixo = QStringLiteral("IM");
             o.sufixo = QString();
             const QStringList a = gravarSerie(p, o);
             const bool ok = executarFerramenta(QStringLiteral("dcmmkdir"),
                                                {"+I", "+r", "+id", p, "+D", p + QStringLiteral("/DICOMDIR")});
             return ok && QFile::exists(p + QStringLiteral("/DICOMDIR")) ? a : QStringList();
         },
         CasoSerie::Sim},
        {"GDCM crashers among good files",
         [](const QString& p) {
             const QStringList a = gravarSerie(p, {});
             const QString nocivos = pastaArquivosNocivos();
             // Without that folder the case gives an empty list, as a failed write does. Otherwise
             // its files lie beside the good ones but are not in the returned list.
             if (nocivos.isEmpty()) return QStringList();
             for (const QString& n : QDir(nocivos).entryList(QDir::Files))
                 QFile::copy(nocivos + QLatin1Char('/') + n, p + QStringLiteral("/") + n);
             return a;
         },
         CasoSerie::Sim},
    };
    return c;
}

}  // namespace ozra::teste
