#include "platform/sonda/LeitoresVolume.h"

#include "platform/protocolo/PerfilAnonimizacao.h"

#include <gdcmDataSet.h>
#include <gdcmDict.h>
#include <gdcmDicts.h>
#include <gdcmFileMetaInformation.h>
#include <gdcmGlobal.h>
#include <gdcmImage.h>
#include <gdcmImageChangeTransferSyntax.h>
#include <gdcmImageReader.h>
#include <gdcmImageWriter.h>
#include <gdcmMD5.h>
#include <gdcmReader.h>
#include <gdcmSequenceOfItems.h>
#include <gdcmStringFilter.h>
#include <gdcmWriter.h>

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageSeriesReader.h>
#include <itkMetaDataObject.h>
#include <itkMultiThreaderBase.h>

#include <vtkDICOMImageReader.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkType.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/protocolo/ProtocoloSondaDicom.h"

namespace ozra::sonda {

namespace {

using ImagemItk = itk::Image<float, 3>;

/// VTK's reader with the order it gave the files, which it keeps for
/// subclasses only.
class LeitorVtkOrdenado : public vtkDICOMImageReader {
public:
    static LeitorVtkOrdenado* New();
    vtkTypeMacro(LeitorVtkOrdenado, vtkDICOMImageReader);
    int quantos() { return GetNumberOfDICOMFileNames(); }
    const char* nome(int i) { return GetDICOMFileName(i); }
};
vtkStandardNewMacro(LeitorVtkOrdenado);

/// A private folder holding one link per file of a list, named by its
/// index: the readers that take a folder read just these files, and their
/// order maps back to the list. Removed with the object.
class PastaLigacoes {
public:
    ~PastaLigacoes() {
        for (const std::string& l : m_ligacoes) ::unlink(l.c_str());
        if (!m_pasta.empty()) ::rmdir(m_pasta.c_str());
    }
    bool criar(const std::vector<std::string>& arquivos, std::string& motivo) {
        const char* tmp = std::getenv("TMPDIR");
        std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/ozra-sonda-XXXXXX";
        if (!::mkdtemp(modelo.data())) {
            motivo = "sem pasta temporaria para a leitura";
            return false;
        }
        m_pasta = modelo;
        char cwd[4096];
        const std::string base = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string("/");
        for (std::size_t i = 0; i < arquivos.size(); ++i) {
            const std::string alvo = !arquivos[i].empty() && arquivos[i][0] == '/' ? arquivos[i] : base + arquivos[i];
            const std::string l = ligacao(static_cast<std::uint32_t>(i));
            if (::symlink(alvo.c_str(), l.c_str()) != 0) {
                motivo = "sem pasta temporaria para a leitura";
                return false;
            }
            m_ligacoes.push_back(l);
        }
        return true;
    }
    const std::string& pasta() const { return m_pasta; }
    /// The list index of a link the reader names; false for any other name.
    bool indice(const std::string& caminho, std::uint32_t& i) const {
        const std::size_t barra = caminho.find_last_of('/');
        const std::string nome = barra == std::string::npos ? caminho : caminho.substr(barra + 1);
        if (nome.size() != 8 || nome.find_first_not_of("0123456789") != std::string::npos) return false;
        i = static_cast<std::uint32_t>(std::strtoul(nome.c_str(), nullptr, 10));
        return i < m_ligacoes.size();
    }

private:
    std::string ligacao(std::uint32_t i) const {
        char n[16];
        std::snprintf(n, sizeof n, "/%08u", i);
        return m_pasta + n;
    }
    std::string m_pasta;
    std::vector<std::string> m_ligacoes;
};

bool arquivoComum(const std::string& caminho, std::string& motivo) {
    struct stat st {};
    if (::stat(caminho.c_str(), &st) != 0) {
        motivo = errno == ENOENT || errno == ENOTDIR ? "arquivo nao encontrado" : "arquivo sem acesso";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        motivo = "nao e um arquivo comum";
        return false;
    }
    return true;
}

std::uint64_t bytesParte(const ParteVolume& p) {
    return std::uint64_t(p.dimensoes[0]) * p.dimensoes[1] * p.dimensoes[2] * std::uint64_t(p.componentes) *
           std::uint64_t(tamanhoEscalar(p.tipoEscalar));
}

/// One file's window of the shared memory, mapped for writing and unmapped
/// with the object: the volume does not count against this process's
/// address-space limit, and children filling one volume side by side do not
/// queue on the memory file's write lock as pwrite would make them.
class JanelaParte {
public:
    JanelaParte(int fd, std::uint64_t tamanho, const ParteVolume& p, std::uint64_t n, std::string& motivo) {
        if (n != bytesParte(p) || p.deslocamento < kCabecalhoMemoria || p.deslocamento > tamanho ||
            tamanho - p.deslocamento < n) {
            motivo = "a parte nao cabe no volume";
            return;
        }
        m_vazia = n == 0;
        if (m_vazia) return;
        static const std::uint64_t pagina = std::uint64_t(::sysconf(_SC_PAGESIZE));
        const std::uint64_t inicio = p.deslocamento / pagina * pagina;
        m_tamanho = static_cast<std::size_t>(p.deslocamento + n - inicio);
        // Its pages come in one call, not one fault each.
        void* m = ::mmap(nullptr, m_tamanho, PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, static_cast<off_t>(inicio));
        if (m == MAP_FAILED) {
            motivo = "falha ao escrever o volume";
            return;
        }
        m_mapa = m;
        m_dados = static_cast<char*>(m) + (p.deslocamento - inicio);
    }
    ~JanelaParte() {
        if (m_mapa) ::munmap(m_mapa, m_tamanho);
    }
    JanelaParte(const JanelaParte&) = delete;
    JanelaParte& operator=(const JanelaParte&) = delete;
    bool ok() const { return m_vazia || m_mapa; }
    /// Where the part's first byte goes; null for an empty part.
    char* dados() const { return m_dados; }

private:
    void* m_mapa = nullptr;
    char* m_dados = nullptr;
    std::size_t m_tamanho = 0;
    bool m_vazia = false;
};

/// Writes the voxels of one file into the shared memory through its window.
bool escreverParte(int fd, std::uint64_t tamanho, const ParteVolume& p, const void* dados, std::uint64_t n,
                   std::string& motivo) {
    JanelaParte j(fd, tamanho, p, n, motivo);
    if (!j.ok()) return false;
    if (n) std::memcpy(j.dados(), dados, static_cast<std::size_t>(n));
    return true;
}

bool mesmasDimensoes(const ParteVolume& p, std::uint32_t x, std::uint32_t y, std::uint32_t z, int tipo, int comp,
                     std::string& motivo) {
    if (p.dimensoes[0] != x || p.dimensoes[1] != y || p.dimensoes[2] != z || p.tipoEscalar != tipo ||
        p.componentes != comp) {
        motivo = "o arquivo nao tem o tamanho ou o tipo das outras fatias";
        return false;
    }
    return true;
}

std::string valorTexto(const gdcm::File& f, std::uint16_t g, std::uint16_t e) {
    gdcm::StringFilter sf;
    sf.SetFile(f);
    return sf.ToString(gdcm::Tag(g, e));
}

int tipoGdcm(const gdcm::PixelFormat& pf) {
    switch (pf.GetScalarType()) {
        case gdcm::PixelFormat::UINT8: return VTK_UNSIGNED_CHAR;
        case gdcm::PixelFormat::INT8: return VTK_SIGNED_CHAR;
        case gdcm::PixelFormat::UINT16: return VTK_UNSIGNED_SHORT;
        case gdcm::PixelFormat::INT16: return VTK_SHORT;
        case gdcm::PixelFormat::UINT32: return VTK_UNSIGNED_INT;
        case gdcm::PixelFormat::INT32: return VTK_INT;
        case gdcm::PixelFormat::FLOAT32: return VTK_FLOAT;
        case gdcm::PixelFormat::FLOAT64: return VTK_DOUBLE;
        default: return 0;
    }
}

void planoVtk(const std::vector<std::string>& arquivos, PlanoVolume& p) {
    PastaLigacoes pasta;
    auto r = vtkSmartPointer<LeitorVtkOrdenado>::New();
    // One file is read by name, a list as a folder (the reader then orders it).
    if (arquivos.size() == 1) {
        r->SetFileName(arquivos[0].c_str());
    } else {
        if (!pasta.criar(arquivos, p.motivo)) return;
        r->SetDirectoryName(pasta.pasta().c_str());
    }
    r->UpdateInformation();
    const int* e = r->GetOutputInformation(0)->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT());
    if (!e || e[1] < e[0] || e[3] < e[2] || e[5] < e[4]) {
        p.motivo = "o leitor VTK nao encontrou imagens";
        return;
    }
    p.dimensoes = {std::uint32_t(e[1] - e[0] + 1), std::uint32_t(e[3] - e[2] + 1), std::uint32_t(e[5] - e[4] + 1)};
    const double* s = r->GetDataSpacing();
    const double* o = r->GetDataOrigin();
    for (int i = 0; i < 3; ++i) {
        p.espacamento[i] = s[i];
        // An extent that does not start at 0 moves the first voxel.
        p.origem[i] = o[i] + s[i] * e[2 * i];
    }
    p.tipoEscalar = r->GetDataScalarType();
    p.componentes = r->GetNumberOfScalarComponents();
    if (const char* n = r->GetPatientName()) p.paciente = n;
    if (const char* n = r->GetStudyUID()) p.estudo = n;
    if (arquivos.size() == 1) {
        p.fatias.push_back({0, 0, p.dimensoes[2]});
    } else {
        const int n = r->quantos();
        if (n <= 0 || std::uint32_t(n) != p.dimensoes[2]) {
            p.motivo = "o leitor VTK nao encontrou imagens";
            return;
        }
        for (int i = 0; i < n; ++i) {
            std::uint32_t k = 0;
            if (!pasta.indice(r->nome(i), k)) {
                p.motivo = "o leitor VTK leu um arquivo fora da lista";
                return;
            }
            p.fatias.push_back({k, std::uint32_t(i), 1});
        }
    }
    if (tamanhoEscalar(p.tipoEscalar) == 0) {
        p.motivo = "tipo de voxel nao suportado";
        return;
    }
    p.ok = true;
}

void planoItk(bool comDetalhes, const std::string& serie, const std::vector<std::string>& arquivos, PlanoVolume& p) {
    PastaLigacoes pasta;
    if (!pasta.criar(arquivos, p.motivo)) return;
    auto nomes = itk::GDCMSeriesFileNames::New();
    if (comDetalhes) {
        // The safe mode tells series apart by their details and date too.
        nomes->SetUseSeriesDetails(true);
        nomes->AddSeriesRestriction("0008|0021");
    }
    nomes->SetDirectory(pasta.pasta());
    p.series = nomes->GetSeriesUIDs();
    if (p.series.empty()) {
        p.motivo = "nenhuma serie DICOM legivel";
        return;
    }
    p.serieLida = p.series.front();
    if (!serie.empty()) {
        bool achou = false;
        for (const std::string& s : p.series) achou = achou || s == serie;
        if (!achou) {
            p.motivo = "serie nao encontrada: " + serie;
            return;
        }
        p.serieLida = serie;
    }
    // The files of every series, so that the program can offer each one
    // (its chooser previews a file of it) without reading them itself.
    for (const std::string& s : p.series) {
        std::vector<std::uint32_t> indices;
        for (const std::string& a : nomes->GetFileNames(s)) {
            std::uint32_t k = 0;
            if (pasta.indice(a, k)) indices.push_back(k);
        }
        p.arquivosSeries.push_back(std::move(indices));
    }
    const std::vector<std::string> lista = nomes->GetFileNames(p.serieLida);
    auto io = itk::GDCMImageIO::New();
    auto r = itk::ImageSeriesReader<ImagemItk>::New();
    r->SetImageIO(io);
    r->SetFileNames(lista);
    r->UpdateOutputInformation();
    const ImagemItk* o = r->GetOutput();
    const auto tamanho = o->GetLargestPossibleRegion().GetSize();
    const auto indice = o->GetLargestPossibleRegion().GetIndex();
    for (int i = 0; i < 3; ++i) {
        p.dimensoes[i] = std::uint32_t(tamanho[i]);
        p.espacamento[i] = o->GetSpacing()[i];
        for (int j = 0; j < 3; ++j) p.direcao[i * 3 + j] = o->GetDirection()[i][j];
    }
    // The first voxel's place, also when the region does not start at 0.
    ImagemItk::PointType primeiro;
    o->TransformIndexToPhysicalPoint(indice, primeiro);
    for (int i = 0; i < 3; ++i) p.origem[i] = primeiro[i];
    p.tipoEscalar = VTK_FLOAT;
    p.componentes = 1;
    const itk::MetaDataDictionary& dic = io->GetMetaDataDictionary();
    itk::ExposeMetaData<std::string>(dic, "0010|0010", p.paciente);
    itk::ExposeMetaData<std::string>(dic, "0020|000d", p.estudo);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        std::uint32_t k = 0;
        if (!pasta.indice(lista[i], k)) {
            p.motivo = "o leitor ITK leu um arquivo fora da lista";
            return;
        }
        if (lista.size() == 1)
            p.fatias.push_back({k, 0, p.dimensoes[2]});
        else
            p.fatias.push_back({k, std::uint32_t(i), 1});
    }
    if (lista.size() > 1 && p.dimensoes[2] != lista.size()) {
        p.motivo = "a serie mistura arquivos de varias fatias";
        return;
    }
    p.ok = true;
}

