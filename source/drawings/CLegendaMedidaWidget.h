#pragma once
// The measurement legend's font-size menu object of the main window. It
// asks the interface language through its text chooser and the open study
// through its second callback.

#include <QWidget>

#include <functional>

class CVolumeCTR;

class CLegendaMedidaWidget : public QWidget {
public:
    explicit CLegendaMedidaWidget(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("legendaMedida"));
        hide();
    }
    using EscolherTexto = std::function<QString(const QString&, const QString&)>;
    using EstudoAtual = std::function<CVolumeCTR*()>;
    void setCallbacks(EscolherTexto texto, EstudoAtual estudo) {
        m_texto = std::move(texto);
        m_estudo = std::move(estudo);
    }

private:
    EscolherTexto m_texto;
    EstudoAtual m_estudo;
};
