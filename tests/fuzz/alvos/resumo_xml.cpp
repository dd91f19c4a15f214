// The DICOM summary a case folder keeps ("dicom.xml"), read into the
// summary the study's DICOM information shows.
#include "NucleoFuzz.h"

#include "stores/ResumoDicom.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("dicom.xml"));
    ResumoDicom r;
    lerResumoDicomXml(r, caminho);
    // Written back as the program writes it (the summary export).
    (void)salvarResumoDicom(r, ozra::fuzz::pastaEntrada() + QStringLiteral("/copia.xml"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ResumoDicom r;
    for (int i = 0; i < 3; ++i) {
        ElementoDicom e;
        e.tag = QStringLiteral("(0010,00%1)").arg(10 + i);
        e.nome = QStringLiteral("Patient <%1> & \"nome\"").arg(i);
        e.valor = QString::fromUtf8("Jo\xc3\xa3o^%1").arg(i);
        r.push_back(e);
    }
    const QString c = pasta + QStringLiteral("/dicom.xml");
    if (!salvarResumoDicom(r, c)) ozra::fuzz::falha(QStringLiteral("cannot write the seed summary"));
}
