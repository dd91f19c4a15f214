// The study's DICOM files copied into "anonimo" without the patient's
// identity: which files take part and under which names, what changes in
// them (read back with pydicom, element by element), and what a file that
// cannot be copied does to the export.

#include "AmbienteAberturaDicom.h"

#include "app/Traducao.h"

#include <functional>
#include <vector>

using ozra::teste::FabricaDicom;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// Compares a copy with its source: the changed elements as the export
// promises them, every other element (voxels included) equal.
const char* const kComparar = R"PY(
import sys, pydicom
from pydicom.tag import Tag
a = pydicom.dcmread(sys.argv[1])
b = pydicom.dcmread(sys.argv[2])
vazios = [Tag(0x0008,0x1313), Tag(0x0010,0x0020), Tag(0x0010,0x0030), Tag(0x0008,0x0080), Tag(0x0010,0x1002)]
removidos = [Tag(0x0008,0x2112), Tag(0x0008,0x9215)]
erros = []
if str(b.PatientName) != 'Paciente QUZ': erros.append('name %r' % str(b.PatientName))
for t in removidos:
    if t in b: erros.append('%s kept' % t)
for t in vazios:
    if t in a:
        if t not in b: erros.append('%s dropped, should be emptied' % t)
        elif b[t].VR == 'SQ':
            if len(b[t].value): erros.append('%s still has items' % t)
        elif b[t].value not in (None, '', b''): erros.append('%s = %r' % (t, b[t].value))
for e in a:
    if e.tag in vazios or e.tag in removidos or e.tag == Tag(0x0010,0x0010): continue
    if e.tag not in b: erros.append('%s lost' % e.tag)
    elif b[e.tag].value != e.value: erros.append('%s changed' % e.tag)
for e in b:
    if e.tag not in a: erros.append('%s added' % e.tag)
if erros:
    sys.stderr.write('\n'.join(erros) + '\n')
    sys.exit(1)
)PY";

// dciodvfy's errors on the copy that it does not report on the source
// (lines that name the file aside): none, or exit 1 with them.
const char* const kValidar = R"PY(
import subprocess, sys
def erros(f):
    r = subprocess.run(['dciodvfy', f], capture_output=True, text=True)
    return {l.strip() for l in (r.stdout + r.stderr).splitlines() if l.startswith('Error')}
novos = erros(sys.argv[2]) - erros(sys.argv[1])
if novos:
    sys.stderr.write('\n'.join(sorted(novos)) + '\n')
    sys.exit(1)
)PY";

// Adds the two sequences the export removes and one it empties.
const char* const kSequencias = R"PY(
import sys, pydicom
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence
d = pydicom.dcmread(sys.argv[1])
fonte = Dataset(); fonte.ReferencedSOPClassUID = '1.2.840.10008.5.1.4.1.1.2'; fonte.ReferencedSOPInstanceUID = '1.2.3.99'
d.SourceImageSequence = Sequence([fonte])
codigo = Dataset(); codigo.CodeValue = '113076'; codigo.CodingSchemeDesignator = 'DCM'; codigo.CodeMeaning = 'Segmentation'
d.DerivationCodeSequence = Sequence([codigo])
outro = Dataset(); outro.PatientID = 'OUTRO-99'
d.OtherPatientIDsSequence = Sequence([outro])
d.save_as(sys.argv[1])
)PY";

FabricaDicom comPaciente(int instancia) {
    return FabricaDicom::tomografia("1.2.7", instancia, 16)
        .campo(0x0010, 0x0010, "PN", "Silva^Maria")
        .campo(0x0010, 0x0020, "LO", "PAC-4711")
        .campo(0x0010, 0x0030, "DA", "19800101")
        .campo(0x0008, 0x0080, "LO", "Clinica Sorriso")
        .campo(0x0008, 0x1313, "LO", "ORIGEM")
        .campo(0x0008, 0x0060, "CS", "CT");
}

class ExportacaoDicom : public AmbienteAberturaDicom {
protected:
    static bool escrever(const QString& arquivo, const QByteArray& dados) {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
    }
    QString semDicom() const {
        return textoIdioma(QStringLiteral("Nenhum dicom encontrado"), QStringLiteral("No dicom found!"));
    }
};

