/*
 * Keeps a sorted list of row keys and a place in it, and reads row values only when asked. Moves
 * run through mover, which drops the pending row between its two notices. Field serves the pending
 * row during AddNew or Edit, and otherwise the current row from a cache held by key. SetField
 * fills the pending row, which Update hands to the store's inserirPendente or gravarEdicao. After
 * a write, a delete or a cancel the cached rows are forgotten, so the next read asks the store
 * again.
 */
#include "RecordsetPorChaves.h"

#include <algorithm>
#include <string>

#include "Conversao.h"
#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

const char* nomeDoTipo(FieldKind tipo) {
  switch (tipo) {
    case FieldKind::Integer:
      return "número inteiro";
    case FieldKind::Real:
      return "número";
    case FieldKind::Text:
      return "texto";
    case FieldKind::Currency:
      return "valor em dinheiro";
    case FieldKind::Date:
      return "data";
    case FieldKind::Boolean:
      return "sim/não";
  }
  return "?";
}

}  // namespace

int RecordsetPorChaves::fieldCount() const { return static_cast<int>(tabela_->campos.size()); }

const Campo& RecordsetPorChaves::campo(int index) const {
  if (index < 0 || index >= fieldCount()) {
    throw EngineError(
        "A tabela \"" + tabela_->nome + "\" não tem o campo de número " + std::to_string(index),
        EngineError::kNoSuchField);
  }
  return tabela_->campos[static_cast<std::size_t>(index)];
}

const std::string& RecordsetPorChaves::fieldName(int index) const { return campo(index).nome; }
FieldKind RecordsetPorChaves::fieldKind(int index) const { return campo(index).tipo; }
int RecordsetPorChaves::fieldIndex(std::string_view name) const {
  return indiceDoCampo(tabela_->campos, name);
}

EngineError RecordsetPorChaves::linhaExcluida() {
  return EngineError(
      "O registro foi excluído por outro usuário depois de lido; atualize os dados e tente de "
      "novo",
      EngineError::kRowDeleted);
}

EngineError RecordsetPorChaves::linhaAlterada() {
  return EngineError("O registro foi alterado por outro usuário depois de lido; nada foi gravado",
                     EngineError::kRowChanged);
}

long RecordsetPorChaves::RecordCount() const {
  garantirChaves();
  return static_cast<long>(chaves_.size());
}

void RecordsetPorChaves::avisar(void (RecordsetObserver::*aviso)()) {
  // A copy: an observer may remove itself (or another) while being told.
  const std::vector<RecordsetObserver*> observadores = observadores_;
  // Walks the copy but checks the live list, so an observer removed by an earlier one, and perhaps
  // destroyed, is not called. One added meanwhile first hears the next notice.
  for (RecordsetObserver* o : observadores) {
    if (std::find(observadores_.begin(), observadores_.end(), o) != observadores_.end()) {
      (o->*aviso)();
    }
  }
}

void RecordsetPorChaves::irPara(long posicao) {
  lugar_ = Lugar::Linha;
  posicao_ = posicao;
}

void RecordsetPorChaves::MoveFirst() {
  mover([this] {
    if (chaves_.empty()) {
      lugar_ = Lugar::Antes, posicao_ = -1;
    } else {
      irPara(0);
    }
  });
}

void RecordsetPorChaves::MoveLast() {
  mover([this] {
    if (chaves_.empty()) {
      lugar_ = Lugar::Depois, posicao_ = 0;
    } else {
      irPara(RecordCount() - 1);
    }
  });
}

// The target is worked out after beforeMove has run, so a row saved there is already counted. From
// Depois, or with no rows, the set stays past the end instead of failing.
void RecordsetPorChaves::MoveNext() {
  mover([this] {
    long proxima = 0;
    switch (lugar_) {
      case Lugar::Antes:
        proxima = 0;
        break;
      case Lugar::Linha:
        proxima = posicao_ + 1;
        break;
      case Lugar::Removida:
        // The delete closed the gap, so the next row already has this position. With keys 10, 20,
        // 30, deleting position 1 leaves 10, 30: MoveNext lands on 1, key 30, and MovePrevious on
        // 0, key 10.
        proxima = posicao_;
        break;
      case Lugar::Depois:
        proxima = RecordCount();
        break;
    }
    if (proxima < RecordCount()) {
      irPara(proxima);
    } else {
      lugar_ = Lugar::Depois, posicao_ = RecordCount();
    }
  });
}

