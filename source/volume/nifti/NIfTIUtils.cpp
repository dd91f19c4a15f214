#include "volume/nifti/NIfTIUtils.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkMetaDataObject.h>
#include <itkNiftiImageIO.h>

#include <vtkPointData.h>
#include <vtkType.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

using ImagemMascara = itk::Image<unsigned char, 3>;

constexpr std::size_t kCabecalho = 348;

bool terminaCom(const std::string& s, const char* fim) {
    const std::size_t n = std::strlen(fim);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != fim[i]) return false;
    return true;
}

/// ".nii.gz" or ".nii" as the file name ends (any case); empty otherwise.
std::string extensaoNifti(const std::string& caminho) {
    if (terminaCom(caminho, ".nii.gz")) return ".nii.gz";
    if (terminaCom(caminho, ".nii")) return ".nii";
    return std::string();
}

template <class T>
T lerCampo(const unsigned char* h, std::size_t deslocamento, bool trocar) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, h + deslocamento, sizeof(T));
    if (trocar) std::reverse(b, b + sizeof(T));
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

/// What the header promises: the first byte of the voxels and how many
/// bytes of voxels follow it. Throws with the reason when the header is not
/// that of a single-file NIfTI-1 image of unsigned 8-bit voxels with three
/// positive sizes and three finite spacings.
struct Promessa {
    std::uint64_t inicio = 0;
    std::uint64_t bytes = 0;
};

Promessa lerPromessa(const unsigned char* h) {
    bool trocar = false;
    if (lerCampo<std::int32_t>(h, 0, false) != 348) {
        if (lerCampo<std::int32_t>(h, 0, true) != 348) throw std::runtime_error("not a NIfTI-1 header (sizeof_hdr)");
        trocar = true;
    }
    if (std::memcmp(h + 344, "n+1\0", 4) != 0) throw std::runtime_error("not a single-file NIfTI-1 image (magic)");
    const int dimensoes = lerCampo<std::int16_t>(h, 40, trocar);
    if (dimensoes < 3 || dimensoes > 7) throw std::runtime_error("not a 3D image (dim[0])");
    std::uint64_t voxels = 1;
    for (int i = 1; i <= dimensoes; ++i) {
        const int d = lerCampo<std::int16_t>(h, 40 + 2 * i, trocar);
        if (i <= 3 && d <= 0) throw std::runtime_error("a size of the image is not positive");
        if (i > 3 && d != 1) throw std::runtime_error("more than one 3D image in the file");
        voxels *= static_cast<std::uint64_t>(d);
    }
    if (lerCampo<std::int16_t>(h, 70, trocar) != 2 || lerCampo<std::int16_t>(h, 72, trocar) != 8)
        throw std::runtime_error("the voxels are not unsigned 8-bit");
    // A file from elsewhere may announce any spacing; the readers downstream
    // would turn a NaN or infinite one into geometry nobody can draw.
    for (int i = 1; i <= 3; ++i)
        if (!std::isfinite(lerCampo<float>(h, 76 + 4 * i, trocar)))
            throw std::runtime_error("a spacing of the image is not a finite number");
    const float deslocamento = lerCampo<float>(h, 108, trocar);
    if (!std::isfinite(deslocamento) || deslocamento < 352 || deslocamento > 1e12f ||
        deslocamento != std::floor(deslocamento))
        throw std::runtime_error("bad voxel offset");
    return {static_cast<std::uint64_t>(deslocamento), voxels};
}

