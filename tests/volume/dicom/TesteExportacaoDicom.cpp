// DICOM leaving the program anonymised by the basic de-identification
// profile, read back with pydicom, dcmdump and dciodvfy
// (tests/support/leitura_paciente.py): the series of a patient whose every
// identifier of the profile holds a marker, and a private element and
// identifying sequences besides.
//   - The file copy (the anonymiser in the DICOM guard's child): no byte of
//     the marker left, no private element, the identifying sequences gone
//     whole, one new study and one new series across the files copied with
//     one key, no old UID left, dciodvfy's errors those of the input, the
//     voxels as they were; a file that cannot be copied leaves an earlier
//     copy whole.
//   - The study's anonymised series ("Save as anonymous DICOM"), whether the
//     study was opened from its DICOM files or from its saved case: the
//     same checks, and the series reopens in the program with every voxel
//     where the study had it in the patient.

#include "AmbienteAberturaDicom.h"

#include "support/LeituraPaciente.h"

#include "app/Traducao.h"
#include "servicos/AnonimizacaoDicom.h"
#include "support/dicom/FantasmaPaciente.h"
#include "volume/ImportacaoDicom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <vtkImageData.h>

using ozra::teste::FantasmaPaciente;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QByteArray kMarcador = "MARCA-7Q-PACIENTE";

// Adds what a clinic's system adds that the factory does not write: the
// identifying sequences (each with the marker inside) and a private element.
const char* const kSequencias = R"PY(
import sys, pydicom
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence
m = sys.argv[1]
for f in sys.argv[2:]:
    d = pydicom.dcmread(f)
    outro = Dataset(); outro.PatientID = m; outro.IssuerOfPatientID = m
    d.OtherPatientIDsSequence = Sequence([outro])
    paciente = Dataset(); paciente.ReferencedSOPClassUID = '1.2.840.10008.3.1.2.1.1'
    paciente.ReferencedSOPInstanceUID = '1.2.826.0.1.3680043.2.1125.170.9'
    d.ReferencedPatientSequence = Sequence([paciente])
    pedido = Dataset(); pedido.RequestedProcedureID = m[:16]; pedido.ScheduledProcedureStepID = m[:16]
    d.RequestAttributesSequence = Sequence([pedido])
    fonte = Dataset(); fonte.ReferencedSOPClassUID = '1.2.840.10008.5.1.4.1.1.2'
    fonte.ReferencedSOPInstanceUID = '1.2.826.0.1.3680043.2.1125.170.8'
    d.SourceImageSequence = Sequence([fonte])
    d.add_new(0x00091002, 'LO', m)
    d.save_as(f)
)PY";

QJsonObject leitura(const QStringList& argumentos) {
    return ozra::teste::leituraPaciente(argumentos);
}

QStringList textos(const QJsonValue& v) {
    QStringList r;
    for (const QJsonValue& x : v.toArray()) r << x.toString();
    return r;
}

