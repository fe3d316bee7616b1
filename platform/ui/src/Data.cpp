/*
 * Shows the current row of a recordset in the window's bound controls and writes typed text back
 * to it. Refresh opens the database and the set and registers this object as the set's observer,
 * whose callbacks save before a move and redraw after one. Rows reach the screen through
 * mostrarVinculados; typed text goes back through escrever, whether a move, a refresh or the
 * window asked for it. Two flags keep the callbacks from interfering: escrevendo_ while a row is
 * written or an edit cancelled, naBarra_ while a bar button moves the set.
 */
#include "ui/Data.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVariant>
#include <algorithm>

#include "BotoesDaBarra.h"
#include "PropriedadesDeVinculo.h"
#include "engine/EngineError.h"
#include "engine/RecordSource.h"
#include "ui/Formato.h"
#include "ui/Geometria.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"
#include "ui/Rotulo.h"

namespace ui {
namespace {

using EditMode = engine::Recordset::EditMode;

QString campoDe(const QWidget* controle) {
  return controle->property(vinculo::kDataField).toString();
}

// setText clears Qt's modified flag, so text put into the box by code is caught by comparing it
// with what mostrarNosVinculados last showed there.
bool alterada(const QLineEdit* caixa) {
  return caixa->isModified() ||
         caixa->text() != caixa->property(vinculo::kTextoMostrado).toString();
}

QString oQueOCampoEspera(engine::FieldKind tipo) {
  switch (tipo) {
    case engine::FieldKind::Integer:
      return QStringLiteral("um número inteiro");
    case engine::FieldKind::Real:
      return QStringLiteral("um número, como 1.234,56");
    case engine::FieldKind::Currency:
      return QStringLiteral("um valor em reais, como 1.234,56");
    case engine::FieldKind::Date:
      return QStringLiteral("uma data no formato dd/mm/aaaa");
    case engine::FieldKind::Boolean:
      return QStringLiteral("Sim ou Não");
    case engine::FieldKind::Text:
      return QStringLiteral("um texto");
  }
  return {};
}

[[noreturn]] void valorRecusado(const QString& campo, const QString& texto,
                                engine::FieldKind tipo) {
  // One arg call fills the three places in a single pass, so a "%1" typed by the user stays as
  // typed.
  const QString mensagem = QStringLiteral("O campo \"%1\" espera %2; \"%3\" não serve.")
                               .arg(campo, oQueOCampoEspera(tipo), texto);
  throw engine::EngineError(mensagem.toStdString(), engine::EngineError::kBadValue);
}

}  // namespace

Data::Data(QWidget* parent) : QWidget(parent) {
  primeiro_ = botaoDaBarra(this, "primeiro", Seta::Primeiro, QStringLiteral("Primeiro"));
  anterior_ = botaoDaBarra(this, "anterior", Seta::Anterior, QStringLiteral("Anterior"));
  proximo_ = botaoDaBarra(this, "proximo", Seta::Proximo, QStringLiteral("Próximo"));
  ultimo_ = botaoDaBarra(this, "ultimo", Seta::Ultimo, QStringLiteral("Último"));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("caption"));
  caption_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  caption_->setFrameShape(QFrame::Panel);
  caption_->setFrameShadow(QFrame::Sunken);
  caption_->setIndent(2);
  caption_->setTextFormat(Qt::PlainText);
  resize(twips(2415, this), twips(345, this));  // the classic navigator's default size

  using engine::Recordset;
  conectar(primeiro_, &QToolButton::clicked, this,
           [this] { moverPelaBarra(&Recordset::MoveFirst); });
  conectar(anterior_, &QToolButton::clicked, this,
           [this] { moverPelaBarra(&Recordset::MovePrevious); });
  conectar(proximo_, &QToolButton::clicked, this, [this] { moverPelaBarra(&Recordset::MoveNext); });
  conectar(ultimo_, &QToolButton::clicked, this, [this] { moverPelaBarra(&Recordset::MoveLast); });
}

// The set holds a pointer to this object and must not call it once it is gone.
Data::~Data() {
  if (recordset_) recordset_->removeObserver(this);
}

