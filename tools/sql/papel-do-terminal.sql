-- The role the shop's terminals log in as: only the rights the program needs on its own
-- tables, nothing on anything else. Run with psql as the database's owner, after
-- zelmora-criar --servidor or zelmora-migrar have made the tables:
--
--   psql "host=loja dbname=zelmora user=zelmora" -v papel=caixa -v senha='...' \
--        -f papel-do-terminal.sql
--
-- Each terminal then keeps that password in its ~/.pgpass, never in zelmora.servidor.
\set ON_ERROR_STOP on

CREATE ROLE :"papel" LOGIN PASSWORD :'senha';

-- Nobody but the owner may create anything in the database, and only invited roles connect.
SELECT format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database()) \gexec
SELECT format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), :'papel') \gexec
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO :"papel";

-- Clients and instalments are read, added, changed and deleted by the windows; payments are
-- recorded and undone (an undo changes the row, nothing deletes one). The identity columns
-- need no rights of their own. The schema version is only read.
GRANT SELECT, INSERT, UPDATE, DELETE ON "tblClientes", "tblVencimentos" TO :"papel";
GRANT SELECT, INSERT, UPDATE ON "tblPagamentos" TO :"papel";
GRANT SELECT ON zelmora_versao TO :"papel";