void planoGdcm(const std::vector<std::string>& arquivos, PlanoVolume& p) {
    if (arquivos.size() != 1) {
        p.motivo = "o leitor GDCM le um arquivo de cada vez";
        return;
    }
    if (!arquivoComum(arquivos[0], p.motivo)) return;
    gdcm::ImageReader r;
    r.SetFileName(arquivos[0].c_str());
    if (!r.Read()) {
        p.motivo = "o leitor DICOM recusou o arquivo";
        return;
    }
    const gdcm::Image& im = r.GetImage();
    const unsigned int* d = im.GetDimensions();
    p.dimensoes = {d[0], d[1], im.GetNumberOfDimensions() > 2 ? d[2] : 1u};
    const double* s = im.GetSpacing();
    const double* o = im.GetOrigin();
    const double* c = im.GetDirectionCosines();
    const double normal[3] = {c[1] * c[5] - c[2] * c[4], c[2] * c[3] - c[0] * c[5], c[0] * c[4] - c[1] * c[3]};
    for (int i = 0; i < 3; ++i) {
        p.espacamento[i] = s[i];
        p.origem[i] = o[i];
        p.direcao[i * 3 + 0] = c[i];
        p.direcao[i * 3 + 1] = c[3 + i];
        p.direcao[i * 3 + 2] = normal[i];
    }
    p.tipoEscalar = tipoGdcm(im.GetPixelFormat());
    p.componentes = im.GetPixelFormat().GetSamplesPerPixel();
    if (p.tipoEscalar == 0 || p.componentes < 1) {
        p.motivo = "tipo de voxel nao suportado";
        return;
    }
    p.paciente = valorTexto(r.GetFile(), 0x0010, 0x0010);
    p.estudo = valorTexto(r.GetFile(), 0x0020, 0x000D);
    p.serieLida = valorTexto(r.GetFile(), 0x0020, 0x000E);
    p.series = {p.serieLida};
    p.fatias.push_back({0, 0, p.dimensoes[2]});
    p.ok = true;
}

