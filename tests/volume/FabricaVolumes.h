#pragma once
// Small volumes built in code for the volume tests, and their comparison.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace ozra::teste {

/// A signed 16-bit volume whose voxel (i, j, k) holds a value that differs
/// between neighbours along every axis, from -1500 up.
inline vtkSmartPointer<vtkImageData> volumeTeste(int nx, int ny, int nz, double esp[3] = nullptr,
                                                 double origem[3] = nullptr) {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(nx, ny, nz);
    const double e1[3] = {1, 1, 1}, o1[3] = {0, 0, 0};
    img->SetSpacing(esp ? esp : e1);
    img->SetOrigin(origem ? origem : o1);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) *p++ = static_cast<short>((i * 7 + j * 13 + k * 31) % 4000 - 1500);
    return img;
}

/// Same dimensions, spacing and origin (to 1e-6 mm: MetaImage headers keep
/// single precision), type and voxels.
inline ::testing::AssertionResult volumesIguais(vtkImageData* a, vtkImageData* b) {
    if (!a || !b) return ::testing::AssertionFailure() << "missing image";
    for (int i = 0; i < 3; ++i) {
        if (a->GetDimensions()[i] != b->GetDimensions()[i]) return ::testing::AssertionFailure() << "dimension " << i;
        if (std::abs(a->GetSpacing()[i] - b->GetSpacing()[i]) > 1e-6)
            return ::testing::AssertionFailure() << "spacing " << i;
        if (std::abs(a->GetOrigin()[i] - b->GetOrigin()[i]) > 1e-6)
            return ::testing::AssertionFailure() << "origin " << i;
    }
    if (a->GetScalarType() != b->GetScalarType()) return ::testing::AssertionFailure() << "scalar type";
    if (a->GetNumberOfScalarComponents() != b->GetNumberOfScalarComponents())
        return ::testing::AssertionFailure() << "components";
    const size_t n =
        static_cast<size_t>(a->GetNumberOfPoints()) * a->GetScalarSize() * a->GetNumberOfScalarComponents();
    if (std::memcmp(a->GetScalarPointer(), b->GetScalarPointer(), n) != 0)
        return ::testing::AssertionFailure() << "voxels differ";
    return ::testing::AssertionSuccess();
}

inline QByteArray bytesArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void escreverBytes(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(dados), dados.size());
}

}  // namespace ozra::teste
