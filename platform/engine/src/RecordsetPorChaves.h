#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Esquema.h"
#include "engine/EngineError.h"
#include "engine/Recordset.h"

namespace engine::detalhe {

// What a dynaset does the same over any store: the keys in the set's order and where it
// stands among them, the moves with their observer notices, bookmarks, EOF/BOF and the
// pending row of an edit. Each store adds only how it reads its keys and rows and writes.
class RecordsetPorChaves : public Recordset {
 public:
  int fieldCount() const override;
  const std::string& fieldName(int index) const override;
  FieldKind fieldKind(int index) const override;
  int fieldIndex(std::string_view name) const override;

  void SetField(int index, Value value) override;
  using Recordset::SetField;
  void AddNew() override;

  EditMode editMode() const override { return modo_; }
  void setWholeRowCheck(bool wholeRow) override { linhaInteira_ = wholeRow; }

  void MoveFirst() override;
  void MoveNext() override;
  void MovePrevious() override;
  void MoveLast() override;
  bool isEOF() const override;
  bool isBOF() const override;

  void Edit() override;
  void Update() override;
  void CancelUpdate() override;
  void Delete() override;

  Value Field(int index) const override;
  using Recordset::Field;
  std::vector<Value> peekRow(long position) const override;

  bool NoMatch() const override { return semResultado_; }

  long AbsolutePosition() const override;
  void setAbsolutePosition(long position) override;
  long RecordCount() const override;

  std::optional<Bookmark> bookmark() const override;
  void setBookmark(Bookmark b) override;
  std::optional<Bookmark> LastModified() const override { return ultimaAlterada_; }

  void addObserver(RecordsetObserver* observer) override;
  void removeObserver(RecordsetObserver* observer) override;

 protected:
  explicit RecordsetPorChaves(std::shared_ptr<const Tabela> tabela) : tabela_(std::move(tabela)) {}

  // Where the set stands: before the first row, on a row, past the last, or where a row was
  // just deleted (no current row; the next move goes on from there).
  enum class Lugar { Antes, Linha, Depois, Removida };

  using LinhaLida = std::pair<std::int64_t, std::optional<std::vector<Value>>>;

  // The store reads the keys it left unread at opening, if any, before anything needs them.
  virtual void garantirChaves() const = 0;
  // The stored values of one row; nullopt when the row is gone from the store.
  virtual std::optional<std::vector<Value>> lerLinha(std::int64_t chave) const = 0;
  // The row as Edit reads it; the server store also locks it inside BeginTrans.
  virtual std::optional<std::vector<Value>> lerLinhaParaEditar(std::int64_t chave) const {
    return lerLinha(chave);
  }
  // The rows around `posicao`, as a grid paints them, into espiadas_.
  virtual void espiarEmBloco(long posicao) const = 0;
  // The store writes the pending row: a new one, its key returned, or the edited one.
  virtual std::int64_t inserirPendente() = 0;
  virtual void gravarEdicao() = 0;
  // The store deletes row `chave` only while it is still as `mostrada` and in the query;
  // otherwise kRowDeleted or kRowChanged, nothing deleted.
  virtual void excluirLinha(std::int64_t chave, const std::vector<Value>& mostrada) = 0;
  // Who numbers the rows, for the refusal to change a key: "arquivo de dados", "banco de dados".
  virtual std::string quemNumeraAsLinhas() const = 0;

  // No rows, known without reading the keys when they are still unread.
  bool vazio() const { return chavesLidas_ ? chaves_.empty() : !primeiraChave_; }
  // The current row as read when it became current; null when it is gone.
  const std::vector<Value>* linhaAtual() const;
  // The row as this set last showed it: a grid's peeked values, else the current row's.
  std::optional<std::vector<Value>> linhaMostrada(std::int64_t chave) const;
  // Drops the rows held read, so they are read again as they are now.
  void esquecerLeituras() const;

  const Campo& campo(int index) const;
  // A checked write refused: the row was deleted, or changed, by another user since it was read.
  static EngineError linhaExcluida();
  static EngineError linhaAlterada();
  bool temLinhaAtual() const { return lugar_ == Lugar::Linha; }

  // Every move: observers told before, a pending row dropped, observers told after.
  template <typename F>
  void mover(F&& comoMover) {
    garantirChaves();
    avisar(&RecordsetObserver::beforeMove);
    // Moving off a pending row drops it, as DAO does; a navigator saves it in beforeMove.
    modo_ = EditMode::None;
    pendente_.clear();
    alterado_.clear();
    comoMover();
    avisar(&RecordsetObserver::afterMove);
  }
  void irPara(long posicao);
  std::optional<long> posicaoDaChave(std::int64_t chave) const;
  // A row just added: its key in its place, never a second time (a key the store reused).
  void acrescentarChave(std::int64_t chave);
  void removerChaveEm(long posicao);

  void avisar(void (RecordsetObserver::*aviso)());

  std::shared_ptr<const Tabela> tabela_;

  // Ascending, with no key twice: every set is listed in key order.
  mutable std::vector<std::int64_t> chaves_;
  // A whole table opens on its first row and its ends, and reads the keys in between when
  // something first moves in it or asks for its count or position (garantirChaves).
  mutable bool chavesLidas_ = true;
  std::optional<std::int64_t> primeiraChave_, ultimaChave_;

  mutable std::optional<std::int64_t> chaveLida_;
  mutable std::optional<std::vector<Value>> linhaLida_;
  // A query's first rows, read with its keys; each used once, when its row becomes current.
  mutable std::vector<LinhaLida> lidasAdiante_;
  mutable std::vector<LinhaLida> espiadas_;

  Lugar lugar_ = Lugar::Antes;
  long posicao_ = -1;

  EditMode modo_ = EditMode::None;
  std::vector<Value> pendente_;
  std::vector<bool> alterado_;
  std::int64_t chaveEmEdicao_ = 0;
  std::vector<Value> lidaParaEdicao_;  // the edited row as shown before Edit
  bool linhaInteira_ = false;

  bool semResultado_ = false;
  std::optional<Bookmark> ultimaAlterada_;

 private:
  std::vector<RecordsetObserver*> observadores_;
};

}  // namespace engine::detalhe