bool parteVtk(const std::string& arquivo, const ParteVolume& parte, int fd, std::uint64_t tamanho,
              std::string& motivo) {
    auto r = vtkSmartPointer<vtkDICOMImageReader>::New();
    r->SetFileName(arquivo.c_str());
    r->Update();
    vtkImageData* o = r->GetOutput();
    int d[3] = {0, 0, 0};
    o->GetDimensions(d);
    if (!o->GetPointData() || !o->GetScalarPointer()) {
        motivo = "o leitor VTK recusou o arquivo";
        return false;
    }
    if (!mesmasDimensoes(parte, std::uint32_t(d[0]), std::uint32_t(d[1]), std::uint32_t(d[2]), o->GetScalarType(),
                         o->GetNumberOfScalarComponents(), motivo))
        return false;
    return escreverParte(fd, tamanho, parte, o->GetScalarPointer(), bytesParte(parte), motivo);
}

template <typename T>
void paraFloat(const char* origem, std::size_t n, float* destino) {
    const T* v = reinterpret_cast<const T*>(origem);
    for (std::size_t i = 0; i < n; ++i) destino[i] = static_cast<float>(v[i]);
}

/// slope × v + intercept in double, as GDCM's rescaler computes it, then to
/// float. Its best-fit output type holds that value exactly when slope and
/// intercept are integers and is double otherwise, so casting its output to
/// float gives these same floats.
template <typename T>
void reescalarParaFloat(const char* origem, std::size_t n, double inclinacao, double intercepto, float* destino) {
    const T* v = reinterpret_cast<const T*>(origem);
    for (std::size_t i = 0; i < n; ++i)
        destino[i] = static_cast<float>(inclinacao * static_cast<double>(v[i]) + intercepto);
}

