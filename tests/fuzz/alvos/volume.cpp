// The program's own volume files from outside, as the second-volume open
// and the case open read them: ".dquz" (single-file MetaImage, its body
// compressed or not) through the checked MetaImage reader, ".dfx" (VTK XML
// image data) through the checked XML reader; the first byte picks which.
// An image read must hold voxels for its whole extent, every byte readable.
#include "NucleoFuzz.h"

#include "volume/ArquivosVolume.h"

#include <QFile>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    const bool xml = dados[0] & 1;
    const QString caminho = ozra::fuzz::gravarEntrada(
        dados + 1, tamanho - 1, xml ? QStringLiteral("volume.dfx") : QStringLiteral("volume.dquz"));
    vtkNew<vtkImageData> imagem;
    QString erro;
    const bool lido =
        xml ? ozra::volume::lerImagemXml(caminho, imagem, &erro) : ozra::volume::lerMetaImage(caminho, imagem, &erro);
    if (!lido) {
        if (erro.isEmpty()) ozra::fuzz::falha(QStringLiteral("a volume refused without a reason"));
        return 0;
    }
    if (imagem->GetNumberOfPoints() == 0) return 0;
    vtkDataArray* a = imagem->GetPointData()->GetScalars();
    if (!a) ozra::fuzz::falha(QStringLiteral("a volume read without voxels"));
    if (a->GetNumberOfTuples() != imagem->GetNumberOfPoints())
        ozra::fuzz::falha(
            QStringLiteral("%1 voxels for %2 points").arg(a->GetNumberOfTuples()).arg(imagem->GetNumberOfPoints()));
    const auto* b = static_cast<const unsigned char*>(a->GetVoidPointer(0));
    const std::size_t bytes =
        static_cast<std::size_t>(a->GetNumberOfTuples()) * a->GetNumberOfComponents() * a->GetDataTypeSize();
    unsigned soma = 0;
    for (std::size_t i = 0; i < bytes; i += 512) soma += b[i];
    if (bytes) soma += b[bytes - 1];
    (void)soma;
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    vtkNew<vtkImageData> im;
    im->SetDimensions(5, 4, 3);
    im->SetSpacing(0.3, 0.3, 0.5);
    im->SetOrigin(-2.0, 1.0, 0.5);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int i = 0; i < 60; ++i) v[i] = static_cast<short>(i * 37 - 1000);
    // Level 0 keeps the voxels as they are; 2 resamples them (the compacted
    // volume of a case).
    const struct {
        const char* nome;
        char tipo;
        int nivel;
    } sementes[] = {{"volume.dquz", 0, 0}, {"volumecomp.dquz", 0, 2}, {"volume.dfx", 1, 0}};
    for (const auto& s : sementes) {
        const QString c = ozra::fuzz::pastaPrivada() + QLatin1Char('/') + QLatin1String(s.nome);
        QString erro;
        if (!ozra::volume::salvarVolumeArquivo(c, im, s.nivel, &erro))
            ozra::fuzz::falha(QStringLiteral("cannot write the seed volume: %1").arg(erro));
        QFile f(c);
        if (!f.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("cannot read the seed volume"));
        ozra::fuzz::gravarSemente(pasta, QLatin1String(s.nome), QByteArray(1, s.tipo) + f.readAll());
        f.close();
        QFile::remove(c);
    }
}
