// ozra_malha_sonda: reads one surface model file for CGuardaMalha in a
// process of its own, with the reader or importer the program will use on
// it, and says whether the result is safe to draw.
//
// VTK's VRML and OBJ (with material) importers and its XML poly data reader
// trust their input: a file may make them allocate what a header announces,
// crash inside their parsers, or give cells naming points that are not
// there. So the program reads such a file only after the same read has
// succeeded here, under an address-space limit; the parent kills this
// process when it takes too long. A read succeeds when VTK reported no
// error, something came out, every point is finite, every cell names points
// of its own data set and every point and cell array has a value for each.
//
// Usage: ozra_malha_sonda --memoria-mb N --formato vtp|wrl|objmtl
//                         [--saida-fd D [--nome DEF]] FILE [MTL]
//   N: address-space limit in MiB (0 leaves the limit as inherited).
//   D: a shared-memory file inherited from the parent: when the read
//      succeeds, what was read is written there (ProtocoloSondaMalha.h), so
//      the program draws the child's result instead of reading the file
//      again. DEF: the VRML node name the program takes as the model's own
//      actor.
// Standard output: "ok" or "recusado<TAB>reason", one line; exit code 0 or 2.

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkFloatArray.h>
#include <vtkImageReader2.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBJImporter.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>
#include <vtkVRMLImporter.h>
#include <vtkXMLPolyDataReader.h>

#include "platform/protocolo/ProtocoloSondaMalha.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

/// Keeps VTK's first error: a reader that complains has not read the file.
class SaidaSonda : public vtkOutputWindow {
public:
    static SaidaSonda* New();
    vtkTypeMacro(SaidaSonda, vtkOutputWindow);
    void DisplayErrorText(const char* texto) override {
        if (erro.empty()) erro = texto ? texto : "erro";
    }
    void DisplayWarningText(const char*) override {}
    void DisplayGenericWarningText(const char*) override {}
    void DisplayDebugText(const char*) override {}
    void DisplayText(const char*) override {}
    std::string erro;

protected:
    SaidaSonda() = default;
};
vtkStandardNewMacro(SaidaSonda);

/// The last line of a VTK message (its first lines name the source file).
std::string resumo(const std::string& texto) {
    std::string t = texto;
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
    const std::size_t n = t.find_last_of('\n');
    if (n != std::string::npos) t = t.substr(n + 1);
    const std::size_t dois = t.find("): ");
    if (dois != std::string::npos) t = t.substr(dois + 3);
    for (char& c : t)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return t.substr(0, 300);
}

/// Why `ds` is not safe to draw; empty when it is.
std::string conferir(vtkDataSet* ds) {
    if (!ds) return "nothing was read";
    const vtkIdType np = ds->GetNumberOfPoints();
    if (auto* pd = vtkPolyData::SafeDownCast(ds)) {
        if (vtkPoints* pts = pd->GetPoints()) {
            double p[3];
            for (vtkIdType i = 0; i < np; ++i) {
                pts->GetPoint(i, p);
                if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
                    return "point " + std::to_string(i) + " is not finite";
            }
        }
        for (vtkCellArray* ca : {pd->GetVerts(), pd->GetLines(), pd->GetPolys(), pd->GetStrips()}) {
            if (!ca) continue;
            auto it = vtk::TakeSmartPointer(ca->NewIterator());
            for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
                vtkIdType n = 0;
                const vtkIdType* ids = nullptr;
                it->GetCurrentCell(n, ids);
                for (vtkIdType k = 0; k < n; ++k)
                    if (ids[k] < 0 || ids[k] >= np)
                        return "a cell names point " + std::to_string(ids[k]) + " of " + std::to_string(np);
            }
        }
    }
    for (vtkFieldData* campos :
         {static_cast<vtkFieldData*>(ds->GetPointData()), static_cast<vtkFieldData*>(ds->GetCellData())}) {
        const vtkIdType precisa = campos == ds->GetPointData() ? np : ds->GetNumberOfCells();
        for (int k = 0; k < campos->GetNumberOfArrays(); ++k) {
            vtkAbstractArray* a = campos->GetAbstractArray(k);
            if (a && a->GetNumberOfTuples() < precisa) return "an attribute array is shorter than its data";
        }
    }
    return {};
}

/// One mesh read, with what its actor carries (none for poly data).
struct Lido {
    vtkDataSet* malha = nullptr;
    vtkActor* ator = nullptr;
};

