/*
 * Gathers one attendance into a record from the patient's XML, the DICOM summary, exam JSON files,
 * settings and local pictures. The load method drives the order: it first decides whether the
 * report is the patient's own, then settles the patient folder, from which the data files,
 * annotations and images are looked up. For the patient fields and the exams, a later source fills
 * only what an earlier one left empty. A missing source leaves its fields empty or at a default,
 * and several such gaps are told in the notes.
 */
#include "findings/ReportAttendanceContext.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/PivexIni.h"
#include "findings/OdontogramaTipos.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/JsonExterno.h"
#include "platform/NomesSeguros.h"
#include "reports/ReportEditorRequest.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/DadosPaciente.h"
#include "stores/ResumoDicom.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <initializer_list>

using ozra::plataforma::encontrarSemCaixa;

namespace {

QString valorConfig(const char* chave) {
    return configuracaoGlobal()->valor(QString::fromLatin1(chave));
}

QString caminhoAntigo(const char* literal) {
    return configuracaoGlobal()->caminhoLocal(QString::fromLatin1(literal));
}

/// The absolute path of the first candidate that is not empty and exists.
QString primeiraPastaExistente(const QStringList& candidatos) {
    // Candidates are tried in list order, so the caller's order is the priority; a setting that
    // was never filled in is blank and is passed over.
    for (const QString& c : candidatos) {
        if (!c.trimmed().isEmpty() && QFileInfo::exists(c)) return QFileInfo(c).absoluteFilePath();
    }
    return QString();
}

/// "paci.xml" and its kin are found whatever their case: the folders were
/// written on a file system that ignores it.
QString arquivoSemCaixa(const QString& pasta, const QString& nome) {
    // Without this test an empty folder would make the search look for the name at the root of the
    // file system, as in "/paci.xml".
    if (pasta.isEmpty()) return QString();
    const QString achado = encontrarSemCaixa(pasta + QLatin1Char('/') + nome, ozra::plataforma::TipoEntrada::Arquivo);
    return achado.isEmpty() ? QString() : QFileInfo(achado).absoluteFilePath();
}

// Blanks around the number are accepted, other text is not: " 80 " gives 80, while "80%", "0" and
// an empty value give 100. There is no upper limit here.
std::int32_t zoomConfig(const char* chave) {
    bool ok = false;
    const int v = valorConfig(chave).trimmed().toInt(&ok);
    return ok && v >= 1 ? v : 100;
}

// Case is ignored but accents are not, which is why callers list both "Indicacao" and "Indicação".
// The literals are decoded as UTF-8 so that the accented ones match.
bool nomeEm(const QString& nome, std::initializer_list<const char*> grupo) {
    for (const char* g : grupo) {
        if (nome.compare(QString::fromUtf8(g), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Rank of an image kind for the sort in findImages, from 0 for "Odontograma" to 3 for "Avulsa".
// The match is exact, and a kind outside the list gets 4 and comes last.
int postoDoTipo(const QString& tipo) {
    static const QStringList ordem{QStringLiteral("Odontograma"), QStringLiteral("Panoramica"),
                                   QStringLiteral("Tomografia"), QStringLiteral("Avulsa")};
    const int i = ordem.indexOf(tipo);
    return i < 0 ? 4 : i;
}

}  // namespace

QString ageFromBirthDate(const QString& nascimento, const QString& referencia) {
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QDate nasc = QDate::fromString(nascimento.trimmed(), formato);
    QDate ref = QDate::fromString(referencia.trimmed(), formato);
    if (!ref.isValid()) ref = QDate::currentDate();
    if (!nasc.isValid() || ref < nasc) return QString();
    // Born 20/05/1980 with reference 19/05/2024 gives 44 from the years alone; the month is the
    // same and day 19 is before day 20, so the birthday is still ahead and the age is 43.
    int idade = ref.year() - nasc.year();
    if (ref.month() < nasc.month() || (ref.month() == nasc.month() && ref.day() < nasc.day())) --idade;
    return idade < 0 ? QString() : QString::number(idade);
}

// Walks the value recursively. An array is read item by item, while an object is entered only
// through the listed keys, so names under other keys are not collected; numbers, booleans and null
// add nothing.
void collectExamNames(const QJsonValue& valor, QStringList& nomes) {
    if (valor.isString()) {
        const QString nome = valor.toString().trimmed();
        if (!nome.isEmpty() && !nomes.contains(nome, Qt::CaseInsensitive)) nomes.append(nome);
    } else if (valor.isArray()) {
        for (const QJsonValue& v : valor.toArray()) collectExamNames(v, nomes);
    } else if (valor.isObject()) {
        const QJsonObject obj = valor.toObject();
        for (const char* chave :
             {"TodosExames", "Exames", "Servicos", "Serviços", "Servico", "Serviço", "NomeServico", "Nome Serviço"}) {
            const auto it = obj.constFind(QString::fromUtf8(chave));
            if (it != obj.constEnd()) collectExamNames(it.value(), nomes);
        }
    }
}

QString readExamsFile(const QString& arquivo) {
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) return QString();
    const QJsonDocument doc = ozra::plataforma::lerJson(f.readAll());
    if (doc.isNull()) return QString();
    QStringList nomes;
    if (doc.isArray())
        collectExamNames(doc.array(), nomes);
    else
        collectExamNames(doc.object(), nomes);
    return nomes.join(QStringLiteral("; "));
}

QString findExamsInFolder(const QString& pasta) {
    if (pasta.isEmpty()) return QString();
    // The two spellings of each name are one look-up here, since the
    // search ignores case.
    for (const char* nome : {"ozrareport.json", "atendimento.json"}) {
        // A file that is missing, unreadable or names no exam gives empty text, so the second name
        // is still tried. Names from the two files are not mixed.
        const QString exames = readExamsFile(arquivoSemCaixa(pasta, QString::fromLatin1(nome)));
        if (!exames.isEmpty()) return exames;
    }
    return QString();
}

// The first test that hits decides, so a name with several marks takes the earlier kind:
// "tomo_p01.jpg" is "Panoramica", because "p0" is looked for before "tomo". A name with none of
// the marks is "Avulsa".
QString imageKindFromFileName(const QString& nome) {
    const QString n = nome.toLower();
    if (n.contains(QLatin1String("p0"))) return QStringLiteral("Panoramica");
    if (n.contains(QLatin1String("trab")) || n.contains(QLatin1String("tomo")) || n.contains(QLatin1String("3d")))
        return QStringLiteral("Tomografia");
    if (n.contains(QLatin1String("odonto"))) return QStringLiteral("Odontograma");
    return QStringLiteral("Avulsa");
}

QString reportAnnotationsFileFor(const QString& arquivoRelatorio) {
    const QFileInfo info(arquivoRelatorio);
    QString base = info.fileName();
    if (base.isEmpty()) return QString();
    // The longest ending must be tried first, as only one is cut: "laudo.rel.xml" becomes
    // "laudo.pivex.pt", whereas testing ".xml" first would give "laudo.rel.pivex.pt". Another
    // extension is kept, so "laudo.txt" gives "laudo.txt.pivex.pt".
    for (const char* sufixo : {".rel.xml", ".rel", ".xml"}) {
        if (base.endsWith(QLatin1String(sufixo), Qt::CaseInsensitive)) {
            base.chop(static_cast<int>(qstrlen(sufixo)));
            break;
        }
    }
    if (base.isEmpty()) return QString();
    return info.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".pivex.pt");
}

namespace {

/// The path as this file system names it: canonical when it exists, else
/// cleaned and absolute (a report not written yet).
QString caminhoCanonico(const QString& caminho) {
    // Links are resolved because dentroDe compares text: the same folder reached through a link
    // would otherwise look like a different one.
    const QFileInfo f(caminho);
    const QString c = f.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : c;
}

// Expects the file path already in the form caminhoCanonico gives. The slash added to the folder
// keeps out a neighbour with a longer name: "/p/12" holds "/p/12/a.rel" but not "/p/123/a.rel".
bool dentroDe(const QString& arquivo, const QString& pasta) {
    return arquivo.startsWith(caminhoCanonico(pasta) + QLatin1Char('/'));
}

}  // namespace

bool reportBelongsToPatient(const QString& arquivoRelatorio, const QString& pastaPaciente) {
    if (pastaPaciente.trimmed().isEmpty()) return true;
    // For the second folder, cleanPath drops a trailing slash before the suffix is added, so
    // "/p/12/" leads to "/p/12_imagens" and not to "/p/12/_imagens".
    const QString arquivo = caminhoCanonico(arquivoRelatorio);
    // Reports an older save put into "<case>_imagens" are still the
    // patient's: they keep their findings where they are.
    return dentroDe(arquivo, pastaPaciente) ||
           dentroDe(arquivo, QDir::cleanPath(QFileInfo(pastaPaciente).absoluteFilePath()) + QStringLiteral("_imagens"));
}

QString patientAnnotationsFileFor(const QString& arquivoRelatorio, const QString& pastaPaciente) {
    const QString aoLado = reportAnnotationsFileFor(arquivoRelatorio);
    if (aoLado.isEmpty() || reportBelongsToPatient(arquivoRelatorio, pastaPaciente)) return aoLado;
    // For the patient folder "/p/12" and the template "/t/modelo.rel" the result is
    // "/p/12/rep/pivex_template/modelo.pivex.pt". Only the path is built here; the folder is not
    // created.
    return QFileInfo(pastaPaciente).absoluteFilePath() + QStringLiteral("/rep/pivex_template/") +
           QFileInfo(aoLado).fileName();
}

QString findOdontogramImage(const QString& pastaBase, const QString& tipo) {
    if (tipo.isEmpty()) return QString();
    const QStringList pastas{pastaBase, caminhoAntigo("C:/quz/Pivex/odontograma"),
                             caminhoAntigo("C:\\quz\\Pivex\\odontograma")};
    const QStringList tipos{tipo,
                            tipo.toLower(),
                            QStringLiteral("tom"),
                            QStringLiteral("tomografico"),
                            QStringLiteral("pan"),
                            QStringLiteral("panoramico")};
    // A picture is expected at folder/type/imgMaior with one of the listed endings. The folder is
    // the outer loop, so the type names are all tried in one folder before the next folder is
    // looked at.
    for (const QString& pasta : pastas) {
        if (pasta.isEmpty()) continue;
        for (const QString& t : tipos) {
            if (t.isEmpty()) continue;
            for (const char* nome : {"imgMaior.png", "imgMaior.jpg", "imgMaior.bmp", "imgMaior.wmf", "imgMaior.jpeg",
                                     "imgMaior.PNG", "imgMaior.JPG", "imgMaior"}) {
                const QFileInfo arquivo(pasta + QLatin1Char('/') + t + QLatin1Char('/') + QLatin1String(nome));
                if (arquivo.isFile()) return arquivo.absoluteFilePath();
            }
        }
    }
    return QString();
}

void ReportAttendanceContext::readPatientData(ReportAttendanceContext& c) {
    // A missing file is not noted here, since load adds that note itself; a file that exists but
    // cannot be opened is noted below.
    if (c.patientDataFile.isEmpty()) return;
    QFile f(c.patientDataFile);
    if (!f.open(QIODevice::ReadOnly)) {
        c.notes.append(QStringLiteral("paci.xml existe, mas nao pode ser lido."));
        return;
    }
    QXmlStreamReader xml(&f);
    // Two layouts are read in one pass: an element named after the field, or a dictionary of Key
    // and Value elements. This variable carries the last Key to the Value that follows, so Key
    // "Idade" and then Value "43" set patientAge to "43".
    QString chaveAtual;
    QString nascimento;
    // Reads up to the element's end tag, so the main loop goes on after it. A child element inside
    // counts as a reader error, which ends the loop.
    auto lerTexto = [&xml]() { return xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed(); };
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString nome = xml.name().toString();
        QString* alvo = nullptr;
        // The first group that holds the element's name picks the target. When a field occurs more
        // than once in the file, the last one read stays.
        if (nomeEm(nome, {"Codigo", "CodPaciente", "SEQATEND", "SeqAtend", "Atendimento", "CodAtendimento"}))
            alvo = &c.attendanceCode;
        else if (nomeEm(nome, {"Nome", "Paciente", "NomePaciente"}))
            alvo = &c.patientName;
        else if (nomeEm(nome, {"Idade"}))
            alvo = &c.patientAge;
        else if (nomeEm(nome, {"Indicacao", "Indicação", "IndicacaoClinica"}))
            alvo = &c.indication;
        else if (nomeEm(nome, {"idClinica"}))
            alvo = &c.clinicId;
        else if (nomeEm(nome, {"DataAtendimento", "Data", "DtAtendimento"}))
            alvo = &c.attendanceDate;
        else if (nomeEm(nome, {"Exames", "TodosExames", "Servicos", "Serviços"}))
            alvo = &c.exams;
        else if (nomeEm(nome, {"DataNasc", "DataNascimento"}))
            alvo = &nascimento;
        else if (nomeEm(nome, {"Key", "Chave"}))
            alvo = &chaveAtual;
        if (alvo) {
            const QString texto = lerTexto();
            // After a reader error the text may be incomplete, so the field keeps what it had.
            if (!xml.hasError()) *alvo = texto;
            continue;
        }
        if (!nomeEm(nome, {"Value", "Valor"})) continue;
        const QString texto = lerTexto();
        if (xml.hasError()) break;
        // "CodPaciente" names the attendance only as an element.
        if (nomeEm(chaveAtual, {"Codigo", "SEQATEND", "SeqAtend", "Atendimento"}))
            c.attendanceCode = texto;
        else if (nomeEm(chaveAtual, {"Nome", "Paciente", "NomePaciente"}))
            c.patientName = texto;
        else if (nomeEm(chaveAtual, {"Idade"}))
            c.patientAge = texto;
        else if (nomeEm(chaveAtual, {"Indicacao", "Indicação"}))
            c.indication = texto;
        else if (nomeEm(chaveAtual, {"idClinica"}))
            c.clinicId = texto;
        else if (nomeEm(chaveAtual, {"DataAtendimento", "Data"}))
            c.attendanceDate = texto;
        else if (nomeEm(chaveAtual, {"Exames", "TodosExames", "Servicos", "Serviços"}))
            c.exams = texto;
        else if (nomeEm(chaveAtual, {"DataNasc", "DataNascimento"}))
            nascimento = texto;
    }
    if (xml.hasError()) c.notes.append(QStringLiteral("paci.xml lido com aviso: %1").arg(xml.errorString()));
    // An age written in the file wins over one worked out from the birth date. This waits until
    // the loop has ended because the attendance date may come after the birth date in the file.
    if (c.patientAge.isEmpty() && !nascimento.isEmpty()) c.patientAge = ageFromBirthDate(nascimento, c.attendanceDate);
}

void ReportAttendanceContext::completePatientData(ReportAttendanceContext& c) {
    // A dictionary from outside may name the patient as DICOM does.
    if (c.patientName.contains(QLatin1Char('^'))) c.patientName = nomePessoaDicom(c.patientName);
    const QDate data = lerDataPaciente(c.attendanceDate);
    if (data.isValid()) c.attendanceDate = data.toString(configuracaoGlobal()->formatoData);
    const std::optional<DadosPaciente> paciente = pacienteDoCaso(c.patientFolder);
    if (!paciente) return;
    DadosPaciente p = *paciente;
    // The local p is a copy, so the patient's record is not changed. The attendance date already
    // read replaces its exam date before p is asked for the date text and the age.
    if (data.isValid()) p.exame = data;
    if (c.patientName.trimmed().isEmpty()) c.patientName = p.nome;
    if (c.indication.trimmed().isEmpty()) c.indication = p.indicacao;
    if (c.attendanceDate.trimmed().isEmpty()) c.attendanceDate = p.textoExame();
    if (c.patientAge.trimmed().isEmpty()) c.patientAge = p.idade();
}

QList<ReportAttendanceImage> ReportAttendanceContext::findImages(const ReportAttendanceContext& c) {
    QList<ReportAttendanceImage> imagens;
    if (c.patientFolder.isEmpty()) return imagens;
    const QString raiz = QFileInfo(c.patientFolder).absoluteFilePath();
    // Only these four folders are searched, without going into their subfolders. Their order
    // matters: a file reachable from two of them is listed under the first.
    QStringList pastas;
    for (const QString& p :
         {raiz, raiz + QStringLiteral("/rep"), raiz + QStringLiteral("/avulsas"), raiz + QStringLiteral("/Avulsas")}) {
        if (!pastas.contains(p)) pastas.append(p);
    }
    // One file seen through two paths is known by its exact canonical path:
    // here "avulsas" and "Avulsas" are two folders, and folding case would
    // drop a different picture.
    QSet<QString> vistos;
    // QDir matches name filters without regard to case by default, so "A.JPG" is found by "*.jpg".
    const QStringList filtros{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                              QStringLiteral("*.bmp")};
    for (const QString& pasta : pastas) {
        const QDir dir(pasta);
        if (!dir.exists()) continue;
        for (const QFileInfo& info : dir.entryInfoList(filtros, QDir::Files, QDir::Name)) {
            const QString canonico = info.canonicalFilePath();
            if (canonico.isEmpty() || vistos.contains(canonico)) continue;
            vistos.insert(canonico);
            ReportAttendanceImage img;
            img.kind = imageKindFromFileName(info.fileName());
            img.label = QStringLiteral("%1 - %2").arg(img.kind, info.fileName());
            img.path = info.absoluteFilePath();
            // Only the last ending is cut: "scan.v2.jpg" is paired with "scan.v2.pt". Whether that
            // file exists is not checked here.
            img.annotationsFile =
                info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pt");
            imagens.append(img);
        }
    }
    // Sorts by the rank of the kind, then by label. Labels begin with the kind, so within one kind
    // the order is that of the file names, case ignored.
    std::sort(imagens.begin(), imagens.end(), [](const ReportAttendanceImage& a, const ReportAttendanceImage& b) {
        const int pa = postoDoTipo(a.kind);
        const int pb = postoDoTipo(b.kind);
        if (pa != pb) return pa < pb;
        return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
    });
    return imagens;
}

ReportAttendanceContext ReportAttendanceContext::load(const ReportEditorRequest& pedido, const QString& reportFile) {
    ReportAttendanceContext c;
    c.reportPath = pedido.reportPath;
    c.patientFolder = pedido.patientPath.isEmpty() ? QString() : QFileInfo(pedido.patientPath).absoluteFilePath();
    c.reportFile = reportFile.isEmpty() ? QString() : QFileInfo(reportFile).absoluteFilePath();
    // The findings of a report drawn for the patient stay with the
    // patient: a shared template is read and written by every patient.
    c.reportIsShared = !c.reportFile.isEmpty() && !reportBelongsToPatient(c.reportFile, c.patientFolder);
    // Worked out from the request's patient folder, before the fallback below may put the report's
    // folder in its place.
    c.reportAnnotationsFile = patientAnnotationsFileFor(c.reportFile, c.patientFolder);

    // The report's folder stands in only for a request without a patient:
    // a shared template's folder is no patient's.
    if (!c.reportIsShared && (c.patientFolder.isEmpty() || !QFileInfo(c.patientFolder).isDir())) {
        const QString pastaRelatorio = c.reportFile.isEmpty() ? QString() : QFileInfo(c.reportFile).absolutePath();
        if (!pastaRelatorio.isEmpty() && QFileInfo(pastaRelatorio).isDir()) c.patientFolder = pastaRelatorio;
    }
    c.patientDataFile = arquivoSemCaixa(c.patientFolder, QStringLiteral("paci.xml"));
    c.dicomSummaryFile = arquivoSemCaixa(c.patientFolder, QStringLiteral("dicom.xml"));
    if (!c.patientFolder.isEmpty()) c.observationsFile = c.patientFolder + QStringLiteral("/pivex_observacoes.txt");

    // The order matters: the age is worked out from a date in "dd/MM/yyyy" as the file has it, and
    // completePatientData then rewrites that date in the settings' format. It also fills only the
    // fields that the file left blank.
    readPatientData(c);
    completePatientData(c);

    // Exam names from paci.xml come first, then the exam files of the patient folder, of the
    // report's folder and of the base folder; the first source that gives any text ends the
    // search.
    if (c.exams.isEmpty()) c.exams = findExamsInFolder(c.patientFolder);
    if (c.exams.isEmpty() && !c.reportFile.isEmpty())
        c.exams = findExamsInFolder(QFileInfo(c.reportFile).absolutePath());
    if (c.exams.isEmpty()) c.exams = findExamsInFolder(configuracaoGlobal()->pastaBase);

    if (!c.dicomSummaryFile.isEmpty()) {
        ResumoDicom resumo;
        carregarResumoDicom(resumo, QFileInfo(c.dicomSummaryFile).absolutePath());
        c.dicomKvp = lerTagDicom(resumo, QStringLiteral("0018,0060"));
        c.dicomTubeCurrent = lerTagDicom(resumo, QStringLiteral("0018,1151"));
        c.dicomSliceThickness = lerTagDicom(resumo, QStringLiteral("0018,0050"));
        c.dicomManufacturer = lerTagDicom(resumo, QStringLiteral("0008,0070"));
        c.dicomModel = lerTagDicom(resumo, QStringLiteral("0008,1090"));
        c.dicomAcquisitionDate = lerTagDicom(resumo, QStringLiteral("0008,0022"));
    }

    c.clinicName = valorConfig("NomeClinica").trimmed();
    if (c.clinicName.isEmpty()) c.clinicName = QStringLiteral("QUZ Software");
    c.odontogramType = QStringLiteral("tom");
    c.odontogramFolder =
        primeiraPastaExistente({caminhoAntigo("C:/quz/Pivex/odontograma"), caminhoAntigo("C:\\quz\\Pivex\\odontograma"),
                                valorConfig("CaminhoOdontograma"), valorConfig("caminhoOdontograma"),
                                // Last, the odontograms the program ships.
                                pastaOdontogramasDados()});
    c.cursorFolder = primeiraPastaExistente({valorConfig("CaminhoCursor"), valorConfig("caminhoCursor")});
    c.stampFolder = primeiraPastaExistente({valorConfig("CaminhoCarimbo"), valorConfig("caminhoCarimbo"),
                                            readPivexIniValue(QStringLiteral("CaminhoCarimbo"))});
    reloadContextZooms(c);
    c.odontogramImage = findOdontogramImage(c.odontogramFolder, c.odontogramType);

    // The folder's name stands in for a code paci.xml did not give: for "/p/1234" it is "1234". It
    // must be settled before the annotations name below, which is then built from "1234tom.pt".
    if (c.attendanceCode.isEmpty()) c.attendanceCode = QFileInfo(c.patientFolder).fileName();
    if (!c.patientFolder.isEmpty()) {
        const QString tipo =
            c.odontogramType == QLatin1String("tomografico") ? QStringLiteral("tom") : c.odontogramType;
        // The code comes from paci.xml: it names a file only as one safe
        // component, so "../x" cannot write outside the patient folder.
        c.odontogramAnnotationsFile =
            c.patientFolder + QLatin1Char('/') +
            ozra::plataforma::nomeArquivoSeguro(QStringLiteral("%1%2.pt").arg(c.attendanceCode, tipo));
    }

    if (c.patientDataFile.isEmpty())
        c.notes.append(QStringLiteral("paci.xml nao encontrado; dados do cabecalho foram inferidos."));
    if (c.dicomSummaryFile.isEmpty())
        c.notes.append(
            QStringLiteral("dicom.xml nao encontrado; tomografia sera localizada apenas por arquivos locais."));
    c.images = findImages(c);
    if (c.images.isEmpty()) c.notes.append(QStringLiteral("Nenhuma imagem local encontrada para este atendimento."));
    if (c.odontogramImage.isEmpty())
        c.notes.append(QStringLiteral("Odontograma base nao encontrado no caminho configurado."));
    else if (!c.odontogramAnnotationsFile.isEmpty() && !QFileInfo::exists(c.odontogramAnnotationsFile))
        c.odontogramAnnotationsFile.clear();
    return c;
}

// Sets the three zooms and leaves the rest of the record alone, so it can be called again on a
// record already loaded.
void reloadContextZooms(ReportAttendanceContext& contexto) {
    contexto.zoomOdonto = zoomConfig("ZoomOdonto");
    contexto.zoomGallery = zoomConfig("ZoomGaleria");
    contexto.zoomDocument = zoomConfig("ZoomDocumento");
}
