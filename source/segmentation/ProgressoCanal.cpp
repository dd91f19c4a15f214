/*
 * Drives a parentless progress dialog through a guarded pointer, which turns null if the dialog is
 * destroyed elsewhere.
 */
#include "segmentation/ProgressoCanal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>

IProgressoCanal::~IProgressoCanal() = default;

namespace {

class ProgressoCanalJanela : public IProgressoCanal {
public:
    ProgressoCanalJanela(const QString& rotulo, const QString& botaoCancelar)
        : m_dialogo(new QProgressDialog(rotulo, botaoCancelar, 0, 100)) {
        m_dialogo->setObjectName(QStringLiteral("dlgProgressoCanal"));
        m_dialogo->setWindowModality(Qt::WindowModal);
        // Changing window flags hides a visible widget, so this must precede show().
        m_dialogo->setWindowFlags(m_dialogo->windowFlags() | Qt::WindowStaysOnTopHint);
        m_dialogo->show();
        m_dialogo->raise();
        m_dialogo->activateWindow();
        // Lets the dialog appear before the caller continues; other pending events run here too.
        QCoreApplication::processEvents();
    }
    ~ProgressoCanalJanela() override { delete m_dialogo.data(); }
    QObject* receptor() override { return m_dialogo.data(); }
    bool cancelado() const override { return m_dialogo && m_dialogo->wasCanceled(); }
    void fechar() override {
        // Closing a QProgressDialog also marks it cancelled, so read cancelado() before this call.
        if (m_dialogo) m_dialogo->close();
    }

private:
    QPointer<QProgressDialog> m_dialogo;
};

}  // namespace

std::unique_ptr<IProgressoCanal> criarProgressoCanalJanela(const QString& rotulo, const QString& botaoCancelar) {
    return std::make_unique<ProgressoCanalJanela>(rotulo, botaoCancelar);
}