/// The file a texture of the importer was read from; empty without one.
std::string nomeTextura(vtkActor* a) {
    vtkTexture* t = a ? a->GetTexture() : nullptr;
    auto* leitor = t ? vtkImageReader2::SafeDownCast(t->GetInputAlgorithm()) : nullptr;
    return leitor && leitor->GetFileName() ? std::string(leitor->GetFileName()) : std::string();
}

/// Writes what was read to the shared memory `fd`; false when it could not.
bool entregar(int fd, const std::vector<Lido>& lidos, vtkObject* definido) {
    namespace pm = ozra::sonda::malha;
    pm::Escrita e(fd);
    e.bytes(pm::kAssinatura, sizeof pm::kAssinatura);
    e.u32(static_cast<std::uint32_t>(lidos.size()));
    for (const Lido& l : lidos) {
        auto* pd = vtkPolyData::SafeDownCast(l.malha);
        double cores[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        double coeficientes[4] = {0, 1, 0, 1};
        double opacidade = 1;
        double matriz[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::string textura;
        std::uint8_t flags = 0;
        if (l.ator) {
            flags |= pm::kComAtor;
            if (l.ator == definido) flags |= pm::kDefinido;
            vtkProperty* p = l.ator->GetProperty();
            p->GetAmbientColor(cores);
            p->GetDiffuseColor(cores + 3);
            p->GetSpecularColor(cores + 6);
            coeficientes[0] = p->GetAmbient();
            coeficientes[1] = p->GetDiffuse();
            coeficientes[2] = p->GetSpecular();
            coeficientes[3] = p->GetSpecularPower();
            opacidade = p->GetOpacity();
            vtkMatrix4x4* m = l.ator->GetMatrix();
            for (int i = 0; i < 16; ++i) matriz[i] = m->GetElement(i / 4, i % 4);
            textura = nomeTextura(l.ator);
        }
        e.u8(flags);
        for (double c : cores) e.f64(c);
        for (double c : coeficientes) e.f64(c);
        e.f64(opacidade);
        for (double m : matriz) e.f64(m);
        e.texto(textura);
        const vtkIdType np = pd ? pd->GetNumberOfPoints() : 0;
        e.u64(static_cast<std::uint64_t>(np));
        double ponto[3];
        for (vtkIdType i = 0; i < np; ++i) {
            pd->GetPoint(i, ponto);
            for (double x : ponto) e.f64(x);
        }
        vtkDataArray* normais = pd ? pd->GetPointData()->GetNormals() : nullptr;
        vtkDataArray* tcoords = pd ? pd->GetPointData()->GetTCoords() : nullptr;
        if (normais && (normais->GetNumberOfComponents() != 3 || normais->GetNumberOfTuples() < np)) normais = nullptr;
        if (tcoords && (tcoords->GetNumberOfComponents() != 2 || tcoords->GetNumberOfTuples() < np)) tcoords = nullptr;
        for (auto [arr, comps] :
             {std::pair<vtkDataArray*, int>{normais, 3}, std::pair<vtkDataArray*, int>{tcoords, 2}}) {
            e.u8(arr ? 1 : 0);
            if (!arr) continue;
            for (vtkIdType i = 0; i < np; ++i)
                for (int k = 0; k < comps; ++k) e.f64(arr->GetComponent(i, k));
        }
        for (int k = 0; k < 4; ++k) {
            vtkCellArray* ca = !pd      ? nullptr
                               : k == 0 ? pd->GetVerts()
                               : k == 1 ? pd->GetLines()
                               : k == 2 ? pd->GetPolys()
                                        : pd->GetStrips();
            const vtkIdType celulas = ca ? ca->GetNumberOfCells() : 0;
            const vtkIdType ligacoes = ca ? ca->GetNumberOfConnectivityIds() : 0;
            e.u64(static_cast<std::uint64_t>(celulas));
            e.u64(static_cast<std::uint64_t>(ligacoes));
            if (celulas == 0) continue;
            for (vtkIdType c = 0; c <= celulas; ++c)
                e.u64(static_cast<std::uint64_t>(ca->GetOffsetsArray()->GetTuple1(c)));
            vtkDataArray* lig = ca->GetConnectivityArray();
            for (vtkIdType c = 0; c < ligacoes; ++c) e.u64(static_cast<std::uint64_t>(lig->GetTuple1(c)));
        }
    }
    return e.fechar();
}

/// Reads the file; empty when it is safe to draw, else why not. With
/// `saida` >= 0 what was read is handed over there.
std::string ler(const std::string& formato, const char* arquivo, const char* material, SaidaSonda& saida, int fdSaida,
                const char* nomeDef) {
    std::vector<Lido> lidos;
    vtkObject* definido = nullptr;
    vtkNew<vtkXMLPolyDataReader> xml;
    vtkNew<vtkRenderWindow> janela;
    vtkNew<vtkRenderer> renderizador;
    janela->AddRenderer(renderizador);
    if (formato == "vtp") {
        xml->SetFileName(arquivo);
        xml->Update();
        lidos.push_back({xml->GetOutput(), nullptr});
    } else if (formato == "wrl" || formato == "objmtl") {
        vtkSmartPointer<vtkImporter> importador;
        if (formato == "wrl") {
            auto v = vtkSmartPointer<vtkVRMLImporter>::New();
            v->SetFileName(arquivo);
            importador = v;
        } else {
            auto o = vtkSmartPointer<vtkOBJImporter>::New();
            o->SetFileName(arquivo);
            o->SetFileNameMTL(material ? material : "");
            std::string pasta = arquivo;
            const std::size_t barra = pasta.find_last_of('/');
            pasta = barra == std::string::npos ? std::string(".") : pasta.substr(0, barra);
            o->SetTexturePath(pasta.c_str());
            importador = o;
        }
        importador->SetRenderWindow(janela);
        importador->Update();
        vtkActorCollection* atores = renderizador->GetActors();
        atores->InitTraversal();
        while (vtkActor* a = atores->GetNextActor()) {
            // A node cut off before its geometry leaves a mapper with no
            // input: nothing to draw there, rather than an error of VTK's.
            vtkMapper* m = a->GetMapper();
            if (!m || m->GetNumberOfInputConnections(0) == 0) continue;
            m->Update();
            if (m->GetInputAsDataSet()) lidos.push_back({m->GetInputAsDataSet(), a});
        }
        if (formato == "wrl" && nomeDef && *nomeDef)
            definido = static_cast<vtkVRMLImporter*>(importador.Get())->GetVRMLDEFObject(nomeDef);
    } else {
        return "unknown format";
    }
    if (!saida.erro.empty()) return resumo(saida.erro);
    vtkIdType pontos = 0;
    for (const Lido& l : lidos) {
        const std::string m = conferir(l.malha);
        if (!m.empty()) return m;
        if (!vtkPolyData::SafeDownCast(l.malha)) return "it holds data that is not a surface";
        pontos += l.malha->GetNumberOfPoints();
    }
    if (pontos == 0) return "it holds nothing to draw (empty or cut short)";
    if (fdSaida >= 0 && !entregar(fdSaida, lidos, definido)) return "what was read could not be handed over";
    return {};
}

int responder(const std::string& motivo) {
    if (motivo.empty()) {
        std::fputs("ok\n", stdout);
        std::fflush(stdout);
        return 0;
    }
    std::fprintf(stdout, "recusado\t%s\n", motivo.c_str());
    std::fflush(stdout);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long memoriaMb = 0;
    std::string formato;
    std::vector<const char*> arquivos;
    int fdSaida = -1;
    const char* nomeDef = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memoria-mb") == 0 && i + 1 < argc)
            memoriaMb = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--formato") == 0 && i + 1 < argc)
            formato = argv[++i];
        else if (std::strcmp(argv[i], "--saida-fd") == 0 && i + 1 < argc)
            fdSaida = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        else if (std::strcmp(argv[i], "--nome") == 0 && i + 1 < argc)
            nomeDef = argv[++i];
        else
            arquivos.push_back(argv[i]);
    }
    if (arquivos.empty()) return responder("no file named");
    // No core files: a file that crashes the reader is expected here.
    rlimit semCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &semCore);
    if (memoriaMb > 0) {
        const rlim_t limite = static_cast<rlim_t>(memoriaMb) * 1024u * 1024u;
        rlimit as{limite, limite};
        ::setrlimit(RLIMIT_AS, &as);
    }
    vtkNew<SaidaSonda> saida;
    vtkOutputWindow::SetInstance(saida);
    try {
        return responder(
            ler(formato, arquivos[0], arquivos.size() > 1 ? arquivos[1] : nullptr, *saida, fdSaida, nomeDef));
    } catch (const std::bad_alloc&) {
        return responder("reading it needs more memory than a model of its size may take");
    } catch (const std::exception& e) {
        return responder(std::string("the reader failed: ") + e.what());
    }
}