void RecordsetPorChaves::MovePrevious() {
  mover([this] {
    long anterior = -1;
    switch (lugar_) {
      case Lugar::Antes:
        anterior = -1;
        break;
      case Lugar::Linha:
      case Lugar::Removida:
        anterior = posicao_ - 1;
        break;
      case Lugar::Depois:
        anterior = RecordCount() - 1;
        break;
    }
    if (anterior >= 0) {
      irPara(anterior);
    } else {
      lugar_ = Lugar::Antes, posicao_ = -1;
    }
  });
}

// An empty set is at both ends at once. After a delete that leaves other rows, both answers are
// false until the next move, even when it was the last row that went.
bool RecordsetPorChaves::isEOF() const { return vazio() || lugar_ == Lugar::Depois; }
bool RecordsetPorChaves::isBOF() const { return vazio() || lugar_ == Lugar::Antes; }

long RecordsetPorChaves::AbsolutePosition() const {
  garantirChaves();
  if (modo_ == EditMode::AddNew || !temLinhaAtual()) return -1;
  return posicao_;
}

void RecordsetPorChaves::setAbsolutePosition(long position) {
  // Refused before mover runs, so a bad position neither notifies observers nor drops the pending
  // row. With 3 records, positions 0 to 2 are accepted.
  if (position < 0 || position >= RecordCount()) {
    throw EngineError("Não há registro na posição " + std::to_string(position) + " (há " +
                          std::to_string(RecordCount()) + " registros)",
                      EngineError::kNoCurrentRow);
  }
  mover([this, position] { irPara(position); });
}

std::optional<Bookmark> RecordsetPorChaves::bookmark() const {
  garantirChaves();
  if (modo_ == EditMode::AddNew || !temLinhaAtual()) return std::nullopt;
  return chaves_[static_cast<std::size_t>(posicao_)];
}

void RecordsetPorChaves::setBookmark(Bookmark b) {
  garantirChaves();
  if (!posicaoDaChave(b)) {
    throw EngineError("O registro marcado não faz mais parte deste conjunto de registros",
                      EngineError::kRowDeleted);
  }
  mover([this, b] {
    // Looked up again because an observer may have saved a row in beforeMove and shifted the
    // positions. If the key is gone by now, the place stays as it was.
    if (const auto p = posicaoDaChave(b)) irPara(*p);
  });
}

std::optional<long> RecordsetPorChaves::posicaoDaChave(std::int64_t chave) const {
  const auto it = std::lower_bound(chaves_.begin(), chaves_.end(), chave);
  if (it == chaves_.end() || *it != chave) return std::nullopt;
  return static_cast<long>(it - chaves_.begin());
}

void RecordsetPorChaves::acrescentarChave(std::int64_t chave) {
  // Finds the slot that keeps the order binary searches rely on: with keys 3, 7, 9, adding 8 puts
  // it before 9, and adding 7 changes nothing.
  const auto it = std::lower_bound(chaves_.begin(), chaves_.end(), chave);
  if (it != chaves_.end() && *it == chave) return;
  chaves_.insert(it, chave);
}

void RecordsetPorChaves::removerChaveEm(long posicao) { chaves_.erase(chaves_.begin() + posicao); }

void RecordsetPorChaves::addObserver(RecordsetObserver* observer) {
  // A null or an observer already listed is ignored, so nobody is told twice. The list holds plain
  // pointers and owns nothing: an observer must be removed before it is destroyed.
  if (observer &&
      std::find(observadores_.begin(), observadores_.end(), observer) == observadores_.end()) {
    observadores_.push_back(observer);
  }
}