/// `n` values of GDCM's scalar type `tipo` as floats, rescaled unless the
/// slope is 1 and the intercept 0; false for a type without a plain C++
/// counterpart.
bool valoresParaFloat(gdcm::PixelFormat::ScalarType tipo, const char* origem, std::size_t n, double inclinacao,
                      double intercepto, float* destino) {
    const bool reescalar = inclinacao != 1.0 || intercepto != 0.0;
#define OZRA_PARA_FLOAT(T)                                                 \
    if (reescalar)                                                         \
        reescalarParaFloat<T>(origem, n, inclinacao, intercepto, destino); \
    else                                                                   \
        paraFloat<T>(origem, n, destino);                                  \
    return true
    switch (tipo) {
        case gdcm::PixelFormat::UINT8: OZRA_PARA_FLOAT(std::uint8_t);
        case gdcm::PixelFormat::INT8: OZRA_PARA_FLOAT(std::int8_t);
        case gdcm::PixelFormat::UINT16: OZRA_PARA_FLOAT(std::uint16_t);
        case gdcm::PixelFormat::INT16: OZRA_PARA_FLOAT(std::int16_t);
        case gdcm::PixelFormat::UINT32: OZRA_PARA_FLOAT(std::uint32_t);
        case gdcm::PixelFormat::INT32: OZRA_PARA_FLOAT(std::int32_t);
        case gdcm::PixelFormat::FLOAT32: OZRA_PARA_FLOAT(float);
        case gdcm::PixelFormat::FLOAT64: OZRA_PARA_FLOAT(double);
        default: return false;
    }
#undef OZRA_PARA_FLOAT
}

