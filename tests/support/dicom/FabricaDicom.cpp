/*
 * Builds DICOM files from a map of elements keyed by group and element number, and holds helpers
 * that make pixel data, cut files short, run tools and find test paths. tomografia() fills the map
 * with a complete CT header, campo() and sem() then change it, and gravar() converts it to a GDCM
 * data set and writes it. Nothing touches the disk before gravar(), which leaves the map as it
 * was, so one object can be altered and written again.
 */
#include "FabricaDicom.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gdcmDataElement.h>
#include <gdcmFile.h>
#include <gdcmFileMetaInformation.h>
#include <gdcmVR.h>
#include <gdcmWriter.h>

namespace ozra::teste {

FabricaDicom FabricaDicom::tomografia(const QByteArray& serie, int instancia, int lado) {
    FabricaDicom f;
    const QByteArray n = QByteArray::number(instancia);
    // The five dates all differ, so a value read back tells which element it came from. US values
    // are raw little-endian bytes, and those with a zero byte need the explicit length 2, since a
    // plain C string would end there. Slice n lies at z = n * 0.25, in step with the 0.25
    // thickness. Every pixel byte is 1, so each sample is 0x0101 = 257, which the rescale
    // intercept turns into -743.
    f.campo(0x0008, 0x0008, "CS", "ORIGINAL\\PRIMARY\\AXIAL")
        .campo(0x0008, 0x0012, "DA", "20190314")
        .campo(0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.2")
        .campo(0x0008, 0x0018, "UI", serie + ".1." + n)
        .campo(0x0008, 0x0020, "DA", "20190315")
        .campo(0x0008, 0x0021, "DA", "20190316")
        .campo(0x0008, 0x0022, "DA", "20190317")
        .campo(0x0008, 0x0023, "DA", "20190318")
        .campo(0x0008, 0x0060, "CS", "CT")
        .campo(0x0008, 0x0070, "LO", "Fabricante Teste")
        .campo(0x0008, 0x1090, "LO", "Tomo 3D Plus")
        .campo(0x0010, 0x0010, "PN", "Silva^Maria")
        .campo(0x0010, 0x0020, "LO", "ID-0042")
        .campo(0x0010, 0x0030, "DA", "19800102")
        .campo(0x0010, 0x0040, "CS", "F")
        .campo(0x0018, 0x0050, "DS", "0.25")
        .campo(0x0018, 0x0060, "DS", "90")
        .campo(0x0018, 0x1150, "IS", "12500")
        .campo(0x0018, 0x1151, "IS", "8")
        .campo(0x0020, 0x000D, "UI", "1.2.826.0.1.3680043.2.1125.1")
        .campo(0x0020, 0x000E, "UI", serie)
        .campo(0x0020, 0x0013, "IS", n)
        .campo(0x0020, 0x0032, "DS", "0\\0\\" + QByteArray::number(instancia * 0.25))
        .campo(0x0020, 0x0037, "DS", "1\\0\\0\\0\\1\\0")
        .campo(0x0028, 0x0002, "US", QByteArray("\x01\x00", 2))
        .campo(0x0028, 0x0004, "CS", "MONOCHROME2")
        .campo(0x0028, 0x0010, "US", QByteArray(1, char(lado & 0xff)) + QByteArray(1, char(lado >> 8)))
        .campo(0x0028, 0x0011, "US", QByteArray(1, char(lado & 0xff)) + QByteArray(1, char(lado >> 8)))
        .campo(0x0028, 0x0030, "DS", "0.25\\0.25")
        .campo(0x0028, 0x0100, "US", QByteArray("\x10\x00", 2))
        .campo(0x0028, 0x0101, "US", QByteArray("\x10\x00", 2))
        .campo(0x0028, 0x0102, "US", QByteArray("\x0f\x00", 2))
        .campo(0x0028, 0x0103, "US", QByteArray("\x01\x00", 2))
        .campo(0x0028, 0x1050, "DS", "400")
        .campo(0x0028, 0x1051, "DS", "2000")
        .campo(0x0028, 0x1052, "DS", "-1000")
        .campo(0x0028, 0x1053, "DS", "1")
        .campo(0x0028, 0x1055, "LO", "OSSO")
        .campo(0x7FE0, 0x0010, "OW", QByteArray(lado * lado * 2, '\x01'));
    return f;
}

// A second call for the same element replaces both its representation and its value, which is how
// callers override the template. Nothing checks the value against `vr`: binary types must arrive
// already encoded, as two bytes for a US.
FabricaDicom& FabricaDicom::campo(quint16 grupo, quint16 elemento, const char* vr, const QByteArray& valor) {
    m_campos[{grupo, elemento}] = Campo{QByteArray(vr), valor};
    return *this;
}

// Dropping an element that is not there changes nothing.
FabricaDicom& FabricaDicom::sem(quint16 grupo, quint16 elemento) {
    m_campos.erase({grupo, elemento});
    return *this;
}

bool FabricaDicom::gravar(const QString& caminho) const {
    gdcm::Writer w;
    gdcm::File& f = w.GetFile();
    gdcm::DataSet& ds = f.GetDataSet();
    for (const auto& [tag, c] : m_campos) {
        gdcm::DataElement de(gdcm::Tag(tag.first, tag.second));
        const gdcm::VR vr = gdcm::VR::GetVRType(c.vr.constData());
        de.SetVR(vr);
        QByteArray v = c.valor;
        // DICOM values have even length. A UID of 19 bytes gets a NUL and becomes 20; a 7-byte
        // text gets a space. The padding goes into a copy, so the stored value keeps its own
        // length.
        if (v.size() % 2) v += (vr == gdcm::VR::UI || vr == gdcm::VR::OB) ? '\0' : ' ';
        de.SetByteValue(v.constData(), static_cast<uint32_t>(v.size()));
        ds.Insert(de);
    }
    // The explicit syntax writes each element's representation into the file, so the one given to
    // campo() is what a reader sees.
    f.GetHeader().SetDataSetTransferSyntax(gdcm::TransferSyntax::ExplicitVRLittleEndian);
    w.SetFileName(QFile::encodeName(caminho).constData());
    return w.Write();
}

QByteArray voxelsTeste(int lado, int z, int bits) {
    QByteArray r;
    r.reserve(lado * lado * (bits == 8 ? 1 : 2));
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            // One step in x adds 1, in y 3 and in z 50, so each direction leaves its own
            // difference. The first voxel of slice 0 is -200, stored as the bytes 38 FF; slice 4
            // starts at 0.
            const int v = x + 3 * y + 50 * z - 200;
            if (bits == 8) {
                // A separate formula for one byte; the mask wraps it past 255, so values repeat on
                // larger slices.
                r.append(static_cast<char>((x + 2 * y + 7 * z) & 0xff));
            } else {
                r.append(static_cast<char>(v & 0xff));
                r.append(static_cast<char>((v >> 8) & 0xff));
            }
        }
    return r;
}

bool executarFerramenta(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // False both when the program could not start and when 60 seconds ran out; in the second case
    // the destructor of `p` kills it.
    if (!p.waitForFinished(60000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool gravarTruncado(const QString& origem, const QString& destino, qint64 n) {
    QFile o(origem);
    if (!o.open(QIODevice::ReadOnly)) return false;
    // A source shorter than `n` is copied whole and still counts as success.
    const QByteArray dados = o.read(n);
    QFile d(destino);
    return d.open(QIODevice::WriteOnly) && d.write(dados) == dados.size();
}

QString caminhoSondaDicom() {
    // The path is fixed when the tests are built; whether the program exists there is left to the
    // caller.
    return QStringLiteral(OZRA_BINARY_DIR "/source/app/ozra_dicom_sonda");
}

QString pastaArquivosNocivos() {
    // A copy of the reproducers ships with the tests; the shared folder beside
    // the checkout (or one level up, from a worktree) is the fallback.
    for (const char* c :
         {OZRA_SOURCE_DIR "/tests/support/dicom/nocivos", OZRA_SOURCE_DIR "/../shared/testdata/gdcm-crashers",
          OZRA_SOURCE_DIR "/../../shared/testdata/gdcm-crashers"}) {
        // The first folder that exists wins, even if it is empty. The canonical path drops the
        // ".." parts and resolves links.
        const QDir d(QString::fromUtf8(c));
        if (d.exists()) return d.canonicalPath();
    }
    return {};
}

}  // namespace ozra::teste