void RecordsetPorChaves::removeObserver(RecordsetObserver* observer) {
  observadores_.erase(std::remove(observadores_.begin(), observadores_.end(), observer),
                      observadores_.end());
}

void RecordsetPorChaves::SetField(int index, Value value) {
  const Campo& c = campo(index);
  if (modo_ == EditMode::None) {
    throw EngineError("O registro não está em edição: o campo \"" + c.nome +
                          "\" só pode ser alterado depois de AddNew ou Edit",
                      EngineError::kNotEditing);
  }
  std::optional<Value> convertido = paraOCampo(c, value);
  if (!convertido) {
    throw EngineError("O valor \"" + value.toText() + "\" não serve para o campo \"" + c.nome +
                          "\" (" + nomeDoTipo(c.tipo) + ")",
                      EngineError::kBadValue);
  }
  auto& pendente = pendente_[static_cast<std::size_t>(index)];
  if (c.ehChave) {
    // The store numbers its rows; a bound control handing back the same code is harmless.
    if (*convertido == pendente) return;
    throw EngineError("O campo \"" + c.nome + "\" é numerado pelo " + quemNumeraAsLinhas() +
                          " e não pode ser alterado",
                      EngineError::kBadValue);
  }
  pendente = std::move(*convertido);
  alterado_[static_cast<std::size_t>(index)] = true;
}

void RecordsetPorChaves::AddNew() {
  garantirChaves();  // before the new row exists, which the keys read later would hold
  modo_ = EditMode::AddNew;
  pendente_.assign(tabela_->campos.size(), Value());
  alterado_.assign(tabela_->campos.size(), false);
  avisar(&RecordsetObserver::afterAddNew);
}

void RecordsetPorChaves::CancelUpdate() {
  if (modo_ == EditMode::None) return;
  modo_ = EditMode::None;
  pendente_.clear();
  alterado_.clear();
  // The row may have changed or gone since it was read: show it as the store has it now.
  esquecerLeituras();
  avisar(&RecordsetObserver::afterChange);
}

const std::vector<Value>* RecordsetPorChaves::linhaAtual() const {
  if (!temLinhaAtual()) return nullptr;
  // Before the keys are read the set can only be on its first row.
  const std::int64_t chave =
      chavesLidas_ ? chaves_[static_cast<std::size_t>(posicao_)] : *primeiraChave_;
  // An empty chaveLida_ differs from any key and so forces a read. Both caches are cleared first:
  // if lerLinha throws, no old row is left to pass for the new one.
  if (chaveLida_ != chave) {
    linhaLida_.reset();
    chaveLida_.reset();
    const auto adiante = std::find_if(lidasAdiante_.begin(), lidasAdiante_.end(),
                                      [chave](const auto& lida) { return lida.first == chave; });
    if (adiante != lidasAdiante_.end()) {
      linhaLida_ = std::move(adiante->second);
      lidasAdiante_.erase(adiante);
    } else {
      linhaLida_ = lerLinha(chave);
    }
    // Set also when the row was not found, so a missing row is not asked for again until
    // esquecerLeituras.
    chaveLida_ = chave;
  }
  // None: a row another copy deleted since the keys were read.
  return linhaLida_ ? &*linhaLida_ : nullptr;
}

std::optional<std::vector<Value>> RecordsetPorChaves::linhaMostrada(std::int64_t chave) const {
  garantirChaves();
  for (const auto& [k, linha] : espiadas_)
    if (k == chave) return linha;
  if (const std::vector<Value>* atual = linhaAtual();
      atual && chaves_[static_cast<std::size_t>(posicao_)] == chave)
    return *atual;
  return lerLinha(chave);
}

void RecordsetPorChaves::esquecerLeituras() const {
  chaveLida_.reset();
  linhaLida_.reset();
  espiadas_.clear();
  lidasAdiante_.clear();
}

Value RecordsetPorChaves::Field(int index) const {
  // Called only for its bounds check, which the unchecked indexing below relies on.
  campo(index);
  if (modo_ != EditMode::None) return pendente_[static_cast<std::size_t>(index)];
  const std::vector<Value>* linha = linhaAtual();
  return linha ? (*linha)[static_cast<std::size_t>(index)] : Value();
}