/// Checks the file's header and that its voxels are all there, reading (and
/// for ".nii.gz" decompressing) no more than the header promises.
void verificarArquivo(const std::string& caminho) {
    const std::string extensao = extensaoNifti(caminho);
    if (extensao.empty()) throw std::runtime_error("not a NIfTI file name (.nii or .nii.gz): " + caminho);
    if (extensao == ".nii") {
        struct stat st {};
        if (::stat(caminho.c_str(), &st) != 0) throw std::runtime_error(caminho + ": " + std::strerror(errno));
        std::FILE* f = std::fopen(caminho.c_str(), "rb");
        if (!f) throw std::runtime_error(caminho + ": " + std::strerror(errno));
        unsigned char h[kCabecalho];
        const std::size_t lidos = std::fread(h, 1, kCabecalho, f);
        std::fclose(f);
        if (lidos != kCabecalho) throw std::runtime_error("the file is shorter than a NIfTI header");
        const Promessa p = lerPromessa(h);
        if (p.inicio + p.bytes > static_cast<std::uint64_t>(st.st_size))
            throw std::runtime_error("the voxels announced run past the end of the file");
        return;
    }
    gzFile gz = gzopen(caminho.c_str(), "rb");
    if (!gz) throw std::runtime_error(caminho + ": cannot be opened");
    unsigned char h[kCabecalho];
    const int lidos = gzread(gz, h, kCabecalho);
    if (lidos != static_cast<int>(kCabecalho)) {
        gzclose(gz);
        throw std::runtime_error("the file is shorter than a NIfTI header");
    }
    Promessa p;
    try {
        p = lerPromessa(h);
    } catch (...) {
        gzclose(gz);
        throw;
    }
    // Decompressed up to the size declared, never further.
    std::uint64_t falta = p.inicio + p.bytes - kCabecalho;
    std::vector<unsigned char> bloco(1 << 16);
    while (falta > 0) {
        const unsigned pedir = static_cast<unsigned>(std::min<std::uint64_t>(falta, bloco.size()));
        const int n = gzread(gz, bloco.data(), pedir);
        if (n <= 0) break;
        falta -= static_cast<std::uint64_t>(n);
    }
    gzclose(gz);
    if (falta > 0) throw std::runtime_error("the voxels announced run past the end of the file");
}

/// A temporary file beside `caminho` with its NIfTI extension; its name.
std::string criarTemporario(const std::string& caminho, const std::string& extensao) {
    const std::size_t barra = caminho.rfind('/');
    const std::string pasta = barra == std::string::npos ? std::string(".") : caminho.substr(0, barra);
    std::string modelo = pasta + "/.nifti-XXXXXX" + extensao;
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    const int fd = ::mkstemps(nome.data(), static_cast<int>(extensao.size()));
    if (fd < 0) throw std::runtime_error(caminho + ": " + std::strerror(errno));
    // The mode a file written in place would have.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::fchmod(fd, 0666 & ~mascara);
    ::close(fd);
    return std::string(nome.data());
}

}  // namespace