/// dcmdump's line of a tag in `arquivo` (empty when the tag is not there).
QString linhaDcmdump(const QString& arquivo, const char* tag) {
    QProcess p;
    p.start(QStringLiteral("dcmdump"), {QStringLiteral("+P"), QString::fromLatin1(tag), arquivo});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

class ExportacaoDicom : public AmbienteAberturaDicom {
protected:
    /// Opens `caminho` into `e` as a first open of it (no open-mode question).
    static bool abrir(Estudo& e, const QString& caminho) {
        configuracaoGlobal()->gravarValor(QStringLiteral("UltimoAberto"), QString(), false);
        return e.v->abrir(caminho);
    }
    static bool escrever(const QString& arquivo, const QByteArray& dados) {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
    }
    /// The marked series, its sequences and private element added.
    QString serieMarcada(const QString& nome) {
        const QString p = novaPasta(nome);
        FantasmaPaciente f;
        f.fatias = 8;
        const QStringList arquivos = f.gravar(p, kMarcador);
        EXPECT_FALSE(arquivos.isEmpty());
        EXPECT_TRUE(ozra::teste::executarFerramenta(
            kPython, QStringList{"-c", kSequencias, QString::fromLatin1(kMarcador)} + arquivos));
        return p;
    }
    /// The checks every anonymised copy of `entrada` in `saida` passes.
    void conferirAnonimo(const QString& entrada, const QString& saida, int copias) {
        // The test sees the marker where it is: in the input.
        EXPECT_EQ(
            textos(leitura({QStringLiteral("marcador"), entrada, QString::fromLatin1(kMarcador)})["arquivos"]).size(),
            copias);
        const QJsonObject o = leitura({QStringLiteral("anonimo"), entrada, saida, QString::fromLatin1(kMarcador)});
        EXPECT_EQ(o["copias"].toInt(), copias);
        EXPECT_EQ(textos(o["com_marcador"]), QStringList());
        EXPECT_EQ(textos(o["nomes"]), QStringList{QStringLiteral("Paciente QUZ")});
        EXPECT_EQ(o["estudos"].toArray().size(), 1);
        EXPECT_EQ(o["series"].toArray().size(), 1);
        EXPECT_NE(o["estudos"].toArray().first().toString(), QStringLiteral("1.2.826.0.1.3680043.2.1125.170.1"));
        EXPECT_TRUE(o["instancias_distintas"].toBool());
        EXPECT_TRUE(o["meta_igual"].toBool());
        EXPECT_EQ(textos(o["uids_antigos_restantes"]), QStringList());
        for (const QString& s : textos(o["sequencias"]))
            EXPECT_TRUE(s != "OtherPatientIDsSequence" && s != "ReferencedPatientSequence" &&
                        s != "RequestAttributesSequence" && s != "SourceImageSequence")
                << s.toStdString();
        EXPECT_EQ(o["privados"].toInt(), 0);
        EXPECT_EQ(textos(o["erros_novos"]), QStringList());
    }
};

TEST_F(ExportacaoDicom, TheFileCopyFollowsTheBasicProfile) {
    const QString p = serieMarcada(QStringLiteral("estudo"));
    const QString alvo = novaPasta(QStringLiteral("copia"));
    const QByteArray chave = novaChaveAnonimizacao();
    const QStringList fontes = QDir(p).entryList(QDir::Files, QDir::Name);
    for (const QString& n : fontes)
        ASSERT_TRUE(anonimizarArquivoDicom(QDir(p).filePath(n), QDir(alvo).filePath(n), chave));
    conferirAnonimo(p, alvo, fontes.size());
    // The voxels and the geometry as they were.
    const QJsonObject s = leitura({QStringLiteral("serie-igual"), p, alvo});
    EXPECT_EQ(s["iguais"].toInt(), s["voxels"].toInt());
    EXPECT_TRUE(s["posicoes_iguais"].toBool());
    // Emptied, not removed: the Type 2 identifiers stay, with no value.
    EXPECT_TRUE(linhaDcmdump(QDir(alvo).filePath(fontes.first()), "0010,0020").contains(QStringLiteral("(no value")));
    EXPECT_TRUE(linhaDcmdump(QDir(alvo).filePath(fontes.first()), "0010,1001").isEmpty());
    // Another key, another study: nothing ties two exports together.
    const QString outro = novaPasta(QStringLiteral("outra"));
    ASSERT_TRUE(anonimizarArquivoDicom(QDir(p).filePath(fontes.first()), QDir(outro).filePath(fontes.first()),
                                       novaChaveAnonimizacao()));
    EXPECT_NE(leitura({QStringLiteral("anonimo"), p, outro, QString::fromLatin1(kMarcador)})["estudos"],
              leitura({QStringLiteral("anonimo"), p, alvo, QString::fromLatin1(kMarcador)})["estudos"]);
    // The sources stay as they were.
    const auto c = ozra::plataforma::CGuardaDicom::compartilhada().lerCabecalho(QDir(p).filePath(fontes.first()),
                                                                                {{0x0010, 0x0010}});
    ASSERT_TRUE(c.buscar(0x0010, 0x0010));
    EXPECT_EQ(c.buscar(0x0010, 0x0010)->valor.trimmed(), kMarcador);
}

// A file cut short, or one that kills GDCM, is not copied, and a copy of it
// from an earlier export is not destroyed; the guard still answers after.
TEST_F(ExportacaoDicom, AFileThatCannotBeCopiedLeavesTheEarlierCopy) {
    const QString p = serieMarcada(QStringLiteral("estudo"));
    const QString bom = QDir(p).filePath(QStringLiteral("IM0001.dcm"));
    ASSERT_TRUE(ozra::teste::gravarTruncado(bom, p + "/cortado.dcm", 300));
    const QString alvo = novaPasta(QStringLiteral("copia"));
    ASSERT_TRUE(escrever(alvo + "/cortado.dcm", "a copy from before"));
    EXPECT_FALSE(anonimizarArquivoDicom(p + "/cortado.dcm", alvo + "/cortado.dcm"));
    EXPECT_EQ(ozra::teste::lerArquivo(alvo + "/cortado.dcm"), QByteArray("a copy from before"));
    const QString nocivos = ozra::teste::pastaArquivosNocivos();
    const QString nocivo = nocivos.isEmpty() ? QString() : nocivos + "/abort-89-bytes.dcm";
    if (QFile::exists(nocivo)) {
        EXPECT_FALSE(anonimizarArquivoDicom(nocivo, alvo + "/nocivo.dcm"));
    }
    EXPECT_FALSE(QFileInfo::exists(alvo + "/nocivo.dcm"));
    ASSERT_TRUE(anonimizarArquivoDicom(bom, alvo + "/bom.dcm"));
    EXPECT_TRUE(
        textos(leitura({QStringLiteral("marcador"), alvo, QString::fromLatin1(kMarcador)})["arquivos"]).isEmpty());
}

// "Save as anonymous DICOM": the study's voxels where they lie in the
// patient and its DICOM summary through the profile, the same whether the
// study was opened from its DICOM files or from its saved case (where the
// folder holds no DICOM file).
TEST_F(ExportacaoDicom, TheStudysAnonymousSeriesFromItsFilesAndFromItsCase) {
    const QString p = serieMarcada(QStringLiteral("estudo"));
    QString caso;
    for (const bool doCaso : {false, true}) {
        SCOPED_TRACE(doCaso ? "from the case" : "from the DICOM files");
        Estudo e;
        ASSERT_TRUE(abrir(e, doCaso ? QDir(caso).filePath(QStringLiteral("Volume.dquz")) : p))
            << e.v->ultimoErro.toStdString();
        const QString pasta = doCaso ? caso : e.v->pastaCaso;
        ASSERT_EQ(e.v->exportarDicomAnonimo(pasta), 1);
        EXPECT_TRUE(roteiro.mostradas.isEmpty());
        const QString anonimo = pasta + QStringLiteral("/anonimo");
        const QStringList nomes = arvore(anonimo);
        ASSERT_EQ(nomes.size(), 8);
        EXPECT_EQ(nomes.first(), QStringLiteral("Paciente QUZ 0.dcm"));
        conferirAnonimo(p, anonimo, 8);
        // dcmdump: the identifiers emptied or gone, the dummy name.
        const QString primeiro = QDir(anonimo).filePath(nomes.first());
        EXPECT_TRUE(linhaDcmdump(primeiro, "0010,0010").contains(QStringLiteral("[Paciente QUZ]")));
        EXPECT_TRUE(linhaDcmdump(primeiro, "0010,0020").contains(QStringLiteral("(no value")));
        EXPECT_TRUE(linhaDcmdump(primeiro, "0010,1001").isEmpty());
        EXPECT_TRUE(linhaDcmdump(primeiro, "0008,0080").isEmpty());
        // The voxels, each where the study had it in the patient.
        const QJsonObject s = leitura({QStringLiteral("serie-igual"), p, anonimo});
        EXPECT_TRUE(s["posicoes_iguais"].toBool());
        EXPECT_EQ(s["no_lugar"].toInt(), s["voxels"].toInt());
        EXPECT_EQ(s["iguais"].toInt(), s["voxels"].toInt());
        if (!doCaso) {
            QString erro;
            ASSERT_TRUE(gravarVolumeCaso(*e.v, &erro)) << erro.toStdString();
            caso = e.v->pastaCaso;
            // The DICOM source folder gets nothing new.
            EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("/anonimo")));
        }
    }
    // The copy opens in the program, with the study's voxels.
    Estudo original;
    ASSERT_TRUE(abrir(original, p));
    Estudo copia;
    ASSERT_TRUE(abrir(copia, caso + QStringLiteral("/anonimo"))) << copia.v->ultimoErro.toStdString();
    EXPECT_TRUE(copia.lido().voxels == original.lido().voxels);
}