/// What ITK's image reader gives for a grey-level file, in one read of it:
/// GDCM's decoded stored values, rescaled by the slope and intercept as
/// GDCM's rescaler does, then cast to float. ITK's reader
/// parses every file twice (once for its header alone) and passes the
/// voxels through a pipeline buffer; for a series this is most of the read.
/// False (nothing written) for any other kind of file, which ITK's own
/// reader then reads.
bool parteItkGdcm(const std::string& arquivo, const ParteVolume& parte, int fd, std::uint64_t tamanho,
                  std::string& motivo, bool& lida) {
    lida = false;
    gdcm::ImageReader r;
    r.SetFileName(arquivo.c_str());
    if (!r.Read()) return false;
    const gdcm::Image& im = r.GetImage();
    const gdcm::PixelFormat pf = im.GetPixelFormat();
    const unsigned int* d = im.GetDimensions();
    const unsigned int z = im.GetNumberOfDimensions() > 2 ? d[2] : 1u;
    if (pf.GetSamplesPerPixel() != 1 ||
        im.GetPhotometricInterpretation() != gdcm::PhotometricInterpretation::MONOCHROME2 ||
        (pf.GetBitsAllocated() != 8 && pf.GetBitsAllocated() != 16 && pf.GetBitsAllocated() != 32) ||
        pf.GetPixelSize() == 0 || d[0] != parte.dimensoes[0] || d[1] != parte.dimensoes[1] || z != parte.dimensoes[2] ||
        parte.tipoEscalar != VTK_FLOAT || parte.componentes != 1)
        return false;
    const std::size_t n = std::size_t(d[0]) * d[1] * z;
    // One buffer for the stored values of every file this child reads: a
    // buffer of the same size again is neither allocated nor cleared.
    static std::vector<char> armazenados;
    armazenados.resize(im.GetBufferLength());
    if (armazenados.size() != n * pf.GetPixelSize() || !im.GetBuffer(armazenados.data())) return false;
    // A type without a plain C++ counterpart (converting no value says so)
    // is left to ITK's reader.
    if (!valoresParaFloat(pf.GetScalarType(), nullptr, 0, 1.0, 0.0, nullptr)) return false;
    lida = true;
    // The floats go straight into the file's window of the volume.
    JanelaParte janela(fd, tamanho, parte, n * sizeof(float), motivo);
    if (!janela.ok()) return false;
    if (!valoresParaFloat(pf.GetScalarType(), armazenados.data(), n, im.GetSlope(), im.GetIntercept(),
                          reinterpret_cast<float*>(janela.dados())))
        return false;
    return true;
}