TEST_F(ExportacaoDicom, TheCopiesAreNumberedByListingPositionAndLoseOnlyWhatNamesThePatient) {
    const QString p = novaPasta(QStringLiteral("estudo"));
    // Listed (without regard to case): DICOMDIR 0, IM000001.DCM 1, IM000002
    // 2, leia-me.txt 3, scan_a.dcm 4. DICOMDIR and the names ending in a
    // letter take no part, but count.
    ASSERT_TRUE(escrever(p + "/DICOMDIR", QByteArray(200, 'x')));
    ASSERT_TRUE(comPaciente(1).gravar(p + "/IM000001.DCM"));
    ASSERT_TRUE(ozra::teste::executarFerramenta(kPython, {"-c", kSequencias, p + "/IM000001.DCM"}));
    ASSERT_TRUE(comPaciente(2).gravar(p + "/IM000002"));
    ASSERT_TRUE(escrever(p + "/leia-me.txt", "nada"));
    ASSERT_TRUE(comPaciente(3).gravar(p + "/scan_a.dcm"));

    Estudo e;
    EXPECT_EQ(e.v->exportarDicomAnonimo(p), 1);
    EXPECT_TRUE(roteiro.mostradas.isEmpty());
    EXPECT_EQ(arvore(p + "/anonimo"), (QStringList{"Paciente QUZ 1.dcm", "Paciente QUZ 2.dcm"}));
    EXPECT_TRUE(ozra::teste::executarFerramenta(
        kPython, {"-c", kComparar, p + "/IM000001.DCM", p + "/anonimo/Paciente QUZ 1.dcm"}));
    EXPECT_TRUE(ozra::teste::executarFerramenta(kPython,
                                                {"-c", kComparar, p + "/IM000002", p + "/anonimo/Paciente QUZ 2.dcm"}));
    for (const char* n : {"/IM000001.DCM", "/IM000002"})
        EXPECT_TRUE(ozra::teste::executarFerramenta(
            kPython, {"-c", kValidar, p + n, p + "/anonimo/Paciente QUZ " + QString::fromLatin1(n).right(1) + ".dcm"}))
            << n;
    // The comparison does see a file that was not anonymised.
    EXPECT_FALSE(ozra::teste::executarFerramenta(kPython, {"-c", kComparar, p + "/IM000001.DCM", p + "/IM000001.DCM"}));
    // The sources stay as they were.
    const auto c =
        ozra::plataforma::CGuardaDicom::compartilhada().lerCabecalho(p + "/IM000001.DCM", {{0x0010, 0x0010}});
    ASSERT_TRUE(c.buscar(0x0010, 0x0010));
    EXPECT_EQ(c.buscar(0x0010, 0x0010)->valor.trimmed(), QByteArray("Silva^Maria"));
}

TEST_F(ExportacaoDicom, AFolderWithoutCopiesWarnsAndStillMakesTheTargetFolder) {
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> preparar;
    };
    const std::vector<Caso> casos{
        {"only names ending in a letter",
         [this](const QString& p) {
             ASSERT_TRUE(escrever(p + "/DICOMDIR", "x"));
             ASSERT_TRUE(comPaciente(1).gravar(p + "/scan_a.dcm"));
         }},
        {"the only numbered file is not DICOM",
         [this](const QString& p) { ASSERT_TRUE(escrever(p + "/notas2.dcm", "not a DICOM file at all")); }},
        {"an empty folder", [](const QString&) {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString p = novaPasta(QString::fromLatin1(c.nome));
        c.preparar(p);
        roteiro.mostradas.clear();
        Estudo e;
        EXPECT_EQ(e.v->exportarDicomAnonimo(p), 0);
        ASSERT_EQ(roteiro.mostradas.size(), 1);
        EXPECT_EQ(roteiro.mostradas.last().texto, semDicom());
        EXPECT_TRUE(QFileInfo(p + "/anonimo").isDir());
        EXPECT_TRUE(arvore(p + "/anonimo").isEmpty());
    }
}

// A file cut short, or one that kills GDCM, is left out: the others are
// copied, the export still succeeds, and a copy of it from an earlier
// export is not destroyed.
TEST_F(ExportacaoDicom, AFileThatCannotBeCopiedLeavesTheOthersAndTheEarlierCopy) {
    const QString p = novaPasta(QStringLiteral("estudo"));
    ASSERT_TRUE(comPaciente(1).gravar(p + "/bom0.dcm"));
    ASSERT_TRUE(ozra::teste::gravarTruncado(p + "/bom0.dcm", p + "/cortado1.dcm", 300));
    const QStringList esperado{"Paciente QUZ 0.dcm", "Paciente QUZ 1.dcm"};
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    const QString nocivo = nocivos.isEmpty() ? QString() : nocivos + "/abort-89-bytes.dcm";
    if (QFile::exists(nocivo)) {
        ASSERT_TRUE(QFile::copy(nocivo, p + "/nocivo2.dcm"));
    }
    ASSERT_TRUE(QDir().mkpath(p + "/anonimo"));
    ASSERT_TRUE(escrever(p + "/anonimo/Paciente QUZ 1.dcm", "a copy from before"));

    Estudo e;
    EXPECT_EQ(e.v->exportarDicomAnonimo(p), 1);
    EXPECT_EQ(arvore(p + "/anonimo"), esperado);
    EXPECT_EQ(ozra::teste::lerArquivo(p + "/anonimo/Paciente QUZ 1.dcm"), QByteArray("a copy from before"));
    EXPECT_TRUE(ozra::teste::executarFerramenta(kPython,
                                                {"-c", kComparar, p + "/bom0.dcm", p + "/anonimo/Paciente QUZ 0.dcm"}));
    // The guard still answers after a child died on the hostile file.
    ASSERT_TRUE(comPaciente(4).gravar(p + "/depois4.dcm"));
    // Listed: bom0 0, cortado1 1, depois4 2 (nocivo2 3).
    EXPECT_EQ(e.v->exportarDicomAnonimo(p), 1);
    EXPECT_EQ(arvore(p + "/anonimo"), (QStringList{"Paciente QUZ 0.dcm", "Paciente QUZ 1.dcm", "Paciente QUZ 2.dcm"}));
    EXPECT_TRUE(ozra::teste::executarFerramenta(
        kPython, {"-c", kComparar, p + "/depois4.dcm", p + "/anonimo/Paciente QUZ 2.dcm"}));
}

}  // namespace