TEST_F(ExportacaoDicom, AStudyWithoutVoxelsWarnsAndStillMakesTheTargetFolder) {
    const QString p = novaPasta(QStringLiteral("vazio"));
    Estudo e;
    EXPECT_EQ(e.v->exportarDicomAnonimo(p), 0);
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_EQ(roteiro.mostradas.last().texto,
              textoIdioma(QStringLiteral("Nenhum dicom encontrado"), QStringLiteral("No dicom found!")));
    EXPECT_TRUE(QFileInfo(p + "/anonimo").isDir());
    EXPECT_TRUE(arvore(p + "/anonimo").isEmpty());
}

}  // namespace

// The copy names the patient "Paciente QUZ" even when the file had no name
// element to replace.
TEST_F(ExportacaoDicom, TheAnonymisedCopyIsNamedEvenWithoutANameElement) {
    const QString p = novaPasta(QStringLiteral("sem-nome"));
    ASSERT_TRUE(ozra::teste::FabricaDicom::tomografia("1.2.3.77", 1).sem(0x0010, 0x0010).gravar(p + "/s1.dcm"));
    EXPECT_TRUE(linhaDcmdump(p + "/s1.dcm", "0010,0010").isEmpty());
    const QString alvo = novaPasta(QStringLiteral("sem-nome-copia"));
    ASSERT_TRUE(anonimizarArquivoDicom(p + "/s1.dcm", alvo + "/s1.dcm"));
    EXPECT_TRUE(linhaDcmdump(alvo + "/s1.dcm", "0010,0010").contains(QStringLiteral("[Paciente QUZ]")));
}