bool parteItk(const std::string& arquivo, const ParteVolume& parte, int fd, std::uint64_t tamanho,
              std::string& motivo) {
    bool lida = false;
    const bool ok = parteItkGdcm(arquivo, parte, fd, tamanho, motivo, lida);
    if (lida) return ok;
    auto r = itk::ImageFileReader<ImagemItk>::New();
    r->SetImageIO(itk::GDCMImageIO::New());
    r->SetFileName(arquivo);
    r->Update();
    const auto t = r->GetOutput()->GetLargestPossibleRegion().GetSize();
    if (!mesmasDimensoes(parte, std::uint32_t(t[0]), std::uint32_t(t[1]), std::uint32_t(t[2]), VTK_FLOAT, 1, motivo))
        return false;
    return escreverParte(fd, tamanho, parte, r->GetOutput()->GetBufferPointer(), bytesParte(parte), motivo);
}

bool parteGdcm(const std::string& arquivo, const ParteVolume& parte, int fd, std::uint64_t tamanho,
               std::string& motivo) {
    gdcm::ImageReader r;
    r.SetFileName(arquivo.c_str());
    if (!r.Read()) {
        motivo = "o leitor DICOM recusou o arquivo";
        return false;
    }
    const gdcm::Image& im = r.GetImage();
    const unsigned int* d = im.GetDimensions();
    if (!mesmasDimensoes(parte, d[0], d[1], im.GetNumberOfDimensions() > 2 ? d[2] : 1u, tipoGdcm(im.GetPixelFormat()),
                         im.GetPixelFormat().GetSamplesPerPixel(), motivo))
        return false;
    std::vector<char> buffer(im.GetBufferLength());
    if (!im.GetBuffer(buffer.data())) {
        motivo = "o leitor DICOM nao decodificou os voxels";
        return false;
    }
    return escreverParte(fd, tamanho, parte, buffer.data(), buffer.size(), motivo);
}

template <typename F>
bool protegido(std::string& motivo, F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        motivo = "memoria insuficiente para a leitura";
    } catch (const std::exception& e) {
        motivo = std::string("erro na leitura: ") + e.what();
    } catch (...) {
        motivo = "erro na leitura";
    }
    return false;
}

}  // namespace

void prepararLeitoresVolume() {
    // The readers allocate a slice's buffers afresh for every file. Kept on
    // the heap and not given back between files, their pages are faulted in
    // and zeroed once per child instead of once per file.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    itk::MultiThreaderBase::SetGlobalDefaultNumberOfThreads(1);
    itk::MultiThreaderBase::SetGlobalMaximumNumberOfThreads(1);
    vtkObject::GlobalWarningDisplayOff();
}

void planejarVolume(int leitor, const std::string& serie, const std::vector<std::string>& arquivos, PlanoVolume& p) {
    p = PlanoVolume();
    if (arquivos.empty()) {
        p.motivo = "nenhum arquivo DICOM legivel";
        return;
    }
    const bool ok = protegido(p.motivo, [&] {
        switch (leitor) {
            case LeitorVtk: planoVtk(arquivos, p); break;
            case LeitorItkSerie: planoItk(true, serie, arquivos, p); break;
            case LeitorItkPasta: planoItk(false, serie, arquivos, p); break;
            case LeitorGdcm: planoGdcm(arquivos, p); break;
            default: p.motivo = "leitor desconhecido"; break;
        }
        return p.ok;
    });
    if (!ok) {
        const std::string m = p.motivo;
        p = PlanoVolume();
        p.motivo = m.empty() ? "a serie nao pode ser lida" : m;
    }
}

bool lerParteVolume(int leitor, const std::string& arquivo, const ParteVolume& parte, int fd, std::uint64_t tamanho,
                    std::string& motivo) {
    if (!arquivoComum(arquivo, motivo)) return false;
    if (tamanhoEscalar(parte.tipoEscalar) == 0) {
        motivo = "tipo de voxel nao suportado";
        return false;
    }
    return protegido(motivo, [&] {
        switch (leitor) {
            case LeitorVtk: return parteVtk(arquivo, parte, fd, tamanho, motivo);
            case LeitorItkSerie:
            case LeitorItkPasta: return parteItk(arquivo, parte, fd, tamanho, motivo);
            case LeitorGdcm: return parteGdcm(arquivo, parte, fd, tamanho, motivo);
            default: motivo = "leitor desconhecido"; return false;
        }
    });
}

