#pragma once
// The 3D filter gallery panel of the "3D" tab: filters, lights, landmark
// points and the tools grid. Created by the main window's form with its tab
// page as parent. So far: which section is open and whether the lifelike
// render tool and sections are shown.

#include <QWidget>

class CFiltros3dWidget : public QWidget {
    Q_OBJECT
public:
    explicit CFiltros3dWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    enum class Secao { Nenhuma, Filtros, Luzes, Pontos };
    /// Opens one section (filters if asked, else lights, else the landmark
    /// points) and collapses the others.
    void abrirAcordeon(bool filtros, bool luzes, bool pontos) {
        m_secao = filtros ? Secao::Filtros : luzes ? Secao::Luzes : pontos ? Secao::Pontos : Secao::Nenhuma;
    }
    Secao secaoAberta() const { return m_secao; }
    void mostrarFerramentaRealista(bool mostrar) { m_ferramentaRealista = mostrar; }
    void mostrarSecoesRealista(bool mostrar) { m_secoesRealista = mostrar; }
    bool ferramentaRealistaVisivel() const { return m_ferramentaRealista; }
    bool secoesRealistaVisiveis() const { return m_secoesRealista; }
    void traduzirTextos() {}
    void carregarFiltros3d() {}
    void configurarGradePontos() {}

signals:
    void signalAdicionarAnalise();

private:
    Secao m_secao = Secao::Nenhuma;
    bool m_ferramentaRealista = true;
    bool m_secoesRealista = true;
};
