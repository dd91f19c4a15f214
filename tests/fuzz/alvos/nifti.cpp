// NIfTI masks from outside (".nii" or ".nii.gz": the first byte picks the
// ending), read by the loader the canal panel and outside tools call. An
// image it hands back must hold as many voxels as its dimensions say, all
// readable.
#include "NucleoFuzz.h"

#include "volume/nifti/NIfTIUtils.h"

#include <QFile>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    const QString fim = (dados[0] & 1) ? QStringLiteral(".nii.gz") : QStringLiteral(".nii");
    const QString caminho = ozra::fuzz::gravarEntrada(dados + 1, tamanho - 1, QStringLiteral("mascara") + fim);
    // The loader writes its refusals to the standard error; a fuzzing run
    // would print one per input.
    const vtkSmartPointer<vtkImageData> im = NIfTIUtils::LoadNIfTI(QFile::encodeName(caminho).toStdString());
    if (!im) return 0;
    int d[3];
    im->GetDimensions(d);
    vtkDataArray* a = im->GetPointData() ? im->GetPointData()->GetScalars() : nullptr;
    if (d[0] <= 0 || d[1] <= 0 || d[2] <= 0 || !a)
        ozra::fuzz::falha(QStringLiteral("an image without voxels was handed back"));
    const vtkIdType n = vtkIdType(d[0]) * d[1] * d[2];
    if (a->GetNumberOfTuples() != n || a->GetNumberOfComponents() != 1 || a->GetDataTypeSize() != 1)
        ozra::fuzz::falha(QStringLiteral("the voxels disagree with the dimensions"));
    const auto* v = static_cast<const unsigned char*>(a->GetVoidPointer(0));
    unsigned soma = 0;
    for (vtkIdType i = 0; i < n; ++i) soma += v[i];
    (void)soma;
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    vtkNew<vtkImageData> im;
    im->SetDimensions(4, 3, 2);
    im->SetSpacing(0.5, 0.25, 1.0);
    im->SetOrigin(-1.0, 2.0, 3.5);
    im->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    auto* v = static_cast<unsigned char*>(im->GetScalarPointer());
    for (int i = 0; i < 24; ++i) v[i] = static_cast<unsigned char>(i % 3);
    for (const char* fim : {".nii", ".nii.gz"}) {
        const QString tmp = ozra::fuzz::pastaPrivada() + QStringLiteral("/semente") + QLatin1String(fim);
        if (!NIfTIUtils::SaveNIfTI(QFile::encodeName(tmp).toStdString(), im, -1))
            ozra::fuzz::falha(QStringLiteral("cannot write the seed mask"));
        QFile f(tmp);
        if (!f.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("cannot read the seed mask"));
        const char tipo = std::strcmp(fim, ".nii") == 0 ? 0 : 1;
        ozra::fuzz::gravarSemente(pasta, QStringLiteral("mascara") + QLatin1String(fim),
                                  QByteArray(1, tipo) + f.readAll());
        f.close();
        QFile::remove(tmp);
    }
}