bool converterSemCompressao(const std::string& origem, const std::string& destino, std::string& motivo) {
    if (!arquivoComum(origem, motivo)) return false;
    return protegido(motivo, [&] {
        gdcm::ImageReader r;
        r.SetFileName(origem.c_str());
        if (!r.Read()) {
            motivo = "o leitor DICOM recusou o arquivo";
            return false;
        }
        // Explicit VR stays explicit, implicit stays implicit: only the
        // compression goes.
        const bool explicito = r.GetFile().GetHeader().GetDataSetTransferSyntax().IsExplicit();
        gdcm::ImageChangeTransferSyntax troca;
        troca.SetTransferSyntax(explicito ? gdcm::TransferSyntax::ExplicitVRLittleEndian
                                          : gdcm::TransferSyntax::ImplicitVRLittleEndian);
        troca.SetInput(r.GetImage());
        if (!troca.Change()) {
            motivo = "os voxels nao puderam ser descomprimidos";
            return false;
        }
        // The source's application entity titles are not ours to pass on.
        gdcm::FileMetaInformation& meta = r.GetFile().GetHeader();
        meta.Remove(gdcm::Tag(0x0002, 0x0100));
        meta.Remove(gdcm::Tag(0x0002, 0x0102));
        // An empty gantry tilt makes VTK's reader refuse the series: 0.
        gdcm::DataSet& ds = r.GetFile().GetDataSet();
        const gdcm::Tag inclinacao(0x0018, 0x1120);
        if (ds.FindDataElement(inclinacao) && ds.GetDataElement(inclinacao).IsEmpty()) {
            gdcm::DataElement zero(inclinacao);
            zero.SetVR(gdcm::VR::DS);
            zero.SetByteValue("0 ", 2);
            ds.Replace(zero);
        }
        gdcm::ImageWriter w;
        w.SetFileName(destino.c_str());
        w.SetFile(r.GetFile());
        w.SetImage(troca.GetOutput());
        if (!w.Write()) {
            motivo = "falha ao gravar o arquivo convertido";
            return false;
        }
        return true;
    });
}

