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
// Usage: ozra_malha_sonda --memoria-mb N --formato vtp|wrl|objmtl FILE [MTL]
//   N: address-space limit in MiB (0 leaves the limit as inherited).
// Standard output: "ok" or "recusado<TAB>reason", one line; exit code 0 or 2.

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkOBJImporter.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkVRMLImporter.h>
#include <vtkXMLPolyDataReader.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>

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

/// Reads the file; empty when it is safe to draw, else why not.
std::string ler(const std::string& formato, const char* arquivo, const char* material, SaidaSonda& saida) {
    std::vector<vtkDataSet*> lidos;
    vtkNew<vtkXMLPolyDataReader> xml;
    vtkNew<vtkRenderWindow> janela;
    vtkNew<vtkRenderer> renderizador;
    janela->AddRenderer(renderizador);
    if (formato == "vtp") {
        xml->SetFileName(arquivo);
        xml->Update();
        lidos.push_back(xml->GetOutput());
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
            if (m->GetInputAsDataSet()) lidos.push_back(m->GetInputAsDataSet());
        }
    } else {
        return "unknown format";
    }
    if (!saida.erro.empty()) return resumo(saida.erro);
    vtkIdType pontos = 0;
    for (vtkDataSet* ds : lidos) {
        const std::string m = conferir(ds);
        if (!m.empty()) return m;
        pontos += ds->GetNumberOfPoints();
    }
    if (pontos == 0) return "it holds nothing to draw (empty or cut short)";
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memoria-mb") == 0 && i + 1 < argc)
            memoriaMb = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--formato") == 0 && i + 1 < argc)
            formato = argv[++i];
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
        return responder(ler(formato, arquivos[0], arquivos.size() > 1 ? arquivos[1] : nullptr, *saida));
    } catch (const std::bad_alloc&) {
        return responder("reading it needs more memory than a model of its size may take");
    } catch (const std::exception& e) {
        return responder(std::string("the reader failed: ") + e.what());
    }
}
