/*
 * Builds a database with three clients and a window of controls bound to it, for navigator tests.
 * The constructor inserts the rows, names and binds the controls, then gives Data1 its database
 * and table but leaves it closed. A test calls abrir itself, so it can first connect to signals or
 * change the source.
 */
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "Fixture.h"
#include "ui/Data.h"
#include "ui/Rotulo.h"
#include "ui/Vinculo.h"

// A window with a navigator over three clients, a bound text box and a bound label, as the
// client register has them.
struct NavegadorDeTeste {
  // Declared before banco, which is created from it, and so destroyed after janela has deleted its
  // child widgets.
  apoio::PastaTemporaria pasta;
  std::string banco = apoio::criarBancoVazio(pasta);
  std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
  ui::Data* Data1 = new ui::Data(janela.get());
  QLineEdit* txtNome = new QLineEdit(janela.get());
  QLineEdit* txtCidade = new QLineEdit(janela.get());
  ui::Rotulo* lblCodigo = new ui::Rotulo({}, janela.get());
  QLineEdit* txtDeOutroNavegador = new QLineEdit(QStringLiteral("intocado"), janela.get());

  NavegadorDeTeste() {
    apoio::executarSql(banco,
                       "INSERT INTO tblClientes (Nome, Cidade) VALUES ('Ana', 'Recife'), "
                       "('Bia', 'Natal'), ('Caio', 'Belém');");
    Data1->setObjectName(QStringLiteral("Data1"));
    txtNome->setObjectName(QStringLiteral("txtNome"));
    lblCodigo->setObjectName(QStringLiteral("lblCódigo"));
    // DataSource is matched without regard to case.
    ui::vincular(txtNome, QStringLiteral("data1"), QStringLiteral("Nome"));
    ui::vincular(txtCidade, QStringLiteral("DATA1"), QStringLiteral("Cidade"));
    ui::vincular(lblCodigo, QStringLiteral("Data1"), QStringLiteral("Código"));
    // No navigator here is called Data12, so this box must keep "intocado"; a match on the prefix
    // Data1 would overwrite it.
    ui::vincular(txtDeOutroNavegador, QStringLiteral("Data12"), QStringLiteral("Nome"));
    Data1->setDatabaseName(QString::fromStdString(banco));
    Data1->setRecordSource(QStringLiteral("tblClientes"));
  }

  QToolButton* botao(const char* nome) const {
    return Data1->findChild<QToolButton*>(QString::fromLatin1(nome));
  }
  std::string nomeNoArquivo(int codigo) const {
    return apoio::textoDe(
        banco, "SELECT Nome FROM tblClientes WHERE \"Código\" = " + std::to_string(codigo));
  }
};