namespace {

/// The note a file written in the patient's frame carries (the header's
/// "aux_file", the one text field ITK's NIfTI writer passes on): a mask of an
/// older case, written in the program's own frame, has none and is read as
/// it was.
constexpr const char* kNotaLps = "OzraDx LPS";

/// World to LPS, 3 x 4 row by row: lps = m[0..2] . x + m[3].
struct Mapa {
    double m[3][4];
    explicit Mapa(const double* v) {
        for (int i = 0; i < 12; ++i) m[i / 4][i % 4] = v[i];
    }
    void aplicar(const double x[3], double y[3]) const {
        for (int r = 0; r < 3; ++r) y[r] = m[r][0] * x[0] + m[r][1] * x[1] + m[r][2] * x[2] + m[r][3];
    }
    /// The linear part applied to a direction.
    void direcao(const double x[3], double y[3]) const {
        for (int r = 0; r < 3; ++r) y[r] = m[r][0] * x[0] + m[r][1] * x[1] + m[r][2] * x[2];
    }
    bool inversa(double inv[3][3]) const {
        const double d = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        if (!(std::fabs(d) > 1e-12)) return false;
        inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / d;
        inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / d;
        inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / d;
        inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / d;
        inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / d;
        inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / d;
        inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / d;
        inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / d;
        inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / d;
        return true;
    }
};

vtkSmartPointer<vtkImageData> carregar(const std::string& path, const double* paraLps) {
    verificarArquivo(path);
    auto leitor = itk::ImageFileReader<ImagemMascara>::New();
    leitor->SetImageIO(itk::NiftiImageIO::New());
    leitor->SetFileName(path);
    leitor->Update();
    ImagemMascara* itkImagem = leitor->GetOutput();
    const auto tamanho = itkImagem->GetLargestPossibleRegion().GetSize();
    double espacamento[3], origem[3];
    for (int i = 0; i < 3; ++i) {
        espacamento[i] = itkImagem->GetSpacing()[i];
        origem[i] = itkImagem->GetOrigin()[i];
    }
    std::string nota;
    itk::ExposeMetaData<std::string>(itkImagem->GetMetaDataDictionary(), "aux_file", nota);
    if (paraLps && nota.rfind(kNotaLps, 0) == 0) {
        // The grid back into the world: each of its axes must run along the
        // world axis of the same number (the program wrote it so).
        const Mapa mapa(paraLps);
        double inv[3][3];
        if (!mapa.inversa(inv)) throw std::runtime_error("the patient's frame cannot be inverted");
        double d[3];
        for (int r = 0; r < 3; ++r) d[r] = origem[r] - mapa.m[r][3];
        for (int r = 0; r < 3; ++r) origem[r] = inv[r][0] * d[0] + inv[r][1] * d[1] + inv[r][2] * d[2];
        for (int c = 0; c < 3; ++c) {
            double passo[3], mundo[3];
            for (int r = 0; r < 3; ++r) passo[r] = itkImagem->GetDirection()[r][c] * espacamento[c];
            for (int r = 0; r < 3; ++r) mundo[r] = inv[r][0] * passo[0] + inv[r][1] * passo[1] + inv[r][2] * passo[2];
            const double tolerancia = 1e-3 * std::fabs(mundo[c]);
            if (!(mundo[c] > 0) || std::fabs(mundo[(c + 1) % 3]) > tolerancia ||
                std::fabs(mundo[(c + 2) % 3]) > tolerancia)
                throw std::runtime_error("the mask's grid does not lie along the study's axes");
            espacamento[c] = mundo[c];
        }
    }
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    imagem->SetDimensions(static_cast<int>(tamanho[0]), static_cast<int>(tamanho[1]), static_cast<int>(tamanho[2]));
    imagem->SetSpacing(espacamento);
    imagem->SetOrigin(origem);
    imagem->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::memcpy(imagem->GetScalarPointer(), itkImagem->GetBufferPointer(), tamanho[0] * tamanho[1] * tamanho[2]);
    return imagem;
}

bool salvar(const std::string& path, vtkImageData* image, int label, const double* paraLps) {
    if (!image) return false;
    std::string temporario;
    try {
        int d[3];
        image->GetDimensions(d);
        if (image->GetScalarType() != VTK_UNSIGNED_CHAR || image->GetNumberOfScalarComponents() != 1 ||
            !image->GetPointData()->GetScalars())
            throw std::runtime_error("the image is not one unsigned 8-bit component per voxel");
        if (d[0] <= 0 || d[1] <= 0 || d[2] <= 0) throw std::runtime_error("the image has no voxels");
        const std::string extensao = extensaoNifti(path);
        if (extensao.empty()) throw std::runtime_error("not a NIfTI file name (.nii or .nii.gz): " + path);

        auto itkImagem = ImagemMascara::New();
        ImagemMascara::RegionType regiao;
        regiao.SetSize({{static_cast<itk::SizeValueType>(d[0]), static_cast<itk::SizeValueType>(d[1]),
                         static_cast<itk::SizeValueType>(d[2])}});
        itkImagem->SetRegions(regiao);
        double espacamento[3], origem[3];
        image->GetSpacing(espacamento);
        image->GetOrigin(origem);
        int extensao3d[6];
        image->GetExtent(extensao3d);
        // The first voxel's position: an image whose extent does not start at
        // 0 keeps its place.
        for (int e = 0; e < 3; ++e) origem[e] += extensao3d[2 * e] * espacamento[e];
        if (paraLps) {
            // The grid in the patient's frame: the first voxel's LPS place,
            // each axis's LPS direction and its step in LPS millimetres.
            // ITK writes the NIfTI qform and sform in RAS from them.
            const Mapa mapa(paraLps);
            double lps[3];
            mapa.aplicar(origem, lps);
            ImagemMascara::DirectionType direcao;
            for (int c = 0; c < 3; ++c) {
                double eixo[3] = {0, 0, 0}, passo[3];
                eixo[c] = 1;
                mapa.direcao(eixo, passo);
                const double n = std::sqrt(passo[0] * passo[0] + passo[1] * passo[1] + passo[2] * passo[2]);
                if (!(n > 1e-9) || !std::isfinite(n)) throw std::runtime_error("the patient's frame is degenerate");
                for (int r = 0; r < 3; ++r) direcao[r][c] = passo[r] / n;
                espacamento[c] *= n;
            }
            for (int e = 0; e < 3; ++e) origem[e] = lps[e];
            itkImagem->SetDirection(direcao);
            itk::EncapsulateMetaData<std::string>(itkImagem->GetMetaDataDictionary(), "aux_file",
                                                  std::string(kNotaLps));
        }
        itkImagem->SetSpacing(espacamento);
        itkImagem->SetOrigin(origem);
        itkImagem->Allocate();
        itkImagem->FillBuffer(0);
        const auto* fonte = static_cast<const unsigned char*>(image->GetScalarPointer());
        unsigned char* destino = itkImagem->GetBufferPointer();
        const std::size_t n = static_cast<std::size_t>(d[0]) * d[1] * d[2];
        if (label < 0) {
            std::memcpy(destino, fonte, n);
        } else {
            const auto alvo = static_cast<unsigned char>(label & 0xFF);
            for (std::size_t i = 0; i < n; ++i) destino[i] = fonte[i] == alvo ? 1 : 0;
        }

        temporario = criarTemporario(path, extensao);
        auto escritor = itk::ImageFileWriter<ImagemMascara>::New();
        escritor->SetImageIO(itk::NiftiImageIO::New());
        escritor->SetFileName(temporario);
        escritor->SetInput(itkImagem);
        escritor->Update();
        // The NIfTI library does not notice every failed write (a full
        // disk): the new file must read back as whole before it replaces
        // the old one.
        verificarArquivo(temporario);
        if (std::rename(temporario.c_str(), path.c_str()) != 0)
            throw std::runtime_error(path + ": " + std::strerror(errno));
        return true;
    } catch (const std::exception& e) {
        std::cerr << "Error saving NIfTI: " << e.what() << std::endl;
    } catch (...) {
    }
    if (!temporario.empty()) std::remove(temporario.c_str());
    return false;
}

vtkSmartPointer<vtkImageData> carregarProtegido(const std::string& path, const double* paraLps) {
    try {
        return carregar(path, paraLps);
    } catch (const std::exception& e) {
        std::cerr << "Error loading NIfTI: " << e.what() << std::endl;
    } catch (...) {
    }
    return nullptr;
}

}  // namespace

vtkSmartPointer<vtkImageData> NIfTIUtils::LoadNIfTI(const std::string& path) {
    return carregarProtegido(path, nullptr);
}

vtkSmartPointer<vtkImageData> NIfTIUtils::LoadNIfTI(const std::string& path, const double paraLps[12]) {
    return carregarProtegido(path, paraLps);
}

bool NIfTIUtils::SaveNIfTI(const std::string& path, vtkImageData* image, int label) {
    return salvar(path, image, label, nullptr);
}

bool NIfTIUtils::SaveNIfTI(const std::string& path, vtkImageData* image, int label, const double paraLps[12]) {
    return salvar(path, image, label, paraLps);
}
