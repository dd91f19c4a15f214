#include "reports/ui/DocumentoGerado.h"

#include "app/Traducao.h"

#include <QStringList>

QMap<QString, QString> placeholdersDocumento(const ReportAttendanceContext& contexto, bool comDicom,
                                             const QString& laudoFalado, const QDateTime& agora) {
    QMap<QString, QString> p;
    // What the patient data leave unknown stays empty: the model's merge
    // then leaves its phrase out rather than print a stand-in or a date
    // that is not the exam's.
    p.insert(QStringLiteral("NomePaciente"), contexto.patientName.trimmed());
    p.insert(QStringLiteral("DataAtend"), contexto.attendanceDate.trimmed());
    p.insert(QStringLiteral("HoraAtend"), agora.toString(QStringLiteral("HH:mm")));
    p.insert(QStringLiteral("NomeIndicacao"), contexto.indication.trimmed());
    p.insert(QStringLiteral("Idade"), contexto.patientAge);
    p.insert(QStringLiteral("Exames"), contexto.exams);
    p.insert(QStringLiteral("NomeClinica"), contexto.clinicName);
    if (comDicom) {
        // DICOM pads its texts to an even length with a space, which is no
        // part of the value ("Fantasma CBCT " would read "CBCT ," in a
        // sentence).
        p.insert(QStringLiteral("DicomKVP"), contexto.dicomKvp.trimmed());
        p.insert(QStringLiteral("DicomEspessuraCorte"), contexto.dicomSliceThickness.trimmed());
        p.insert(QStringLiteral("DicomCorrenteTubo"), contexto.dicomTubeCurrent.trimmed());
        p.insert(QStringLiteral("DicomFabricante"), contexto.dicomManufacturer.trimmed());
        p.insert(QStringLiteral("DicomModelo"), contexto.dicomModel.trimmed());
        p.insert(QStringLiteral("DicomDataAquisicao"), contexto.dicomAcquisitionDate.trimmed());
    }
    if (!laudoFalado.trimmed().isEmpty()) p.insert(QStringLiteral("LaudoFalado"), laudoFalado);
    return p;
}

QString textoContextoDocumento(const QMap<QString, QString>& placeholders, const QString& laudoFalado) {
    QStringList linhas;
    for (auto it = placeholders.constBegin(); it != placeholders.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1String("__QUZ_")) || it.key() == QLatin1String("LaudoFalado") ||
            it.value().isEmpty())
            continue;
        linhas << QStringLiteral("%1: %2").arg(it.key(), it.value());
    }
    if (!laudoFalado.trimmed().isEmpty())
        linhas << textoIdioma(QStringLiteral("Texto ditado pelo profissional durante o atendimento:\n"),
                              QStringLiteral("Text dictated by the professional during the visit:\n")) +
                      laudoFalado;
    return linhas.join(QLatin1Char('\n'));
}