std::vector<Value> RecordsetPorChaves::peekRow(long position) const {
  const std::vector<Value> vazia(tabela_->campos.size());
  if (position < 0 || position >= RecordCount()) return vazia;
  const std::int64_t chave = chaves_[static_cast<std::size_t>(position)];
  // The first round looks in the rows already held; if the key is not there, espiarEmBloco reads
  // the rows around the position and the second round looks again. A row that is gone, or still
  // not found, comes back as default values, one per field.
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    for (const auto& [k, linha] : espiadas_) {
      if (k == chave) return linha ? *linha : vazia;
    }
    if (tentativa == 0) espiarEmBloco(position);
  }
  return vazia;
}

void RecordsetPorChaves::Delete() {
  garantirChaves();
  if (modo_ == EditMode::AddNew) {
    CancelUpdate();
    return;
  }
  if (!temLinhaAtual()) {
    throw EngineError("Não há registro atual para excluir", EngineError::kNoCurrentRow);
  }
  const long posicao = posicao_;
  const std::int64_t chave = chaves_[static_cast<std::size_t>(posicao)];
  // What the user confirmed deleting is the row as shown.
  const std::optional<std::vector<Value>> mostrada = linhaMostrada(chave);
  if (!mostrada) throw linhaExcluida();
  // Throws when the stored row was changed or deleted, and then the keys, the place and the
  // pending row are still untouched.
  excluirLinha(chave, *mostrada);
  modo_ = EditMode::None;
  pendente_.clear();
  alterado_.clear();
  removerChaveEm(posicao);
  // Keeps the position but no current row, so that the next move goes on from the gap.
  lugar_ = Lugar::Removida;
  posicao_ = posicao;
  esquecerLeituras();
  avisar(&RecordsetObserver::afterChange);
}

void RecordsetPorChaves::Edit() {
  garantirChaves();
  if (modo_ == EditMode::AddNew || !temLinhaAtual()) {
    throw EngineError("Não há registro atual para editar", EngineError::kNoCurrentRow);
  }
  const std::int64_t chave = chaves_[static_cast<std::size_t>(posicao_)];
  // Must come before the fresh read replaces linhaLida_, or the values the user saw would be lost.
  std::optional<std::vector<Value>> mostrada = linhaMostrada(chave);
  std::optional<std::vector<Value>> linha = lerLinhaParaEditar(chave);
  chaveLida_ = chave;
  linhaLida_ = linha;
  if (!linha) throw linhaExcluida();
  // Two versions are kept: lidaParaEdicao_ as the row was shown, and pendente_ as it is stored
  // now. When no shown row could be had, the fresh one serves as both.
  lidaParaEdicao_ = mostrada ? std::move(*mostrada) : *linha;
  pendente_ = std::move(*linha);
  alterado_.assign(tabela_->campos.size(), false);
  chaveEmEdicao_ = chave;
  modo_ = EditMode::Edit;
}

void RecordsetPorChaves::Update() {
  if (modo_ == EditMode::None) {
    throw EngineError("Não há registro em edição para gravar: use AddNew ou Edit antes",
                      EngineError::kNotEditing);
  }
  // The mode is still set here, so an observer can put in its last values with SetField before the
  // row is written.
  avisar(&RecordsetObserver::beforeUpdate);
  if (modo_ == EditMode::AddNew) {
    // If the store refuses by throwing, the mode and the pending row stay, and the caller can
    // correct the values and call Update again, or cancel.
    const std::int64_t chave = inserirPendente();
    acrescentarChave(chave);
    // The set does not move to the new row; LastModified gives its bookmark.
    ultimaAlterada_ = chave;
  } else {
    gravarEdicao();
    ultimaAlterada_ = chaveEmEdicao_;
  }
  modo_ = EditMode::None;
  pendente_.clear();
  alterado_.clear();
  esquecerLeituras();
  avisar(&RecordsetObserver::afterChange);
}

}  // namespace engine::detalhe