namespace {

using ozra::plataforma::anonimizacao::Acao;

/// The new UID of `antigo` under the export's key (MD5 of key and UID:
/// keyed, so nothing leads back without the key, which is never written).
std::string uidNovo(const std::string& chave, std::string antigo) {
    while (!antigo.empty() && (antigo.back() == '\0' || antigo.back() == ' ')) antigo.pop_back();
    const std::string texto = chave + '\n' + antigo;
    char hex[33] = {};
    unsigned char digest[16] = {};
    if (gdcm::MD5::Compute(texto.data(), texto.size(), hex))
        for (int i = 0; i < 16; ++i)
            digest[i] = static_cast<unsigned char>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return ozra::plataforma::anonimizacao::uidDeResumo(digest);
}

void valorTexto(gdcm::DataElement& e, std::string v, char enchimento) {
    if (v.size() % 2) v += enchimento;
    e.SetByteValue(v.data(), static_cast<std::uint32_t>(v.size()));
}

/// The VR of an element, from the file (explicit VR) or the dictionary.
gdcm::VR vrDe(const gdcm::DataElement& e) {
    if (e.GetVR() != gdcm::VR::INVALID && e.GetVR() != gdcm::VR::UN) return e.GetVR();
    const gdcm::Dict& d = gdcm::Global::GetInstance().GetDicts().GetPublicDict();
    return d.GetDictEntry(e.GetTag()).GetVR();
}

/// One level of a data set by the profile; sequences that stay are walked
/// the same way, item by item.
void anonimizarNivel(gdcm::DataSet& ds, const std::string& chave) {
    std::vector<gdcm::DataElement> trocas;
    std::vector<gdcm::Tag> remover;
    for (const gdcm::DataElement& e : ds.GetDES()) {
        const gdcm::Tag t = e.GetTag();
        const Acao acao = ozra::plataforma::anonimizacao::acaoPerfil(t.GetGroup(), t.GetElement());
        const gdcm::VR vr = vrDe(e);
        switch (acao) {
            case Acao::Remover: remover.push_back(t); break;
            case Acao::Esvaziar: {
                gdcm::DataElement vazio(t);
                vazio.SetVR(vr == gdcm::VR::INVALID ? e.GetVR() : vr);
                if (vr == gdcm::VR::SQ) {
                    // A sequence emptied is a sequence without items.
                    gdcm::SmartPointer<gdcm::SequenceOfItems> itens = new gdcm::SequenceOfItems;
                    vazio.SetValue(*itens);
                    vazio.SetVLToUndefined();
                }
                trocas.push_back(vazio);
                break;
            }
            case Acao::Substituir: {
                const std::string v = ozra::plataforma::anonimizacao::valorSubstituto(gdcm::VR::GetVRString(vr));
                if (vr == gdcm::VR::SQ || v.empty()) {
                    remover.push_back(t);
                    break;
                }
                gdcm::DataElement d(t);
                d.SetVR(vr);
                valorTexto(d, v, ' ');
                trocas.push_back(d);
                break;
            }
            case Acao::Uid: {
                if (e.IsEmpty() || !e.GetByteValue()) break;
                // A UI value may hold several UIDs ("a\b"): each is replaced.
                const std::string antigo(e.GetByteValue()->GetPointer(), e.GetByteValue()->GetLength());
                std::string novo;
                std::size_t inicio = 0;
                while (true) {
                    const std::size_t barra = antigo.find('\\', inicio);
                    if (!novo.empty()) novo += '\\';
                    novo += uidNovo(
                        chave, antigo.substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio));
                    if (barra == std::string::npos) break;
                    inicio = barra + 1;
                }
                gdcm::DataElement u(t);
                u.SetVR(gdcm::VR::UI);
                valorTexto(u, novo, '\0');
                trocas.push_back(u);
                break;
            }
            case Acao::Manter:
                if (vr == gdcm::VR::SQ || vr == gdcm::VR::UN || vr == gdcm::VR::INVALID) {
                    gdcm::DataElement copia = e;
                    gdcm::SmartPointer<gdcm::SequenceOfItems> itens;
                    if (!e.IsEmpty()) itens = copia.GetValueAsSQ();
                    if (itens) {
                        for (gdcm::SequenceOfItems::SizeType i = 1; i <= itens->GetNumberOfItems(); ++i)
                            anonimizarNivel(itens->GetItem(i).GetNestedDataSet(), chave);
                        copia.SetValue(*itens);
                        copia.SetVLToUndefined();
                        trocas.push_back(copia);
                    }
                }
                break;
        }
    }
    for (const gdcm::Tag& t : remover) ds.Remove(t);
    for (const gdcm::DataElement& e : trocas) ds.Replace(e);
}

}  // namespace

bool anonimizarArquivo(const std::string& origem, const std::string& destino, const std::string& nome,
                       const std::string& chave, std::string& motivo) {
    if (!arquivoComum(origem, motivo)) return false;
    return protegido(motivo, [&] {
        // The plain reader: the voxels are copied as they are, compressed or
        // not, never decoded.
        gdcm::Reader r;
        r.SetFileName(origem.c_str());
        if (!r.Read()) {
            motivo = "o leitor DICOM recusou o arquivo";
            return false;
        }
        gdcm::DataSet& ds = r.GetFile().GetDataSet();
        anonimizarNivel(ds, chave);
        gdcm::DataElement paciente(gdcm::Tag(0x0010, 0x0010));
        paciente.SetVR(gdcm::VR::PN);
        valorTexto(paciente, nome, ' ');
        ds.Replace(paciente);
        // The file meta information names the instance too: the same new UID,
        // and nothing of the sending station.
        gdcm::FileMetaInformation& meta = r.GetFile().GetHeader();
        const gdcm::Tag instancia(0x0008, 0x0018), metaInstancia(0x0002, 0x0003);
        if (ds.FindDataElement(instancia) && ds.GetDataElement(instancia).GetByteValue()) {
            gdcm::DataElement m = ds.GetDataElement(instancia);
            m.SetTag(metaInstancia);
            meta.Replace(m);
        } else {
            meta.Remove(metaInstancia);
        }
        meta.Remove(gdcm::Tag(0x0002, 0x0016));
        meta.Remove(gdcm::Tag(0x0002, 0x0100));
        meta.Remove(gdcm::Tag(0x0002, 0x0102));
        gdcm::Writer w;
        w.SetFileName(destino.c_str());
        w.SetFile(r.GetFile());
        if (!w.Write()) {
            motivo = "falha ao gravar a copia anonima";
            return false;
        }
        return true;
    });
}

}  // namespace ozra::sonda
