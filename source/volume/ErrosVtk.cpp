#include "volume/ErrosVtk.h"

#include <QStringList>

#include <vtkAlgorithm.h>
#include <vtkExecutive.h>

class ErrosVtk::Observador : public vtkCommand {
public:
    static Observador* New() { return new Observador; }
    void Execute(vtkObject*, unsigned long evento, void* dados) override {
        if (evento == vtkCommand::ErrorEvent) erro = true;
        mensagens << QString::fromLocal8Bit(dados ? static_cast<const char*>(dados) : "").trimmed();
    }
    bool erro = false;
    QStringList mensagens;
};

ErrosVtk::ErrosVtk() : m_observador(vtkSmartPointer<Observador>::New()) {}

void ErrosVtk::observar(vtkObject* objeto) {
    if (!objeto) return;
    objeto->AddObserver(vtkCommand::ErrorEvent, m_observador);
    objeto->AddObserver(vtkCommand::WarningEvent, m_observador);
    // A reader or writer that fails is reported a second time by its
    // pipeline's executive ("returned failure for request"): that one is the
    // same failure and is collected too.
    if (auto* algoritmo = vtkAlgorithm::SafeDownCast(objeto)) {
        if (vtkExecutive* executivo = algoritmo->GetExecutive()) {
            executivo->AddObserver(vtkCommand::ErrorEvent, m_observador);
            executivo->AddObserver(vtkCommand::WarningEvent, m_observador);
        }
    }
}

bool ErrosVtk::houve() const {
    return m_observador->erro;
}

QString ErrosVtk::texto() const {
    return m_observador->mensagens.join(QLatin1Char('\n'));
}

vtkCommand* ErrosVtk::comando() const {
    return m_observador;
}
