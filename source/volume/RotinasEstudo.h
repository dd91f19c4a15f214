#pragma once
// The study's side of the routine actions (IEstudoRotinas): what a routine
// panel asks of the open study goes to its controller, its slice-view set,
// its 3D view and its element list. Each study owns one and installs it
// while it is the open study (CVolumeCTR::publicarRotinas); a closed study
// takes it back. Operations whose study work is not built yet log that they
// are not available and change nothing.

#include "portas/IEstudoRotinas.h"

class CVolumeCTR;

class RotinasEstudo : public IEstudoRotinas {
public:
    explicit RotinasEstudo(CVolumeCTR* estudo) : m_estudo(estudo) {}

    QString medirDensidade(int tamanho) override;
    void definirFerramentaCortes(int ferramenta) override;
    void prepararPosicionamento() override;
    void refinarRegistro() override;
    void salvarVolumeStitch() override;
    int numeroElementos() const override;
    int tipoElemento(int indice) const override;
    void definirTipoElemento(int indice, int tipo) override;
    QString arquivoElemento(int indice) const override;
    bool elementoTemAtor(int indice) const override;
    bool exportarMalha(int indice, const ExportacaoMalha& opcoes) override;
    unsigned numeroCaso() const override;
    QString pastaCaso() const override;
    void gravarNivelMediana(int nivel, const QString& caminho, std::function<void(bool)> feito = {}) override;
    void gravarVolumeCarregado(const QString& caminho, int nivel) override;
    void mostrarProgresso(bool mostrar) override;
    void limiarImagem(int modo, int inferior, int superior, bool imagemOriginal) override;
    void calcularViasAereas(int modo, int nivel) override;
    void ajustarZoom3d() override;
    void posicionarCamera3d(char vista) override;
    bool gravarSuperficieCranio(const QString& formato, QString* arquivo = nullptr) override;
    int elementoSelecionado() const override;
    bool elementoEhVolume(int indice) const override;
    CAtor* atorElemento(int indice) const override;
    void definirPassoGraus(int centesimos) override;
    void definirPassoMM(int centesimos) override;
    void moverElemento(CAtor* ator, const QString& acao, int tipo) override;
    QSize tamanhoVistas() const override;
    QObject* contexto() const override;

private:
    CVolumeCTR* m_estudo;
};