void Data::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Narrow buttons at both ends, as on the classic navigator; the caption takes the rest.
  const int h = height(), b = std::max(12, h * 2 / 3), w = std::max(width(), 4 * b);
  // A bar 161 by 23 pixels gives b = 15: buttons at 0, 15, 131 and 146, and a caption 101 wide
  // starting at 30. A bar narrower than 4 * b is laid out as if it were that wide, so the
  // caption's width never falls below zero.
  primeiro_->setGeometry(0, 0, b, h);
  anterior_->setGeometry(b, 0, b, h);
  caption_->setGeometry(2 * b, 0, w - 4 * b, h);
  proximo_->setGeometry(w - 2 * b, 0, b, h);
  ultimo_->setGeometry(w - b, 0, b, h);
  for (QToolButton* botao : {primeiro_, anterior_, proximo_, ultimo_})
    botao->setIconSize(QSize(b - 4, b - 4));
}

void Data::setDatabaseName(const QString& path) { databaseName_ = path; }
// Each overload clears what the other set, so there is one source at a time. A set already open
// keeps its rows until the next Refresh.
void Data::setRecordSource(const QString& source) {
  recordSource_ = source;
  consulta_.reset();
}
void Data::setRecordSource(engine::Query query) {
  recordSource_.clear();
  consulta_ = std::move(query);
}
void Data::setCaption(const QString& caption) { caption_->setText(caption); }
QString Data::Caption() const { return caption_->text(); }

// Opens once: with a set already open, or with no source given, it does nothing. Refresh is the
// call that opens again.
void Data::abrir() {
  if (recordset_ || (recordSource_.isEmpty() && !consulta_)) return;
  try {
    Refresh();
  } catch (...) {
    mostrarVinculados();  // empty and read-only
    throw;
  }
}

void Data::Refresh() {
  // What was typed into the rows of the old set reaches them before the set goes away.
  gravarPendentes();
  if (!database_ || caminhoAberto_ != databaseName_) {
    // The new database is opened before anything is closed, so a failure here leaves the old
    // database and its rows in use. The old set then goes before the database it came from is
    // replaced.
    auto novo = engine::OpenDatabase(databaseName_.toStdString(), definicoes_);
    fecharRecordset();
    database_ = std::move(novo);
    caminhoAberto_ = databaseName_;
  }
  if (recordSource_.isEmpty() && !consulta_) {
    fecharRecordset();
    mostrarVinculados();
    return;
  }
  // A query, when given, wins over the source text. The old set is closed only after the new one
  // opens, so a source that fails leaves the earlier rows in place, unless the database changed
  // above.
  auto novo = database_->OpenRecordset(
      consulta_ ? *consulta_ : engine::parseRecordSource(recordSource_.toStdString()));
  fecharRecordset();
  recordset_ = std::move(novo);
  recordset_->addObserver(this);
  // The controls are filled before the signals go out, so handlers already find the new row in
  // them.
  mostrarVinculados();
  emit aberto();
  emit Reposition();
}

void Data::fecharRecordset() {
  if (!recordset_) return;
  recordset_->removeObserver(this);
  recordset_.reset();
}

// The window is searched on each call, so controls bound or added later are found too. A navigator
// without a name matches nothing; otherwise a control with an empty source name would be taken as
// its own.
QList<QWidget*> Data::vinculados() const {
  QList<QWidget*> controles;
  if (objectName().isEmpty()) return controles;
  for (QWidget* controle : window()->findChildren<QWidget*>()) {
    const QVariant fonte = controle->property(vinculo::kDataSource);
    if (fonte.isValid() && fonte.toString().compare(objectName(), Qt::CaseInsensitive) == 0 &&
        (qobject_cast<QLineEdit*>(controle) || qobject_cast<QLabel*>(controle)))
      controles.append(controle);
  }
  return controles;
}

void Data::mostrarVinculados() {
  try {
    mostrarNosVinculados([this](const QWidget* controle) {
      if (!recordset_) return engine::Value();
      // A field the set does not have shows as blank here; only escrever reports it, when there is
      // text to write.
      const int indice = recordset_->fieldIndex(campoDe(controle).toStdString());
      return indice >= 0 ? recordset_->Field(indice) : engine::Value();
    });
  } catch (...) {
    // The row could not be read (a damaged file): its controls show nothing rather than the
    // last row's values, and the error goes on to be told.
    mostrarNosVinculados([](const QWidget*) { return engine::Value(); });
    throw;
  }
}

