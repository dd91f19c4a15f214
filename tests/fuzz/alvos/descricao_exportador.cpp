// The document exporter's descriptions ("Relatorio.xml" and
// "Apresentacao.xml" of a case folder), read with their pictures; the
// pictures kept must lie in the case folder, and a refused description
// keeps no slide.
#include "NucleoFuzz.h"

#include "captures/exportadoc/DocumentoExportado.h"
#include "platform/NomesSeguros.h"

#include <QFile>
#include <QImage>

namespace {

// The list starts empty, so a slide found in it after a refusal was put there by the reader during
// this call.
void ler(const QString& pasta, bool apresentacao) {
    QList<exportaDoc::SlideDoc> slides;
    QString erro;
    const bool lida = exportaDoc::lerDescricao(pasta, apresentacao, &slides, &erro);
    if (!lida && !slides.isEmpty()) ozra::fuzz::falha(QStringLiteral("a refused description kept slides"));
    // An empty path is allowed, since an entry may carry only a table, like the second image of
    // the report seed below.
    for (const exportaDoc::SlideDoc& s : slides)
        for (const exportaDoc::DetalheDoc& d : s.detalhes)
            if (!d.caminho.isEmpty() && !ozra::plataforma::caminhoDentroDe(pasta, d.caminho))
                ozra::fuzz::falha(QStringLiteral("a picture outside the case folder: %1").arg(d.caminho));
}

}  // namespace

// The input has no selector byte: the same bytes are stored under both file names and read both
// ways, so each seed also tests the reader it was not written for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString relatorio = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("Relatorio.xml"));
    const QString pasta = ozra::fuzz::pastaEntrada();
    // QFile::copy does not overwrite, so the new name must still be free in the folder.
    QFile::copy(relatorio, pasta + QStringLiteral("/Apresentacao.xml"));
    // A real 8 by 8 picture lies in the folder, so a description naming 1.jpg, as the report seed
    // does, has a file to find.
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    imagem.save(pasta + QStringLiteral("/1.jpg"));
    ler(pasta, false);
    ler(pasta, true);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QByteArray relatorio =
        "<?xml version='1.0' standalone='yes'?>\r\n<paciente>\r\n<slide>\r\n<titulo>\r\nA &#38; B\r\n</titulo>\r\n"
        "<imagem>\r\n<titulo>\r\nPerfil\r\n</titulo>\r\n<caminho>\r\n1.jpg\r\n</caminho>\r\n<tabela>\r\n</tabela>\r\n"
        "</imagem>\r\n<imagem>\r\n<titulo>\r\nFator;Obtido\r\n</titulo>\r\n<caminho>\r\n</caminho>\r\n<tabela>\r\n"
        "ANB;2 mm\r\n\r\n</tabela>\r\n</imagem>\r\n</slide>\r\n</paciente>\r\n";
    // The path ../fora.jpg climbs out of the case folder, which leads this seed straight to the
    // containment check in ler: a slide kept with that path would fail the run.
    const QByteArray apresentacao =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Apresentacao>\n    <Slide>\n        <titulo>T</titulo>\n"
        "        <ImagemSlides>\n            <ImagemSlide>\n                <titulo>x</titulo>\n"
        "                <caminho>../fora.jpg</caminho>\n                <tabela>a;b</tabela>\n"
        "                <x>10</x>\n                <y>20</y>\n                <w>300</w>\n                <h>200</h>\n"
        "                <posicaoTabela>2</posicaoTabela>\n                <idRel>7</idRel>\n"
        "            </ImagemSlide>\n        </ImagemSlides>\n    </Slide>\n</Apresentacao>\n";
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("relatorio.xml"), relatorio);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("apresentacao.xml"), apresentacao);
}
