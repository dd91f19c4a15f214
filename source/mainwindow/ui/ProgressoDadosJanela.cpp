/*
 * Shows a progress dialog as soon as it is built and takes it away when the owner drops it;
 * between the two the owner pushes values through the interface.
 */
#include "mainwindow/ui/ProgressoDadosJanela.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>

namespace {

class ProgressoDadosJanela : public IProgressoDados {
public:
    ProgressoDadosJanela(const QString& rotulo, int maximo, QObject* pai)
        : m_dialogo(new QProgressDialog(rotulo, QString(), 0, maximo, qobject_cast<QWidget*>(pai))) {
        m_dialogo->setObjectName(QStringLiteral("dlgProgressoDados"));
        m_dialogo->setWindowModality(m_dialogo->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
        // Zero shows it at once instead of after Qt's estimate of the duration.
        m_dialogo->setMinimumDuration(0);
        m_dialogo->setAutoClose(true);
        m_dialogo->setAutoReset(true);
        m_dialogo->setValue(0);
        m_dialogo->show();
        QCoreApplication::processEvents();
    }
    // A parent may delete the dialog first; the QPointer is then null and the delete does nothing.
    ~ProgressoDadosJanela() override { delete m_dialogo.data(); }
    void definirValor(int valor) override {
        if (m_dialogo) m_dialogo->setValue(valor);
    }

private:
    QPointer<QProgressDialog> m_dialogo;
};

}  // namespace

std::unique_ptr<IProgressoDados> criarProgressoDadosJanela(const QString& rotulo, int maximo, QObject* pai) {
    return std::make_unique<ProgressoDadosJanela>(rotulo, maximo, pai);
}