void Data::mostrarNosVinculados(const std::function<engine::Value(const QWidget*)>& valorDe) {
  for (QWidget* controle : vinculados()) {
    const engine::Value valor = valorDe(controle);
    const QString texto = textoDoValor(valor);
    // A value not of its field's kind shows as stored and says so when pointed at.
    const int indice = recordset_ ? recordset_->fieldIndex(campoDe(controle).toStdString()) : -1;
    controle->setToolTip(indice >= 0 ? avisoDeValorForaDoTipo(valor, recordset_->fieldKind(indice))
                                     : QString());
    if (auto* caixa = qobject_cast<QLineEdit*>(controle)) {
      caixa->setReadOnly(!recordset_);
      caixa->setText(texto);
      caixa->setProperty(vinculo::kTextoMostrado, texto);
      caixa->setCursorPosition(0);
    } else if (auto* rotulo = qobject_cast<Rotulo*>(controle)) {
      // A Rotulo is a QLabel as well, so it is tested first: its Change signal depends on
      // setCaption.
      rotulo->setCaption(texto);
    } else if (auto* label = qobject_cast<QLabel*>(controle)) {
      label->setTextFormat(Qt::PlainText);  // the row's text, never markup
      label->setText(texto);
    }
  }
}

void Data::UpdateRecord() {
  if (!recordset_) return;
  QList<QLineEdit*> caixas;
  for (QWidget* controle : vinculados())
    if (auto* caixa = qobject_cast<QLineEdit*>(controle); caixa && alterada(caixa))
      caixas.append(caixa);
  // An edit or a new row already begun by code is completed even when no box was typed into;
  // gravarPendentes, by contrast, acts only on typed text.
  if (caixas.isEmpty() && recordset_->editMode() == EditMode::None) return;
  escrever(caixas);
}

void Data::gravarPendentes() {
  // While escrever is at work the boxes still count as altered, and a callback arriving then would
  // start a second write inside the first.
  if (!recordset_ || escrevendo_) return;
  QList<QLineEdit*> caixas;
  for (QWidget* controle : vinculados())
    if (auto* caixa = qobject_cast<QLineEdit*>(controle); caixa && alterada(caixa))
      caixas.append(caixa);
  if (!caixas.isEmpty()) escrever(caixas);
}

bool Data::atualizarOuPerguntar() {
  return tentarGravar([this] { UpdateRecord(); });
}

bool Data::gravarOuPerguntar() {
  return tentarGravar([this] { gravarPendentes(); });
}

// A save that cannot succeed (the row deleted by another copy, no current row, a damaged file)
// must never keep the user in the window or on the row: the way out is to drop the text.
template <class Gravar>
bool Data::tentarGravar(Gravar&& gravar) {
  // True lets the caller go on, because the text was saved or the user gave it up; false means
  // stay, with the text still in its boxes.
  try {
    gravar();
    return true;
  } catch (const Desistencia&) {
    // The user has already answered, so no second question. This handler must come first, as
    // Desistencia is a std::exception too.
    return false;
  } catch (const std::exception& erro) {
    const QString pergunta =
        QStringLiteral(
            "%1\n\nO que foi digitado não foi gravado. Deseja continuar editando?\n\n"
            "Sim: o texto digitado continua nas caixas.\nNão: o que foi digitado é descartado.")
            .arg(QString::fromUtf8(erro.what()));
    if (MsgBox(window(), pergunta, Botoes::YesNo, Icone::Aviso) == Resposta::Yes) return false;
    descartarDigitado();
    return true;
  }
}

void Data::descartarDigitado() {
  if (recordset_ && recordset_->editMode() != EditMode::None) {
    // Holds back the redraw in afterChange; the one below puts the row's values over the typed
    // text.
    const QScopedValueRollback<bool> escrevendo(escrevendo_, true);
    recordset_->CancelUpdate();
  }
  mostrarVinculados();
}

