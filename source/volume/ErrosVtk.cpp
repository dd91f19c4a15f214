#include "volume/ErrosVtk.h"

#include <QStringList>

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
