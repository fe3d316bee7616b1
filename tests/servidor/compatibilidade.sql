-- Loaded into template1 of the test run's server only, so every fixture database has it:
-- fixture SQL written for the data file (the sqlite3 shell's quote() and group_concat(), whole
-- numbers in yes/no columns) runs unchanged on the server. The engine never relies on any of it.
UPDATE pg_cast SET castcontext = 'i'
 WHERE castsource = 'integer'::regtype AND casttarget = 'boolean'::regtype;

CREATE FUNCTION quote(numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN $1 IS NULL THEN 'NULL'
              ELSE regexp_replace(regexp_replace($1::text, '0+$', ''), '\.$', '.0') END $$;
CREATE FUNCTION quote(bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce($1::text, 'NULL') $$;
CREATE FUNCTION quote(boolean) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN $1 IS NULL THEN 'NULL' WHEN $1 THEN '1' ELSE '0' END $$;
CREATE FUNCTION quote(date) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN $1 IS NULL THEN 'NULL' ELSE quote_literal($1::text) END $$;
CREATE FUNCTION quote(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT quote_nullable($1) $$;

CREATE FUNCTION zt_juntar(acc text, v text, sep text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN v IS NULL THEN acc WHEN acc IS NULL THEN v ELSE acc || sep || v END $$;
CREATE AGGREGATE group_concat(text, text) (SFUNC = zt_juntar, STYPE = text);
CREATE FUNCTION zt_juntar(acc text, v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT zt_juntar(acc, v, ',') $$;
CREATE AGGREGATE group_concat(text) (SFUNC = zt_juntar, STYPE = text);

-- ifnull() and printf('%.Nf', x).
CREATE FUNCTION ifnull(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce($1, $2) $$;
CREATE FUNCTION printf(text, numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT round($2, substring($1 FROM '^%\.([0-9])f$')::integer)::text $$;