// Every text is checked against its field before anything is written, and a failure leaves
// the row unchanged and the typed text in its box, still to be written.
void Data::escrever(const QList<QLineEdit*>& caixas) {
  std::vector<std::pair<int, engine::Value>> valores;
  for (QLineEdit* caixa : caixas) {
    const QString campo = campoDe(caixa);
    const int indice = recordset_->fieldIndex(campo.toStdString());
    if (indice < 0)
      throw engine::EngineError(QStringLiteral("O campo \"%1\" não existe em \"%2\".")
                                    .arg(campo, recordSource_)
                                    .toStdString(),
                                engine::EngineError::kNoSuchField);
    const engine::FieldKind tipo = recordset_->fieldKind(indice);
    auto valor = valorDoTexto(caixa->text(), tipo);
    if (!valor) valorRecusado(campo, caixa->text(), tipo);
    valores.emplace_back(indice, std::move(*valor));
  }
  // An edit begun by the caller, such as a new row, is joined rather than restarted, and if the
  // write fails it stays open for the caller. Only an edit begun here is cancelled here.
  const bool comeceiAEdicao = recordset_->editMode() == EditMode::None;
  if (comeceiAEdicao && !recordset_->bookmark())
    throw engine::EngineError(
        (QStringLiteral("Não há registro atual onde gravar o que foi digitado em \"%1\".")
             .arg(campoDe(caixas.front())) +
         (comoComecar_.isEmpty() ? QString() : QLatin1Char(' ') + comoComecar_))
            .toStdString(),
        engine::EngineError::kNoCurrentRow);
  {
    // Without the flag, a change reported after the first SetField would redraw every box, wiping
    // typed text that a failed write must leave in place.
    const QScopedValueRollback<bool> escrevendo(escrevendo_, true);
    if (comeceiAEdicao) recordset_->Edit();
    try {
      for (auto& [indice, valor] : valores) recordset_->SetField(indice, std::move(valor));
      recordset_->Update();
    } catch (...) {
      if (comeceiAEdicao && recordset_->editMode() != EditMode::None) recordset_->CancelUpdate();
      throw;
    }
  }
  // The boxes now show the stored form: "1.234,56" typed into a number field comes back as
  // "1234,56", and no longer counts as altered.
  mostrarVinculados();
}

void Data::moverPelaBarra(void (engine::Recordset::*mover)()) {
  // With no set open yet, the click only tries to open it; it does not move as well.
  if (!recordset_) {
    abrir();
    return;
  }
  if (!gravarOuPerguntar()) return;
  // A new row nobody typed into is dropped when the user moves off it.
  if (recordset_->editMode() == EditMode::AddNew) recordset_->CancelUpdate();
  if (recordset_->RecordCount() == 0) return;
  // One click can move the set twice: Next on the last row goes past the end, then MoveLast comes
  // back. Under naBarra_ afterMove only notes that a move happened, so the controls are redrawn
  // and Reposition is raised once, after the final position is reached.
  moveuNaBarra_ = false;
  try {
    const QScopedValueRollback<bool> naBarra(naBarra_, true);
    (recordset_.get()->*mover)();
    // The bar never leaves the set before its first row or past its last.
    if (recordset_->isEOF())
      recordset_->MoveLast();
    else if (recordset_->isBOF())
      recordset_->MoveFirst();
  } catch (...) {
    // The first move may have succeeded before the second failed, so the window still has to
    // follow the set to where it stands.
    if (moveuNaBarra_) {
      mostrarVinculados();
      emit Reposition();
    }
    throw;
  }
  if (moveuNaBarra_) {
    mostrarVinculados();
    emit Reposition();
  }
}

void Data::beforeMove() {
  // There is no result to return, so a refused move is stopped by throwing.
  if (!gravarOuPerguntar()) throw Desistencia();
}

void Data::afterMove() {
  if (naBarra_) {
    moveuNaBarra_ = true;
    return;
  }
  mostrarVinculados();
  emit Reposition();
}

void Data::afterAddNew() { mostrarVinculados(); }

void Data::afterChange() {
  // Changes made by code elsewhere show at once; escrever and descartarDigitado do their own
  // redraw at the end.
  if (!escrevendo_) mostrarVinculados();
}

}  // namespace ui
