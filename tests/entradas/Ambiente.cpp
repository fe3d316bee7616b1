/*
 * Gives a test of the form windows its own database in its own folder, with the program's folder
 * and clock pinned to known values. A test opens one window, types and clicks as a user would,
 * then compares text snapshots of what the database holds. The pinned folder and clock are shared
 * by the whole process, so the destructor releases them.
 */
#include "Ambiente.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>

#include "dados/Caminho.h"
#include "dados/Definicoes.h"
#include "engine/Database.h"
#include "janelas/frmClientes.h"
#include "janelas/frmPagamentos.h"
#include "janelas/frmParcelas.h"
#include "relogio/Relogio.h"

namespace entradas {
namespace {

using namespace std::chrono;

// 10 November 2024, mid-morning.
const relogio::Instante kAgora = local_days{2024y / November / 10} + 10h;

}  // namespace

const char* nomeDaJanela(Janela janela) {
  switch (janela) {
    case Janela::Clientes:
      return "frmClientes";
    case Janela::Parcelas:
      return "frmParcelas";
    case Janela::Pagamentos:
      return "frmPagamentos";
  }
  return "";
}

// The database path is built from pasta_, so that member must be declared before banco_.
Ambiente::Ambiente() : banco_(apoio::criarBancoVazio(pasta_)) {
  dados::fixarPastaDoPrograma(pasta_.caminho().string());
  relogio::fixar(kAgora);
}

Ambiente::~Ambiente() {
  // The clients window holds a reference to the database object, so it has to go first.
  janela_.reset();
  dbPrincipal_.reset();
  relogio::fixar(std::nullopt);
  dados::fixarPastaDoPrograma("");
}

// The returned reference lasts until the next call or the end of this object. Events are processed
// after show() so that the window has handled them before the test acts on it.
QWidget& Ambiente::abrir(Janela janela) {
  switch (janela) {
    case Janela::Clientes:
      // As the main window opens it.
      dbPrincipal_ = engine::OpenDatabase(banco_, dados::definicoesDasTabelas());
      janela_ = std::make_unique<janelas::frmClientes>(*dbPrincipal_);
      break;
    case Janela::Parcelas:
      janela_ = std::make_unique<janelas::frmParcelas>();
      break;
    case Janela::Pagamentos:
      janela_ = std::make_unique<janelas::frmPagamentos>();
      break;
  }
  janela_->show();
  QCoreApplication::processEvents();
  return *janela_;
}

void Ambiente::clicar(const char* botao) {
  QTest::mouseClick(controle<QPushButton>(botao), Qt::LeftButton);
  QCoreApplication::processEvents();
}

// quote() keeps NULL, '' and the text 'NULL' apart, and stops one NULL column from turning the
// whole joined row into NULL. A row starts like 1|integer1|'Ana'|NULL, where typeof tells a
// numeric code from a text one. The last line lists schema names, so a created or dropped table
// shows up too.
std::string Ambiente::retrato() const {
  return apoio::textoDe(
             banco_,
             "SELECT group_concat(l, ';') FROM (SELECT rowid || '|' || typeof(\"Código\") || "
             "quote(\"Código\") || '|' || quote(Nome) || '|' || quote(\"Endereço\") || '|' || "
             "quote(Cidade) || '|' || quote(Estado) || '|' || quote(CEP) || '|' || "
             "quote(Telefone) AS l FROM tblClientes ORDER BY rowid)") +
         "\n" +
         apoio::textoDe(banco_,
                        "SELECT group_concat(l, ';') FROM (SELECT rowid || '|' || "
                        "quote(CodCliente) || '|' || quote(dtVencimento) || '|' || quote(Valor) "
                        "|| '|' || quote(Pagou) AS l FROM tblVencimentos ORDER BY rowid)") +
         "\n" + apoio::textoDe(banco_, "SELECT group_concat(name, ',') FROM sqlite_master");
}

void digitar(QLineEdit* caixa, const QString& texto) {
  caixa->setFocus();
  caixa->selectAll();
  // Short printable ASCII goes in key by key; anything else is inserted at once. Either way the
  // selected old text is replaced, and empty text must take the insert path, because zero key
  // clicks would leave the old text in place.
  const bool teclavel = texto.size() <= 64 && std::all_of(texto.begin(), texto.end(), [](QChar c) {
                          return c.unicode() >= 0x20 && c.unicode() < 0x7f;
                        });
  if (teclavel && !texto.isEmpty())
    QTest::keyClicks(caixa, texto);
  else
    caixa->insert(texto);
}

// Upper-case hex of the UTF-8 bytes, the form SQLite's hex() gives: é becomes C3A9.
std::string hexDe(const QString& texto) { return texto.toUtf8().toHex().toUpper().toStdString(); }

// 100,000 characters but 150,000 bytes in UTF-8, since é takes two.
QString cemMilCaracteres() { return QStringLiteral("Zé").repeated(50000); }
QString cemMilDigitos() { return QStringLiteral("9").repeated(100000); }
QString emoji() { return QStringLiteral("Loja 😀 Feliz 🎉"); }

}  // namespace entradas
