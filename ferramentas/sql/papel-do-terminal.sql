-- The role the shop's terminals log in as: only the rights the program needs on its own
-- tables, nothing on anything else. Run with psql as the database's owner, after
-- zelmora-criar --servidor or zelmora-migrar have made the tables:
--
--   psql "host=loja dbname=zelmora user=zelmora" -v papel=caixa -f papel-do-terminal.sql
--
-- The role is made without a password: its owner sets one with psql's \password caixa, which
-- sends only a hash (never the password in clear on a command line or in the server's log).
-- Each terminal then keeps that password in its ~/.pgpass, never in zelmora.servidor.
\set ON_ERROR_STOP on

CREATE ROLE :"papel" LOGIN;

-- Nobody but the owner may create anything in the database, and only invited roles connect.
SELECT format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database()) \gexec
SELECT format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), :'papel') \gexec
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO :"papel";

-- Clients and instalments are read, added, changed and deleted by the windows. A payment is
-- recorded and may be undone once (its time and reason set): nothing else of it changes and
-- nothing deletes it. The identity columns need no rights of their own. The schema version
-- is only read.
GRANT SELECT, INSERT, UPDATE, DELETE ON "tblClientes", "tblVencimentos" TO :"papel";
GRANT SELECT, INSERT ON "tblPagamentos" TO :"papel";
GRANT UPDATE ("EstornadoEm", "MotivoDoEstorno") ON "tblPagamentos" TO :"papel";
GRANT SELECT ON zelmora_versao TO :"papel";

-- What column rights cannot say: an undo only sets both fields of a payment not undone yet,
-- once. The tables' owner (an administrator mending a record) is not held to it.
CREATE OR REPLACE FUNCTION zelmora_pagamento_so_se_estorna() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF pg_has_role(current_user, (SELECT relowner FROM pg_class WHERE oid = TG_RELID), 'USAGE') THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'DELETE' THEN
    RAISE EXCEPTION 'Um pagamento registrado não se exclui; ele só pode ser estornado';
  END IF;
  IF OLD."EstornadoEm" IS NOT NULL OR OLD."MotivoDoEstorno" IS NOT NULL THEN
    RAISE EXCEPTION 'Este pagamento já foi estornado; um estorno não se altera nem se refaz';
  END IF;
  IF coalesce(NEW."EstornadoEm", '') = '' OR coalesce(NEW."MotivoDoEstorno", '') = '' THEN
    RAISE EXCEPTION 'Um estorno grava o instante e o motivo, os dois';
  END IF;
  IF (to_jsonb(NEW) - 'EstornadoEm' - 'MotivoDoEstorno')
     IS DISTINCT FROM (to_jsonb(OLD) - 'EstornadoEm' - 'MotivoDoEstorno') THEN
    RAISE EXCEPTION 'Um pagamento registrado não se altera; ele só pode ser estornado';
  END IF;
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS "tgPagamentoSoSeEstorna" ON "tblPagamentos";
CREATE TRIGGER "tgPagamentoSoSeEstorna" BEFORE UPDATE OR DELETE ON "tblPagamentos"
  FOR EACH ROW EXECUTE FUNCTION zelmora_pagamento_so_se_estorna();
